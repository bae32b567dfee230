// File-name and number utilities: existence checks with wildcards, path splitting by the old rules,
// copying a directory's files, the digit filters and the two index-key builders.
#include "common/fileutil.h"

#include "platform/dosfs/dosfs.h"

namespace {
// Null until SetBeepHook is called; DigitKeyFilter tests it first, so without a hook a refused key
// is simply silent.
void (*gBeepHook)() = nullptr;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Right-aligns the number in width characters, as xBase str(n, width): asterisks when it does not fit.
std::string rightAligned(long value, std::size_t width) {
    // A minus sign takes up a place too. In width 4, 42 gives "  42" and 12345 gives "****".
    std::string digits = std::to_string(value);
    if (digits.size() > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}
}  // namespace

std::string TrimBlanks(const std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    // A text that is empty or all blanks must leave here, since substr with npos as its start
    // would throw.
    if (b == std::string::npos) return std::string();
    std::size_t e = text.find_last_not_of(' ');
    return text.substr(b, e - b + 1);
}

std::string UpperCase(std::string text) {
    // Only a to z change, whatever the locale; other bytes, accented letters included, stay as
    // they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

bool FileExists(std::string& name) {
    name = TrimBlanks(name);
    // The cast picks the const overload; without it this function would call itself without end.
    return FileExists(static_cast<const std::string&>(name));
}

bool FileExists(const std::string& name) {
    try {
        return dosfs::FileExists(TrimBlanks(name));
    } catch (...) {
        return false;
    }
}

void SplitPath(std::string& full, std::string& dir, std::string& name, std::string& ext) {
    dir.clear();
    name.clear();
    ext.clear();
    full = TrimBlanks(full);
    std::string rest = full;
    // Each cut shortens rest to i characters, and the next step looks at i - 1, so the index stays
    // in range. "C:\A\B.C.TXT" first gives ext "TXT", then "C" at the next dot, and finally name
    // "B" and dir "C:\A".
    for (std::size_t i = rest.size(); i-- > 0;) {
        if (rest[i] == '.') {
            ext = rest.substr(i + 1);
            rest.resize(i);
        } else if (isSeparator(rest[i])) {
            name = rest.substr(i + 1);
            rest.resize(i);
            break;
        }
    }
    dir = rest;
}

std::string ParentPath(std::string& path) {
    std::size_t i = path.find_last_of("\\/");
    if (i == std::string::npos) return std::string();
    // The path keeps its separator while the result drops it: "C:\A\B.TXT" becomes "C:\A\" and
    // "C:\A" is returned.
    path.resize(i + 1);
    return path.substr(0, i);
}

bool CopyDirectoryFiles(std::string source, std::string target) {
    if (source.empty() || !isSeparator(source.back())) source += "\\";
    if (target.empty() || !isSeparator(target.back())) target += "\\";
    bool ok = true;
    for (const dosfs::DirEntry& e : dosfs::listDirectory(source)) {
        if (e.isDirectory) continue;
        // The copy stands before "&& ok", so an earlier failure does not short-circuit it away.
        ok = dosfs::copyFile(source + e.name, target + e.name) && ok;
    }
    return ok;
}

std::string NumericCharsOnly(const std::string& text) {
    std::string out;
    // Characters are filtered one by one with no check that a number results: "1,250.5 kg" gives
    // "1250.5", but "Price" gives "e".
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e') out += c;
    return out;
}

int DecimalPlaces(const std::string& picture) {
    std::size_t dot = picture.find('.');
    if (dot == std::string::npos) return 0;
    // For "0.000" the dot is at index 1, so 5 - 2 = 3 places.
    return int(TrimBlanks(picture).size()) - int(dot + 1);
}

int DigitKeyFilter(int key) {
    if ((key >= '0' && key <= '9') || key == 8) return key;
    if (gBeepHook) gBeepHook();
    return 0;
}

void SetBeepHook(void (*hook)()) { gBeepHook = hook; }

std::int32_t MinOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t MaxOf(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

std::string ObjTypeKey(long kind) { return rightAligned(kind, 4); }

// Folder 57 and screen 3 give "      57 3", the same text as str(dbOwnFID,8)+str(dbOwnScrn,2). A
// screen of 100 or more no longer fits and becomes "**".
std::string OwnScreenKey(long folderId, long screen) { return rightAligned(folderId, 8) + rightAligned(screen, 2); }
