// Crash-safe replacement of a file set's permanent files: a save writes every new file into a staging folder
// beside the old ones (".<name>.saving"), flushes it, then commits with a journal ("<name>.commit") that
// names the renames.
// Whatever moment the process dies at, recovery leaves the set wholly old (no journal) or wholly new.
#pragma once

#include <string>
#include <vector>

class SaveGeneration {
public:
    // dir: the file set's directory (DOS or host form, trailing separator); name: its base name.
    SaveGeneration(std::string dir, std::string name);
    ~SaveGeneration();  // removes the staged files of a generation that was not committed

    // The staging folder (with trailing separator) and the staged path for a permanent extension
    // (".STU" -> "<dir>.<name>.saving\<name>.STU").
    std::string stagingDirectory() const;
    std::string stagedPath(const std::string& ext) const;
    // Copies source to the staged file of ext and flushes it; false on failure.
    bool stageCopy(const std::string& source, const std::string& ext);
    // Registers a staged file the caller wrote itself (it is flushed at commit).
    void addStaged(const std::string& ext);
    bool empty() const { return exts_.empty(); }
    // Writes the journal, renames every staged file into place, removes the journal. False when
    // something failed before the journal was in place (nothing changed then); after that point the
    // renames are completed by recovery at the next open when they cannot be done now.
    bool commit();

private:
    std::string dir_, name_;
    std::vector<std::string> exts_;
    bool committed_ = false;
};

// Completes a committed save whose renames were interrupted, and removes the staged files of one that was
// not committed and the temporary files an interrupted copy left beside the set's files. Called, with the set's
// lock held, before a file set is opened or saved.
void RecoverInterruptedSave(const std::string& dir, const std::string& name);

// The first failure of the save under way, in the file layer's words with the system's reason ("Cannot copy
// ... to ...: No space left on device"). NoteSaveFailure keeps dosfs::lastError() unless a failure is noted
// already; TakeSaveFailure returns the noted text and forgets it.
void NoteSaveFailure();
std::string TakeSaveFailure();

// Copies from to to through a staged file beside the target and a rename, so the target is whole or old.
bool ReplaceFileAtomically(const std::string& from, const std::string& to);

// Flushes a file's (or directory's) contents to the disk; false on failure.
bool SyncPath(const std::string& path);

// Test hook: called with a step name at each point of a commit and of the save around it.
void SaveStep(const char* step);
