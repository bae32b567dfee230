// The Application Master dialog on the offscreen platform: the lists it loads, Add and Remove enabled
// while their list has the focus and still clickable when the focus moves onto them, Add without
// duplicates, Remove of the selected entries, and the options dialog's two formats.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "apps/application.h"
#include "apps/frmAppMaster.h"
#include "apps/master.h"
#include "apps_fixture.h"
#include "testsupport/modal_answer.h"

namespace {

using Names = std::vector<std::string>;

Names Items(const QListWidget* list) {
    Names names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
}

class AppMasterDialog : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        // MAIN reaches TOUR through a Goto button; EXTRA is reached from nothing.
        WriteObjects(path("TOUR"), {});
        WriteObjects(path("EXTRA"), {});
        WriteObjects(path("MAIN"), {{{"dbObjType", "15"}, {"dbCommon1C", "tour"}}});
        gFileDir = dir.string() + "/";
        gAppStartFile = "MAIN";
    }
    // Gives the focus to w inside the shown dialog and lets the focus events run.
    static void Focus(QWidget* w) {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(AppMasterDialog, LoadsTheCollectedFilesAndTheAvailableOnes) {
    frmAppMaster form;
    EXPECT_EQ(form.windowTitle(), "Application Master");
    EXPECT_EQ(Items(form.lstApp), (Names{"MAIN", "TOUR"}));
    EXPECT_EQ(Items(form.lstAvailable), (Names{"EXTRA", "MAIN", "TOUR"}));
    EXPECT_EQ(form.lstApp->currentRow(), 0);
    EXPECT_EQ(form.MasterFormat, kMasterWindows);
    EXPECT_FALSE(form.cmdAdd->isEnabled());
    EXPECT_FALSE(form.cmdRemove->isEnabled());
    EXPECT_FALSE(form.pnlMessage->isVisible());
}

TEST_F(AppMasterDialog, AddAndRemoveFollowTheFocusAndStayClickable) {
    frmAppMaster form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();

    Focus(form.lstAvailable);
    EXPECT_TRUE(form.cmdAdd->isEnabled());
    EXPECT_FALSE(form.cmdRemove->isEnabled());
    form.lstAvailable->item(0)->setSelected(true);  // EXTRA
    form.lstAvailable->item(1)->setSelected(true);  // MAIN, listed already
    // The focus goes onto the button as a click gives it: the button still works.
    Focus(form.cmdAdd);
    ASSERT_TRUE(form.cmdAdd->isEnabled());
    form.cmdAdd->click();
    EXPECT_EQ(Items(form.lstApp), (Names{"MAIN", "TOUR", "EXTRA"})) << "no duplicates";

    Focus(form.lstApp);
    EXPECT_FALSE(form.cmdAdd->isEnabled());
    EXPECT_TRUE(form.cmdRemove->isEnabled());
    EXPECT_TRUE(form.lstAvailable->selectedItems().isEmpty()) << "the other list is deselected";
    form.lstApp->clearSelection();
    form.lstApp->setCurrentRow(1);
    form.lstApp->item(1)->setSelected(true);
    form.lstApp->item(2)->setSelected(true);
    Focus(form.cmdRemove);
    ASSERT_TRUE(form.cmdRemove->isEnabled());
    form.cmdRemove->click();
    EXPECT_EQ(Items(form.lstApp), (Names{"MAIN"}));

    Focus(form.cmdOptions);
    EXPECT_FALSE(form.cmdAdd->isEnabled());
    EXPECT_FALSE(form.cmdRemove->isEnabled());
}

TEST_F(AppMasterDialog, TheOptionsChooseTheFormatUnlessCancelled) {
    frmAppMaster form;
    struct Case {
        const char* option;
        const char* button;
        int format;
        bool dosAtLoad;  // the dialog shows the format in force
    } cases[] = {{"optDOS", "cmdOK", kMasterDos, false},
                 {"optWindows", "cmdCancel", kMasterDos, true},
                 {"optWindows", "cmdOK", kMasterWindows, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.button);
        bool dosShown = false;
        {
            auto answer = testsupport::answerNextModal<frmAppMasterOptions>([&](frmAppMasterOptions& d) {
                EXPECT_EQ(d.windowTitle(), "Application Master Options");
                dosShown = d.optDOS->isChecked();
                d.findChild<QRadioButton*>(c.option)->setChecked(true);
                d.findChild<QPushButton*>(c.button)->click();
            });
            form.cmdOptions_Click();
        }
        EXPECT_EQ(form.MasterFormat, c.format);
        EXPECT_EQ(dosShown, c.dosAtLoad);
    }
}

}  // namespace
