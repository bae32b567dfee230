// The conversion of one file set from the Windows layout to the DOS layout: the four tables row by row
// with the translations of colours, owner ids, times, dates, option digits and the kind-specific fields,
// the font of every object, and SETUP.OB. A failure ends the conversion with a message naming the file.
#pragma once

#include <cstdint>
#include <string>

#include "core/fileset.h"

// The directories of the source and destination paths of the conversion running (the font files use them).
extern std::string SourceDirectory;
extern std::string TargetDirectory;

// The Windows tables being read, with their aliases gWinSTU, gWinSCR, gWinDBF, gWinDEF.
extern ObjectsTable gWinSTU;
extern ScreensTable gWinSCR;
extern FoldersTable gWinDBF;
extern DefinitionsTable gWinDEF;

// Converts <source>.STU/.SCR/.DBF/.DEF (and .FIN) into the DOS tables of <destination>, which must not
// exist yet. False once a step failed: its message (caption "Downfold Conversion") names the file and the
// cause; every table is closed again on every road.
bool ConvertFileToDos(const std::string& source, const std::string& destination);
// The steps, in this order; each closes every table of the database library when it ends.
bool ConvertObjectsToDos(const std::string& source, const std::string& destination);
bool ConvertScreensToDos(const std::string& source, const std::string& destination);
bool ConvertFoldersToDos(const std::string& source, const std::string& destination);
bool ConvertDefinitionsToDos(const std::string& source, const std::string& destination);

// Open a Windows table of <source> for reading: "STU File Already in Use" (and so on) for a table in use,
// "Error in Locking STU File" ("Error in Locking SCR file", ...) for a failed lock; false then.
bool OpenWindowsObjectsTable(const std::string& source);
bool OpenWindowsScreensTable(const std::string& source);
bool OpenWindowsFoldersTable(const std::string& source);
bool OpenWindowsDefinitionsTable(const std::string& source);

// The base name the DOS tables carry: the last component of the path without its extension, trimmed,
// in capitals ("SHOW.DOS\DEMO" gives DEMO, "C:\M\DEMO.STU" gives DEMO).
std::string TableBaseName(const std::string& path);

// ---- Translations ---------------------------------------------------------------------------------------
// The 15-bit colour of a Windows colour (red in bits 10-14).
long DosColor(std::int32_t windowsColor);
// Milliseconds to whole seconds, halves to the even neighbour (1500 and 2500 both give 2).
long DosSeconds(std::int32_t milliseconds);
// The owner id of the objects table: the four bytes of the id, lowest first, written as they are when the
// first is 0, else the bytes before the first zero byte, blank-padded to 4.
std::string DosObjectOwnerId(std::int32_t folderId);
// The owner id of the screens and folders tables: the character of that code, blank-padded to 4 (blank
// for 0); false for an id that one character cannot hold (below 0 or above 255).
bool DosFolderOwnerId(std::int32_t folderId, std::string& bytes);
// A date field's "yyyymmdd" as "mm/dd/yy" ("  /  /  " for an empty date).
std::string DosDateText(const std::string& yyyymmdd);
// A numeric field's text as its whole part ("12.75" gives "12").
std::string DosWholeNumberText(const std::string& numberText);
// A Goto destination word: "<NEXT>" gives NEXT (any case, trimmed), and so on; other texts stay.
std::string DosGotoWord(const std::string& text);
