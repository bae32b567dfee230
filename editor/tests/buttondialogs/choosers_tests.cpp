// The file choosers of the button forms, one table row each, answered through the prompter: filter,
// start folder, default extension, proposed name and title, the picture and F4, the chosen path in DOS
// form, the remembered folder reaching the file's settings at Save, Cancel and paths too long refused.
#include <QDialog>
#include <QLineEdit>

#include "buttondialogs_fixture.h"
#include "core/base/settings.h"
#include "core/filestore.h"
#include "editor/editor_globals.h"
#include "platform/dosfs/dosfs.h"

namespace {

using Names = std::vector<std::string>;

// One row serves two tests. The first compares the whole request with the filter, extension, name
// and title columns; the second needs just the form, box, picture, folder and chosen name to
// provoke a refusal.
struct ChooserCase {
    const char* form;
    const char* box;
    const char* picture;
    const char* filter;
    const char* setting;  // its key in [PathInfo]
    // Points at the editor's own global, so a test can preset the remembered folder and read back
    // what the form left there. Four rows share gTXTPath, so both table tests reset it for each
    // row instead of trusting the value the row before left.
    std::string* folder;
    const char* defaultExt;
    const char* fileName;
    const char* title;
    // True where F4 in the box opens the same chooser. Where it is false, the key must leave the
    // request count at 1.
    bool f4;
    const char* chosen;  // the file the author picks
};

// Caption and pattern alternate between the bars, so this is two filter entries. Document, Place
// Text, Compare and Write all expect it unchanged.
const char* const kText = "Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*";

const ChooserCase kChoosers[] = {
    {"frmSoundButton", "txtFilename", "pctMoreFile", "Sound Files (*.WAV)|*.WAV", "WAVPath", &gWAVPath, "WAV",
     "*.WAV", "Select Sound File", true, "BELL.WAV"},
    {"frmVideo", "txtFilename", "pctMoreFile",
     "Digital Video Files (*.MPG,*.MPS,*.AVI)|*.MPG;*.MPS;*.AVI|MPEG Files (*.MPG,*.MPS)|*.MPG;*.MPS|AVI Files "
     "(*.AVI)|*.AVI",
     "MPGPath", &gMPGPath, "MPG", "*.MPG;*.MPS;*.AVI", "Select MPEG/AVI File", false, "CLIP.MPG"},
    {"frmDocumentButton", "txtFilename", "pctMoreFile", kText, "TXTPath", &gTXTPath, "TXT", "*.TXT",
     "Select Text File", true, "READ.TXT"},
    {"frmAnimationButton", "txtFilename", "pctMoreFile", "Animation Files (*.FLI,*.FLC)|*.FLI;*.FLC", "FLIPath",
     &gFLIPath, "FLI", "*.FLI;*.FLC", "Select Animation File", true, "SPIN.FLC"},
    {"frmRun", "txtCommand", "pctMoreFile",
     "Executable Files (*.EXE)|*.EXE|Batch Files (*.BAT)|*.BAT|COM Files (*.COM)|*.COM", "EXEPath", &gEXEPath, "",
     "*.EXE", "Select File to Run", false, "TOOL.EXE"},
    {"frmPlaceImage", "txtImageName", "pctMoreFile", "Image Files (*.TGA)|*.TGA", "TGAPath", &gTGAPath, "TGA",
     "*.TGA", "Select Image File", true, "PIC.TGA"},
    {"frmPlaceText", "txtFilename", "pctMoreFile", kText, "TXTPath", &gTXTPath, "TXT", "*.TXT", "Select Text File",
     true, "NOTE.TXT"},
    {"frmCompare", "txtCompareFile", "pctMoreFiles", kText, "TXTPath", &gTXTPath, "TXT", "*.TXT",
     "Select Image File", true, "WORDS.TXT"},
    {"frmWrite", "txtFilename", "pctMoreText", kText, "TXTPath", &gTXTPath, "TXT", "*.TXT", "Select Image File",
     true, "OUT.TXT"},
};

class ButtonChoosers : public ButtonDialogTest {
protected:
    // With drive C mapped to the test folder, "C:\\START" in a setting and dir / "START" on disk
    // are the same place, which lets the tests compare DOS paths with real ones.
    void SetUp() override {
        ButtonDialogTest::SetUp();
        dosfs::setDrive('C', dir.string());
        fs::create_directories(dir / "START");
        fs::create_directories(dir / "PICKED");
    }
    // Undone in the reverse order of SetUp: the drive configuration first, then what the base
    // fixture holds.
    void TearDown() override {
        dosfs::reloadConfiguration();
        ButtonDialogTest::TearDown();
    }
    // Answers the chooser with a file of PICKED (or with path when given).
    void Answer(const std::string& file) {
        // The file name is captured by copy because the lambda stays in dialogs.answer long after
        // Answer has returned.
        dialogs.answer = [file](forms::CommonDialogRequest& r) {
            r.fileName = file;
            r.fileTitle = fs::path(file).filename().string();
            return forms::kDialogOk;
        };
    }
};

TEST_F(ButtonChoosers, EachChooserAsksWithItsRowAndFillsItsBox) {
    for (const ChooserCase& c : kChoosers) {
        SCOPED_TRACE(c.form);
        *c.folder = "C:\\START";
        // Emptied per row so that the counts of 1 and 2 below belong to this form alone.
        dialogs.requests.clear();
        Answer((dir / "PICKED" / c.chosen).string());
        gSTU.object = DistinctRecord(0);
        // "0" matters to the sound form: with "1" it opens with Stop Sound checked and its file
        // box disabled.
        gSTU.object.options = "0";
        // A blank name makes the chooser fall back on the remembered folder. With a name in the
        // box it would start in that file's folder, as the F4 step shows.
        gSTU.object.fileName = "";
        Open(c.form, [&](QDialog& d) {
            auto* box = Find<QLineEdit>(d, c.box);
            Click(d, c.picture);
            // A failed ASSERT leaves just this lambda, and it must come before requests[0] is
            // read.
            ASSERT_EQ(dialogs.requests.size(), 1u);
            const forms::CommonDialogRequest& r = dialogs.requests[0];
            EXPECT_EQ(r.action, forms::DialogAction::Open);
            EXPECT_EQ(r.filter, c.filter);
            EXPECT_EQ(r.defaultExt, c.defaultExt);
            EXPECT_EQ(r.fileName, c.fileName);
            EXPECT_EQ(r.dialogTitle, c.title);
            EXPECT_EQ(r.flags, forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY);
            // Compared as folders on disk and not as text, since the setting is in DOS form and
            // the request need not be.
            EXPECT_TRUE(fs::equivalent(r.initDir, dir / "START")) << "the setting while the box is blank: " << r.initDir;
            EXPECT_EQ(box->text().toStdString(), std::string("C:\\PICKED\\") + c.chosen) << "in DOS form";
            EXPECT_EQ(*c.folder, "C:\\PICKED");

            // F4 starts in the named file's folder; Cancel changes nothing.
            dialogs.answer = nullptr;
            // F4 is handled by the box, so the box gets the focus before the key is sent.
            FocusTo(*box);
            Key(*box, Qt::Key_F4);
            ASSERT_EQ(dialogs.requests.size(), c.f4 ? 2u : 1u) << "F4";
            if (c.f4) {
                EXPECT_TRUE(fs::equivalent(dialogs.requests[1].initDir, dir / "PICKED"));
            }
            EXPECT_EQ(box->text().toStdString(), std::string("C:\\PICKED\\") + c.chosen);
            EXPECT_EQ(*c.folder, "C:\\PICKED");
            Click(d, "cmdOK");
        });
        // The Run and Place Image boxes have other names, yet their path lands in the same
        // fileName field as the rest.
        EXPECT_EQ(gSTU.object.fileName, std::string("C:\\PICKED\\") + c.chosen);
    }
}

TEST_F(ButtonChoosers, APathLongerThanTheFieldIsRefusedWithAMessage) {
    // Forty letters are enough for each row: "C:\\" is 3 characters, the folder 40, the next
    // backslash 1 and the file name 7 to 9, so the DOS paths run from 51 to 53 against a limit of
    // 48.
    const std::string deep = std::string(40, 'D');
    fs::create_directories(dir / deep);
    for (const ChooserCase& c : kChoosers) {
        SCOPED_TRACE(c.form);
        *c.folder = "C:\\START";
        dialogs.messages.clear();
        Answer((dir / deep / c.chosen).string());
        gSTU.object = DistinctRecord(0);
        gSTU.object.options = "0";
        Open(c.form, [&](QDialog& d) {
            Click(d, c.picture);
            // This is the name DistinctRecord put in the record; the refused choice must not
            // replace it.
            EXPECT_EQ(TextOf(d, c.box), "C:\\MEDIA\\CLIP.AVI");
            Click(d, "cmdCancel");
        });
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find("Cannot Exceed 48 Characters"), std::string::npos) << dialogs.messages[0];
        EXPECT_EQ(*c.folder, "C:\\START") << "the folder of a refused path is not remembered";
    }
}

TEST_F(ButtonChoosers, TheRememberedFoldersReachTheFilesSettingsAtSave) {
    // One form per settings key, with a different folder for each, so two keys swapped at Save
    // would show. Write stands for the four forms that share TXTPath.
    const struct {
        const char* form;
        const char* picture;
        const char* folder;
        const char* key;
    } cases[] = {
        {"frmSoundButton", "pctMoreFile", "SOUNDS", "WAVPath"}, {"frmVideo", "pctMoreFile", "CLIPS", "MPGPath"},
        {"frmAnimationButton", "pctMoreFile", "ANIMS", "FLIPath"}, {"frmRun", "pctMoreFile", "TOOLS", "EXEPath"},
        {"frmPlaceImage", "pctMoreFile", "IMAGES", "TGAPath"}, {"frmWrite", "pctMoreText", "TEXTS", "TXTPath"},
    };
    for (const auto& c : cases) {
        fs::create_directories(dir / c.folder);
        // The extension fits none of the forms' filters and the file is never created here; the
        // folder part is what gets remembered.
        Answer((dir / c.folder / "X.DAT").string());
        gSTU.object = DistinctRecord(0);
        gSTU.object.options = "0";
        Open(c.form, [&](QDialog& d) {
            Click(d, c.picture);
            Click(d, "cmdOK");
        });
    }
    gStuChanged = true;
    ASSERT_TRUE(SaveFile());
    const auto fin = dosfs::readFile(path("MAIN.FIN"));
    ASSERT_TRUE(fin.has_value());
    // The line break is part of the search, so "WAVPath=C:\\SOUNDS" must end right there: a
    // trailing backslash or a longer folder would not match.
    for (const auto& c : cases)
        EXPECT_NE(fin->find(std::string(c.key) + "=C:\\" + c.folder + "\r\n"), std::string::npos) << c.key << "\n" << *fin;
}

}  // namespace
