// The setup sequence end to end on Qt's offscreen platform: from a relative source directory (which the
// copy's changes of directory do not move) through the destination dialog to the path settings, the
// media folders, the program items and the final message; a description whose [Settings] cannot be read
// ends before any dialog; a path settings file that cannot be written ends "not properly installed".
#include <gtest/gtest.h>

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
    std::unique_ptr<ScopedEnv> config, data;
    std::unique_ptr<shell::ProgramManager> programs;
    int destinations = 0;
};

TEST_F(Sequence, InstallsFromARelativeSourceAndWritesSettingsFoldersAndItems) {
    ScriptedPrompter prompter;
    ::Setup window;
    gSetupWindow = &window;
    int code = -1;
    {
        ModalAnswers answers({continueDestination()});
        code = RunSetup(window, "disk1");
    }
    gSetupWindow = nullptr;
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
    ASSERT_EQ(programs->entryFiles().size(), 3u);  // Corvane, Hardware Setup, Readme
    EXPECT_EQ(fs::path(programs->entryFiles()[1]).filename(), "corvane-corvane-hardware-setup.desktop");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Corvane Installation is Complete!");
    EXPECT_EQ(prompter.asked[0].caption, "Corvane Setup");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
}

TEST_F(Sequence, UnreadableSettingsEndBeforeAnyDialog) {
    fs::remove(root / "disk1" / kDescriptionFile);
    ScriptedPrompter prompter;
    ::Setup window;
    gSetupWindow = &window;
    int code = -1;
    {
        ModalAnswers answers({[](QWidget* w) {
                                  auto* p = qobject_cast<PromptForDisk*>(w);
                                  if (p) p->cmdCancel->click();
                                  return p != nullptr;
                              },
                              continueDestination()});
        code = RunSetup(window, "disk1");
    }
    gSetupWindow = nullptr;
    EXPECT_EQ(code, 1);
    EXPECT_EQ(destinations, 0);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_FALSE(fs::exists(drive() / "CORVANE"));
}

TEST_F(Sequence, PathSettingsThatCannotBeWrittenFailTheInstallation) {
    writeBytes(root / "config" / "corvane", "a file where the settings folder belongs");
    ScriptedPrompter prompter;
    ::Setup window;
    gSetupWindow = &window;
    int code = -1;
    {
        ModalAnswers answers({continueDestination()});
        code = RunSetup(window, "disk1");
    }
    gSetupWindow = nullptr;
    EXPECT_EQ(code, 1);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt,
              "Corvane is not properly installed.  Please re-run setup at a later time to install the application "
              "properly.");
    EXPECT_TRUE(programs->entryFiles().empty());
}

}  // namespace
