// The font map: reading the conversion table (its head, separator, entries of the wrong comma count and
// names that are no plain file names), the lookup with its family sizes and default, the warning once
// per face and file, and where ProvideDosFont takes each font file from, in order.
#include "apps/dosconvert.h"
#include "apps/fontmap.h"
#include "dos_fixture.h"

namespace {

using Names = std::vector<std::string>;

const char* const kTable =
    "head line 1, with, three, commas\r\n"
    "head line 2\r\n"
    "head line 3\r\n"
    "Arial,12,B,FIRST\r\n"
    "arial , 12 , b , SECOND\r\n"  // the same face, size and style: this one wins
    "Times,10,I,TIM10I,EXTRA\r\n"  // four commas: no entry
    "Courier,9,N,..\\EVIL\r\n"     // no plain file name: no entry
    "Courier,9,N,C:X\r\n"
    "System,10,BI,SYS10BI\r\n"
    "Broken,line\r\n"
    " ;Family Matches \r\n"  // the separator, blanks around it allowed
    "the line after the separator is skipped, even with a comma\r\n"
    "Arial,ALDE\r\n"
    "Helvetica,ALDE,EXTRA\r\n"  // two commas: no entry
    "Bad,../X\r\n"
    "Times New Roman,BIRC\r\n"
    "Arial,CEDA\r\n";  // the last family entry of a face wins

class FontTable : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        ParseFontTable(kTable);
        ResetFontState();
    }
};

TEST_F(FontTable, ReadsTheEntriesThatAreValid) {
    ASSERT_EQ(gFontMapCount, 3);
    EXPECT_EQ(FontMap[0].dosName, "FIRST");
    EXPECT_EQ(FontMap[1].dosName, "SECOND");
    EXPECT_EQ(FontMap[1].windowsName, "arial");
    EXPECT_EQ(FontMap[1].size, 12);
    EXPECT_EQ(FontMap[1].style, 1);
    EXPECT_EQ(FontMap[2].dosName, "SYS10BI");
    EXPECT_EQ(FontMap[2].style, 3);
    ASSERT_EQ(gFamilyMapCount, 3);
    EXPECT_EQ(FamilyMap[0].prefix, "ALDE");
    EXPECT_EQ(FamilyMap[1].windowsName, "Times New Roman");
    EXPECT_EQ(FamilyMap[2].prefix, "CEDA");

    EXPECT_EQ(CommaField("a, b ,c", 2), "b");
    EXPECT_EQ(CommaField("a,b", 5), "b");
    EXPECT_EQ(CommaField("abc", 1), "abc");
    const std::pair<double, long> rounding[] = {{9.5, 10}, {15.5, 16}, {12.5, 12}, {2.5, 2},
                                                {-0.5, 0}, {3.4, 3},   {11, 11}};
    for (const auto& [x, r] : rounding) EXPECT_EQ(RoundToWhole(x), r) << x;
}

TEST_F(FontTable, MapsFontsByEntryThenFamilyThenTheDefault) {
    struct Case {
        FontRequest request;
        const char* file;
        bool fellBack;
    } cases[] = {
        {{" ARIAL ", 12, 1}, "SECOND.FPK", false},
        {{"System", 10, 3}, "SYS10BI.FPK", false},
        {{"Arial", 14, 0}, "CEDA12N.FPK", false},  // 12.5 to the even 12
        {{"Times New Roman", 12, 1}, "BIRC11B.FPK", false},
        {{"Times New Roman", 10, 0}, "BIRC10N.FPK", false},  // 9.5 to 10
        {{"Times New Roman", 18, 2}, "BIRC16I.FPK", false},  // 15.5 to 16
        {{"Times New Roman", 12, 3}, "BIRC11BI.FPK", false},
        {{"Times New Roman", 12, 5}, "BIRC11.FPK", false},  // a style outside 0..3 adds no letters
        {{"Times New Roman", 130, 0}, "BIRC100N.FPK", false},
        {{"Times New Roman", 130, 3}, "BIRC16N.FPK", true},  // BIRC100BI is no DOS file name
        {{"Helvetica", 10, 0}, "BIRC16N.FPK", true},
        {{"Times", 10, 2}, "BIRC16N.FPK", true},
    };
    for (const Case& c : cases) {
        bool fellBack = !c.fellBack;
        EXPECT_EQ(MapWindowsFont(c.request, &fellBack), c.file) << c.request.face << " " << c.request.size;
        EXPECT_EQ(fellBack, c.fellBack) << c.request.face;
    }
}

TEST_F(FontTable, EachUnknownFaceIsWarnedAboutOncePerFile) {
    const std::string blank =
        "Windows Font \"\" has no Entry in the Font Conversion Table, or the Entry is Invalid.  Font is Being "
        "Converted As \"BIRC16N\" ";
    const std::string unknown =
        "Windows Font \"WINGDINGS\" has no Entry in the Font Conversion Table, or the Entry is Invalid.  Font is "
        "Being Converted As \"BIRC16N\" ";
    for (int file = 1; file <= 2; ++file) {
        SCOPED_TRACE(file);
        ResetFontState();  // a new file
        prompter.messages.clear();
        for (const char* face : {"", "  ", "Wingdings", "WINGDINGS", ""}) MapWindowsFont({face, 12, 0});
        EXPECT_EQ(prompter.messages, (Names{blank, unknown}));
    }
}

TEST_F(FontTable, AMissingTableIsSaidAndTheMapsStay) {
    fs::remove(dir / "fntdnf.txt");
    EXPECT_FALSE(LoadFontTable());
    EXPECT_EQ(prompter.messages, Names{"ERROR:  Font Conversion Table Not Found."});
    EXPECT_EQ(gFontMapCount, 3);
    EXPECT_EQ(MapWindowsFont({"Arial", 12, 1}), "SECOND.FPK");
}

TEST_F(FontTable, ProvideTakesTheTargetTheSourceTheProgramDirectoryThenTheGenerator) {
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "tgt");
    SourceDirectory = path("src");
    TargetDirectory = path("tgt");
    std::ofstream(dir / "tgt" / "ALDE10N.FPK") << "already there";
    std::ofstream(dir / "src" / "ALDE11N.FPK") << "from the source";
    std::ofstream(dir / "ALDE12N.FPK") << "from the program directory";
    std::ofstream(dir / "src" / "ALDE13N.FPK") << "the source before the program directory";
    std::ofstream(dir / "ALDE13N.FPK") << "not this one";
    struct Case {
        FontRequest request;
        const char* file;
        const char* contents;      // of the target afterwards ("font": generated)
        Names generatorArguments;  // empty: not run
    } cases[] = {
        {{"Arial", 10, 0}, "ALDE10N.FPK", "already there", {}},
        {{"Arial", 12, 0}, "ALDE11N.FPK", "from the source", {}},
        {{"Arial", 13, 0}, "ALDE12N.FPK", "from the program directory", {}},
        {{"Arial", 15, 0}, "ALDE13N.FPK", "the source before the program directory", {}},
        // the generator gets the Windows size and style, the file name carries the DOS size
        {{"Times New Roman", 12, 1}, "BIRC11B.FPK", "font", {"Birch", "12", "1"}},
        {{"Courier New", 9, 2}, "CEDA9I.FPK", "font", {"Cedarly", "9", "2"}},
        {{"Arial", 20, 3}, "ALDE17BI.FPK", "font", {"Alder", "20", "3"}},
        // the default is Birch of 18 points, whatever font fell back to it
        {{"Wingdings", 40, 1}, "BIRC16N.FPK", "font", {"Birch", "18", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        runs.clear();
        ProvideDosFont(c.request, c.file);
        EXPECT_EQ(dosfs::readFile(path("tgt/") + c.file).value_or("?"), c.contents);
        if (c.generatorArguments.empty()) {
            EXPECT_TRUE(runs.empty());
        } else {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].program, "glyphgen");
            Names expected = c.generatorArguments;
            expected.push_back(dosfs::hostPath(path("tgt/") + c.file));
            EXPECT_EQ(runs[0].arguments, expected);
        }
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FontTable, AFontNeitherFoundNorGeneratedIsReportedOnce) {
    fs::create_directories(dir / "tgt");
    TargetDirectory = SourceDirectory = path("tgt");
    exitCode = 1;
    runs.clear();
    for (int i = 0; i < 3; ++i) {
        ProvideDosFont({"Arial", 12, 0}, "ZZZZ11N.FPK");  // no family the generator knows
        ProvideDosFont({"Other", 12, 0}, "SECOND.FPK");
    }
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(prompter.messages, (Names{"DOS Font File \"ZZZZ11N.FPK\" Could Not Be Found or Generated",
                                        "DOS Font File \"SECOND.FPK\" Could Not Be Found or Generated"}));
    // A generator that makes nothing: the same report, once.
    prompter.messages.clear();
    SetOutsideProgramRunner([this](const std::string& program, const std::vector<std::string>& args) {
        runs.push_back({program, args});
        return 1;
    });
    ProvideDosFont({"Arial", 12, 0}, "ALDE11N.FPK");
    ProvideDosFont({"Arial", 12, 0}, "ALDE11N.FPK");
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(prompter.messages, Names{"DOS Font File \"ALDE11N.FPK\" Could Not Be Found or Generated"});
}

}  // namespace
