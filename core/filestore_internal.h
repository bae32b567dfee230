// Helpers shared by the parts of the file store (open and close, save, navigation); not for other subsystems.
#pragma once

#include <string>

// Set by the exit routine while its save prompt runs: Save then leaves the file set closed.
extern bool gExitSaving;

void SetBusyPointer(bool busy);
std::string WithBackslash(std::string dir);
std::string WithoutBackslash(std::string dir);
void StopLinkTimer();
void SetMainCaption(const std::string& caption);
// Product title + " - " + the full path of the file in capitals.
std::string FullPathCaption();
// Opens the work copies as the current file set and shows it for editing (Try It mode, caption, file
// menus, status line); on failure closes and deletes what was opened and returns false.
bool OpenWorkCopiesForEditing(const std::string& work, const std::string& name, const std::string& folder,
                              const std::string& screen);
// Copies a file; on failure shows and logs the error through FileErrorAction. False on failure.
bool CopyOrReport(const std::string& from, const std::string& to);
// True when another program holds a work copy of base (reported as "<name> File Already in Use").
bool WorkCopiesInUse(const std::string& base, bool report = true);
// Frees the view relation and closes every table, forgetting their handles.
void CloseAllTables();
// The image-file changes of pending object actions, kept until a save has committed the tables.
void DropPendingImageActions();
