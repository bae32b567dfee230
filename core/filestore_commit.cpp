// Crash-safe replacement of a file set's permanent files: staged files beside the old ones, a journal
// that makes the whole generation the new one in one rename, and the recovery that finishes or drops it.
#include "core/filestore_commit.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "core/filestore.h"
#include "core/filestore_internal.h"
#include "platform/dosfs/dosfs.h"

namespace {

SaveStepHook gStepHook;
std::string gSaveFailure;

std::string journalPath(const std::string& dir, const std::string& name) { return dir + name + ".commit"; }
std::string stagingFolder(const std::string& dir, const std::string& name) { return dir + "." + name + ".saving\\"; }

void removeStagingFolder(const std::string& dir, const std::string& name) {
    const std::string folder = stagingFolder(dir, name);
    if (!dosfs::directoryExists(folder)) return;
    for (const auto& entry : dosfs::listDirectory(folder))
        if (!entry.isDirectory) dosfs::removeFile(folder + entry.name);
    dosfs::removeDirectory(folder);
}

std::string directoryOf(const std::string& dir) { return dir.empty() ? std::string(".") : dir; }

// Every extension of a set's files: permanent, work, backup and index, and the settings.
constexpr const char* kSetExts[] = {".STU", ".SCR", ".DBF", ".DEF", ".WST", ".WSC", ".WDB", ".WDE", ".BST", ".BSC",
                                    ".BDB", ".BDE", ".IST", ".ISC", ".IDB", ".XST", ".XSC", ".XDB", ".FIN"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// ".~<pid>-<n>": the mark of a file the file layer copies or writes beside its target before renaming it.
bool IsTemporaryMark(std::string_view rest) {
    if (rest.size() < 3 || rest.substr(0, 2) != ".~") return false;
    bool dash = false;
    for (char c : rest.substr(2)) {
        if (c == '-' && !dash) dash = true;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dash;
}

// True for what an interrupted save or open of the set name leaves beside its files: "<name><ext>.new",
// "<name><ext>.new.~<pid>-<n>", "<name><ext>.~<pid>-<n>" and "<name>.commit.~<pid>-<n>".
bool IsLeftOverOfCopy(std::string_view file, const std::string& name) {
    if (!startsWithNoCase(file, name)) return false;
    const std::string_view rest = file.substr(name.size());
    if (startsWithNoCase(rest, ".commit")) return IsTemporaryMark(rest.substr(7));
    for (const char* ext : kSetExts) {
        const std::string_view e(ext);
        if (!startsWithNoCase(rest, e)) continue;
        const std::string_view after = rest.substr(e.size());
        if (IsTemporaryMark(after)) return true;
        if (startsWithNoCase(after, ".new"))
            return after.size() == 4 || IsTemporaryMark(after.substr(4));
    }
    return false;
}

}  // namespace

void SetSaveStepHook(SaveStepHook hook) { gStepHook = std::move(hook); }

void NoteSaveFailure() {
    if (gSaveFailure.empty()) gSaveFailure = dosfs::lastError();
}

std::string TakeSaveFailure() { return std::exchange(gSaveFailure, std::string()); }

void SaveStep(const char* step) {
    if (gStepHook) gStepHook(step);
}

bool SyncPath(const std::string& path) { return dosfs::syncPath(path); }

bool ReplaceFileAtomically(const std::string& from, const std::string& to) {
    const std::string staged = to + ".new";
    if (!dosfs::copyFile(from, staged, true) || !SyncPath(staged) || !dosfs::renameFile(staged, to)) {
        NoteSaveFailure();
        if (dosfs::exists(staged)) dosfs::removeFile(staged);
        return false;
    }
    return true;
}

SaveGeneration::SaveGeneration(std::string dir, std::string name) : dir_(std::move(dir)), name_(std::move(name)) {}

SaveGeneration::~SaveGeneration() {
    // A committed generation whose journal is still there waits for the recovery with its staged files.
    if (!committed_ || !dosfs::FileExists(journalPath(dir_, name_))) removeStagingFolder(dir_, name_);
}

std::string SaveGeneration::stagingDirectory() const {
    if (!dosfs::directoryExists(stagingFolder(dir_, name_))) dosfs::makeDirectories(stagingFolder(dir_, name_));
    return stagingFolder(dir_, name_);
}

std::string SaveGeneration::stagedPath(const std::string& ext) const { return stagingDirectory() + name_ + ext; }

void SaveGeneration::addStaged(const std::string& ext) {
    if (std::find(exts_.begin(), exts_.end(), ext) == exts_.end()) exts_.push_back(ext);
}

bool SaveGeneration::stageCopy(const std::string& source, const std::string& ext) {
    addStaged(ext);
    if (dosfs::copyFile(source, stagedPath(ext), true)) return true;
    NoteSaveFailure();
    return false;
}

bool SaveGeneration::commit() {
    for (const auto& ext : exts_) {
        if (!SyncPath(stagedPath(ext))) {
            NoteSaveFailure();
            return false;
        }
    }
    SyncPath(stagingDirectory());
    SyncPath(directoryOf(dir_));
    SaveStep("staged");
    std::ostringstream journal;
    for (const auto& ext : exts_) journal << ext << '\n';
    const std::string jpath = journalPath(dir_, name_);
    if (!dosfs::writeFile(jpath, journal.str()) || !SyncPath(jpath)) {
        NoteSaveFailure();
        if (dosfs::exists(jpath)) dosfs::removeFile(jpath);
        return false;
    }
    SyncPath(directoryOf(dir_));
    committed_ = true;  // from here on the new generation is the file set
    SaveStep("journal");
    bool renamed = true;
    for (const auto& ext : exts_) {
        renamed = dosfs::renameFile(stagedPath(ext), dir_ + name_ + ext) && renamed;
        SaveStep("renamed");
    }
    SyncPath(directoryOf(dir_));
    // A rename that failed is finished by the recovery at the next open, which needs the journal.
    if (renamed) dosfs::removeFile(jpath);
    SyncPath(directoryOf(dir_));
    SaveStep("committed");
    return true;
}

void RecoverInterruptedSave(const std::string& dir, const std::string& name) {
    const std::string jpath = journalPath(dir, name);
    if (dosfs::FileExists(jpath)) {
        const auto journal = dosfs::readFile(jpath);
        std::istringstream lines(journal.value_or(""));
        std::string ext;
        while (std::getline(lines, ext)) {
            // The journal names extensions of the set's own files, never a path: anything else is not ours.
            if (std::find(std::begin(kSetExts), std::end(kSetExts), ext) == std::end(kSetExts))
                continue;
            const std::string staged = stagingFolder(dir, name) + name + ext;
            if (dosfs::FileExists(staged)) dosfs::renameFile(staged, dir + name + ext);
        }
        SyncPath(directoryOf(dir));
        dosfs::removeFile(jpath);
    }
    removeStagingFolder(dir, name);
    for (const auto& entry : dosfs::listDirectory(directoryOf(dir)))
        if (!entry.isDirectory && IsLeftOverOfCopy(entry.name, name)) dosfs::removeFile(dir + entry.name);
}
