// The file store: one open file set with its work copies, locks and backups; File > New, Open, Close,
// Save, Save As, Delete, the DOS shell, the save prompt and the program's one exit routine.
// Table layouts and key builders live in fileset.h; folders, screens and navigation in navigation.h.
#pragma once

#include <functional>
#include <string>

#include "core/base/globals.h"

// State of the open file that the core globals do not hold.
extern std::string gWorkDir;   // directory of the work copies, trailing backslash
extern std::string gWorkName;  // base name of the work copies

// File > New. Closes an open file first; a cancelled save prompt abandons the command.
void NewFile();
// File > Open: the open dialog when name is empty; otherwise opens the named file set at start-up.
void OpenFile(const std::string& name);
// Opens the four work tables at base (path without extension), then goes to the given position.
// False when a table could not be opened or locked (the message has been shown; the caller closes the rest).
bool OpenFileSet(const std::string& base, const std::string& file, const std::string& folder,
                 const std::string& screen);
// Open one work table (created when missing) and fill its table record. Return false when the open or the
// lock failed (the message has been shown).
bool OpenObjectsTable(const std::string& base);
bool OpenScreensTable(const std::string& base);
bool OpenFoldersTable(const std::string& base);
bool OpenDefinitionsTable(const std::string& base);
// ext ".SCR", ".DBF" or ".DEF": copies the permanent table to its work copy or repairs it when missing.
// Returns -1 to go on, 0 to stop the open.
int PrepareTable(const std::string& ext);
// File > Close; also before another file is opened and by Delete. gCancelled tells whether the user
// cancelled the save prompt (or the save failed), in which case the file stays open.
void CloseFile();
// "Current File has been Modified..." with Yes/No/Cancel; Yes saves, Cancel (or a failed save) sets gCancelled.
void AskSaveChanges();
// File > Exit and every shutdown. Returns only when the user cancelled (gCancelled true).
void ExitProgram();
void ClearChangeFlags();
// True when one of the four table change flags is set.
bool FileChanged();
void DeleteWorkCopies();
void CopyIfExists(const std::string& from, const std::string& to);
void KillIfExists(const std::string& path);
// Error routine of the file commands: shows and logs the error, returns 2 (abandon).
int FileErrorAction(int errorNumber, const std::string& errorText = "");

// File > Save. Returns true when the save completed; false when it was cancelled or failed
// (the work copies and the permanent files then stay as they were).
bool SaveFile();
// File > Save As; same result as SaveFile.
bool SaveFileAs();
// Takes gFileName and gFileDir from the full path chosen in the save dialog.
void TakeSaveAsName(const std::string& chosenPath);
// Copies each existing permanent table to its backup.
bool BackupFileSet();
// Copies every row of sourcePath into targetPath, field by field name. Returns false on failure.
bool AppendMatchingFields(const std::string& sourcePath, const std::string& targetPath);
// Marks the objects of pending actions; the image files they concern are changed after the commit.
void PurgePendingObjects();
// File > Delete. DeleteFolderImages offers every folder's image files for deletion.
void DeleteFile();
void DeleteFolderImages();
// File > DOS Shell: the user's terminal with a shell, waited for while events run.
void DosShell();

// Ends the program. The default ends the forms run time's event loop; tests install their own.
using ProgramEndHandler = std::function<void()>;
ProgramEndHandler SetProgramEndHandler(ProgramEndHandler handler);

// Test hook of the crash-safe save: called with a step name at each point of a save's commit.
using SaveStepHook = std::function<void(const char* step)>;
void SetSaveStepHook(SaveStepHook hook);
