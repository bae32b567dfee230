// rtbind: builds the application file (.API) of a DOS master. It checks that the start file beside the
// .API is in the DOS layout, then writes a header, the start position, one line per converted file and
// one per font file of the directory. Any failure: a message on stderr, exit 1, no file.
// Usage: rtbind <api> <file> <folder> <screen>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/xbase/kit.h"

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "rtbind: %s\n", why.c_str());
    return 1;
}

// True when the table at path is an objects table of the DOS layout (its first field is db_Ver300).
bool IsDosObjectsTable(Code4 code, const fs::path& path) {
    const Data4 table = d4open(code, path.string());
    if (table <= 0) {
        code4errorcode(code, 0);
        return false;
    }
    const bool dos = d4num_fields(table) > 0 && Upper(f4name(d4field_j(table, 1))) == "DB_VER300";
    d4close(table);
    return dos;
}

// The entries of dir whose extension is ext (any case), sorted by name.
std::vector<fs::path> FilesWithExtension(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && Upper(entry.path().extension().string()) == ext) found.push_back(entry.path());
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return Upper(a.filename().string()) < Upper(b.filename().string());
    });
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Fail("usage: rtbind <api> <file> <folder> <screen>");
    const fs::path api = argv[1];
    const std::string file = argv[2], folder = argv[3], screen = argv[4];
    const fs::path dir = api.has_parent_path() ? api.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail("no directory " + dir.string());
    if (file.empty() || file.find_first_of("/\\") != std::string::npos) return Fail("no start file given");

    const Code4 code = d4init_v();
    std::vector<std::string> converted;
    bool startIsDos = false;
    for (const fs::path& stu : FilesWithExtension(dir, ".STU")) {
        if (!IsDosObjectsTable(code, stu)) continue;
        const std::string base = stu.stem().string();
        converted.push_back(base);
        if (Upper(base) == Upper(file)) startIsDos = true;
    }
    d4initUndo(code);
    if (!startIsDos) return Fail("the start file " + file + " is not in the DOS layout in " + dir.string());

    std::string text = "Corvane DOS Application 1.0\r\n";
    text += "StartFile=" + file + "\r\n";
    text += "StartFolder=" + folder + "\r\n";
    text += "StartScreen=" + screen + "\r\n";
    for (const std::string& name : converted) text += "File=" + name + "\r\n";
    for (const fs::path& font : FilesWithExtension(dir, ".FPK")) text += "Font=" + font.filename().string() + "\r\n";

    // Written beside the target and renamed into place, so that a failure leaves no file.
    const fs::path temp = fs::path(api.string() + ".new");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return Fail("cannot write " + api.string());
        }
    }
    fs::rename(temp, api, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail("cannot write " + api.string());
    }
    return 0;
}
