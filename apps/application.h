// Applications: the open-application state, the application file (.APP) and the commands of the
// Application menu (New, Open, Close, Delete, Setup, Preview; Master is in master.h), with the two
// directory routines that mastering uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

extern bool gAppOpen;              // an application is open
extern std::string gAppFile;       // full path of the application file (kept after Close)
extern std::string gAppStartFile;  // start position as read from or written to the file
extern std::string gAppStartFolder;
extern std::string gAppStartScreen;
// Directory levels that the last MakeDirectoryPath created.
extern int CreatedLevels;

// The first line of every application file.
extern const char* const kApplicationFileHeader;  // "OB Windows Application File Version 4.0"

// Calls from the Application commands into the program, installed at start-up; an empty one is left out.
struct ApplicationLinks {
    std::function<void()> selectTryIt;  // Edit > Try It: the edit mode with its menu check and tool button
};
ApplicationLinks& applicationLinks();

// ---- The application file ---------------------------------------------------------------------------
// The four lines of an application file's text (CR LF or LF ended); false when there are fewer than four
// or the first line, trimmed, is not the header. The start values are what follows the labels' lengths.
bool ParseApplicationFile(const std::string& text, std::string& startFile, std::string& startFolder,
                          std::string& startScreen);
// The text written: the header, "File:  ", "Folder:  " and "Screen:  " with the values, CR LF each.
std::string ApplicationFileText(const std::string& startFile, const std::string& startFolder,
                                const std::string& startScreen);
// Writes a new file beside path and renames it into place; false (nothing replaced) on failure.
bool WriteApplicationFile(const std::string& path, const std::string& startFile, const std::string& startFolder,
                          const std::string& startScreen);

// ---- Commands -----------------------------------------------------------------------------------------
// Application > New: the save dialog for the file, the setup dialog on the current position, then the file
// is written and the application is open. A file that cannot be written is reported; nothing changes.
void NewApplication();
// Application > Open (the open dialog when path is empty) and the command-line start with the base
// name: reads <directory>\<base>.app, takes its start values, makes its directory current and opens
// the start file. A file that is no application file: "Invalid Application File", nothing changes.
void OpenApplication(const std::string& path);
// Application > Close: no application is open any more (the start values and gAppFile stay).
void CloseApplication();
// Application > Delete: asks, then deletes the application file only; a failed delete is reported and
// the application stays open.
void DeleteApplication();
// Application > Setup: the setup dialog, then the file is written anew; a failed write is reported and
// the start values stay as they were. Without an open application (File > Setup) it beeps.
void SetupApplication();
// Application > Preview: the application's start position (or the current screen without an open
// application), Try It mode and the presentation window.
void PreviewApplication();

// ---- Directories ------------------------------------------------------------------------------------
// Creates path with every missing parent, counting the levels made in CreatedLevels. A level that cannot
// be made ends it with "Could Not Create Directory '<path>'": the levels made are removed again, false.
bool MakeDirectoryPath(const std::string& path);
// Removes the levels the last MakeDirectoryPath made, deepest first, with the program directory current;
// a directory that is not empty stays, and so do its parents. Ends with ChangeToFileDirectory.
void RemoveDirectoryPath(const std::string& path);
