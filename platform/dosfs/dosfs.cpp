// DOS path resolution and file operations over std::filesystem: the drive map, the current drive and
// directory, case-insensitive component matching, DOS wildcards, and whole-file reads and writes.
#include "platform/dosfs/dosfs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/profile/inifile.h"

namespace fs = std::filesystem;

namespace dosfs {
namespace {

std::string gLastError;

struct State {
    bool loaded = false;
    std::map<char, std::string> drives;         // upper-case letter -> host folder (no trailing "/")
    std::map<char, std::string> driveCurrent;   // remembered current directory of each drive
    std::string current;                        // current directory, host path
};

State& state();

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool lessNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y) return (unsigned char)x < (unsigned char)y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

void setError(const std::string& what) { gLastError = what; }
void clearError() { gLastError.clear(); }

// Splits a host path into its components (no empty ones).
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t j = i;
        while (j < path.size() && path[j] != '/') ++j;
        if (j > i) out.emplace_back(path.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string joinComponents(const std::vector<std::string>& parts, std::size_t count) {
    if (count == 0) return "/";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += "/" + parts[i];
    return out;
}

// Normalises a host path lexically ("." and ".." applied, no trailing "/").
std::string normalHost(std::string_view path) {
    std::vector<std::string> parts;
    for (std::string& c : components(path)) {
        if (c == ".") continue;
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(c));
    }
    return joinComponents(parts, parts.size());
}

bool isInside(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string gProgramFolderOverride;

std::string readExecutableFolder() {
    if (!gProgramFolderOverride.empty()) return gProgramFolderOverride;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return normalHost(fs::current_path(ec).string());
    return normalHost(exe.parent_path().string());
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return (home && *home) ? std::string(home) : std::string("/");
}

std::string configFolderHost() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return normalHost(std::string(xdg) + "/corvane");
    return normalHost(homeFolder() + "/.config/corvane");
}

void loadDrives(State& s) {
    s.drives.clear();
    s.driveCurrent.clear();
    std::string ini = configFile();
    std::string iniFolder = normalHost(fs::path(ini).parent_path().string());
    std::string bytes;
    if (FILE* f = std::fopen(ini.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    profile::IniText text(std::move(bytes));
    for (const std::string& key : text.keyNames("Drives")) {
        if (key.size() != 1 || !isLetter(key[0])) continue;
        std::string folder = profile::trimBlanks(text.value("Drives", key).value_or(""));
        if (folder.empty()) continue;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        if (folder[0] == '~') folder = homeFolder() + folder.substr(1);
        if (folder[0] != '/') folder = iniFolder + "/" + folder;
        s.drives[upperAscii(key[0])] = normalHost(folder);
    }
    if (!s.drives.count('C')) s.drives['C'] = normalHost(iniFolder + "/drive_c");
}

State& state() {
    static State s;
    if (!s.loaded) {
        s.loaded = true;
        std::error_code ec;
        s.current = normalHost(fs::current_path(ec).string());
        loadDrives(s);
    }
    return s;
}

// The deepest mapped drive whose folder holds the host path, or 0.
char driveOf(const std::string& host) {
    State& s = state();
    char best = 0;
    std::size_t bestLen = 0;
    for (const auto& [letter, folder] : s.drives) {
        if (isInside(host, folder) && (best == 0 || folder.size() > bestLen)) {
            best = letter;
            bestLen = folder.size();
        }
    }
    return best;
}

// Finds the entry of dir that matches name: exact spelling first, else the first match ignoring case.
std::optional<std::string> matchEntry(const std::string& dir, const std::string& name) {
    std::error_code ec;
    std::string exact = (dir == "/" ? "" : dir) + "/" + name;
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsNoCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    return best;
}

// Resolves a path text; empty result when it names an unmapped drive.
std::string resolve(std::string_view text) {
    State& s = state();
    std::string p(text);
    std::replace(p.begin(), p.end(), '\\', '/');

    std::string base;   // host folder the components are taken from
    std::string floor;  // ".." never climbs above this folder
    std::string rest;
    if (p.size() >= 2 && isLetter(p[0]) && p[1] == ':') {
        char letter = upperAscii(p[0]);
        auto it = s.drives.find(letter);
        if (it == s.drives.end()) {
            setError(std::string("Drive ") + letter + ": is not mapped");
            return std::string();
        }
        floor = it->second;
        rest = p.substr(2);
        if (!rest.empty() && rest[0] == '/') {
            base = floor;
        } else {
            auto cur = s.driveCurrent.find(letter);
            base = (driveOf(s.current) == letter) ? s.current
                   : (cur != s.driveCurrent.end()) ? cur->second
                                                   : floor;
        }
    } else if (!p.empty() && p[0] == '/') {
        char letter = driveOf(s.current);
        if (text[0] == '\\' && letter != 0) {
            floor = s.drives[letter];
        } else {
            floor = "/";
        }
        base = floor;
        rest = p;
    } else {
        base = s.current;
        char letter = driveOf(s.current);
        floor = letter ? s.drives[letter] : std::string("/");
        rest = p;
    }

    std::vector<std::string> parts = components(base);
    const std::size_t floorDepth = components(floor).size();
    bool matching = true;  // components still name existing entries
    for (const std::string& c : components(rest)) {
        if (c == ".") continue;
        if (c == "..") {
            if (parts.size() > floorDepth) parts.pop_back();
            matching = true;
            continue;
        }
        if (matching) {
            std::optional<std::string> found = matchEntry(joinComponents(parts, parts.size()), c);
            if (found) {
                parts.push_back(*found);
                continue;
            }
            matching = false;
        }
        parts.push_back(c);
    }
    return joinComponents(parts, parts.size());
}

std::size_t lastSeparator(std::string_view path) {
    std::size_t a = path.find_last_of("\\/");
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':' && (a == std::string_view::npos || a < 2))
        return a == std::string_view::npos ? 1 : a;  // "C:NAME" splits after the colon
    return a;
}

// DOS wildcard match of one part (base or extension) of a name.
bool matchPart(std::string_view pattern, std::string_view name) {
    const std::size_t P = pattern.size(), N = name.size();
    // can[i][j]: pattern[i..] matches name[j..]
    std::vector<std::vector<char>> can(P + 1, std::vector<char>(N + 1, 0));
    can[P][N] = 1;
    for (std::size_t i = P; i-- > 0;) {
        for (std::size_t j = N + 1; j-- > 0;) {
            char pc = pattern[i];
            bool ok = false;
            if (pc == '*') {
                ok = can[i + 1][j] || (j < N && can[i][j + 1]);
            } else if (pc == '?') {
                ok = (j < N && can[i + 1][j + 1]) || (j == N && can[i + 1][j]);
            } else {
                ok = j < N && lowerAscii(pc) == lowerAscii(name[j]) && can[i + 1][j + 1];
            }
            can[i][j] = ok;
        }
    }
    return can[0][0];
}

std::pair<std::string_view, std::string_view> splitExtension(std::string_view name) {
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return {name, std::string_view()};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string tempNameBeside(const std::string& target) {
    static unsigned counter = 0;
    return target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

}  // namespace

std::string hostPath(std::string_view path) { return resolve(path); }

std::string dosPath(std::string_view host) {
    std::string h = normalHost(host);
    char letter = driveOf(h);
    if (!letter) return h;
    std::string rest = h.substr(std::min(h.size(), state().drives[letter].size() == 1 ? 0 : state().drives[letter].size()));
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty()) rest = "\\";
    return std::string(1, letter) + ":" + rest;
}

void reloadConfiguration() {
    State& s = state();
    loadDrives(s);
}

void setDrive(char letter, std::string_view hostFolder) {
    State& s = state();
    char l = upperAscii(letter);
    if (hostFolder.empty()) {
        s.drives.erase(l);
    } else {
        s.drives[l] = normalHost(hostFolder);
    }
    s.driveCurrent.erase(l);
}

std::optional<std::string> driveFolder(char letter) {
    State& s = state();
    auto it = s.drives.find(upperAscii(letter));
    if (it == s.drives.end()) return std::nullopt;
    return it->second;
}

std::vector<char> mappedDrives() {
    std::vector<char> out;
    for (const auto& d : state().drives) out.push_back(d.first);
    return out;
}

std::string configFile() {
    const char* env = std::getenv("CORVANE_INI");
    if (env && *env) {
        std::string p(env);
        std::replace(p.begin(), p.end(), '\\', '/');
        if (p[0] != '/') {
            std::error_code ec;
            p = fs::current_path(ec).string() + "/" + p;
        }
        return normalHost(p);
    }
    std::string beside = readExecutableFolder() + "/corvane.ini";
    std::error_code ec;
    if (fs::is_regular_file(beside, ec)) return beside;
    return configFolderHost() + "/corvane.ini";
}

char currentDrive() { return driveOf(state().current); }

bool changeDrive(char letter) {
    State& s = state();
    char l = upperAscii(letter);
    auto it = s.drives.find(l);
    if (it == s.drives.end()) {
        setError(std::string("Drive ") + l + ": is not mapped");
        return false;
    }
    std::error_code ec;
    std::string target = it->second;
    auto cur = s.driveCurrent.find(l);
    if (cur != s.driveCurrent.end() && fs::is_directory(cur->second, ec)) target = cur->second;
    if (!fs::is_directory(target, ec)) {
        setError("Drive " + std::string(1, l) + ": folder " + target + " does not exist");
        return false;
    }
    if (char old = driveOf(s.current)) s.driveCurrent[old] = s.current;
    s.current = target;
    s.driveCurrent[l] = target;
    if (::chdir(target.c_str()) != 0) { /* the host directory only follows where it can */ }
    clearError();
    return true;
}

bool changeDirectory(std::string_view path) {
    State& s = state();
    std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || !fs::is_directory(host, ec)) {
        setError("Directory " + std::string(path) + " not found");
        return false;
    }
    if (char old = driveOf(s.current)) s.driveCurrent[old] = s.current;
    s.current = host;
    if (char l = driveOf(host)) s.driveCurrent[l] = host;
    if (::chdir(host.c_str()) != 0) { /* the host directory only follows where it can */ }
    clearError();
    return true;
}

std::string currentDirectory() { return dosPath(state().current); }
std::string currentHostDirectory() { return state().current; }

std::string programDirectory() { return readExecutableFolder(); }

void setProgramDirectory(std::string_view hostFolder) {
    gProgramFolderOverride = hostFolder.empty() ? std::string() : normalHost(hostFolder);
}

std::string windowsDirectory() { return configFolderHost() + "\\"; }

std::string systemDirectory() { return windowsDirectory() + "SYSTEM\\"; }

bool makeDirectories(std::string_view path) {
    std::string host = resolve(path);
    if (host.empty()) return false;
    std::error_code ec;
    fs::create_directories(host, ec);
    if (fs::is_directory(host, ec)) {
        clearError();
        return true;
    }
    setError("Cannot create directory " + host);
    return false;
}

bool makeDirectory(std::string_view path) {
    std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || !fs::create_directory(host, ec) || ec) {
        setError("Cannot create directory " + std::string(path) + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    clearError();
    return true;
}

bool hasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    auto [pb, pe] = splitExtension(pattern);
    auto [nb, ne] = splitExtension(name);
    // A pattern ending in "." asks for names without extension, like one without ".".
    return matchPart(pb, nb) && matchPart(pe, ne);
}

std::vector<DirEntry> listDirectory(std::string_view directory, std::string_view pattern) {
    std::vector<DirEntry> out;
    std::string host = resolve(directory);
    if (host.empty()) return out;
    std::error_code ec;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!pattern.empty() && !matchesWildcard(pattern, name)) continue;
        DirEntry e;
        e.name = name;
        std::error_code ec2;
        e.isDirectory = it->is_directory(ec2);
        if (!e.isDirectory) {
            auto sz = it->file_size(ec2);
            e.size = ec2 ? 0 : std::int64_t(sz);
        }
        auto t = it->last_write_time(ec2);
        if (!ec2)
            e.modified = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(t).time_since_epoch())
                             .count();
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return lessNoCase(a.name, b.name); });
    return out;
}

std::vector<DirEntry> findFiles(std::string_view pathPattern) {
    std::size_t sep = lastSeparator(pathPattern);
    if (sep == std::string_view::npos) return listDirectory("", pathPattern);
    std::string dir(pathPattern.substr(0, sep + 1));
    std::string_view pattern = pathPattern.substr(sep + 1);
    if (pattern.empty()) return {};
    if (!hasWildcards(pattern)) {
        std::vector<DirEntry> all = listDirectory(dir);
        std::vector<DirEntry> out;
        for (DirEntry& e : all)
            if (equalsNoCase(e.name, pattern)) out.push_back(std::move(e));
        return out;
    }
    return listDirectory(dir, pattern);
}

bool FileExists(std::string_view path) {
    if (path.empty()) return false;
    std::size_t sep = lastSeparator(path);
    std::string_view last = (sep == std::string_view::npos) ? path : path.substr(sep + 1);
    if (hasWildcards(last)) {
        for (const DirEntry& e : findFiles(path))
            if (!e.isDirectory) return true;
        return false;
    }
    std::string host = resolve(path);
    std::error_code ec;
    return !host.empty() && fs::is_regular_file(host, ec);
}

bool directoryExists(std::string_view path) {
    std::string host = resolve(path);
    std::error_code ec;
    return !host.empty() && fs::is_directory(host, ec);
}

bool exists(std::string_view path) {
    std::string host = resolve(path);
    std::error_code ec;
    return !host.empty() && fs::exists(host, ec);
}

std::int64_t fileSize(std::string_view path) {
    std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || !fs::is_regular_file(host, ec)) return -1;
    auto n = fs::file_size(host, ec);
    return ec ? -1 : std::int64_t(n);
}

namespace {

// Copies beside the target, then renames into place: a failed copy leaves the old target intact.
bool copyBesideAndRename(const std::string& src, const std::string& dst, std::string_view from, std::string_view to) {
    std::error_code ec;
    std::string tmp = tempNameBeside(dst);
    fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(tmp, ec);
        setError("Cannot copy " + std::string(from) + " to " + std::string(to) + ": " + why);
        return false;
    }
    fs::rename(tmp, dst, ec);
    if (ec) {
        std::error_code ec2;
        fs::remove(tmp, ec2);
        setError("Cannot copy " + std::string(from) + " to " + std::string(to) + ": " + ec.message());
        return false;
    }
    clearError();
    return true;
}

}  // namespace

bool copyFile(std::string_view from, std::string_view to, bool overwrite) {
    std::string src = resolve(from), dst = resolve(to);
    std::error_code ec;
    if (src.empty() || !fs::is_regular_file(src, ec)) {
        setError("File " + std::string(from) + " not found");
        return false;
    }
    if (dst.empty()) return false;
    if (fs::exists(dst, ec)) {
        if (!overwrite) {
            setError("File " + std::string(to) + " exists");
            return false;
        }
        if (fs::equivalent(src, dst, ec)) {
            clearError();
            return true;
        }
    }
    return copyBesideAndRename(src, dst, from, to);
}

bool copyFileNamed(std::string_view from, std::string_view toDirectory, std::string_view name) {
    std::string src = resolve(from), dir = resolve(toDirectory);
    std::error_code ec;
    if (src.empty() || !fs::is_regular_file(src, ec)) {
        setError("File " + std::string(from) + " not found");
        return false;
    }
    if (dir.empty() || !fs::is_directory(dir, ec) || name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos) {
        setError("Cannot copy " + std::string(from) + " into " + std::string(toDirectory) + " as " + std::string(name));
        return false;
    }
    const std::string dst = (dir == "/" ? std::string() : dir) + "/" + std::string(name);
    if (fs::exists(dst, ec)) {
        if (fs::equivalent(src, dst, ec)) {
            clearError();
            return true;
        }
        return copyBesideAndRename(src, dst, from, dst);
    }
    // No old file to keep: the copy goes to its place at once, and a failed one is removed again.
    fs::copy_file(src, dst, fs::copy_options::none, ec);
    if (ec) {
        const std::string why = ec.message();
        std::error_code ignored;
        fs::remove(dst, ignored);
        setError("Cannot copy " + std::string(from) + " to " + dst + ": " + why);
        return false;
    }
    clearError();
    return true;
}

bool removeFile(std::string_view path) {
    std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || fs::is_directory(host, ec) || !fs::remove(host, ec)) {
        setError("Cannot delete " + std::string(path) + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    clearError();
    return true;
}

bool renameFile(std::string_view from, std::string_view to) {
    std::string src = resolve(from), dst = resolve(to);
    std::error_code ec;
    if (src.empty() || dst.empty() || !fs::exists(src, ec)) {
        setError("File " + std::string(from) + " not found");
        return false;
    }
    fs::rename(src, dst, ec);
    if (ec) {
        setError("Cannot rename " + std::string(from) + " to " + std::string(to) + ": " + ec.message());
        return false;
    }
    clearError();
    return true;
}

bool removeDirectory(std::string_view path) {
    std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || !fs::is_directory(host, ec) || !fs::remove(host, ec)) {
        setError("Cannot remove directory " + std::string(path) + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    clearError();
    return true;
}

bool syncPath(std::string_view path) {
    const std::string host = resolve(path);
    const int fd = host.empty() ? -1 : ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const std::string why = host.empty() ? std::string() : ": " + std::string(std::strerror(errno));
        setError("Cannot open " + std::string(path) + why);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    const int why = errno;
    ::close(fd);
    if (!ok) {
        setError("Cannot flush " + std::string(path) + ": " + std::strerror(why));
        return false;
    }
    clearError();
    return true;
}

bool samePath(std::string_view a, std::string_view b) {
    const std::string hostA = resolve(a), hostB = resolve(b);
    std::error_code ec;
    return !hostA.empty() && !hostB.empty() && fs::equivalent(hostA, hostB, ec) && !ec;
}

std::optional<std::string> readFile(std::string_view path) { return readFileHead(path, std::string::npos); }

std::optional<std::string> readFileHead(std::string_view path, std::size_t maxBytes) {
    std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || !fs::is_regular_file(host, ec)) {
        setError("File " + std::string(path) + " not found");
        return std::nullopt;
    }
    FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) {
        setError("Cannot open " + std::string(path) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while (bytes.size() < maxBytes && (n = std::fread(buf, 1, std::min(sizeof buf, maxBytes - bytes.size()), f)) > 0)
        bytes.append(buf, n);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        setError("Cannot read " + std::string(path));
        return std::nullopt;
    }
    clearError();
    return bytes;
}

bool writeFile(std::string_view path, std::string_view bytes) {
    std::string host = resolve(path);
    if (host.empty()) return false;
    std::string tmp = tempNameBeside(host);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError("Cannot write " + std::string(path) + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int why = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    std::error_code ec;
    if (ok) {
        // Keep the permissions of a file that is replaced.
        auto st = fs::status(host, ec);
        if (!ec && fs::is_regular_file(st)) fs::permissions(tmp, st.permissions(), ec);
        fs::rename(tmp, host, ec);
        ok = !ec;
        if (ec) why = ec.value();
    }
    if (!ok) {
        std::error_code ec2;
        fs::remove(tmp, ec2);
        setError("Cannot write " + std::string(path) + ": " + std::strerror(why));
        return false;
    }
    clearError();
    return true;
}

bool appendFile(std::string_view path, std::string_view bytes) {
    std::string host = resolve(path);
    if (host.empty()) return false;
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError("Cannot write " + std::string(path) + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes);
    int why = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        setError("Cannot write " + std::string(path) + ": " + std::strerror(why));
        return false;
    }
    clearError();
    return true;
}

const std::string& lastError() { return gLastError; }

// ---- Locks --------------------------------------------------------------------------------------------------

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), host_(std::move(other.host_)) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        host_ = std::move(other.host_);
        other.fd_ = -1;
    }
    return *this;
}

FileLock::Result FileLock::take(std::string_view path) {
    release();
    const std::string host = resolve(path);
    if (host.empty()) return Result::Unavailable;
    // A holder that lets the lock go removes the file: a lock won on a removed file is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool readOnly = false;
        int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
            readOnly = true;
        }
        if (fd < 0) {
            setError("Cannot open " + std::string(path) + ": " + std::strerror(errno));
            return Result::Unavailable;
        }
        struct flock range {};
        range.l_type = readOnly ? F_RDLCK : F_WRLCK;
        range.l_whence = SEEK_SET;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fcntl(fd, F_OFD_SETLK, &range) != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EWOULDBLOCK || why == EAGAIN || why == EACCES) {
                setError(std::string(path) + " is locked by another program");
                return Result::HeldElsewhere;
            }
            setError("Cannot lock " + std::string(path) + ": " + std::strerror(why));
            return Result::Unavailable;
        }
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::stat(host.c_str(), &named) == 0 && sameFile(locked, named)) {
            fd_ = fd;
            host_ = host;
            clearError();
            return Result::Taken;
        }
        ::close(fd);
    }
    setError("Cannot lock " + std::string(path));
    return Result::Unavailable;
}

void FileLock::release() {
    if (fd_ < 0) return;
    struct stat locked {}, named {};
    if (::fstat(fd_, &locked) == 0 && ::stat(host_.c_str(), &named) == 0 && sameFile(locked, named))
        ::unlink(host_.c_str());
    ::close(fd_);
    fd_ = -1;
    host_.clear();
}

bool FileLock::covers(std::string_view path) const {
    if (fd_ < 0) return false;
    const std::string host = resolve(path);
    struct stat locked {}, named {};
    return !host.empty() && ::fstat(fd_, &locked) == 0 && ::stat(host.c_str(), &named) == 0 && sameFile(locked, named);
}

}  // namespace dosfs
