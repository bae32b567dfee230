// The profile calls over platform/dosfs: each call reads the file afresh, looks up or edits it through
// IniText and, for writes, replaces the file through a new one renamed into place.
#include "platform/profile/profile.h"

#include <climits>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/inifile.h"

namespace profile {
namespace {

bool isBareName(std::string_view name) {
    return name.find_first_of("\\/:") == std::string_view::npos;
}

IniText load(std::string_view fileName) {
    std::optional<std::string> bytes = dosfs::readFile(profileHostPath(fileName));
    return IniText(bytes ? std::move(*bytes) : std::string());
}

std::string cut(std::string text, int bufferSize) {
    if (bufferSize <= 0) return std::string();
    if (text.size() > std::size_t(bufferSize - 1)) text.resize(std::size_t(bufferSize - 1));
    return text;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string profileHostPath(std::string_view fileName) {
    if (isBareName(fileName)) return dosfs::hostPath(dosfs::windowsDirectory() + std::string(fileName));
    return dosfs::hostPath(fileName);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    int bufferSize, std::string_view fileName) {
    std::optional<std::string> v = load(fileName).value(section, key);
    if (v) return cut(std::move(*v), bufferSize);
    std::string d(def);
    while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.pop_back();
    return cut(std::move(d), bufferSize);
}

long GetPrivateProfileInt(std::string_view section, std::string_view key, long def, std::string_view fileName) {
    std::optional<std::string> v = load(fileName).value(section, key);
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
    return dosfs::writeFile(path, ini.bytes());
}

std::vector<std::string> GetPrivateProfileSectionNames(std::string_view fileName) {
    return load(fileName).sectionNames();
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view fileName) {
    return load(fileName).keyNames(section);
}

}  // namespace profile
