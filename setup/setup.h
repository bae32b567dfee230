// The installer's state and its file work: the directories and titles, the installation description
// (disks, sections, file lists), destination checks, and copying every selected file disk by disk
// through the version-checked installation with its questions and messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DiskEntry {
    int number = 0;
    std::string label, tagFile;
};

struct SectionEntry {
    std::string key, title;
    bool optional = false;
    bool selected = true;
    std::int64_t windowsBytes = 0;  // cluster-rounded sizes bound for the Windows or system directory
    std::int64_t destBytes = 0;     // and for the destination
};

struct FileEntry {
    std::string destName;
    std::string destDir;  // with a trailing separator
    std::int64_t size = 0;
    int section = 0;      // index into gSections
    int disk = 0;
    std::string sourceSubdir;
};

// Directories, each with a trailing "\": the source (made absolute at start), the Windows and system
// directories, and the destination chosen by the user (upper case).
extern std::string gSourceDir, gWindowsDir, gSystemDir, gDestDir;
extern std::string gSetupTitle, gBackgroundTitle, gDefaultDir;
extern long gClusterSize;
extern bool gSetupCancelled;
extern std::int64_t gTotalBytes;
extern std::vector<DiskEntry> gDisks;
extern std::vector<SectionEntry> gSections;
extern std::vector<FileEntry> gFiles;

inline constexpr const char* kDescriptionFile = "setupcr.ins";

// --- Texts and numbers -----------------------------------------------------------------------------------
// A description value split at commas into at most 21 untrimmed fields; empty fields count, a trailing
// comma adds none.
std::vector<std::string> SplitDescriptionValue(const std::string& value);
// The product title: the setup title without a final " Setup"; a title without one stays whole.
std::string ProductTitle(const std::string& setupTitle);
// The name a file has on the disk: "NAME._" without an extension, unchanged with fewer than three
// characters after the first ".", else the last character replaced by "_".
std::string CompressedName(const std::string& destName);
// Size rounded up to whole clusters (an unknown cluster size counts as 4096).
std::int64_t RoundedSize(std::int64_t size, long cluster);
// The gauge's percentage of copied against total, rounded, at most 100; 100 when there is nothing.
int GaugePercent(std::int64_t copied, std::int64_t total);
// The upper-cased text, for display.
std::string Upper(std::string text);
// A directory with a trailing "\" (kept when it has one, "\" or "/").
std::string WithBackslash(std::string dir);

// --- The description -------------------------------------------------------------------------------------
// [Settings]: gSetupTitle, gBackgroundTitle, gDefaultDir. When ProgramTitle cannot be read it asks for
// disk 1 and reads again there; false when that fails ("Cannot open" message), when the prompt is
// cancelled, or when a key is missing.
bool ReadInstallSettings(const std::string& file);
// The disks, the sections and their file lists. False, with a message naming the key, for a File line
// that names an undescribed disk or whose destination or source subdirectory leaves its folder.
bool ReadInstallDescription(const std::string& file);
// One File line of section index `section` (key: "File3"); empty when it is accepted, else the reason.
std::string ParseFileLine(const std::string& value, int section, FileEntry& entry);
// Sums each section's bytes from gFiles.
void SumSectionBytes();

// --- Destination -----------------------------------------------------------------------------------------
// normalized, when given, receives the checked form: drive in front, "\" after it and at the end.
bool IsValidPath(const std::string& path, const std::string& defaultDrive, std::string* normalized = nullptr);
bool CreateDestinationDirs(const std::string& path);

// --- Copying ---------------------------------------------------------------------------------------------
// The message an installation result explains, with whether the user may force the installation;
// nothing where the row of the result shows none.
struct ConflictText {
    std::optional<std::string> text;
    bool mayForce = false;
};
ConflictText VersionConflictText(std::uint32_t result, const std::string& sourceName, const std::string& destName);
// Shows it (a Yes/No question for the first four rows, else a plain message); force is the answer.
void ExplainVersionConflict(std::uint32_t result, const std::string& sourceName, const std::string& destName,
                            bool& mayForce, bool& force);
bool ConfirmReplace(const std::string& text);
bool AskForDisk(int number, const std::string& label, std::string& sourceDir, const std::string& tagFile);
bool InstallFile(std::string sourceDir, const std::string& sourceName, std::string destDir,
                 const std::string& destName);
bool CopyAllFiles();
// The bytes copied so far (rounded sizes), for the gauge.
extern std::int64_t gCopiedBytes;
