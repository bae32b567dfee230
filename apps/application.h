// Applications: the open-application state and the commands of the Application menu that exist so
// far (Open, Close, Delete, Preview); New, Setup and Master come with the application dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

extern bool gAppOpen;              // an application is open
extern std::string gAppFile;       // full path of the application file (kept after Close)
extern std::string gAppStartFile;  // start position as read from or written to the file
extern std::string gAppStartFolder;
extern std::string gAppStartScreen;

// The first line of every application file.
extern const char* const kApplicationFileHeader;  // "OB Windows Application File Version 4.0"

// Calls from the Application commands into the program, installed at start-up; an empty one is left out.
struct ApplicationLinks {
    std::function<void()> selectTryIt;  // Edit > Try It: the edit mode with its menu check and tool button
};
ApplicationLinks& applicationLinks();

// Application > Open (the open dialog when path is empty) and the command-line start with the base
// name: reads <directory>\<base>.app, takes its start values, makes its directory current and opens
// the start file. A file that is no application file: "Invalid Application File", nothing changes.
void OpenApplication(const std::string& path);
// The four lines of an application file's text (CR LF or LF ended); false when the first line, trimmed,
// is not the header. start receives file, folder and screen as written after the labels.
bool ParseApplicationFile(const std::string& text, std::string& startFile, std::string& startFolder,
                          std::string& startScreen);
// Application > Close: no application is open any more (the start values and gAppFile stay).
void CloseApplication();
// Application > Delete: asks, then deletes the application file only.
void DeleteApplication();
// Application > Preview: the application's start position (or the current screen without an open
// application), Try It mode and the presentation window.
void PreviewApplication();
