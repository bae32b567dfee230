// The Goto button dialog and the button framework under it, opened through the registry over the file
// sets of the Goto fixture: load of new and existing buttons, OK and Cancel, the delay, speed and
// time-out checks (Enter included), key rules, the Options panel, the file-box refills, folder paging
// under the sorted view, the screen chooser hook, the button-image chooser and the link lists.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include "core/base/settings.h"
#include "editor/dialogs/buttondialog.h"
#include "editor/dialogs/destination.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_globals.h"
#include "goto_fixture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "present/render.h"

namespace {

// Opens the Goto form by its registered name over the MAIN and OTHER file sets and checks what it
// shows, refuses and stores. The fixture leaves folder C current on screen 2, and the proposed
// destination and link lists follow from that place. A test prepares gSTU.object or calls
// BeginNewObject, then passes Open a body that works the controls; afterwards it reads the record,
// gDialogAccepted and the messages and requests collected in dialogs. The last two tests call
// framework helpers directly, without opening the form.
const char* const kGoto = "frmGotoButton";
// These words come before the names in the folder and screen lists, but not in the link list.
const Names kWords = {"<First>", "<Last>", "<Next>", "<Previous>"};
// The escapes are the UTF-8 bytes of the double angle quotes. The bracket after them is no hex
// digit, so it ends the escape. These entries turn the pages of the folder list.
const std::string kForward = "[more \xC2\xBB]", kBackward = "[more \xC2\xAB]";

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class GotoDialog : public GotoTest {};

TEST_F(GotoDialog, ANewButtonShowsTheCurrentPlaceAndStoresItOnOK) {
    BeginNewObject(15);
    Open(kGoto, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Enter GoTo Button Information");
        EXPECT_FALSE(gNewObject);
        EXPECT_EQ(TextOf(d, "cboGotoFile"), "<Current>");
        EXPECT_EQ(TrimBlanks(TextOf(d, "cboGotoFolder")), "C");
        EXPECT_EQ(TextOf(d, "cboGotoScreen"), "2");
        EXPECT_EQ(TextOf(d, "txtSpeed"), "1");
        EXPECT_EQ(TextOf(d, "txtTimeOut"), "0.0");
        EXPECT_EQ(TextOf(d, "cboFadeEffect"), "None");
        // The effects have indexes 0 to 25, which is the range a stored effect number is held to.
        EXPECT_EQ(Combo(d, "cboFadeEffect").count(), 26);
        EXPECT_FALSE(Find<QCheckBox>(d, "chkBookmark")->isChecked());
        // NOSTU has a folders table but no objects file and is left out, while BADSTU is listed
        // because its objects file exists, readable or not.
        EXPECT_EQ(ItemsOf(Combo(d, "cboGotoFile")), (Names{"<Current>", "BADSTU", "MAIN", "OTHER"}));
        // The folders appear in the order of the sorted view; their record order is C, A, E, B, D.
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboGotoFolder"))), Join(kWords, {"A", "B", "C", "D", "E"}));
        EXPECT_EQ(ItemsOf(Combo(d, "cboGotoScreen")), Join(kWords, {"1", "2", "3"}));
        // OBJ6 is global and OBJ8 belongs to folder C, and both are on screen 2. The other buttons
        // of MAIN are on screen 1.
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboLinkButton"))), (Names{"OBJ6", "OBJ8"})) << "folder C, screen 2";
        EXPECT_FALSE(Find<QWidget>(d, "fraOptions")->isVisible()) << "collapsed";
        EXPECT_FALSE(Find<QWidget>(d, "fraOptions")->isEnabled());
        Find<QLineEdit>(d, "txtObjName")->setText("GO");
        Click(d, "cmdOK");
    });
    const ObjectRecord& o = gSTU.object;
    EXPECT_TRUE(gDialogAccepted);
    EXPECT_EQ(o.objName, "GO");
    EXPECT_EQ(o.commonC[0], "") << "<Current> is stored blank";
    EXPECT_EQ(TrimBlanks(o.commonC[1]), "C");
    EXPECT_EQ(o.commonC[2], "2");
    // The numbers are stored by position: speed in commonN[0], time-out in milliseconds in
    // commonN[1] and the effect's index in commonN[2].
    EXPECT_EQ(o.commonN[0], 1);
    EXPECT_EQ(o.commonN[1], 0);
    EXPECT_EQ(o.commonN[2], 0);

    // Folder C comes third in the view: beyond a first page of two, it is still the one proposed.
    gMaxDispFolder = 2;
    BeginNewObject(15);
    Open(kGoto, [](QDialog& d) {
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboGotoFolder"))), Join(kWords, {"A", "B", kForward}));
        // C is not among the entries of this page, so the box must hold it as text and not as a
        // selected item.
        EXPECT_EQ(TextOf(d, "cboGotoFolder"), "C");
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboLinkButton"))), (Names{"OBJ6", "OBJ8"}));
        Click(d, "cmdOK");
    });
    EXPECT_EQ(TrimBlanks(gSTU.object.commonC[1]), "C");
}

TEST_F(GotoDialog, AnExistingButtonOKdUnchangedKeepsItsRecordAndCancelDropsChanges) {
    // No folder of OTHER has id 5, so OBJ12 can enter the link list below only through X2's own
    // id, 2.
    gFolderId = 5;
    ObjectRecord fixture = DistinctRecord(15);
    fixture.options = "1";  // bookmark
    fixture.commonC = {"OTHER", "X2", "1", "", "", ""};
    // Speed 4, a time-out of 2500 ms that shows as 2.5, and the effect at index 12.
    fixture.commonN = {4, 2500, 12, 0};
    gSTU.object = fixture;
    Open(kGoto, [](QDialog& d) {
        EXPECT_EQ(TextOf(d, "cboGotoFile"), "OTHER");
        EXPECT_EQ(TextOf(d, "cboFadeEffect"), "Right to Left Thin Shutter");
        EXPECT_EQ(TextOf(d, "txtTimeOut"), "2.5");
        EXPECT_EQ(TextOf(d, "txtLinkDelay"), "1.5");
        EXPECT_TRUE(Find<QCheckBox>(d, "chkBookmark")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(d, "optClear")->isChecked());
        EXPECT_EQ(TextOf(d, "cboLinkButton"), "LINKED") << "a name not on the screen is kept";
        // On screen 1 of OTHER, OBJ11 is global and OBJ12 belongs to X2, the folder named in the
        // record.
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboLinkButton"))), (Names{"OBJ11", "OBJ12"}));
        Click(d, "cmdOK");
    });
    EXPECT_TRUE(gDialogAccepted);
    EXPECT_EQ(Dump(gSTU.object), Dump(fixture));

    // The first OK left this true, so it must be reset before it can show anything about Cancel.
    gDialogAccepted = false;
    Open(kGoto, [](QDialog& d) {
        Click(d, "cmdOptions");
        Find<QLineEdit>(d, "txtLinkDelay")->setText("9");
        Combo(d, "cboGotoFolder").setEditText("X3");
        Find<QCheckBox>(d, "chkBookmark")->setChecked(false);
        Click(d, "cmdCancel");
    });
    EXPECT_FALSE(gDialogAccepted);
    EXPECT_EQ(Dump(gSTU.object), Dump(fixture));
}

// Enter arrives while the delay box still has the focus, so the check and the acceptance both hang
// on one key press. The delay is cut to 99,999.99 seconds, stored as 99,999.99 x 1000 = 99999990
// milliseconds, and the form closes after a single message.
TEST_F(GotoDialog, EnterWithAnOverlongLinkDelayStoresTheCap) {
    gSTU.object = DistinctRecord(15);
    Open(kGoto, [](QDialog& d) {
        Click(d, "cmdOptions");
        auto* delay = Find<QLineEdit>(d, "txtLinkDelay");
        delay->clear();
        TypeInto(*delay, "100000");
        Key(*delay, Qt::Key_Return, "\r");
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(gDialogAccepted);
    EXPECT_EQ(dialogs.messages, Names{"Link Delay Cannot Exceed 99,999.99 Seconds"});
    EXPECT_EQ(gSTU.object.linkDel, 99999990);
}

// Each row sets a text in one box, moves the focus away, reads what the box then shows, and
// presses OK. Times are rounded to thousandths of a second, so 1.23456 shows as 1.235 and is
// stored as 1235. Speeds are held to 1 through 9: 0 and an empty text become 1, and 99 becomes 9.
TEST_F(GotoDialog, DelaySpeedAndTimeOutChecksOnFocusLoss) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;    // after the focus left
        const char* message;  // nullptr: none
        // A member pointer lets one table cover linkDel, a field of its own, as well as the
        // time-out and speed kept in commonN.
        std::int32_t ObjectRecord::*number;
        int common;  // index into commonN when number is null
        std::int32_t stored;
    } cases[] = {
        {"txtLinkDelay", "1.23456", "1.235", nullptr, &ObjectRecord::linkDel, 0, 1235},
        {"txtLinkDelay", "", "0.0", nullptr, &ObjectRecord::linkDel, 0, 0},
        {"txtLinkDelay", "2", "2.0", nullptr, &ObjectRecord::linkDel, 0, 2000},
        {"txtLinkDelay", "100000", "99999.99", "Link Delay Cannot Exceed 99,999.99 Seconds", &ObjectRecord::linkDel,
         0, 99999990},
        {"txtTimeOut", "2.5", "2.5", nullptr, nullptr, 1, 2500},
        {"txtTimeOut", "100000", "99999.99", "Time Out Cannot Exceed 99,999.99 Seconds", nullptr, 1, 99999990},
        {"txtSpeed", "0", "1", "Invalid Speed Value", nullptr, 0, 1},
        {"txtSpeed", "", "1", "Invalid Speed Value", nullptr, 0, 1},
        {"txtSpeed", "99", "9", "Invalid Speed Value", nullptr, 0, 9},
        {"txtSpeed", "7", "7", nullptr, nullptr, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.typed);
        // OK in the previous round wrote to the record, so each round starts from a fresh one.
        gSTU.object = DistinctRecord(15);
        dialogs.messages.clear();
        std::string shown;
        Open(kGoto, [&](QDialog& d) {
            Click(d, "cmdOptions");
            auto* box = Find<QLineEdit>(d, c.box);
            // The box must have the focus first, because the check runs when the focus leaves it;
            // setText alone does not move the focus.
            FocusTo(*box);
            box->setText(c.typed);
            FocusTo(*Find<QWidget>(d, "txtObjName"));
            // The text is read before OK, so it shows the effect of the focus loss by itself.
            shown = box->text().toStdString();
            Click(d, "cmdOK");
        });
        EXPECT_EQ(shown, c.shown);
        // The whole list is compared, so OK must not report a second time a value that the focus
        // loss has already corrected.
        EXPECT_EQ(dialogs.messages, c.message ? Names{c.message} : Names{});
        const ObjectRecord& o = gSTU.object;
        EXPECT_EQ(c.number ? o.*(c.number) : o.commonN[c.common], c.stored);
    }
}

// A refused key beeps once and is dropped, and typing goes on with the next one. In "1.a2" the
// point and the letter are refused, leaving 12 and two beeps. A full box refuses in the same way:
// 22 letters typed into a 20-character name box keep 20 and beep twice.
TEST_F(GotoDialog, KeyRulesOfTheNumberAndNameBoxes) {
    struct Case {
        const char* box;
        const char* typed;
        const char* kept;
        int beeps;
    } cases[] = {
        {"txtSpeed", "1.a2", "12", 2},             // digits only, two at most
        {"txtSpeed", "123", "12", 1},
        {"txtTimeOut", "2.5x", "2.5", 1},          // digits and the point
        {"txtTimeOut", "123456789", "12345678", 1},
        {"txtLinkDelay", "0.75", "0.75", 0},
        {"txtLinkDelay", "1e3", "13", 1},
        {"cboLinkButton", "ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRST", 2},
        {"cboGotoFolder", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst", 1},
    };
    gSTU.object = DistinctRecord(15);
    Open(kGoto, [&](QDialog& d) {
        Click(d, "cmdOptions");
        for (const Case& c : cases) {
            QWidget* box = Find<QWidget>(d, c.box);
            // Both kinds of box are emptied first, since text loaded from the record would count
            // against the length limit.
            if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
            if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText("");
            // The beep counter runs on across the cases, so only the difference belongs to this
            // one.
            const int before = forms::beepCount();
            TypeInto(*box, c.typed);
            EXPECT_EQ(TextOf(d, c.box), c.kept) << c.box << " " << c.typed;
            EXPECT_EQ(forms::beepCount() - before, c.beeps) << c.box << " " << c.typed;
        }
        Click(d, "cmdCancel");
    });
}

TEST_F(GotoDialog, OptionsOpensThePanelOnTheLinkList) {
    gSTU.object = DistinctRecord(15);
    Open(kGoto, [](QDialog& d) {
        const int collapsed = d.height();
        Click(d, "cmdOptions");
        // Pending events are handled here so that the panel's layout and focus have settled before
        // they are checked.
        forms::DoEvents();
        EXPECT_TRUE(Find<QWidget>(d, "fraOptions")->isVisible());
        EXPECT_TRUE(Find<QWidget>(d, "fraOptions")->isEnabled());
        EXPECT_GT(d.sizeHint().height(), collapsed);
        EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, "cboLinkButton"));
        Click(d, "cmdCancel");
    });
}

// Opening brings a bad number to the nearest end of its range: speed 0 to 1, effect 40 to 25,
// level 0 to 1. The option digit 7 is not 1, so the bookmark box stays clear. OK then stores what
// the controls show, so such a record changes although nothing was edited.
TEST_F(GotoDialog, StoredValuesOutOfRangeOpenOnTheNearestChoice) {
    gSTU.object = DistinctRecord(15);
    gSTU.object.commonN = {0, 0, 40, 0};  // speed 0, effect 40
    gSTU.object.level = 0;
    gSTU.object.options = "7";
    Open(kGoto, [](QDialog& d) {
        EXPECT_EQ(TextOf(d, "txtSpeed"), "1");
        EXPECT_EQ(Combo(d, "cboFadeEffect").currentIndex(), 25);
        EXPECT_TRUE(Find<QRadioButton>(d, "optLevel(1)")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(d, "chkBookmark")->isChecked());
        Click(d, "cmdOK");
    });
    EXPECT_EQ(gSTU.object.commonN[0], 1);
    EXPECT_EQ(gSTU.object.commonN[2], 25);
    EXPECT_EQ(gSTU.object.level, 1);
    EXPECT_EQ(gSTU.object.options[0], '0');
}

TEST_F(GotoDialog, TheFileBoxRefillsTheListsFromTheFileItNames) {
    BeginNewObject(15);
    // A folder added since the last Save exists only in the work tables.
    AddFolder(true, false);
    // Makes C current again after the folder was added, since the folder text and link lists below
    // depend on it.
    GoToFolderRow(1);
    Open(kGoto, [&](QDialog& d) {
        QComboBox& file = Combo(d, "cboGotoFile");
        QComboBox& folder = Combo(d, "cboGotoFolder");
        QComboBox& screen = Combo(d, "cboGotoScreen");
        QComboBox& link = Combo(d, "cboLinkButton");
        // Names a file as a user would. The lists refill when the focus leaves the file box, so
        // the text has to be set between the two focus moves.
        const auto enter = [&](const char* text) {
            FocusTo(file);
            file.setEditText(text);
            FocusTo(*Find<QWidget>(d, "txtObjName"));
        };

        enter("OTHER");
        EXPECT_EQ(Trimmed(ItemsOf(folder)), Join(kWords, {"X1", "X2", "X3"}));
        EXPECT_EQ(TrimBlanks(folder.currentText().toStdString()), "C") << "the current folder's name";
        EXPECT_EQ(ItemsOf(screen), Join(kWords, {"1", "2", "3", "4"}));
        EXPECT_EQ(screen.currentText(), "1");
        // OBJ12 is also on screen 1 but belongs to folder X2, so it is left out.
        EXPECT_EQ(Trimmed(ItemsOf(link)), Names{"OBJ11"}) << "OTHER has no folder C: its global buttons";

        // Three ways to name the open file: the keyword, an empty text, and its own name in
        // another case.
        for (const char* open : {"<Current>", "", "main"}) {
            SCOPED_TRACE(open);
            // Going to OTHER first makes the next text a real change; without one the box would
            // refill nothing.
            enter("OTHER");
            enter(open);
            EXPECT_EQ(Trimmed(ItemsOf(folder)), Join(kWords, {"A", "B", "C", "D", "E", "FOLDER6"}))
                << "the work tables through the view";
            EXPECT_EQ(ItemsOf(screen), Join(kWords, {"1", "2", "3"}));
            // The rest of screen 1 drops out: OBJ2 and OBJ5 belong to other folders, OBJ3 and OBJ7
            // are not buttons, and OBJ4 is deleted.
            EXPECT_EQ(Trimmed(ItemsOf(link)), (Names{"OBJ1", "OBJ9"})) << "folder C, screen 1";
        }
        EXPECT_TRUE(dialogs.messages.empty());

        enter("NOSTU");
        EXPECT_EQ(dialogs.messages, Names{"Goto File STU Not Found"});
        // The folders table of NOSTU is a copy of OTHER's and can be read. Only the screens need
        // the objects file, so the screen list still holds MAIN's three.
        EXPECT_EQ(Trimmed(ItemsOf(folder)), Join(kWords, {"X1", "X2", "X3"})) << "the folder list refilled";
        EXPECT_EQ(ItemsOf(screen), Join(kWords, {"1", "2", "3"})) << "the screen list kept";

        dialogs.messages.clear();
        enter("BADSTU");
        EXPECT_EQ(dialogs.messages, Names{"Goto File STU Not Found"});

        // A name with a path or drive part clears the lists just as a missing file does, although
        // OTHER itself exists.
        for (const char* unreadable : {"MISSING", "..\\OTHER", "C:OTHER"}) {
            SCOPED_TRACE(unreadable);
            // Fills the lists first, so that the zero counts below can only come from clearing
            // them.
            enter("OTHER");
            enter(unreadable);
            EXPECT_EQ(folder.count(), 0);
            EXPECT_EQ(screen.count(), 0);
            EXPECT_EQ(link.count(), 0);
        }
        enter("OTHER");
        // The list is emptied behind the form's back, so any refill would show as a count above
        // zero.
        folder.clear();
        FocusTo(file);
        FocusTo(*Find<QWidget>(d, "txtObjName"));
        EXPECT_EQ(folder.count(), 0) << "the same file text again refills nothing";
        Click(d, "cmdCancel");
    });
    // The failed opens above must leave no error code behind in the global database handle.
    EXPECT_EQ(code4errorcode(gDbHandle), 0);
}

// With two folders to a page, the view A to E splits into A B, C D and E. The keywords stand only
// on the first page; later pages begin with the backward entry, and the forward entry appears
// while folders remain.
TEST_F(GotoDialog, FolderPagingStepsThroughTheSortedView) {
    gMaxDispFolder = 2;
    gSTU.object = DistinctRecord(15);
    gSTU.object.commonC = {"", "B", "1", "", "", ""};
    // Paging reads through the same table that holds the current folder, so the record position is
    // noted here and must be back in place at the end.
    const long row = d4recno(gDBF.table);
    Open(kGoto, [&](QDialog& d) {
        QComboBox& folder = Combo(d, "cboGotoFolder");
        // Finds an entry by its exact text and emits activated, the signal a user's choice would
        // send. A failed ASSERT_NE leaves only this lambda, and the test body goes on.
        const auto click = [&](const std::string& entry) {
            const Names items = ItemsOf(folder);
            const auto at = std::find(items.begin(), items.end(), entry);
            ASSERT_NE(at, items.end()) << entry;
            emit folder.activated(static_cast<int>(at - items.begin()));
            folder.hidePopup();
        };
        EXPECT_EQ(Trimmed(ItemsOf(folder)), Join(kWords, {"A", "B", kForward}));
        click(kForward);
        EXPECT_EQ(Trimmed(ItemsOf(folder)), (Names{kBackward, "C", "D", kForward}));
        EXPECT_EQ(TrimBlanks(folder.currentText().toStdString()), "C");
        click(kForward);
        EXPECT_EQ(Trimmed(ItemsOf(folder)), (Names{kBackward, "E"})) << "nothing follows the last folder";
        click(kBackward);
        EXPECT_EQ(Trimmed(ItemsOf(folder)), (Names{kBackward, "C", "D", kForward}));
        click(kBackward);
        EXPECT_EQ(Trimmed(ItemsOf(folder)), Join(kWords, {"A", "B", kForward}));
        // The second entry is the one shown after a page turn. On a later page that is the first
        // folder, as with C above, but on the first page it is the keyword <Last>.
        EXPECT_EQ(folder.currentText(), "<Last>");
        EXPECT_EQ(d4recno(gDBF.table), row);
        Click(d, "cmdCancel");
    });

    struct Case {
        int maxDisp;
        // A page of five holds the five folders exactly, so there is no forward entry. A limit of
        // 0 still lists one folder per page.
        Names items;
    } cases[] = {{5, Join(kWords, {"A", "B", "C", "D", "E"})}, {0, Join(kWords, {"A", kForward})}};
    for (const Case& c : cases) {
        gMaxDispFolder = c.maxDisp;
        Open(kGoto, [&](QDialog& d) {
            EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboGotoFolder"))), c.items) << c.maxDisp;
            Click(d, "cmdCancel");
        });
    }
}

// The screen chooser is a hook that the form calls if it is set. It gets the folder and screen by
// reference, and the form takes both over when it returns true.
TEST_F(GotoDialog, IconsTakesTheChosenScreenAndOtherwiseActsAsCancel) {
    gSTU.object = DistinctRecord(15);
    gSTU.object.commonC = {"", "A", "1", "", "", ""};
    // Returns the folder and screen as shown after the click, read before OK so that they come
    // from the controls and not from the record.
    const auto icons = [](QDialog& d) {
        Click(d, "cmdIcons");
        const std::string shown = TextOf(d, "cboGotoFolder") + "/" + TextOf(d, "cboGotoScreen");
        Click(d, "cmdOK");
        return shown;
    };
    std::string shown;
    Open(kGoto, [&](QDialog& d) { shown = icons(d); });
    EXPECT_EQ(shown, "A/1") << "no screen chooser yet: nothing changes";
    editorDialogLinks().chooseGotoScreen = [](std::string& folder, int& screen) {
        folder = "D";
        screen = 3;
        return true;
    };
    Open(kGoto, [&](QDialog& d) { shown = icons(d); });
    EXPECT_EQ(shown, "D/3");
    EXPECT_EQ(gSTU.object.commonC[1], "D");
    EXPECT_EQ(gSTU.object.commonC[2], "3");
}

TEST_F(GotoDialog, ButtonImageChooserThroughPictureAndF4) {
    // Drive C stands for the test's folder, so paths can be compared both as host paths and in DOS
    // form.
    dosfs::setDrive('C', dir.string());
    gTGAPath = "C:\\";
    fs::create_directories(dir / "IMG");
    std::string answer = (dir / "IMG" / "FACE.TGA").string();
    // The handler captures answer by reference, so assigning a new path to it later changes what
    // the next chooser returns.
    dialogs.answer = [&](forms::CommonDialogRequest& r) {
        r.fileName = answer;
        r.fileTitle = fs::path(answer).filename().string();
        return forms::kDialogOk;
    };
    gSTU.object = DistinctRecord(15);
    // The box must be blank for the chooser to start in gTGAPath; a named file would set the
    // starting directory itself.
    gSTU.object.buttImg = "";
    std::string root;
    Open(kGoto, [&](QDialog& d) {
        Click(d, "cmdOptions");
        Click(d, "pctMore");
        ASSERT_EQ(dialogs.requests.size(), 1u);
        const forms::CommonDialogRequest& r = dialogs.requests[0];
        EXPECT_EQ(r.action, forms::DialogAction::Open);
        EXPECT_EQ(r.filter, "Image Files (*.TGA)|*.TGA");
        EXPECT_EQ(r.dialogTitle, "Select Image File");
        EXPECT_EQ(r.defaultExt, "TGA");
        EXPECT_EQ(r.fileName, "*.TGA");
        EXPECT_EQ(r.flags, forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY);
        EXPECT_TRUE(fs::equivalent(r.initDir, dir)) << "TGAPath while the box is blank: " << r.initDir;
        auto* image = Find<QLineEdit>(d, "txtButtonImage");
        EXPECT_EQ(image->text(), "C:\\IMG\\FACE.TGA") << "the path in DOS form";
        // An accepted choice also moves gTGAPath to the directory of the chosen file.
        EXPECT_EQ(gTGAPath, "C:\\IMG");

        // F4 starts in the named file's directory; a path longer than the field is refused.
        answer = (dir / std::string(60, 'L')).string() + ".TGA";
        FocusTo(*image);
        Key(*image, Qt::Key_F4);
        ASSERT_EQ(dialogs.requests.size(), 2u);
        EXPECT_TRUE(fs::equivalent(dialogs.requests[1].initDir, dir / "IMG")) << dialogs.requests[1].initDir;
        EXPECT_EQ(image->text(), "C:\\IMG\\FACE.TGA");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find("Cannot Exceed 48 Characters"), std::string::npos);
        EXPECT_EQ(gTGAPath, "C:\\IMG");

        dialogs.answer = nullptr;  // cancelled
        Click(d, "pctMore");
        EXPECT_EQ(image->text(), "C:\\IMG\\FACE.TGA");
        Click(d, "cmdOK");
    });
    EXPECT_EQ(gSTU.object.buttImg, "C:\\IMG\\FACE.TGA");

    // A file in the drive's root leaves the root, not a bare drive, as the directory.
    answer = (dir / "ROOT.TGA").string();
    // The handler was cleared for the cancelled case and has to be set again.
    dialogs.answer = [&](forms::CommonDialogRequest& r) {
        r.fileName = answer;
        return forms::kDialogOk;
    };
    Open(kGoto, [](QDialog& d) {
        Click(d, "cmdOptions");
        Click(d, "pctMore");
        Click(d, "cmdOK");
    });
    EXPECT_EQ(gSTU.object.buttImg, "C:\\ROOT.TGA");
    EXPECT_EQ(gTGAPath, "C:\\");
    dosfs::reloadConfiguration();
}

// One bad field must keep the whole record as it was. The new object name is valid, so finding it
// in the record would mean that fields were written before the font was checked. The form stays
// open for a correction.
TEST_F(GotoDialog, TheFontNameIsCheckedBeforeAnythingIsWritten) {
    gSTU.object = DistinctRecord(15);
    const std::string before = Dump(gSTU.object);
    Open(kGoto, [](QDialog& d) {
        Find<QLineEdit>(d, "txtFontName")->setText("Wingless Serif");
        Find<QLineEdit>(d, "txtObjName")->setText("CHANGED");
        Click(d, "cmdOK");
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialogs.messages, Names{"Invalid Font Name"});
    EXPECT_FALSE(gDialogAccepted);
    EXPECT_EQ(Dump(gSTU.object), before);
}

// ---- framework helpers outside a dialog ------------------------------------------------------------------

TEST_F(GotoDialog, SizeButtonToNameUsesTheSettingsAndTheNamesExtent) {
    // The width is twice the sum of bevel and bezel, plus the name's extent, plus 6; the height is
    // built the same way from the text height plus 4. For "GO" that is 2 x (3 + 4) + 24 + 6 = 44
    // by 14 + 15 + 4 = 33. An empty name still measures 10 by 15.
    struct Case {
        const char* name;
        int bevel, bezel;
        int width, height;  // x2 - x1, y2 - y1
    } cases[] = {
        // "GO" in 10 points measures 2 x 7 + 10 = 24 by 15.
        {"GO", 3, 4, 14 + 24 + 6, 14 + 15 + 4},
        {"  GO  ", 3, 4, 14 + 24 + 6, 14 + 15 + 4},  // trimmed
        {"", 0, 0, 10 + 6, 15 + 4},
        {"NEXT PAGE", 2, 1, 6 + 73 + 6, 6 + 15 + 4},
    };
    for (const Case& c : cases) {
        gSTU.object = DistinctRecord(15);
        gSTU.object.objName = c.name;
        gSTU.object.fntSize = 10;
        gSTU.object.bevelWid = 9;  // the object's own bevel plays no part
        gButtonBevelWidth = c.bevel;
        gButtonBezelOffset = c.bezel;
        SizeButtonToName();
        EXPECT_EQ(gSTU.object.x2 - gSTU.object.x1, c.width) << c.name;
        EXPECT_EQ(gSTU.object.y2 - gSTU.object.y1, c.height) << c.name;
    }
}

TEST_F(GotoDialog, ScreenButtonsAreTheButtonsOfTheObjectListInDrawingOrder) {
    // The object list is global, so it is put back at the end for the tests that follow.
    const auto saved = gScreenObjects;
    gScreenObjects.clear();
    const std::pair<int, const char*> entries[] = {{15, "FIRST"}, {40, "TEXT"}, {3, "PLACE"}, {51, "SOUND"},
                                                   {10, "FIELD"}, {200, "SWITCH"}};
    for (const auto& [kind, name] : entries) gScreenObjects.push_back(ScreenObject{0, 0, 9, 9, 1, 1, kind, name});
    QDialog dialog;
    auto* link = new QComboBox(&dialog);
    // The helper finds the list by this object name, so a bare dialog with one such child is
    // enough. The dialog owns the combo and deletes it.
    link->setObjectName("cboLinkButton");
    ListScreenButtons(dialog);
    // Kinds 15, 51 and 200 are listed in the order they were added, while 40, 3 and 10 are passed
    // over.
    EXPECT_EQ(ItemsOf(*link), (Names{"FIRST", "SOUND", "SWITCH"}));
    gScreenObjects = saved;
}

}  // namespace
