// DOS path texts on a Linux file system: drive letters mapped to host folders, "\" as separator,
// case-insensitive matching of every component, the current drive and directory, wildcards and the
// file operations the program needs. Host absolute paths ("/home/...") are accepted wherever a path is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

// --- Spelling of paths -------------------------------------------------------------------------------
// A path text may use "\" and "/" alike as separator. It is one of:
//   "C:\DIR\NAME"  a drive path: the drive's host folder (from the drive map) followed by the components;
//   "C:NAME"       relative to the current directory of drive C;
//   "\DIR\NAME"    relative to the root of the current drive (the host root when the current directory
//                  lies on no drive);
//   "/home/u/x"    a host absolute path (begins with "/");
//   "NAME", "..\X" relative to the current directory.
// "." and ".." are applied as they come; ".." never climbs above a drive's root.
// Each component is matched against the existing entries without regard to case: an entry spelt exactly
// so wins, else the first case-insensitive match (in byte order of the names); a component that matches
// nothing, and everything after it, is kept as spelt (so a new file is created under the name given).
//
// Directories that dosfs returns (programDirectory without, windowsDirectory with a trailing separator)
// are host paths. Their trailing separator is written "\" ("/home/u/.config/corvane\"), so that code
// testing for or appending a trailing backslash works unchanged; such texts resolve like any other.

// The host path for a path text, resolved as above. Empty text gives the current directory.
std::string hostPath(std::string_view dosPath);

// The path text for a host path: "C:\DIR\NAME" when it lies inside a mapped drive (the deepest mapped
// folder wins), else the host path itself. Used to show and store paths in their DOS form.
std::string dosPath(std::string_view hostPath);

// --- Drives --------------------------------------------------------------------------------------------
// The drive map comes from the [Drives] section of the platform's own settings file (see configFile):
// "C=/host/folder"; a relative folder is taken beside the settings file. Without an entry for C:, C: is
// the folder "drive_c" beside the settings file. Read on first use; reloadConfiguration reads it again.
void reloadConfiguration();
// Maps (or with an empty folder unmaps) a drive letter. Letters are case-insensitive.
void setDrive(char letter, std::string_view hostFolder);
// The host folder of a drive, or nothing when the letter is not mapped.
std::optional<std::string> driveFolder(char letter);
std::vector<char> mappedDrives();

// The settings file of the platform layer: $CORVANE_INI when set, else "corvane.ini" in the program
// directory when it exists, else in the Windows directory. The path is returned even when the file
// does not exist (all its keys are optional).
std::string configFile();

// --- Current drive and directory ----------------------------------------------------------------------
// The current drive letter, or 0 when the current directory lies on no mapped drive.
char currentDrive();
// Makes a drive current (its remembered directory, at first its root). False when it is not mapped or
// its folder does not exist.
bool changeDrive(char letter);
// Makes a directory current (resolved as above; "C:\X" also makes C: current). False when it does not
// exist. The host process's working directory follows, so started programs inherit it.
bool changeDirectory(std::string_view path);
// The current directory in its DOS form ("C:\SHOWS", "C:\" at a root) or as a host path.
std::string currentDirectory();
// The current directory as a host path.
std::string currentHostDirectory();

// --- Special directories ------------------------------------------------------------------------------
// The folder of the running executable, without trailing separator (host path).
std::string programDirectory();
// Makes programDirectory answer another folder (tests, relocated installs); empty: the executable's.
void setProgramDirectory(std::string_view hostFolder);
// The user's settings folder for the program ($XDG_CONFIG_HOME/corvane, else ~/.config/corvane), host
// path with a trailing "\". It is not created here; writers create it when they need it.
std::string windowsDirectory();
// The system directory: the Windows directory's SYSTEM folder ("<windowsDirectory>SYSTEM\"), where the
// installer puts the shared libraries and the programs look for them after their own folder.
std::string systemDirectory();
// Creates a directory and its missing parents. False on failure.
bool makeDirectories(std::string_view path);
// Creates one directory whose parent exists (the old MkDir). False when it exists already, its parent
// is missing or it cannot be made.
bool makeDirectory(std::string_view path);

// --- Wildcards ----------------------------------------------------------------------------------------
// True when the name matches the pattern by DOS rules, ignoring case: pattern and name are split into a
// base and an extension at their last "." (a leading "." belongs to the base); "*" matches any run of
// characters within its part, "?" one character or, at the end of its part, none. A pattern without
// "." matches only names without extension ("*" finds "README" but not "A.TXT"; "*.*" finds both).
bool matchesWildcard(std::string_view pattern, std::string_view name);
bool hasWildcards(std::string_view text);

// --- Queries ------------------------------------------------------------------------------------------
// True when a normal file (not a directory) matches: the last component may hold wildcards.
bool FileExists(std::string_view path);
bool directoryExists(std::string_view path);
// True for any entry (file or directory) of that name.
bool exists(std::string_view path);
// Size in bytes, or -1 when it is no file.
std::int64_t fileSize(std::string_view path);

struct DirEntry {
    std::string name;        // as stored on disk
    bool isDirectory = false;
    std::int64_t size = 0;   // bytes, 0 for directories
    std::int64_t modified = 0;  // seconds since the epoch
};
// Entries of a directory whose names match the pattern (empty: all), sorted by name ignoring case.
// "." and ".." are never listed. A missing directory gives an empty list.
std::vector<DirEntry> listDirectory(std::string_view directory, std::string_view pattern = {});
// Entries matching a path whose last component may hold wildcards ("C:\IMG\*.TGA").
std::vector<DirEntry> findFiles(std::string_view pathPattern);

// --- Operations (false on failure; lastError() then tells why) -----------------------------------------
bool copyFile(std::string_view from, std::string_view to, bool overwrite = true);
// Copies a file into an existing directory under exactly the name given, replacing a file of that
// spelling; no other spelling of the name is looked for, so the copy costs nothing for the size of the
// directory. For writers that fill a directory themselves and know the names in it.
bool copyFileNamed(std::string_view from, std::string_view toDirectory, std::string_view name);
bool removeFile(std::string_view path);
// Renames or moves a file or directory; an existing target file is replaced.
bool renameFile(std::string_view from, std::string_view to);
bool removeDirectory(std::string_view path);  // an empty directory
// Flushes a file or a directory (its entries) to the disk.
bool syncPath(std::string_view path);
// True when both paths name the same existing file or directory, however they are spelled.
bool samePath(std::string_view a, std::string_view b);

// Whole-file reading and writing.
std::optional<std::string> readFile(std::string_view path);
// At most the first maxBytes bytes of a file.
std::optional<std::string> readFileHead(std::string_view path, std::size_t maxBytes);
// Writes the bytes into a new file beside the target and renames it into place, so that a failed write
// never leaves a half-written file behind.
bool writeFile(std::string_view path, std::string_view bytes);
// Appends the bytes, creating the file when missing.
bool appendFile(std::string_view path, std::string_view bytes);

// Text of the last failure of a dosfs operation (empty after success). Failures the system reports carry its
// own words ("No space left on device", "Read-only file system").
const std::string& lastError();

// --- Locks ----------------------------------------------------------------------------------------------
// An exclusive lock on a lock file, held for the life of the object (or until released): a BSD lock and an
// open-file-description record lock over every byte, so that it conflicts with every kind of lock another
// program takes on that file. The file is made when missing and removed again when the lock is released.
class FileLock {
public:
    enum class Result {
        Taken,          // this object holds the lock
        HeldElsewhere,  // another holder has it (another program, or another FileLock of this one)
        Unavailable,    // the lock file cannot be opened or made (lastError tells why)
    };
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on the file path names (a lock held before is released first). Never waits.
    Result take(std::string_view path);
    void release();
    bool held() const { return fd_ >= 0; }
    // True when this object holds the lock on the file that path names.
    bool covers(std::string_view path) const;

private:
    int fd_ = -1;
    std::string host_;
};

}  // namespace dosfs
