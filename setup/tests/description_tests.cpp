// The installation description and the texts derived from it: destination paths, compressed names,
// product titles, fields, cluster rounding, the gauge's percentage, File lines (system and Windows
// directories, refusals of lines that leave their folder or name an undescribed disk), the sums of the
// sections, values read whole, and [Settings] read again from another disk.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "setup/forms.h"
#include "setup/tests/setup_fixture.h"
#include "testsupport/scripted_prompter.h"

using namespace setup_test;

namespace {

using Description = SetupTest;

// A part of the path may have up to eight characters, one "." and up to three more. Blanks round
// the path are dropped, blanks inside it are refused, and so is an empty part such as the one in
// "c:\a\\b".
TEST_F(Description, IsValidPathAcceptsOnlyShortDosNames) {
    const struct {
        const char* path;
        bool valid;
        const char* normalized;
    } cases[] = {
        {"c:\\corvane", true, "c:\\corvane\\"},
        {"  C:\\CORVANE\\  ", true, "C:\\CORVANE\\"},
        {"\\corvane", true, "c:\\corvane\\"},            // the default drive in front
        {"c:corvane\\sub", true, "c:\\corvane\\sub\\"},  // "\" after the drive
        {"c:", true, "c:\\"},
        {"c:\\abcdefgh.ijk", true, "c:\\abcdefgh.ijk\\"},
        {"c:\\!#$%&'()-@^_{}~`", false, ""},             // 18 characters without "."
        {"c:\\a#$%&'(.)-@", true, "c:\\a#$%&'(.)-@\\"},
        {"c:\\my dir", false, ""},
        {"c:\\a.b.c", false, ""},
        {"c:\\abcdefghi", false, ""},
        {"c:\\abc.defg", false, ""},
        {"c:\\abcdefghi.txt", false, ""},
        {"c:\\a*b", false, ""},
        {"c:\\a?", false, ""},
        {"c:\\a+b", false, ""},
        {"c:\\a\\\\b", false, ""},
        {"x:\\corvane", false, ""},                      // a drive with no folder
        {"corvane", false, ""},
        {"", false, ""},
    };
    // Stands by to show that a refused path gives no message: the function just returns false, and
    // telling the user is left to the caller.
    ScriptedPrompter prompter;
    for (const auto& c : cases) {
        std::string normalized;
        EXPECT_EQ(IsValidPath(c.path, "c:", &normalized), c.valid) << c.path;
        // The normalized form is compared for accepted paths alone; nothing is expected of it
        // after a refusal.
        if (c.valid) {
            EXPECT_EQ(normalized, c.normalized) << c.path;
        }
    }
    EXPECT_TRUE(prompter.asked.empty());
    // The default drive must have its colon. "c" is refused with a message even though the path
    // names a drive itself and would not need the default.
    EXPECT_FALSE(IsValidPath("c:\\corvane", "c"));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Bad default drive parameter specified in IsValidPath Function.");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONINFORMATION);
}

// "A.BM" keeps its name, with two characters after the ".". In "a.b.cde" the count starts at the
// first ".", giving the five of "b.cde", so the last character is replaced. "Corvane  Setup" loses
// one blank with the word and keeps the other, and "Setup" has no blank before it, so it stays
// whole.
TEST(Texts, CompressedNamesTitlesFieldsAndNumbers) {
    for (const auto& [name, disk] : std::vector<std::pair<std::string, std::string>>{
             {"OBWIN.EXE", "OBWIN.EX_"}, {"README", "README._"},      {"A.BM", "A.BM"},
             {"serial.ob", "serial.ob"}, {"index.html", "index.htm_"}, {"a.b.cde", "a.b.cd_"}})
        EXPECT_EQ(CompressedName(name), disk) << name;
    for (const auto& [title, product] : std::vector<std::pair<std::string, std::string>>{
             {"Corvane Setup", "Corvane"}, {"Corvane", "Corvane"}, {"Setup Wizard", "Setup Wizard"},
             {"Corvane  Setup", "Corvane "}, {"Setup", "Setup"}, {"My Setup Tool", "My Setup Tool"}})
        EXPECT_EQ(ProductTitle(title), product) << title;
    // Four fields: the blanks round "sub" stay, the empty third field counts, and the comma at the
    // end adds no fifth.
    EXPECT_EQ(SplitDescriptionValue("1, sub ,,4,"), (std::vector<std::string>{"1", " sub ", "", "4"}));
    std::string many;
    // 25 numbers, each followed by a comma, would make 25 fields; the limit of 21 cuts the list.
    for (int i = 0; i < 25; ++i) many += std::to_string(i) + ",";
    EXPECT_EQ(SplitDescriptionValue(many).size(), 21u);
    // 4096 bytes fill one cluster exactly and stay 4096, while one byte more takes a second
    // cluster, 8192. A cluster of 0 is taken as 4096, so one byte gives 4096.
    for (const auto& [size, cluster, rounded] : std::vector<std::tuple<long, long, long>>{
             {0, 4096, 0}, {1, 4096, 4096}, {4096, 4096, 4096}, {4097, 4096, 8192}, {1, 0, 4096}, {513, 512, 1024}})
        EXPECT_EQ(RoundedSize(size, cluster), rounded) << size << " in " << cluster;
    // 2 of 3 is 66.7 and rounds to 67; 199 of 200 is 99.5 and already shows 100. 5 of 4 would be
    // 125 and is held at 100, and a total of 0 gives 100 without a division.
    for (const auto& [copied, total, percent] : std::vector<std::tuple<long, long, int>>{
             {0, 0, 100}, {0, 10, 0}, {1, 3, 33}, {2, 3, 67}, {1, 2, 50}, {199, 200, 100}, {5, 4, 100}})
        EXPECT_EQ(GaugePercent(copied, total), percent) << copied << "/" << total;
}

TEST_F(Description, FileLinesGoToTheirFolders) {
    // The disks have to be listed before a line is parsed, because the disk number is checked
    // against them. Disk 3 is left out so that the first refused line fails for that reason.
    gDisks = {{1, "Disk 1", "disk1.tag"}, {2, "Disk 2", "disk2.tag"}};
    const struct {
        const char* line;
        const char* name;
        // A string, not a literal pointer like its neighbours, because two rows take their
        // directory from gSystemDir and gWindowsDir at run time.
        std::string dir;
        const char* subdir;
        long size;
    } accepted[] = {
        {"1,,OBWIN.EXE,100", "OBWIN.EXE", "C:\\CORVANE\\", "", 100},
        {"1,help,help\\obwin\\index.html,10", "index.html", "C:\\CORVANE\\help\\obwin\\", "help", 10},
        {"2,,$(SYSDIR)\\libobutil.so,5", "libobutil.so", gSystemDir, "", 5},
        {"2,lib,$(WINDIR)\\corvane.ini, 7", "corvane.ini", gWindowsDir, "lib", 7},
    };
    for (const auto& c : accepted) {
        FileEntry e;
        // The section index 3 is stored in the entry as given; gSections needs no fourth section
        // for that.
        EXPECT_EQ(ParseFileLine(c.line, 3, e), "") << c.line;
        EXPECT_EQ(e.destName, c.name);
        EXPECT_EQ(e.destDir, c.dir);
        EXPECT_EQ(e.sourceSubdir, c.subdir);
        // The row with ", 7" shows that a blank before the size does no harm, although the fields
        // are split without trimming.
        EXPECT_EQ(e.size, c.size);
        EXPECT_EQ(e.section, 3);
    }
    // Besides the undescribed disk, the lines fail for a drive or a leading backslash, for ".." in
    // the destination or the source subfolder (also with a blank before it), for a drive further
    // inside the path, for an empty file name after "help\" and for a missing size field.
    for (const char* refused : {"3,,OBWIN.EXE,1", "1,,C:\\OBWIN.EXE,1", "1,,\\WINDOWS\\WIN.INI,1",
                                "1,,..\\OBWIN.EXE,1", "1,,a\\..\\..\\x,1", "1,..,OBWIN.EXE,1", "1,\\etc,OBWIN.EXE,1",
                                "1,d:x,OBWIN.EXE,1", "1,a\\ ..,x,1", "1,,help\\C:\\x\\y,1", "1,,help\\,1", "1,,OBWIN.EXE"}) {
        FileEntry e;
        // Checks that some reason is given, not its wording.
        EXPECT_NE(ParseFileLine(refused, 0, e), "") << refused;
    }
}

// A description file with the given text, in the source directory.
void writeDescription(const fs::path& dir, const std::string& text) { writeBytes(dir / kDescriptionFile, text); }

// 8 + 100 + 6 = 114 characters.
const std::string kLongTitle = "Corvane " + std::string(100, 'X') + " Setup";

// The numbering has gaps on purpose: there is no Disk3 and no File5, so Disk4 and File6 must not
// be read. Section1 and Section3 carry "!OPTIONAL" and "optional", which both leave the section
// required.
TEST_F(Description, SectionsDisksAndSumsReadWhole) {
    const std::string longSubdir = "a" + std::string(90, 'b');
    writeDescription(root / "disk1",
                     "[Settings]\r\nProgramTitle=" + kLongTitle +
                         "\r\nBackgroundTitle=Back\r\nDefaultDirectory=C:\\CORVANE\r\n"
                         "[Source Media Descriptions]\r\nDisk1=First,disk1.tag\r\nDisk2=,disk2.tag\r\nDisk4=Lost,x\r\n"
                         "[Installation Sections]\r\nSection1=Program,Program Files,!OPTIONAL\r\n"
                         "Section2=Demo,Showpiece Demo,OPTIONAL\r\nSection3=Media,Media,optional\r\n"
                         "[Program]\r\nFile1=1,,empty.txt,0\r\nFile2=1,,one.txt,1\r\nFile3=1,,big.bin,4097\r\n"
                         "File4=2,,$(SYSDIR)\\lib.so,1\r\nFile6=1,,never.txt,1\r\n"
                         "[Demo]\r\nFile1=2," + longSubdir + ",showpiece\\DEMO.STU,5000\r\n");
    ASSERT_TRUE(ReadInstallSettings(kDescriptionFile));
    EXPECT_EQ(gSetupTitle, kLongTitle);  // past the 79 characters of the old buffer
    ASSERT_TRUE(ReadInstallDescription(gSourceDir + kDescriptionFile));
    // Disk1 and Disk2. An empty label, as Disk2 has, does not end the list; the missing Disk3
    // does.
    ASSERT_EQ(gDisks.size(), 2u);
    EXPECT_EQ(gDisks[1].label, "");
    EXPECT_EQ(gDisks[1].tagFile, "disk2.tag");
    ASSERT_EQ(gSections.size(), 3u);
    EXPECT_FALSE(gSections[0].optional);
    EXPECT_TRUE(gSections[1].optional);
    EXPECT_FALSE(gSections[2].optional);  // only "OPTIONAL" as written makes a choice
    // Four from [Program] and one from [Demo], which is therefore the last entry, at index 4.
    ASSERT_EQ(gFiles.size(), 5u);         // reading stops at the first missing number
    EXPECT_EQ(gFiles[4].sourceSubdir, longSubdir);
    // The files of 0, 1 and 4097 bytes, each rounded by itself: none, one and two clusters of
    // 4096. Rounding the sum of 4098 instead would give 8192.
    EXPECT_EQ(gSections[0].destBytes, 0 + 4096 + 8192);
    // lib.so goes to $(SYSDIR), so its single byte counts as one cluster here and not among the
    // destination's bytes.
    EXPECT_EQ(gSections[0].windowsBytes, 4096);
    EXPECT_EQ(gSections[1].destBytes, 8192);
}

// File1 is valid and File2 climbs out of the destination, so the message must name the second key
// together with its section.
TEST_F(Description, RefusedLineNamesItsKeyAndFails) {
    writeDescription(root / "disk1", "[Source Media Descriptions]\r\nDisk1=First,disk1.tag\r\n"
                                     "[Installation Sections]\r\nSection1=Program,Program Files,!OPTIONAL\r\n"
                                     "[Program]\r\nFile1=1,,ok.txt,1\r\nFile2=1,,..\\..\\etc\\passwd,1\r\n");
    ScriptedPrompter prompter;
    EXPECT_FALSE(ReadInstallDescription(gSourceDir + kDescriptionFile));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].prompt.find("[Program] File2"), std::string::npos) << prompter.asked[0].prompt;
    EXPECT_EQ(prompter.asked[0].caption, "SETUP");
}

TEST_F(Description, SettingsAreReadAgainFromTheDiskTheUserNames) {
    // The source folder exists but holds no description file, so the first reading fails and the
    // prompt for disk 1 comes up.
    fs::create_directories(root / "disk1");
    writeDescription(root / "elsewhere", "[Settings]\r\nProgramTitle=Corvane Setup\r\nBackgroundTitle=B\r\n"
                                         "DefaultDirectory=C:\\OB\r\n");
    ScriptedPrompter prompter;
    {
        ModalAnswers answers({[&](QWidget* w) {
            auto* p = qobject_cast<PromptForDisk*>(w);
            if (!p) return false;
            // No disks have been described at this point, so the prompt shows the number without a
            // label in brackets, unlike the "Disk 2 (Corvane Disk 2)" of a copy.
            EXPECT_EQ(p->lblDisk->text(), "Disk 1");
            // The prompt starts with the current source directory filled in.
            EXPECT_EQ(p->txtDir->text().toStdString(), gSourceDir);
            p->txtDir->setText(QString::fromStdString((root / "elsewhere").string()));
            p->cmdOK->click();
            return true;
        }});
        EXPECT_TRUE(ReadInstallSettings(kDescriptionFile));
    }
    // The folder the user named becomes the source directory, with a final backslash. RunSetup
    // relies on this when it reads the rest of the description from gSourceDir.
    EXPECT_EQ(gSourceDir, (root / "elsewhere").string() + "\\");
    EXPECT_EQ(gDefaultDir, "C:\\OB");
    EXPECT_TRUE(prompter.asked.empty());

    // Cancelled: false without a message; a disk without the file: "Cannot open".
    gSourceDir = (root / "disk1").string() + "\\";
    {
        ModalAnswers answers({[](QWidget* w) {
            auto* p = qobject_cast<PromptForDisk*>(w);
            if (p) p->cmdCancel->click();
            return p != nullptr;
        }});
        EXPECT_FALSE(ReadInstallSettings(kDescriptionFile));
    }
    EXPECT_TRUE(prompter.asked.empty());
    // The file can be opened but has no [Settings], so the second reading finds no ProgramTitle
    // and fails as well.
    writeBytes(root / "empty" / kDescriptionFile, "[Other]\r\nx=1\r\n");
    {
        ModalAnswers answers({[&](QWidget* w) {
            auto* p = qobject_cast<PromptForDisk*>(w);
            if (!p) return false;
            p->txtDir->setText(QString::fromStdString((root / "empty").string()));
            p->cmdOK->click();
            return true;
        }});
        EXPECT_FALSE(ReadInstallSettings(kDescriptionFile));
    }
    // The prompter has served all three cases, so a count of 1 also shows that the message came
    // once, from the last of them.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Cannot open setupcr.ins.");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONSTOP);
}

}  // namespace
