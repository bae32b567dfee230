// VerInstallFile over platform/dosfs: expand or copy into a temporary file in the destination folder,
// compare version notes and the write bit, rename into place.
#include "platform/shell/verinstall.h"

#include <sys/stat.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <random>

#include "platform/dosfs/dosfs.h"
#include "platform/shell/szdd.h"

namespace shell {
namespace {

// Installs in two stages: the new content is first completed under a temporary name in the
// destination folder, and only a rename then puts it in place, so the installed file keeps its old
// bytes when an earlier step fails. Result bits gathered between the two stages stop the rename
// and leave the copy for a second call, which recognizes it by its name and folder. Version notes
// are read from the last 42 bytes of both files, so neither has to be loaded whole for the
// comparison.
constexpr std::string_view kNoteHead = "\n[corvane version ";
constexpr std::string_view kTempPrefix = "~vi";

std::string withSeparator(std::string_view dir) {
    std::string d(dir);
    if (!d.empty() && d.back() != '\\' && d.back() != '/') d += '\\';
    return d;
}

// Tests the mode bit itself, since asking whether the process may write would give yes for root. A
// file that cannot be examined counts as not protected.
bool ownerWriteBitClear(const std::string& host) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

std::string newTempName() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char name[32];
    // The result is 12 characters: the prefix, five hex digits and .tmp, the form
    // isInstallTempName looks for. The step 7919 is odd, so the low 20 bits run through all
    // 1048576 values before one process repeats a name.
    std::snprintf(name, sizeof name, "~vi%05x.tmp", (seed + counter++ * 7919u) & 0xFFFFFu);
    return name;
}

// Reads the last bytes of a host file (the version note); nothing when it cannot be read.
std::optional<std::string> readTail(const std::string& host, std::size_t n) {
    std::ifstream in(host, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // A file shorter than n is read whole. An empty file gives an empty string, which is a
    // success, unlike the nullopt for a file that cannot be read.
    const std::streamoff from = size > std::streamoff(n) ? size - std::streamoff(n) : 0;
    in.seekg(from);
    std::string tail(std::size_t(size - from), '\0');
    if (!in.read(tail.data(), std::streamsize(tail.size()))) return std::nullopt;
    return tail;
}

}  // namespace

std::string versionNote(const FileVersion& v) {
    char text[64];
    // The head takes 18 characters, the four numbers 20, the dots and the bracket 4: together
    // kVersionNoteSize. A uint16_t never needs more than five digits, so the length is fixed.
    std::snprintf(text, sizeof text, "%.*s%05u.%05u.%05u.%05u]", int(kNoteHead.size()), kNoteHead.data(),
                  unsigned(v[0]), unsigned(v[1]), unsigned(v[2]), unsigned(v[3]));
    return text;
}

std::optional<FileVersion> readVersionNote(std::string_view bytes) {
    if (bytes.size() < kVersionNoteSize) return std::nullopt;
    const std::string_view note = bytes.substr(bytes.size() - kVersionNoteSize);
    if (note.substr(0, kNoteHead.size()) != kNoteHead || note.back() != ']') return std::nullopt;
    FileVersion v{};
    const char* p = note.data() + kNoteHead.size();
    for (int i = 0; i < 4; ++i) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(p, p + 5, value);
        // All five characters must be digits: 0000x stops early and fails on end. Five digits can
        // still exceed 16 bits, as 70000 does, so the range is checked before the cast.
        if (ec != std::errc() || end != p + 5 || value > 0xFFFF) return std::nullopt;
        v[i] = std::uint16_t(value);
        p += 5;
        if (*p != (i < 3 ? '.' : ']')) return std::nullopt;
        ++p;
    }
    return v;
}

bool isInstallTempName(std::string_view name) {
    return name.size() == 12 && name.substr(0, kTempPrefix.size()) == kTempPrefix && name.substr(8) == ".tmp";
}

std::uint32_t VerInstallFile(unsigned flags, std::string_view sourceName, std::string_view destName,
                             std::string_view sourceDir, std::string_view destDir, std::string& curDir,
                             std::string& tempFile, int bufferLength) {
    const std::string dest = withSeparator(destDir);
    curDir = dest;
    if (!dosfs::directoryExists(dest)) return VIF_CANNOTCREATE;
    const std::string destHost = dosfs::hostPath(dest + std::string(destName));
    const std::string sourcePath = withSeparator(sourceDir) + std::string(sourceName);

    // A temporary copy left by an earlier call is used as it is.
    std::string tempHost;
    const bool reusing = isInstallTempName(sourceName) && dosfs::samePath(sourceDir, dest) &&
                         dosfs::FileExists(sourcePath);
    std::string tempName;
    if (reusing) {
        tempName = std::string(sourceName);
        tempHost = dosfs::hostPath(sourcePath);
    } else {
        std::optional<std::string> bytes = dosfs::readFile(sourcePath);
        if (!bytes) return VIF_CANNOTREADSRC;
        if (isSzdd(*bytes)) {
            std::optional<std::string> expanded = expandSzdd(*bytes);
            if (!expanded) return VIF_CANNOTREADSRC;
            bytes = std::move(expanded);
        }
        tempName = newTempName();
        tempHost = dosfs::hostPath(dest + tempName);
        std::ofstream out(tempHost, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), std::streamsize(bytes->size()));
        // Closing flushes the buffer, so a full disk shows in the stream state tested below.
        out.close();
        // Programs and scripts come off the disks able to run; other files stay plain.
        const bool program = bytes->rfind("\x7f" "ELF", 0) == 0 || bytes->rfind("#!", 0) == 0;
        if (out) ::chmod(tempHost.c_str(), program ? 0755 : 0644);
        if (!out) {
            std::remove(tempHost.c_str());
            return VIF_OUTOFSPACE;
        }
    }

    std::uint32_t result = 0;
    if (dosfs::exists(destHost)) {
        if (ownerWriteBitClear(destHost)) result |= VIF_WRITEPROT;
        const std::optional<std::string> installed = readTail(destHost, kVersionNoteSize);
        // This bit and the write-protect bit are set without looking at the flags, so forcing does
        // not get past them. It skips only the version comparison.
        if (!installed) {
            result |= VIF_CANNOTREADDST;
        } else if (!(flags & VIFF_FORCEINSTALL)) {
            const std::optional<std::string> fresh = readTail(tempHost, kVersionNoteSize);
            const std::optional<FileVersion> was = readVersionNote(*installed);
            const std::optional<FileVersion> now = fresh ? readVersionNote(*fresh) : std::nullopt;
            if (was && now && *now < *was) result |= VIF_SRCOLD | VIF_MISMATCH;
        }
    }
    if (result) {
        // The >= leaves room for a terminator: the 12-character name needs a length of 13. The
        // caller could not find a copy whose name it never received, so the copy is removed.
        if (int(tempName.size()) >= bufferLength) {
            std::remove(tempHost.c_str());
            return result | VIF_BUFFTOOSMALL;
        }
        tempFile = tempName;
        return result | VIF_TEMPFILE;
    }
    if (!dosfs::renameFile(tempHost, destHost)) {
        std::remove(tempHost.c_str());
        return VIF_CANNOTRENAME;
    }
    tempFile.clear();
    return 0;
}

}  // namespace shell
