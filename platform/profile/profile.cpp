// The profile calls over platform/dosfs: each call looks up or edits the file through IniText and,
// for writes, replaces the file through a new one renamed into place. A file is read once per change,
// not once per call: its parsed text is kept with the file's identity, size and times, and a call
// reads it again only when a look at the file (one stat) shows any of them changed, or when the file
// changed so recently that a further change could leave them all as they are. Files on network file
// systems are read at every call.
#include "platform/profile/profile.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/inifile.h"

namespace profile {
namespace {

bool isBareName(std::string_view name) {
    return name.find_first_of("\\/:") == std::string_view::npos;
}

// What a change of the file moves: another file renamed into place has another inode; a write in
// place moves the change time (which no program can set back) to the clock's tick of the write.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::atomic<long long> gSettleNanoseconds{2'000'000'000};
std::atomic<std::uint64_t> gFileReads{0};

long long nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Two changes within one tick of the file system's clock leave the same times (two seconds on FAT),
// so a text read while its file is younger than the settle time is not kept. A time in the future
// (another machine's clock) never settles.
bool settled(const FileStamp& stamp) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long latest = std::max(nanoseconds(stamp.changed), nanoseconds(stamp.modified));
    return nanoseconds(now) - latest >= gSettleNanoseconds.load();
}

// Where another machine may write the file, the times a look gives can come from a cache of their
// own (NFS, SMB, FUSE and the like): such files are read at every call, as before.
bool localFileSystem(const std::string& hostPath) {
    struct statfs fs {};
    if (::statfs(hostPath.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x65735546:  // FUSE
        case 0x01021997:  // 9P
        case 0x00C36400:  // Ceph
        case 0x5346414F:  // AFS
            return false;
        default:
            return true;
    }
}

class TextCache {
public:
    // The file's text as it is now; an empty text for a missing file.
    std::shared_ptr<const IniText> text(const std::string& hostPath) {
        const std::optional<FileStamp> before = stampOf(hostPath);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = entries_.find(hostPath);
            if (it != entries_.end() && before && it->second.stamp == *before) return it->second.text;
            if (it != entries_.end()) entries_.erase(it);
        }
        // Stamped before reading: a change during the read shows as another stamp at the next call.
        std::optional<std::string> bytes = dosfs::readFile(hostPath);
        if (bytes) ++gFileReads;
        auto text = std::make_shared<const IniText>(bytes ? std::move(*bytes) : std::string());
        if (bytes && before && settled(*before) && localFileSystem(hostPath)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (entries_.size() >= kMaxFiles) entries_.clear();
            entries_[hostPath] = Entry{*before, text};
        }
        return text;
    }

    void forget(const std::string& hostPath) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.erase(hostPath);
    }

private:
    static constexpr std::size_t kMaxFiles = 64;
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const IniText> text;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

TextCache& cache() {
    static TextCache texts;
    return texts;
}

std::shared_ptr<const IniText> load(std::string_view fileName) { return cache().text(profileHostPath(fileName)); }

std::string cut(std::string text, int bufferSize) {
    if (bufferSize <= 0) return std::string();
    if (text.size() > std::size_t(bufferSize - 1)) text.resize(std::size_t(bufferSize - 1));
    return text;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::chrono::nanoseconds setSettleTime(std::chrono::nanoseconds time) {
    return std::chrono::nanoseconds(gSettleNanoseconds.exchange(time.count()));
}

std::uint64_t fileReads() { return gFileReads.load(); }

std::string profileHostPath(std::string_view fileName) {
    if (isBareName(fileName)) return dosfs::hostPath(dosfs::windowsDirectory() + std::string(fileName));
    return dosfs::hostPath(fileName);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    int bufferSize, std::string_view fileName) {
    std::optional<std::string> v = load(fileName)->value(section, key);
    if (v) return cut(std::move(*v), bufferSize);
    std::string d(def);
    while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.pop_back();
    return cut(std::move(d), bufferSize);
}

long GetPrivateProfileInt(std::string_view section, std::string_view key, long def, std::string_view fileName) {
    std::optional<std::string> v = load(fileName)->value(section, key);
    if (!v || v->empty()) return def;
    std::size_t i = 0;
    bool negative = false;
    if (i < v->size() && ((*v)[i] == '-' || (*v)[i] == '+')) negative = (*v)[i++] == '-';
    long long n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
        n = n * 10 + ((*v)[i] - '0');
        if (n > (long long)INT_MAX + 1) n = (long long)INT_MAX + 1;  // saturate, keep reading
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return long(n);
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view fileName) {
    // Texts that would break the line structure are refused rather than written.
    if (section.find(']') != std::string_view::npos || hasLineBreak(section)) return false;
    if (key && (key->find('=') != std::string_view::npos || hasLineBreak(*key) || trimBlanks(*key).empty() ||
                key->front() == '[' || key->front() == ';'))
        return false;
    if (value && hasLineBreak(*value)) return false;

    std::string path = profileHostPath(fileName);
    std::optional<std::string> old = dosfs::readFile(path);
    IniText ini(old ? *old : std::string());
    if (!key)
        ini.removeSection(section);
    else
        ini.setValue(section, *key, value);
    if (old && *old == ini.bytes()) return true;
    if (!old && ini.bytes().empty()) return true;
    if (isBareName(fileName)) dosfs::makeDirectories(dosfs::windowsDirectory());
    cache().forget(path);
    return dosfs::writeFile(path, ini.bytes());
}

std::vector<std::string> GetPrivateProfileSectionNames(std::string_view fileName) {
    return load(fileName)->sectionNames();
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view fileName) {
    return load(fileName)->keyNames(section);
}

}  // namespace profile
