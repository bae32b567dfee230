// Test support for the xBase engine: a temporary folder per test, running the peer readers (Perl XBase,
// python3-dbf) on files written here, and the four table layouts of the authoring file set with their tags.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xbase/kit.h"
#include "testsupport/command_output.h"
#include "testsupport/file_bytes.h"

namespace xbase_test {

namespace fs = std::filesystem;

// Gives each test a private folder on disk, helpers to write and read raw files there, and a way
// to run a Perl or Python script on them for comparison. A peer script is itself written into such
// a folder, started through a quoted command line, and its text output is split into lines by the
// caller. The probe functions run a tiny script the same way, so a test can leave out the
// comparison where the peer is absent. The layout and tag functions return plain definitions; tag
// expressions refer to fields by name, so the two must change together.
struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        // Creating a directory that already exists is no error, so only the two random numbers
        // keep tests running at the same time apart.
        path = fs::temp_directory_path() / ("xbase-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing; an exception leaving a
        // destructor would end the test program.
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'. An empty argument still yields
    // '' and keeps its place.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string readFile(const fs::path& p) { return testsupport::FileBytes(p); }

inline void writeFile(const fs::path& p, const std::string& data) {
    // Earlier content is dropped, so a shorter image leaves no old tail behind; the stream closes
    // on return, before a peer opens the file.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

// Runs `interpreter script args...` and returns its standard output; status gets the exit status.
inline std::string runPeer(const std::string& interpreter, const std::string& script,
                           const std::vector<std::string>& args, int& status) {
    TempDir dir;
    fs::path sp = dir.path / "peer-script";
    writeFile(sp, script);
    // The interpreter goes in unquoted, so it must be a plain command or path; the script path and
    // arguments are quoted.
    std::string cmd = interpreter + " " + quote(sp.string());
    for (const auto& a : args) cmd += " " + quote(a);
    // Error output is merged in, so a peer's die message shows up in the text a failing test
    // prints.
    return testsupport::CommandOutput(cmd + " 2>&1", &status);
}

inline bool havePerlXBase() {
    int st = 0;
    // Perl loads used modules before running anything, so a missing one gives a nonzero status and
    // exit 0 is not reached.
    runPeer("perl", "use XBase; use XBase::Index; exit 0;\n", {}, st);
    return st == 0;
}

inline bool havePythonDbf() {
    if (!fs::exists("/usr/bin/python3")) return false;
    int st = 0;
    runPeer("/usr/bin/python3", "import dbf\n", {}, st);
    return st == 0;
}

// A final newline adds no empty item, while blank lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b".
inline std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string l;
    while (std::getline(ss, l)) out.push_back(l);
    return out;
}

// Strips blanks and zero bytes from the end only, so an all-blank field becomes empty and leading
// blanks of a right-aligned number stay.
inline std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Perl: every tag of a CDX file as "tag<TAB>key<TAB>recno" lines in the file's key order. Numeric keys are given
// the type N (printed as numbers), others C.
inline const char* kPerlWalkTags = R"PERL(
use strict; use XBase::Index;
my ($file, @spec) = @ARGV;
for my $s (@spec) {
  my ($tag, $type) = split /:/, $s;
  my $idx = XBase::Index->new($file, 'tag' => $tag, 'type' => $type) or die "open $tag: " . XBase::Index->errstr;
  $idx->prepare_select;
  while (my ($key, $val) = $idx->fetch) { print "$tag\t$key\t$val\n"; }
}
)PERL";

// Perl: the records of a table as "deleted<TAB>field<TAB>field..." lines, then the record count line "#n".
inline const char* kPerlDumpTable = R"PERL(
use strict; use XBase;
my $t = XBase->new(name => $ARGV[0], ignorememo => 1) or die XBase->errstr;
for my $i (0 .. $t->last_record) {
  my @r = $t->get_record($i);
  print join("\t", map { defined $_ ? $_ : "" } @r), "\n";
}
print "#", $t->last_record + 1, "\n";
)PERL";

// python3-dbf: the records as "deleted<TAB>raw field texts..." lines, then "#count".
inline const char* kPythonDumpTable = R"PY(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
for r in t:
    vals = []
    for name in t.field_names:
        v = r[name]
        vals.append('' if v is None else str(v))
    print('\t'.join(['1' if dbf.is_deleted(r) else '0'] + vals))
print('#%d' % len(t))
t.close()
)PY";

// ---- The table layouts of an authoring file set ---------------------------------------------------------------

inline std::vector<FieldDef> objectsLayout() {
    // Each entry is name, type, width, decimals. Names must fit ten characters: dbBevelSha is
    // accepted, dbBevelShade is refused with e4fieldName. The 46 widths add up to 568, so a record
    // takes 569 bytes with its deletion mark.
    std::vector<FieldDef> f = {
        {"dbVer400", 'C', 1, 0},    {"dbObjName", 'C', 20, 0},  {"dbObjType", 'N', 4, 0},   {"dbObjNum", 'N', 8, 0},
        {"dbX1", 'N', 4, 0},        {"dbY1", 'N', 4, 0},        {"dbX2", 'N', 4, 0},        {"dbY2", 'N', 4, 0},
        {"dbObjAttr", 'N', 1, 0},   {"dbObjFGC", 'N', 8, 0},    {"dbObjBGC", 'N', 8, 0},    {"dbOwnFID", 'N', 8, 0},
        {"dbOwnScrn", 'N', 3, 0},   {"dbOptions", 'C', 32, 0},  {"dbLevel", 'N', 1, 0},     {"dbFileName", 'C', 48, 0},
        {"dbLinkButt", 'C', 20, 0}, {"dbLinkDel", 'N', 8, 0},   {"dbButtImg", 'C', 48, 0},  {"dbModAct", 'N', 1, 0},
        {"dbClickOK", 'N', 1, 0},   {"dbShowName", 'N', 1, 0},  {"dbWinName", 'C', 20, 0},  {"dbFldName", 'C', 20, 0},
        {"dbFntName", 'C', 30, 0},  {"dbFntSize", 'N', 3, 0},   {"dbBevelWid", 'N', 2, 0},  {"dbShadowDe", 'N', 2, 0},
        {"dbFntStyle", 'N', 1, 0},  {"dbDrawFade", 'N', 3, 0},  {"dbDrawDel", 'N', 8, 0},   {"dbDrawSpee", 'N', 8, 0},
        {"dbEraseFad", 'N', 3, 0},  {"dbEraseDel", 'N', 8, 0},  {"dbEraseSpe", 'N', 8, 0},  {"dbCommon1C", 'C', 50, 0},
        {"dbCommon2C", 'C', 20, 0}, {"dbCommon3C", 'C', 20, 0}, {"dbCommon4C", 'C', 20, 0}, {"dbCommon5C", 'C', 20, 0},
        {"dbCommon6C", 'C', 50, 0}, {"dbCommon1N", 'N', 8, 0},  {"dbCommon2N", 'N', 8, 0},  {"dbCommon3N", 'N', 8, 0},
        {"dbCommon4N", 'N', 8, 0},  {"dbBevelSha", 'N', 3, 0},
    };
    return f;
}

inline std::vector<FieldDef> screensLayout() {
    return {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbOwnScrn", 'N', 3, 0}, {"dbIconID", 'N', 8, 0},
            {"dbFlag", 'N', 1, 0},   {"dbRegen", 'N', 1, 0},  {"dbBackGrnd", 'C', 32, 0}};
}

// Folders: the fixed columns, two image-field columns and data fields of each type (N with decimals included).
inline std::vector<FieldDef> foldersLayout() {
    // F5 here is numeric with two decimals, but text in the definitions layout. F11 can hold 19
    // digits, more than a double represents exactly.
    return {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbGotoFID", 'C', 15, 0}, {"P7", 'C', 48, 0},
            {"P12", 'C', 48, 0},     {"F3", 'C', 25, 0},      {"F5", 'N', 10, 2},        {"F9", 'D', 8, 0},
            {"F11", 'N', 19, 0}};
}

inline std::vector<FieldDef> definitionsLayout() {
    // A character field may be at most 255 wide, so dbFilter sits at the limit; 256 is refused
    // with e4fieldType.
    std::vector<FieldDef> f = {{"dbVer400", 'C', 1, 0}, {"dbType", 'C', 5, 0}, {"dbName", 'C', 20, 0},
                               {"dbFilter", 'C', 255, 0}};
    // Append order is column order in the file: dbHddr1 to dbHddr5, then dbFtr1 to dbFtr3.
    for (int i = 1; i <= 5; ++i) f.push_back({"dbHddr" + std::to_string(i), 'C', 70, 0});
    for (int i = 1; i <= 3; ++i) f.push_back({"dbFtr" + std::to_string(i), 'C', 70, 0});
    for (const char* n : {"dbTpMargin", "dbBtMargin", "dbLtMargin", "dbRtMargin"}) f.push_back({n, 'N', 2, 0});
    f.push_back({"dbLines", 'N', 3, 0});
    f.push_back({"dbSpaces", 'N', 3, 0});
    f.push_back({"F3", 'C', 25, 0});
    f.push_back({"F5", 'C', 10, 0});
    return f;
}

inline std::vector<TagDef> objectsTags() {
    // Fixed-width str() pads on the left, so text order follows numeric order: owner 12 with
    // screens 9 and 10 ends in "12 9" and "1210", and the blank sorts first.
    return {{"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false},
            {"ObjOrder", "str(dbObjType,4)", ".t.", false, false}};
}
inline std::vector<TagDef> screensTags() {
    return {{"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false}};
}
inline std::vector<TagDef> foldersTags() {
    // These keys are bare fields, one character and one numeric, unlike the str() expressions
    // above, which turn numbers into text.
    return {{"GotoFID", "dbGotoFID", ".t.", false, false}, {"OwnFID", "dbOwnFID", ".t.", false, false}};
}

}  // namespace xbase_test
