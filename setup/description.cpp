// The installation description setupcr.ins: its [Settings], the disks, the sections and the File lines
// of each section, checked so that no line reaches a disk that is not described or a folder outside
// the one it names; and the texts and numbers derived from them.
#include "setup/setup.h"

#include <charconv>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/profile/profile.h"

// Reads the installation description into global tables and supplies the path, name and size
// helpers used while copying. ReadInstallSettings finds the description and its titles;
// ReadInstallDescription then fills the disks, the sections and the files in that order, since
// ParseFileLine checks each line against the disks already read. SumSectionBytes runs last and
// totals the rounded sizes per section. The source folder must be set before the settings are
// read, and the Windows, system and destination folders before the file lines, because the
// destination of each file is resolved at once.
std::string gSourceDir, gWindowsDir, gSystemDir, gDestDir;
std::string gSetupTitle, gBackgroundTitle, gDefaultDir;
// Stands until a real cluster size is stored here. Totals made with an earlier value stay as they
// are until SumSectionBytes runs again.
long gClusterSize = 4096;
bool gSetupCancelled = false;
std::int64_t gTotalBytes = 0;
std::vector<DiskEntry> gDisks;
// Each file entry refers to its section by index, so removing or reordering sections while gFiles
// is filled would attach files to the wrong one.
std::vector<SectionEntry> gSections;
std::vector<FileEntry> gFiles;

namespace {

// Values are read whole: the buffer is far larger than any line of a description.
constexpr int kValueBuffer = 1 << 16;

// A missing key and an empty value both come back as an empty string, which is what ends the
// numbered lists below. The text is cut at the first NUL character.
std::string readValue(const std::string& section, const std::string& key, const std::string& file) {
    std::string v = profile::GetPrivateProfileString(section, key, "", kValueBuffer, file);
    if (const std::size_t nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
    return v;
}

// Reads the leading digits and ignores what follows: " 12 KB" gives 12. Text without a number, or
// a number too large for long, leaves the result at 0. Blanks are skipped by hand because
// from_chars does not skip them.
long numberOf(const std::string& field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    long value = 0;
    std::from_chars(field.data() + i, field.data() + field.size(), value);
    return value;
}

// Why a relative folder text would leave its folder: a drive (a ":" anywhere), a leading separator or a
// ".." component.
std::string leavesFolder(const std::string& text) {
    if (text.find(':') != std::string::npos) return "names a drive";
    if (!text.empty() && (text[0] == '\\' || text[0] == '/')) return "begins with \"\\\"";
    std::size_t start = 0;
    // The test includes the end of the text, so that an empty last component is still visited;
    // start then moves past the end and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\\/", start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        if (part == "..") return "climbs out of its folder with \"..\"";
        start = end + 1;
    }
    return {};
}

// why must be a phrase that continues the sentence after the key, without a full stop.
// ParseFileLine and leavesFolder word their results to fit.
void refuse(const std::string& section, const std::string& key, const std::string& why) {
    forms::MsgBox("The installation description cannot be used: [" + section + "] " + key + " " + why + ".",
                  forms::MB_OK | forms::MB_ICONEXCLAMATION, "SETUP");
}

}  // namespace

std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, so a char above 127 must pass
    // through unsigned char first.
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

// A trailing slash of either kind is kept as it is, and an empty text becomes a single backslash.
std::string WithBackslash(std::string dir) {
    if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
    return dir;
}

// Fields are neither trimmed nor unquoted, and an empty one in the middle keeps its place. A
// trailing comma adds nothing: "A,,B," gives "A", "" and "B". Text after the twenty-first field is
// dropped.
std::vector<std::string> SplitDescriptionValue(const std::string& value) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < value.size() && fields.size() < 21) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        fields.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// The suffix is matched with its leading blank and in this exact case; any other title is returned
// whole.
std::string ProductTitle(const std::string& setupTitle) {
    static const std::string kSuffix = " Setup";
    if (setupTitle.size() >= kSuffix.size() &&
        setupTitle.compare(setupTitle.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        return setupTitle.substr(0, setupTitle.size() - kSuffix.size());
    return setupTitle;
}

// The extension is counted from the first dot. README becomes README._ and SETUP.EXE becomes
// SETUP.EX_, while a name with fewer than three characters after the dot, such as A.C, is
// unchanged.
std::string CompressedName(const std::string& destName) {
    const std::size_t dot = destName.find('.');
    if (dot == std::string::npos) return destName + "._";
    if (destName.size() - dot - 1 < 3) return destName;
    return destName.substr(0, destName.size() - 1) + "_";
}

// Rounds up to whole clusters: with 4096, a size of 4096 stays and 4097 becomes 8192. Zero and
// negative sizes take no space, and a cluster size that is not positive counts as 4096.
std::int64_t RoundedSize(std::int64_t size, long cluster) {
    const std::int64_t c = cluster > 0 ? cluster : 4096;
    if (size <= 0) return 0;
    return (size + c - 1) / c * c;
}

int GaugePercent(std::int64_t copied, std::int64_t total) {
    if (total <= 0) return 100;
    // Works in half percents to round to the nearest whole one: 2 of 3 gives 400 / 3 = 133, then
    // 134 / 2 = 67.
    const long long percent = (copied * 200 / total + 1) / 2;
    return int(percent > 100 ? 100 : percent < 0 ? 0 : percent);
}

// The title doubles as the test for the description being there. A false result has already been
// explained, either by a message or by the user's own cancellation.
bool ReadInstallSettings(const std::string& file) {
    std::string title = readValue("Settings", "ProgramTitle", gSourceDir + file);
    if (title.empty()) {
        // The prompt works on a copy, so gSourceDir stays unchanged if the user cancels.
        std::string dir = gSourceDir;
        // The description itself is the tag file. If it exists but has no title, this returns
        // without a prompt and the second read ends in the message below.
        if (!AskForDisk(1, "", dir, file)) return false;
        gSourceDir = WithBackslash(dosfs::hostPath(dir));
        title = readValue("Settings", "ProgramTitle", gSourceDir + file);
        if (title.empty()) {
            forms::MsgBox("Cannot open " + file + ".", forms::MB_OK | forms::MB_ICONSTOP, "SETUP");
            return false;
        }
    }
    gSetupTitle = title;
    gBackgroundTitle = readValue("Settings", "BackgroundTitle", gSourceDir + file);
    gDefaultDir = readValue("Settings", "DefaultDirectory", gSourceDir + file);
    for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"BackgroundTitle", &gBackgroundTitle},
                                     {"DefaultDirectory", &gDefaultDir}})
        if (value->empty()) {
            forms::MsgBox("Cannot open " + file + ": [Settings] has no " + key + ".",
                          forms::MB_OK | forms::MB_ICONSTOP, "SETUP");
            return false;
        }
    return true;
}

// Returns an empty string for a good line, else the reason it is refused; e may then be partly
// filled. The fields are disk, source subdirectory, destination and size, and further ones are
// ignored.
std::string ParseFileLine(const std::string& value, int section, FileEntry& e) {
    const std::vector<std::string> f = SplitDescriptionValue(value);
    if (f.size() < 4) return "has fewer than four fields";
    e = {};
    e.section = section;
    // An unreadable number becomes 0. Disks are numbered from 1, so the search below then refuses
    // the line.
    e.disk = int(numberOf(f[0]));
    e.sourceSubdir = f[1];
    e.size = numberOf(f[3]);
    bool found = false;
    for (const DiskEntry& d : gDisks) found = found || d.number == e.disk;
    if (!found) return "names disk " + std::to_string(e.disk) + ", which [Source Media Descriptions] does not describe";
    if (std::string why = leavesFolder(e.sourceSubdir); !why.empty()) return "has a source subdirectory that " + why;

    const std::string& dest = f[2];
    const std::size_t slash = dest.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string() : dest.substr(0, slash + 1);
    e.destName = slash == std::string::npos ? dest : dest.substr(slash + 1);
    if (e.destName.empty() || e.destName == "." || e.destName == "..") return "has no file name in its destination";
    // The system or Windows folder replaces the whole folder text, so nothing else written there
    // reaches the path and leavesFolder is not needed.
    if (Upper(folder).find("$(SYSDIR)") != std::string::npos) {
        e.destDir = WithBackslash(gSystemDir);
    } else if (Upper(folder).find("$(WINDIR)") != std::string::npos) {
        e.destDir = WithBackslash(gWindowsDir);
    } else {
        if (std::string why = leavesFolder(folder); !why.empty()) return "has a destination that " + why;
        // Joined without a separator, so gDestDir must already end in one.
        e.destDir = gDestDir + folder;
    }
    return {};
}

// The sums start from zero, so this can be called again after the cluster size or the file table
// changes.
void SumSectionBytes() {
    for (SectionEntry& s : gSections) s.windowsBytes = s.destBytes = 0;
    for (const FileEntry& f : gFiles) {
        SectionEntry& s = gSections[std::size_t(f.section)];
        const std::int64_t rounded = RoundedSize(f.size, gClusterSize);
        // Compares the start of the text, case included. ParseFileLine stores these same folder
        // strings, so its entries match. The system folder has a test of its own because it need
        // not lie below the Windows folder.
        const bool windows = f.destDir.rfind(WithBackslash(gSystemDir), 0) == 0 ||
                             f.destDir.rfind(WithBackslash(gWindowsDir), 0) == 0;
        (windows ? s.windowsBytes : s.destBytes) += rounded;
    }
}

// The name goes to the profile reader as given, without gSourceDir in front, unlike in
// ReadInstallSettings. One refused line rejects the whole description, leaving the tables partly
// filled and the sums not made.
bool ReadInstallDescription(const std::string& file) {
    forms::setScreenPointer(forms::Pointer::Hourglass);
    struct ResetPointer {
        ~ResetPointer() { forms::setScreenPointer(forms::Pointer::Default); }
    } reset;
    gDisks.clear();
    gSections.clear();
    gFiles.clear();
    // ReadSourceMedia
    for (int n = 1;; ++n) {
        // Numbers must run without a gap: if Disk2 is missing, Disk3 is never read. Sections and
        // files follow the same rule.
        const std::string v = readValue("Source Media Descriptions", "Disk" + std::to_string(n), file);
        if (v.empty()) break;
        const std::vector<std::string> f = SplitDescriptionValue(v);
        gDisks.push_back({n, f.size() > 0 ? f[0] : "", f.size() > 1 ? f[1] : ""});
    }
    // ReadInstallSections and ReadSectionFiles
    for (int n = 1;; ++n) {
        const std::string v = readValue("Installation Sections", "Section" + std::to_string(n), file);
        if (v.empty()) break;
        const std::vector<std::string> f = SplitDescriptionValue(v);
        SectionEntry s;
        s.key = f.size() > 0 ? f[0] : "";
        s.title = f.size() > 1 ? f[1] : "";
        // Only this exact spelling makes a section optional; a blank after the comma or lower case
        // does not.
        s.optional = f.size() > 2 && f[2] == "OPTIONAL";
        gSections.push_back(s);
        const int index = int(gSections.size()) - 1;
        for (int k = 1;; ++k) {
            const std::string key = "File" + std::to_string(k);
            // The first field of the section line names the profile section that holds its File
            // lines.
            const std::string line = readValue(s.key, key, file);
            if (line.empty()) break;
            FileEntry e;
            if (std::string why = ParseFileLine(line, index, e); !why.empty()) {
                refuse(s.key, key, why);
                return false;
            }
            gFiles.push_back(e);
        }
    }
    SumSectionBytes();
    return true;
}

// Accepts a path on an existing drive whose components fit the 8.3 form. The folders themselves
// need not exist. normalized is written before the components are checked, so it may be set
// although the result is false.
bool IsValidPath(const std::string& typed, const std::string& defaultDrive, std::string* normalized) {
    if (defaultDrive.size() != 2 || defaultDrive[1] != ':') {
        forms::MsgBox("Bad default drive parameter specified in IsValidPath Function.",
                      forms::MB_OK | forms::MB_ICONINFORMATION, gSetupTitle + "Error");
        return false;
    }
    std::string path = typed;
    while (!path.empty() && path.front() == ' ') path.erase(0, 1);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    // With the default drive C:, \APP becomes C:\APP; a few lines below, C:APP gains its missing
    // backslash in the same way.
    if (!path.empty() && path[0] == '\\') path = defaultDrive + path;
    if (path.find_first_of("*? ") != std::string::npos) return false;
    if (path.size() < 2 || path[1] != ':' || !std::isalpha((unsigned char)path[0])) return false;
    if (path.size() > 2 && path[2] != '\\') path.insert(2, "\\");
    const std::optional<std::string> drive = dosfs::driveFolder(path[0]);
    if (!drive || !dosfs::directoryExists(*drive)) return false;
    // The closing backslash guarantees that the component loop finds an end for every part, the
    // last one included.
    if (path.back() != '\\') path += '\\';
    if (normalized) *normalized = path;
    // Three characters are a bare root such as C:\, which has no components to check.
    if (path.size() == 3) return true;
    if (path.find("\\\\") != std::string::npos) return false;
    static const std::string kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-@^_{}~.`";
    std::size_t start = 3;
    while (start < path.size()) {
        const std::size_t end = path.find('\\', start);
        const std::string part = Upper(path.substr(start, end - start));
        for (char c : part)
            if (kAllowed.find(c) == std::string::npos) return false;
        const std::size_t dot = part.find('.');
        if (dot == std::string::npos) {
            if (part.size() > 8) return false;
        } else {
            // At most eight characters, one dot and three more: SETUP.DATA fails on its
            // four-letter extension, and ".." fails on its second dot.
            if (dot > 8 || part.size() - dot - 1 > 3 || part.find('.', dot + 1) != std::string::npos) return false;
        }
        start = end + 1;
    }
    return true;
}

// On a drive path this also changes the current drive and directory, which end up at the target
// when all goes well. The pointer is set to the default on leaving, even if the caller had an
// hourglass showing.
bool CreateDestinationDirs(const std::string& target) {
    forms::setScreenPointer(forms::Pointer::Hourglass);
    const std::string path = WithBackslash(target);
    bool ok = true;
    if (path.size() >= 2 && path[1] == ':') {
        ok = dosfs::changeDrive(path[0]) && dosfs::changeDirectory(path.substr(0, 2) + "\\");
        std::string at = path.substr(0, 3);
        std::size_t start = 3;
        while (ok && start < path.size()) {
            const std::size_t end = path.find('\\', start);
            at += path.substr(start, end - start) + "\\";
            ok = (dosfs::directoryExists(at) || dosfs::makeDirectories(at)) && dosfs::changeDirectory(at);
            start = end + 1;
        }
    } else {
        ok = dosfs::makeDirectories(path);
    }
    if (!ok)
        forms::MsgBox("Error While Attempting to Create Directories on Destination Drive.",
                      forms::MB_OK | forms::MB_ICONEXCLAMATION, "SETUP");
    forms::setScreenPointer(forms::Pointer::Default);
    return ok;
}
