// Crash-safe replacement of a file set's permanent files: staged files beside the old ones, a journal
// that makes the whole generation the new one in one rename, and the recovery that finishes or drops it.
#include "core/filestore_commit.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "core/filestore.h"
#include "core/filestore_internal.h"
#include "platform/dosfs/dosfs.h"

namespace {

SaveStepHook gStepHook;

// Every extension a generation may hold.
constexpr const char* kGenerationExts[] = {".STU", ".IST", ".SCR", ".ISC", ".DBF", ".IDB", ".DEF", ".FIN",
                                          ".BST", ".BSC", ".BDB", ".BDE"};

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

}  // namespace

void SetSaveStepHook(SaveStepHook hook) { gStepHook = std::move(hook); }

void SaveStep(const char* step) {
    if (gStepHook) gStepHook(step);
}

bool SyncPath(const std::string& path) { return dosfs::syncPath(path); }

bool ReplaceFileAtomically(const std::string& from, const std::string& to) {
    const std::string staged = to + ".new";
    if (!dosfs::copyFile(from, staged, true) || !SyncPath(staged)) {
        dosfs::removeFile(staged);
        return false;
    }
    if (!dosfs::renameFile(staged, to)) {
        dosfs::removeFile(staged);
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
    return dosfs::copyFile(source, stagedPath(ext), true);
}

bool SaveGeneration::commit() {
    for (const auto& ext : exts_) {
        if (!dosfs::FileExists(stagedPath(ext)) || !SyncPath(stagedPath(ext))) return false;
    }
    SyncPath(stagingDirectory());
    SyncPath(directoryOf(dir_));
    SaveStep("staged");
    std::ostringstream journal;
    for (const auto& ext : exts_) journal << ext << '\n';
    const std::string jpath = journalPath(dir_, name_);
    if (!dosfs::writeFile(jpath, journal.str()) || !SyncPath(jpath)) {
        dosfs::removeFile(jpath);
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
            if (std::find(std::begin(kGenerationExts), std::end(kGenerationExts), ext) == std::end(kGenerationExts))
                continue;
            const std::string staged = stagingFolder(dir, name) + name + ext;
            if (dosfs::FileExists(staged)) dosfs::renameFile(staged, dir + name + ext);
        }
        SyncPath(directoryOf(dir));
        dosfs::removeFile(jpath);
    }
    removeStagingFolder(dir, name);
    for (const char* ext : kGenerationExts) { const std::string left = dir + name + ext + ".new"; if (dosfs::FileExists(left)) dosfs::removeFile(left); };
}
