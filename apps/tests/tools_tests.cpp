// The two programs of the DOS output run for real: glyphgen writes the same font file for the same
// arguments, in the documented layout, and refuses bad arguments without a file; rtbind writes the .API
// for a start file in the DOS layout and refuses one in the Windows layout without a file.
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "apps/doslayout.h"
#include "apps/outsideprogram.h"
#include "apps_fixture.h"

namespace {

using Names = std::vector<std::string>;

class Tools : public AppsTest {
protected:
    // Runs a program of the build with its standard error kept out of the log; its exit code.
    int RunTool(const std::string& tool, const Names& args) {
        std::string command = std::string(CORVANE_BIN_DIR) + "/" + tool;
        for (const std::string& a : args) command += " '" + a + "'";
        const int status = std::system((command + " 2>" + path("stderr.txt")).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() const { return dosfs::readFile(path("stderr.txt")).value_or(""); }
};

int U16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

TEST_F(Tools, GlyphgenWritesTheSameDocumentedFileForTheSameArguments) {
    ASSERT_EQ(RunTool("glyphgen", {"Birch", "12", "1", path("A.FPK")}), 0) << Stderr();
    ASSERT_EQ(RunTool("glyphgen", {"birch", "12", "1", path("B.FPK")}), 0) << Stderr();
    ASSERT_EQ(RunTool("glyphgen", {"Birch", "12", "0", path("C.FPK")}), 0) << Stderr();
    ASSERT_EQ(RunTool("glyphgen", {"Cedarly", "12", "1", path("D.FPK")}), 0) << Stderr();
    const std::string a = dosfs::readFile(path("A.FPK")).value_or("");
    EXPECT_EQ(a, dosfs::readFile(path("B.FPK")).value_or("?"));
    EXPECT_NE(a, dosfs::readFile(path("C.FPK")).value_or(a)) << "bold differs from normal";
    EXPECT_NE(a, dosfs::readFile(path("D.FPK")).value_or(a)) << "each family has its face";
    ASSERT_GT(a.size(), 32u);
    EXPECT_EQ(a.substr(0, 4), "FPK1");
    EXPECT_EQ(a.substr(4, 16), std::string("Birch") + std::string(11, '\0'));
    EXPECT_EQ(U16(a, 20), 12);
    EXPECT_EQ(a[22], 1);
    EXPECT_EQ(static_cast<unsigned char>(a[23]), 32);
    EXPECT_EQ(static_cast<unsigned char>(a[24]), 255);
    const int cell = U16(a, 26), ascent = U16(a, 28);
    EXPECT_GE(cell, 16);  // 12 points are 16 pixels of em
    EXPECT_LT(ascent, cell);
    // The glyphs from 32 to 255 fill the rest exactly; "M" is wider than "i", the blank has no pixel.
    std::size_t at = 32;
    std::map<int, int> width;
    bool blankEmpty = true;
    for (int code = 32; code <= 255; ++code) {
        ASSERT_LE(at + 2, a.size()) << code;
        width[code] = U16(a, at);
        at += 2;
        const std::size_t bytes = static_cast<std::size_t>((width[code] + 7) / 8) * cell;
        if (code == ' ')
            for (std::size_t i = 0; i < bytes; ++i) blankEmpty = blankEmpty && a[at + i] == 0;
        at += bytes;
    }
    EXPECT_EQ(at, a.size());
    EXPECT_GT(width['M'], width['i']);
    EXPECT_TRUE(blankEmpty);
}

TEST_F(Tools, GlyphgenRefusesBadArgumentsWithoutAFile) {
    const Names bad[] = {{"Oak", "12", "0"},    {"Birch", "0", "0"},  {"Birch", "301", "0"}, {"Birch", "12", "4"},
                         {"Birch", "12x", "0"}, {"Birch", "-1", "0"}, {"Birch", "", "0"},    {"Birch", "12"}};
    for (const Names& args : bad) {
        Names withPath = args;
        if (args.size() == 3) withPath.push_back(path("X.FPK"));
        EXPECT_EQ(RunTool("glyphgen", withPath), 1) << ::testing::PrintToString(args);
        EXPECT_NE(Stderr().find("glyphgen: "), std::string::npos);
        EXPECT_FALSE(exists("X.FPK"));
    }
}

TEST_F(Tools, AnOutsideProgramGetsItsArgumentsAsTheyAreAndItsRunIsRecorded) {
    // A stand-in for rtbind in the program directory: it writes its arguments one a line and ends with 3.
    std::ofstream(dir / "rtbind") << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$(pwd)/args.txt\"\nexit 3\n";
    fs::permissions(dir / "rtbind", fs::perms::owner_all);
    gProgramDir = dir.string();
    EXPECT_EQ(StartOutsideProgram("rtbind.exe", {"MAIN MENU", "", "a\"b", "C:\\X;rm -rf x"}), 3);
    EXPECT_EQ(dosfs::readFile(path("args.txt")).value_or("?"), "[MAIN MENU]\n[]\n[a\"b]\n[C:\\X;rm -rf x]\n");
    EXPECT_EQ(dosfs::readFile(path("crpif.bat")).value_or("?"), "rtbind.exe \"MAIN MENU\" \"\" a\"b \"C:\\X;rm -rf x\"\r\n");
    EXPECT_EQ(StartOutsideProgram("nosuchprogram", {}), -1);
}

TEST_F(Tools, RtbindWritesTheApplicationOfADosMaster) {
    const std::vector<FieldDef> dos(kDosObjectsFields.begin(), kDosObjectsFields.end());
    WriteTable(path("DEMO.STU"), dos, {});
    WriteTable(path("TOUR.STU"), dos, {});
    WriteObjects(path("OLD"), {});  // the Windows layout
    std::ofstream(dir / "BIRC16N.FPK") << "f";
    std::ofstream(dir / "ALDE11N.FPK") << "f";
    ASSERT_EQ(RunTool("rtbind", {path("DEMO.API"), "demo", "MAIN MENU", "2"}), 0) << Stderr();
    EXPECT_EQ(dosfs::readFile(path("DEMO.API")).value_or("?"),
              "Corvane DOS Application 1.0\r\nStartFile=demo\r\nStartFolder=MAIN MENU\r\nStartScreen=2\r\n"
              "File=DEMO\r\nFile=TOUR\r\nFont=ALDE11N.FPK\r\nFont=BIRC16N.FPK\r\n");
    for (const char* start : {"OLD", "NOWHERE", ""}) {
        EXPECT_EQ(RunTool("rtbind", {path("X.API"), start, "A", "1"}), 1) << start;
        EXPECT_NE(Stderr().find("rtbind: "), std::string::npos);
        EXPECT_FALSE(exists("X.API"));
    }
    EXPECT_EQ(RunTool("rtbind", {path("X.API"), "DEMO"}), 1);
    EXPECT_FALSE(exists("X.API"));
}

}  // namespace
