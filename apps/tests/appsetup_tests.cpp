// The Application Setup dialog on the offscreen platform: its three lists, the folder list paged by
// position through the shown file's folders (the open file's by its sorted view, another file's in
// record order), the file choice with its two messages, the two-character screen box and the OK check.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "apps/application.h"
#include "apps/frmAppSetup.h"
#include "apps_fixture.h"
#include "core/base/settings.h"
#include "platform/forms/application.h"

namespace {

using Names = std::vector<std::string>;
const std::string kForward = "[more \xC2\xBB]", kBackward = "[more \xC2\xAB]";

Names Items(const QComboBox* box) {
    Names names;
    for (int i = 0; i < box->count(); ++i) names.push_back(TrimBlanks(box->itemText(i).toStdString()));
    return names;
}

int IndexOf(const QComboBox* box, const std::string& text) { return box->findText(QString::fromStdString(text)); }

class AppSetupDialog : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        MakeFileSet("OTHER", {"P1", "P2", "P3", "P4", "P5"});
        MakeFileSet("TWO", {"X", "Y"});
        { std::ofstream(dir / "BAD.stu") << "not a table"; }
        MakeFileSet("DEMO", {"C", "A", "E", "B", "D"});
        std::ofstream(dir / "GHOST.stu") << "no folders table beside it";
        fs::copy_file(dir / "DEMO.DBF", dir / "BAD.dbf");
        // The open file's view sorts by name: A B C D E, while the records are C A E B D.
        ASSERT_EQ(relate4sort_set(gFolderView, "dbGotoFID"), 0);
        gMaxDispFolder = 2;
        gScreenCount = 3;
        gAppStartFile = "DEMO";
        gAppStartFolder = "B";
        gAppStartScreen = "2";
        prompter.messages.clear();
    }
    void TearDown() override {
        gMaxDispFolder = 1000;
        AppsTest::TearDown();
    }
    // Chooses an entry of a list as a click would.
    static void Choose(QComboBox* box, const std::string& text, void (frmAppSetup::*handler)(int), frmAppSetup& form) {
        const int index = IndexOf(box, text);
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        (form.*handler)(index);
        box->hidePopup();
    }
};

TEST_F(AppSetupDialog, ListsStartWithTheStartValuesAndTheViewsFirstPage) {
    frmAppSetup form;
    EXPECT_EQ(form.windowTitle(), "Application Setup");
    EXPECT_EQ(Items(form.cboFileName), (Names{"BAD", "DEMO", "GHOST", "OTHER", "TWO"}));
    EXPECT_EQ(Items(form.cboFolderName), (Names{"A", "B", kForward}));
    EXPECT_EQ(Items(form.cboScreenNum), (Names{"1", "2", "3"}));
    EXPECT_EQ(form.cboFileName->currentText().toStdString(), "DEMO");
    EXPECT_EQ(form.cboFolderName->currentText().toStdString(), "B");
    EXPECT_EQ(form.cboScreenNum->currentText().toStdString(), "2");
}

TEST_F(AppSetupDialog, PagingStepsThroughTheShownFilesFoldersByPosition) {
    struct Step {
        const char* file;          // chosen first ("" the open file)
        std::vector<Names> pages;  // the list after the first page and after each forward entry
        Names back;                // after the backward entry of the last page
    } steps[] = {
        {"", {{"A", "B", kForward}, {kBackward, "C", "D", kForward}, {kBackward, "E"}}, {"C", "D", kForward}},
        {"OTHER",
         {{"P1", "P2", kForward}, {kBackward, "P3", "P4", kForward}, {kBackward, "P5"}},
         {"P3", "P4", kForward}},
        // exactly one page of folders: the forward entry leads to a page of the backward entry alone, and
        // back again no forward entry follows, as no folder is left
        {"TWO", {{"X", "Y", kForward}, {kBackward}}, {"X", "Y"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.file);
        frmAppSetup form;
        if (*s.file) Choose(form.cboFileName, s.file, &frmAppSetup::cboFileName_Click, form);
        EXPECT_EQ(Items(form.cboFolderName), s.pages[0]);
        for (std::size_t p = 1; p < s.pages.size(); ++p) {
            Choose(form.cboFolderName, kForward, &frmAppSetup::cboFolderName_Click, form);
            EXPECT_EQ(Items(form.cboFolderName), s.pages[p]) << "page " << p + 1;
            // the entry after the backward entry, when there is one
            EXPECT_EQ(form.cboFolderName->currentIndex(), s.pages[p].size() > 1 ? 1 : -1);
        }
        Choose(form.cboFolderName, kBackward, &frmAppSetup::cboFolderName_Click, form);
        EXPECT_EQ(Items(form.cboFolderName), s.back);
        EXPECT_EQ(form.cboFolderName->currentIndex(), 0);
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(gFolderRec, d4recno(gDBF.table)) << "the folders table keeps its row";
}

TEST_F(AppSetupDialog, ChoosingAFileFillsItsFoldersAndScreensOrSaysWhatIsMissing) {
    frmAppSetup form;
    Choose(form.cboFileName, "OTHER", &frmAppSetup::cboFileName_Click, form);
    EXPECT_EQ(Items(form.cboScreenNum), (Names{"1", "FIRST", "LAST", "NEXT", "PREVIOUS"}));
    EXPECT_EQ(form.cboScreenNum->currentText().toStdString(), "1");
    EXPECT_EQ(TrimBlanks(form.cboFolderName->currentText().toStdString()), TrimBlanks(gFolderName));
    EXPECT_TRUE(prompter.messages.empty());

    Choose(form.cboFileName, "GHOST", &frmAppSetup::cboFileName_Click, form);
    EXPECT_EQ(prompter.messages, Names{"Goto File Not Found"});
    EXPECT_EQ(Items(form.cboFolderName), (Names{"P1", "P2", kForward})) << "unchanged";

    prompter.messages.clear();
    Choose(form.cboFileName, "BAD", &frmAppSetup::cboFileName_Click, form);
    EXPECT_EQ(prompter.messages, Names{"Goto File STU Not Found"});
    EXPECT_EQ(Items(form.cboFolderName), (Names{"C", "A", kForward})) << "its folders table in record order";
    EXPECT_EQ(Items(form.cboScreenNum), (Names{"1", "FIRST", "LAST", "NEXT", "PREVIOUS"})) << "unchanged";
}

TEST_F(AppSetupDialog, TheScreenBoxTakesTwoTypedCharacters) {
    frmAppSetup form;
    QLineEdit* box = form.cboScreenNum->lineEdit();
    box->clear();
    auto type = [box](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
    };
    const int beeps = forms::beepCount();
    type(Qt::Key_1, "1");
    type(Qt::Key_2, "2");
    type(Qt::Key_3, "3");
    EXPECT_EQ(box->text().toStdString(), "12");
    EXPECT_EQ(forms::beepCount(), beeps + 1);
    type(Qt::Key_Backspace, QString(QChar(8)));
    EXPECT_EQ(box->text().toStdString(), "1");
    type(Qt::Key_4, "4");
    box->selectAll();
    type(Qt::Key_7, "7");  // typing over a selection is allowed
    EXPECT_EQ(box->text().toStdString(), "7");
    EXPECT_EQ(forms::beepCount(), beeps + 1);
}

TEST_F(AppSetupDialog, OKRefusesAScreenThatIsNoNumberAboveZero) {
    for (const char* refused : {"FIRST", "0", "", "-2"}) {
        frmAppSetup form;
        form.show();
        prompter.messages.clear();
        form.cboScreenNum->setEditText(refused);
        form.cmdOK_Click();
        EXPECT_EQ(prompter.messages, Names{"Invalid Screen Number"}) << refused;
        EXPECT_TRUE(form.isVisible()) << refused;
        EXPECT_EQ(gAppStartScreen, "2");
    }
    frmAppSetup form;
    form.show();
    form.cboFolderName->setEditText("D");
    form.cboScreenNum->setEditText(" 3");
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gAppStartFile, "DEMO");
    EXPECT_EQ(gAppStartFolder, "D");
    EXPECT_EQ(gAppStartScreen, " 3");
}

}  // namespace
