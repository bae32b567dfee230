// The setup sequence end to end on Qt's offscreen platform: from a relative source directory (which the
// copy's changes of directory do not move) through the destination dialog to the path settings, the
// media folders, the program items and the final message; the items each section's position gives,
// whichever option the user clears; a description whose [Settings] cannot be read
// ends before any dialog; a path settings file that cannot be written ends "not properly installed".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/ddelink.h"
#include "platform/shell/progman.h"
#include "platform/shell/szdd.h"
#include "setup/forms.h"
#include "setup/sequence.h"
#include "setup/tests/setup_fixture.h"
#include "testsupport/scoped_env.h"
#include "testsupport/scripted_prompter.h"

using namespace setup_test;

namespace {

class Sequence : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (root / "config").string());
        data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (root / "data").string());
        programs = std::make_unique<shell::ProgramManager>();
        forms::registerDdeServer("ProgMan", [this](const std::string&, const std::string& command) {
            return programs->execute(command);
        });
        writeBytes(root / "disk1" / "disk1.tag", "tag");
        writeBytes(root / "disk1" / "obwin._", shell::compressSzdd("#!/bin/sh\necho obwin\n"));
        writeBytes(root / "disk1" / "readme.wr_", shell::compressSzdd("Read me.\r\n"));
        writeBytes(root / "disk1" / kDescriptionFile,
                   "[Settings]\r\nProgramTitle=Corvane Setup\r\nBackgroundTitle=Corvane 4.0\r\n"
                   "DefaultDirectory=C:\\CORVANE\r\n[Source Media Descriptions]\r\nDisk1=One,disk1.tag\r\n"
                   "[Installation Sections]\r\nSection1=Program,Program Files,!OPTIONAL\r\n"
                   "[Program]\r\nFile1=1,,obwin,22\r\nFile2=1,,readme.wri,10\r\n");
        ASSERT_TRUE(dosfs::changeDirectory(root.string()));
    }
    void TearDown() override {
        forms::registerDdeServer("ProgMan", {});
        SetupTest::TearDown();
    }
    // Continue in the destination dialog, and counts the dialogs that opened.
    ModalAnswers::Answer continueDestination() {
        return [this](QWidget* w) {
            auto* d = qobject_cast<GetDestination*>(w);
            if (!d) return false;
            ++destinations;
            d->cmdContinue->click();
            return true;
        };
    }
    // Runs the setup sequence from disk1 in window, the dialogs it opens answered in turn; its exit code.
    static int RunSetupIn(::Setup& window, std::deque<ModalAnswers::Answer> dialogs) {
        gSetupWindow = &window;
        int code = -1;
        {
            ModalAnswers answers(std::move(dialogs));
            code = RunSetup(window, "disk1");
        }
        gSetupWindow = nullptr;
        return code;
    }
    std::unique_ptr<ScopedEnv> config, data;
    std::unique_ptr<shell::ProgramManager> programs;
    int destinations = 0;
};

TEST_F(Sequence, InstallsFromARelativeSourceAndWritesSettingsFoldersAndItems) {
    const std::string earlier = "[PathInfo]\r\nOBPath=C:\\OLD\r\n";
    writeBytes(drive() / "CORVANE" / "ob.ini", earlier);  // the settings go to the Windows directory all the same
    ScriptedPrompter prompter;
    ::Setup window;
    const int code = RunSetupIn(window, {continueDestination()});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(destinations, 1);
    EXPECT_EQ(gSourceDir, (root / "disk1").string() + "\\");
    EXPECT_EQ(window.windowTitle(), "Corvane Setup");
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "obwin"), "#!/bin/sh\necho obwin\n");
    for (const char* media : {"backgrnd", "icons", "images"}) EXPECT_TRUE(fs::is_directory(drive() / "CORVANE" / media));
    const std::string ini = (root / "config" / "corvane" / "ob.ini").string();
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "BackGroundPath", "", 256, ini), "C:\\CORVANE\\Backgrnd");
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "OBPath", "", 256, ini), "C:\\CORVANE");
    EXPECT_EQ(profile::GetPrivateProfileKeys("PathInfo", ini).size(), 11u);
    EXPECT_EQ(readBytes(drive() / "CORVANE" / "ob.ini"), earlier);
    ASSERT_EQ(programs->entryFiles().size(), 3u);  // Corvane, Hardware Setup, Readme
    EXPECT_EQ(fs::path(programs->entryFiles()[1]).filename(), "corvane-corvane-hardware-setup.desktop");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Corvane Installation is Complete!");
    EXPECT_EQ(prompter.asked[0].caption, "Corvane Setup");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
}

// The position of a section decides its items: the first is the program, the second the demo, the
// fourth the conversion programs, whichever of them the user clears in the options.
TEST_F(Sequence, SectionPositionsDecideTheItemsWhateverIsCleared) {
    writeBytes(root / "disk1" / kDescriptionFile,
               "[Settings]\r\nProgramTitle=Corvane Setup\r\nBackgroundTitle=Corvane 4.0\r\n"
               "DefaultDirectory=C:\\CORVANE\r\n[Source Media Descriptions]\r\nDisk1=One,disk1.tag\r\n"
               "[Installation Sections]\r\nSection1=Program,Program Files,OPTIONAL\r\n"
               "Section2=Demo,Showpiece,OPTIONAL\r\nSection3=Media,Media,!OPTIONAL\r\n"
               "Section4=Convert,Conversion,OPTIONAL\r\n[Program]\r\nFile1=1,,obwin,22\r\n");
    const std::string ini = (root / "config" / "corvane" / "ob.ini").string();
    struct Case {
        int cleared;  // the option box the user clears, -1 none
        std::vector<std::string> items;
    } cases[] = {
        {-1, {"corvane", "hardware-setup", "readme", "showpiece-demo", "convert-to-windows", "convert-to-dos"}},
        {0, {"showpiece-demo", "convert-to-windows", "convert-to-dos"}},
        {1, {"corvane", "hardware-setup", "readme", "convert-to-windows", "convert-to-dos"}},
        {2, {"corvane", "hardware-setup", "readme", "showpiece-demo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        ASSERT_TRUE(dosfs::changeDirectory(root.string()));  // the source "disk1" lies here
        for (const fs::path& earlier : {drive() / "CORVANE", root / "data", root / "config"}) fs::remove_all(earlier);
        programs = std::make_unique<shell::ProgramManager>();
        ScriptedPrompter prompter;
        ::Setup window;
        const int code = RunSetupIn(window, {continueDestination(), [&](QWidget* w) {
                                                 auto* o = qobject_cast<Options*>(w);
                                                 if (!o) return false;
                                                 EXPECT_EQ(o->chkOption.size(), 3u);  // Media is always installed
                                                 if (c.cleared >= 0) o->chkOption[std::size_t(c.cleared)]->click();
                                                 o->cmdSetup->click();
                                                 return true;
                                             }});
        EXPECT_EQ(code, 0);
        std::vector<std::string> items;
        for (const std::string& f : programs->entryFiles()) {
            const std::string name = fs::path(f).stem().string(), group = "corvane-corvane-";
            EXPECT_EQ(name.rfind(group, 0), 0u) << name;
            items.push_back(name.substr(group.size()));
        }
        EXPECT_EQ(items, c.items);
        // Path settings and the program's own files only with the first section.
        EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "OBPath", "", 256, ini).empty(), c.cleared == 0);
        EXPECT_EQ(fs::exists(drive() / "CORVANE" / "obwin"), c.cleared != 0);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].prompt, "Corvane Installation is Complete!");
    }
}

TEST_F(Sequence, UnreadableSettingsEndBeforeAnyDialog) {
    fs::remove(root / "disk1" / kDescriptionFile);
    ScriptedPrompter prompter;
    ::Setup window;
    const int code = RunSetupIn(window, {[](QWidget* w) {
                                             auto* p = qobject_cast<PromptForDisk*>(w);
                                             if (p) p->cmdCancel->click();
                                             return p != nullptr;
                                         },
                                         continueDestination()});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(destinations, 0);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_FALSE(fs::exists(drive() / "CORVANE"));
}

TEST_F(Sequence, PathSettingsThatCannotBeWrittenFailTheInstallation) {
    writeBytes(root / "config" / "corvane", "a file where the settings folder belongs");
    ScriptedPrompter prompter;
    ::Setup window;
    const int code = RunSetupIn(window, {continueDestination()});
    EXPECT_EQ(code, 1);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt,
              "Corvane is not properly installed.  Please re-run setup at a later time to install the application "
              "properly.");
    EXPECT_TRUE(programs->entryFiles().empty());
}

}  // namespace
