// Helpers shared by the parts of the file store (open and close, save, navigation); not for other subsystems.
#pragma once

#include <string>

#include "platform/dosfs/dosfs.h"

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

// The lock of the open file set: taken before anything of a set is recovered, copied or deleted, held through
// every save, let go once the set's work copies are gone. While one program holds it, every other is refused.
dosfs::FileLock& OpenSetLock();
// The lock file of the set dir + name (dir with its trailing backslash).
std::string FileSetLockPath(const std::string& dir, const std::string& name);
// Takes the lock of the set dir + name into lock. False, with "STU File Already in Use", when another program
// holds it. A lock file that cannot be made at all (a read-only folder) locks nothing, and the open goes on.
bool LockFileSet(dosfs::FileLock& lock, const std::string& dir, const std::string& name);
// The first steps of every road that opens a file set from disk, once gFileDir, gFileName, gWorkDir and gWorkName
// name it and its lock is held: refused while another program holds its work copies; then an interrupted save is
// completed or dropped, old work copies go, and the objects table's layout is checked. False: stop the open.
bool BeginOpeningFileSet();
// Frees the view relation and closes every table, forgetting their handles.
void CloseAllTables();
// The image-file changes of pending object actions, kept until a save has committed the tables.
void DropPendingImageActions();
