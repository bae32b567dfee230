// What the button forms list and how they choose: the fixed lists, stored indexes outside them, the
// video device's analog commands from serial.ob, the definitions of View and Print, the answer files and
// their fields (the open file refused by Answer), the data fields of the open objects table with the
// table put back, the screen's image and data fields and buttons, and the forms' own switches.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "buttondialogs_fixture.h"
#include "core/base/dialogservices.h"
#include "core/base/serialdevices.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_globals.h"
#include "present/objectload.h"

namespace {


// Both ends are included and "None" always leads, so Commands(1, 9) has ten entries.
Names Commands(int from, int to) {
    Names out{"None"};
    for (int n = from; n <= to; ++n) out.push_back("CMD" + std::to_string(n));
    return out;
}

class ButtonLists : public ButtonDialogTest {
protected:
    // Opens form on a distinct record changed by edit and returns what act saw; OK unless act closes.
    void OpenOn(const char* form, int kind, const std::function<void(ObjectRecord&)>& edit,
                const std::function<void(QDialog&)>& act) {
        // The order matters: edit runs after the folder is set, so a test can override anything,
        // and the record goes to gSTU.object before the form loads from it.
        ObjectRecord o = DistinctRecord(kind);
        o.ownFID = gFolderId;
        edit(o);
        gSTU.object = o;
        // The flag and the messages are cleared on each call, so a test that opens several forms
        // can check each result by itself.
        gDialogAccepted = false;
        dialogs.messages.clear();
        Open(form, act);
    }
};

TEST_F(ButtonLists, FixedListsHoldTheirEntriesInStoredOrder) {
    // These lists store the position of the choice, so a reordered list would change what saved
    // files mean: "Space" in cboAction is stored as 2, for one. That is why whole lists are
    // compared in order. The MPEG command is the exception and is stored as text.
    const struct {
        const char* form;
        const char* list;
        Names items;
    } cases[] = {
        {"frmMenuButton", "cboOption",
         {"File:  Print Screen", "File:  Print Report", "File:  Print Image", "Screen:  Update Icons",
          "Screen:  Overview", "Image:  AutoShow", "Image:  Show Name", "Image:  Delete", "Image:  Options"}},
        {"frmDisplayMode", "cboDisplayMode",
         {"640x400x256", "640x480x256", "800x600x256", "1024x768x256", "640x400x32767", "640x480x32767",
          "800x600x32767", "320x200x256", "640x480x16"}},
        {"frmKeyboard", "cboAction",
         {"Initialize Window", "Put Character", "Space", "New Line", "Back Space", "Save File (create)",
          "Save File (append)"}},
        {"frmCompare", "cboOperator",
         {"=  Is Equal To", "!= Is Not Equal To", "<  Is Less Than", ">  Is Greater Than",
          "<= Is Less Than or Equal To", ">= Is Greater Than or Equal To"}},
        {"frmVideo", "cboMPEGCommand", {"None", "Play"}},
        {"frmPlaceImage", "cboFadeEffect", Names(kTransitionNames.begin(), kTransitionNames.end())},
        {"frmPlaceText", "cboFadeEffect", Names(kTransitionNames.begin(), kTransitionNames.end())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        OpenOn(c.form, 0, [](ObjectRecord&) {}, [&](QDialog& d) {
            QComboBox& list = Combo(d, c.list);
            // A fixed list takes no typed text, so an unknown value cannot be shown, which the
            // next test relies on.
            EXPECT_FALSE(list.isEditable());
            EXPECT_EQ(ItemsOf(list), c.items);
            Click(d, "cmdCancel");
        });
    }
    // The fade lists above are compared with kTransitionNames itself, so this is the check that
    // pins entry 0 to a known text.
    EXPECT_EQ(kTransitionNames[0], std::string("None"));
}

TEST_F(ButtonLists, AStoredIndexOutsideItsListOpensOnNoChoiceAndIsKeptUnlessOneIsPicked) {
    const struct {
        const char* form;
        const char* list;
        int common;  // dbCommon<common + 1>N
        // The menu list has nine entries, 0 to 8, so 9 is the first index past it; 7 and 6 are the
        // same for the keyboard and operator lists. 12 lies further out, and -1 tests the other
        // side.
        std::int32_t stored;
    } cases[] = {
        {"frmMenuButton", "cboOption", 0, 9},    {"frmDisplayMode", "cboDisplayMode", 0, 12},
        {"frmKeyboard", "cboAction", 0, 7},      {"frmPlaceImage", "cboFadeEffect", 0, 26},
        {"frmPlaceText", "cboFadeEffect", 0, -1}, {"frmCompare", "cboOperator", 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const auto edit = [&](ObjectRecord& o) {
            o.commonN = {4, 5, 6, 7};
            o.commonN[c.common] = c.stored;
        };
        OpenOn(c.form, 0, edit, [&](QDialog& d) {
            // Qt gives -1 for no selection. OK must not write that over the stored number: 12 in
            // Display Mode has to come back as 12.
            EXPECT_EQ(Combo(d, c.list).currentIndex(), -1);
            Click(d, "cmdOK");
        });
        EXPECT_TRUE(gDialogAccepted);
        EXPECT_EQ(gSTU.object.commonN[c.common], c.stored);
        EXPECT_EQ(dialogs.messages, Names{});
        // Opened again from the same bad index. Picking an entry has to end the special treatment,
        // so 2 is stored.
        OpenOn(c.form, 0, edit, [&](QDialog& d) {
            Combo(d, c.list).setCurrentIndex(2);
            Click(d, "cmdOK");
        });
        EXPECT_EQ(gSTU.object.commonN[c.common], 2);
    }
}

TEST_F(ButtonLists, TheVideoListOffersTheSelectedDevicesCommandsAndKeepsAStoredOne) {
    // A stored command that the list lacks is added at its end, trimmed, and selected: "  OTHER
    // DEVICE CMD " shows and is stored without its outer blanks. Commands already listed are not
    // added twice, as CMD3 shows.
    const struct {
        const char* stored;
        const char* selected;  // shown and stored at OK
        Names items;
    } cases[] = {
        {"CMD3", "CMD3", Commands(1, 9)},
        {"", "None", Commands(1, 9)},                 // a blank command is no command
        {"None", "None", Commands(1, 9)},
        {"CMD10", "CMD10", Join(Commands(1, 9), {"CMD10"})},  // beyond the ten rows loaded: kept
        {"  OTHER DEVICE CMD ", "OTHER DEVICE CMD", Join(Commands(1, 9), {"OTHER DEVICE CMD"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        OpenOn("frmVideo", 60, [&](ObjectRecord& o) { o.commonC[0] = c.stored; }, [&](QDialog& d) {
            EXPECT_EQ(ItemsOf(Combo(d, "cboCommand")), c.items);
            EXPECT_EQ(TextOf(d, "cboCommand"), c.selected);
            Click(d, "cmdOK");
        });
        // No choice was made in the form, so a blank record changes here to the word "None", and
        // other values change by trimming at most.
        EXPECT_EQ(gSTU.object.commonC[0], c.selected);
        EXPECT_EQ(dialogs.messages, Names{});
    }
    // Ten selected rows are loaded: the device's settings row and nine of its eleven commands.
    EXPECT_EQ(TrimBlanks(gVideoCommands[0].action), "");
    // The settings row takes index 0, so from here on index and command number agree, up to CMD9
    // at index 9. CMD10 would need an eleventh place.
    EXPECT_EQ(TrimBlanks(gVideoCommands[1].action), "CMD1");
    EXPECT_EQ(TrimBlanks(gVideoCommands[9].action), "CMD9");
    EXPECT_EQ(TrimBlanks(gVideoCommands[9].command), "53H %s 0DH");
    EXPECT_EQ(TrimBlanks(gVideoCommands[9].port), "COM2");
}

TEST_F(ButtonLists, WithoutAUsableDeviceTableTheVideoListKeepsTheStoredCommand) {
    // A missing file and a file that is no table fail at different points and give different
    // messages, but the form must come out the same.
    const struct {
        const char* content;  // serial.ob; nullptr: none
        const char* message;
    } cases[] = {
        {nullptr, "SERIAL.OB not found"},
        {"this is no table", "File SERIAL.OB Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove(dir / "serial.ob");
        // Written just for the second case; with nullptr the file stays removed. The stream is a
        // temporary, so it is closed before the form opens.
        if (c.content) std::ofstream(dir / "serial.ob") << c.content;
        // Drops the commands an earlier opening loaded. Without it the form would answer from
        // memory and never look at the changed file.
        ForgetVideoDeviceCommands();
        OpenOn("frmVideo", 60, [](ObjectRecord& o) { o.commonC[0] = "CMD3"; }, [](QDialog& d) {
            // The stored command is still offered, so an author without the device table can press
            // OK and lose nothing.
            EXPECT_EQ(ItemsOf(Combo(d, "cboCommand")), (Names{"None", "CMD3"}));
            EXPECT_EQ(TextOf(d, "cboCommand"), "CMD3");
            Click(d, "cmdOK");
        });
        EXPECT_EQ(dialogs.messages, Names{c.message});
        EXPECT_EQ(gSTU.object.commonC[0], "CMD3");
        // The failed open must not leave its error in the shared handle, where a later, unrelated
        // check would find it.
        EXPECT_EQ(code4errorcode(gDbHandle), 0);
        // The table is read once per run: a second opening shows no message.
        OpenOn("frmVideo", 60, [](ObjectRecord&) {}, [](QDialog& d) { Click(d, "cmdCancel"); });
        EXPECT_EQ(dialogs.messages, Names{});
    }
}

TEST_F(ButtonLists, AnUnselectedDeviceAndABlankSettingsRowGiveNoCommands) {
    // The columns are device, selected, action and command. Both SWITCHER rows drop out as
    // unselected. Of PLAYER's four rows, two have a blank action and give no entry, even the one
    // with a command text, so PLAY and STOP remain.
    WriteSerialTable({{"SWITCHER", false, "", ""},
                      {"SWITCHER", false, "INPUT 1", "31H"},
                      {"PLAYER", true, "", ""},
                      {"PLAYER", true, "PLAY", "50H"},
                      {"PLAYER", true, "", "dangling"},
                      {"PLAYER", true, "STOP", "53H"}});
    OpenOn("frmVideo", 60, [](ObjectRecord& o) { o.commonC[0] = ""; }, [](QDialog& d) {
        EXPECT_EQ(ItemsOf(Combo(d, "cboCommand")), (Names{"None", "PLAY", "STOP"}));
        EXPECT_EQ(TextOf(d, "cboCommand"), "None");
        Click(d, "cmdCancel");
    });
}

TEST_F(ButtonLists, ViewAndPrintListTheirDefinitionsAndKeepUnlistedNames) {
    // Parks the definitions table on row 3. Filling the lists moves through this table, and the
    // last check of each case expects row 3 again.
    d4go(gDEF.table, 3);
    // The same form serves both uses. gDefinitionType changes the caption, the label and which
    // definitions fill the last list, while the search and sort lists stay the same.
    const struct {
        const char* type;
        const char* caption;
        const char* label;
        Names tables;
    } cases[] = {
        {"", "Enter View Button Information", "Table Name:", {"GRID1"}},
        {"PRN", "Enter Print Button Information", "Report Name:", {"REPORT1", "REPORT2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Set before opening, since the form picks its caption and its list while it loads.
        gDefinitionType = c.type;
        // "BYNAME" is a listed sort name, while the record's search and table names are not
        // listed, so a known and an unknown name are tested side by side.
        OpenOn("frmView", 85, [](ObjectRecord& o) { o.commonC[1] = "BYNAME"; }, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
            EXPECT_EQ(Find<QLabel>(d, "lblTable")->text().toStdString(), c.label);
            EXPECT_EQ(ItemsOf(Combo(d, "cboSearchName")),
                      (Names{"FINDA", "FINDB", "{Execute}", "{Menu}", "{User-Definable}"}));
            EXPECT_EQ(ItemsOf(Combo(d, "cboSortName")), Names{"BYNAME"});
            EXPECT_EQ(ItemsOf(Combo(d, "cboTableName")), c.tables);
            EXPECT_EQ(TextOf(d, "cboSearchName"), "FIRST TEXT") << "a stored name outside the list stays";
            EXPECT_EQ(TextOf(d, "cboTableName"), "3");
            // Just the third name is picked anew; the unlisted search name and the listed sort
            // name must pass through OK as they were.
            Combo(d, "cboTableName").setCurrentIndex(0);
            Click(d, "cmdOK");
        });
        EXPECT_EQ(gSTU.object.commonC[0], "FIRST TEXT");
        EXPECT_EQ(gSTU.object.commonC[1], "BYNAME");
        EXPECT_EQ(gSTU.object.commonC[2], c.tables[0]);
        EXPECT_EQ(d4recno(gDEF.table), 3) << "the definitions table stays on its row";
    }
}

TEST_F(ButtonLists, AnswerFilesLeaveOutTheOpenFileWhichKeypadKeeps) {
    OpenOn("frmAnswer", 20, [](ObjectRecord& o) { o.commonC[0] = "ANSWERS"; }, [](QDialog& d) {
        EXPECT_EQ(ItemsOf(Combo(d, "cboAnswerFile")), (Names{"ANSWERS", "BADSTU", "lower"}));
        EXPECT_EQ(ItemsOf(Combo(d, "cboAnswerField")), (Names{"OBJ21", "OBJ23"}));
        EXPECT_EQ(TextOf(d, "cboAnswerField"), "FIELD") << "the stored field name stays";
        Click(d, "cmdOK");
    });
    EXPECT_EQ(gSTU.object.commonC[0], "ANSWERS") << "OK unchanged keeps the answer file";
    // Keypad keeps its answer file in fileName, where Answer uses the first common text. Naming
    // the open file here is allowed for Keypad and makes its own fields appear.
    OpenOn("frmKeypad", 115, [](ObjectRecord& o) { o.fileName = "MAIN"; }, [](QDialog& d) {
        EXPECT_EQ(ItemsOf(Combo(d, "cboAnswerFile")), (Names{"ANSWERS", "BADSTU", "lower", "MAIN"}));
        // The open file's fields are its work table's, without the one pending deletion.
        EXPECT_EQ(ItemsOf(Combo(d, "cboAnswerField")), (Names{"OBJ4", "OBJ8", "OBJ9"}));
        Click(d, "cmdCancel");
    });
}

TEST_F(ButtonLists, AnswerFieldListsFollowTheFileChosenOrTypedAndStayEmptyForUnreadableOnes) {
    // Another context holds LOCKED's objects table, as another program would.
    fs::copy_file(dir / "ANSWERS.STU", dir / "LOCKED.STU");
    // The copy is a full pair like ANSWERS, so LOCKED would give two fields if it could be opened.
    // An empty list then comes from the lock and not from a damaged file.
    fs::copy_file(dir / "ANSWERS.DBF", dir / "LOCKED.DBF");
    const Code4 other = d4init_v();
    // Set before the open, so that the table is taken for this context alone.
    code4exclusive(other, 1);
    const Data4 held = d4open(other, (dir / "LOCKED.STU").string());
    // Without the lock in place the LOCKED row would prove nothing, so the test stops here.
    ASSERT_GT(held, 0);
    for (const char* form : {"frmAnswer", "frmKeypad"}) {
        SCOPED_TRACE(form);
        // Blanks the answer file of both forms, whichever of the two fields the form reads. With
        // no file named, the field list has to start empty.
        OpenOn(form, 0, [](ObjectRecord& o) { o.commonC[0] = o.fileName = ""; }, [](QDialog& d) {
            QComboBox& file = Combo(d, "cboAnswerFile");
            QComboBox& field = Combo(d, "cboAnswerField");
            EXPECT_EQ(field.count(), 0);
            // BADSTU exists but cannot be read, MISSING does not exist, LOCKED is held,
            // "..\\ANSWERS" points outside the folder and "*" is no name. Two of the empty results
            // follow a filled one, so the old fields must be cleared and not just left unreplaced.
            const struct {
                const char* typed;
                Names fields;
            } typed[] = {
                {"lower", {"OBJ21", "OBJ23"}}, {"BADSTU", {}}, {"MISSING", {}}, {"LOCKED", {}},
                {".\\answers", {"OBJ21", "OBJ23"}}, {"..\\ANSWERS", {}}, {"*", {}},
            };
            for (const auto& t : typed) {
                FocusTo(file);
                file.setEditText(t.typed);
                // Moving the focus away is what makes the form read the typed name; setting the
                // text alone does not stand for the end of typing.
                FocusTo(*Find<QWidget>(d, "txtObjName"));
                EXPECT_EQ(ItemsOf(field), t.fields) << t.typed;
                EXPECT_EQ(code4errorcode(gDbHandle), 0) << t.typed << ": no error left for a later check";
            }
            // Leaving with the same name in other letters refills nothing.
            for (const char* spelling : {".\\answers", ".\\ANSWERS"}) {
                // The last name tried was "*". In the first round ".\\answers" is therefore a new
                // name, and the refill wipes the mark. In the second round ".\\ANSWERS" is the
                // same file, so the mark added after the refill survives as the last item.
                field.addItem("MARK");
                FocusTo(file);
                file.setEditText(spelling);
                FocusTo(*Find<QWidget>(d, "txtObjName"));
            }
            EXPECT_EQ(field.itemText(field.count() - 1), "MARK");
            // Choosing from the list refills at once.
            file.setCurrentIndex(file.findText("lower"));
            // setCurrentIndex does not send activated, which Qt keeps for a user's choice, so the
            // test sends it itself.
            emit file.activated(file.currentIndex());
            // The mark is gone, which shows that the list was refilled without a change of focus.
            EXPECT_EQ(ItemsOf(field), (Names{"OBJ21", "OBJ23"}));
            Click(d, "cmdCancel");
        });
    }
    // The table is closed before the context that opened it is given up.
    d4close(held);
    d4initUndo(other);
}

TEST_F(ButtonLists, AnswerRefusesTheOpenFileHoweverItIsSpelledAtFocusLossAndAtOK) {
    // Letter case, a leading ".\\" and outer blanks must not hide the open file, so a plain text
    // comparison with "MAIN" would not do.
    for (const char* spelling : {"MAIN", "main", ".\\Main", " MAIN "}) {
        SCOPED_TRACE(spelling);
        OpenOn("frmAnswer", 20, [](ObjectRecord& o) { o.commonC[0] = "ANSWERS"; }, [&](QDialog& d) {
            QComboBox& file = Combo(d, "cboAnswerFile");
            FocusTo(file);
            file.setEditText(spelling);
            FocusTo(*Find<QWidget>(d, "txtObjName"));
            // The refusal empties the box and the field list together, so no field of the refused
            // file can stay behind.
            EXPECT_EQ(TextOf(d, "cboAnswerFile"), "");
            EXPECT_EQ(Combo(d, "cboAnswerField").count(), 0);
            Click(d, "cmdOK");
        });
        // Exactly one message for the whole visit: the focus loss gives it, and OK then finds a
        // blank box and adds none.
        EXPECT_EQ(dialogs.messages, Names{"Answer File May Not Be The Current File"});
        EXPECT_TRUE(gDialogAccepted) << "with the box emptied the dialog closes";
        EXPECT_EQ(TrimBlanks(gSTU.object.commonC[0]), "");
    }
    // A stored open file that never had the focus is refused at OK; the dialog stays open.
    OpenOn("frmAnswer", 20, [](ObjectRecord& o) { o.commonC[0] = ".\\main"; }, [](QDialog& d) {
        Click(d, "cmdOK");
        // The box is emptied at OK too, and it gets the focus so that the author can name another
        // file at once. A second OK would then pass with a blank name.
        EXPECT_EQ(TextOf(d, "cboAnswerFile"), "");
        EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, "cboAnswerFile"));
    });
    // The fixture sets this when the dialog was still open after act, which tells a refused OK
    // from one that closed.
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(gDialogAccepted);
    EXPECT_EQ(dialogs.messages, Names{"Answer File May Not Be The Current File"});
}

TEST_F(ButtonLists, CompareAndWriteListTheFilesDataFieldsAndPutTheTableBack) {
    const struct {
        long row;  // 0: the table at its end
    } places[] = {{2}, {0}};
    for (const char* form : {"frmCompare", "frmWrite"}) {
        for (const auto& place : places) {
            SCOPED_TRACE(testing::Message() << form << " row " << place.row);
            // Chosen before each opening, because reading the data fields may select another tag
            // and the form has to bring this one back.
            d4tag_select(gSTU.table, gSTU.tagScrnOrder);
            if (place.row) {
                d4go(gSTU.table, place.row);
            } else {
                // The last record plus one step puts the table past its end. That state has no
                // record to go back to, so the form has to restore it in another way than row 2.
                d4bottom(gSTU.table);
                d4skip(gSTU.table, 1);
            }
            OpenOn(form, 0, [](ObjectRecord&) {}, [&](QDialog& d) {
                // The two forms name the box differently but must offer the same data fields, the
                // ones Keypad shows for the open file.
                EXPECT_EQ(ItemsOf(Combo(d, std::string(form) == "frmCompare" ? "cboCompareField" : "cboDataField")),
                          (Names{"OBJ4", "OBJ8", "OBJ9"}));
                Click(d, "cmdCancel");
            });
            EXPECT_EQ(d4tag_selected(gSTU.table), gSTU.tagScrnOrder);
            if (place.row) {
                EXPECT_EQ(d4recno(gSTU.table), place.row);
            } else {
                EXPECT_TRUE(d4eof(gSTU.table));
            }
        }
    }
}

TEST_F(ButtonLists, ScreenListsOfCaptureDataAndCompare) {
    const Names buttons = {"OBJ1", "OBJ2", "OBJ7"};  // the current screen's, in drawing order
    OpenOn("frmCapture", 120, [](ObjectRecord&) {}, [](QDialog& d) {
        EXPECT_EQ(ItemsOf(Combo(d, "cboImageField")), Names{"OBJ3"}) << "not folder 2's image field";
        // The stored name is no image field of this screen, yet it stays in the box as typed text
        // would.
        EXPECT_EQ(TextOf(d, "cboImageField"), "FIELD");
        Click(d, "cmdCancel");
    });
    OpenOn("frmDataButton", 100, [](ObjectRecord&) {}, [](QDialog& d) {
        EXPECT_EQ(ItemsOf(Combo(d, "cboFieldName")), Names{"OBJ4"});
        Click(d, "cmdCancel");
    });
    OpenOn("frmCompare", 150, [](ObjectRecord&) {}, [&](QDialog& d) {
        // Opening the panel is needed for the enabled checks below: while it is collapsed it is
        // disabled, and so is all that it holds.
        Click(d, "cmdOptions");
        // The entries are compared without outer blanks, since it is the names and their order
        // that matter here.
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboLinkButton"))), buttons);
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboYesLinkButton"))), buttons);
        EXPECT_EQ(Trimmed(ItemsOf(Combo(d, "cboNoLinkButton"))), buttons);
        // The Yes and No names come from the record, not from the list, and are shown although no
        // button of the screen has them.
        EXPECT_EQ(TextOf(d, "cboYesLinkButton"), "3");
        EXPECT_EQ(TextOf(d, "cboNoLinkButton"), "FOURTH");
        EXPECT_FALSE(Find<QWidget>(d, "cboLinkButton")->isEnabled()) << "Compare runs its Yes or No button";
        EXPECT_FALSE(Find<QWidget>(d, "txtLinkDelay")->isEnabled());
        EXPECT_TRUE(Find<QWidget>(d, "txtButtonImage")->isEnabled());
        // Index 2 is the third button, OBJ7.
        Combo(d, "cboYesLinkButton").setCurrentIndex(2);
        Click(d, "cmdOK");
    });
    EXPECT_EQ(TrimBlanks(gSTU.object.commonC[2]), "OBJ7");
    // The delay and the link button are disabled on this form, but their stored values are kept
    // through OK and not blanked.
    EXPECT_EQ(gSTU.object.linkDel, 1500);
    EXPECT_EQ(gSTU.object.linkButt, "LINKED");
}

TEST_F(ButtonLists, OptionsAndChecksOfTheFormsOwnRules) {
    // The data form's digits stand for add, delete and edit. "11" lacks the third, which counts as
    // 0, so with Add winning it becomes "100". Add and Delete exclude each other: checking Add on
    // "011" gives "101", with the edit digit untouched. Capture and Write store a single digit
    // from 1 to 3, so an odd one such as "7" is rewritten as "3".
    const struct {
        const char* form;
        const char* options;       // stored
        const char* chosen;        // the control shown checked
        const char* click;         // then clicked (nullptr: none)
        const char* stored;        // options at OK
    } cases[] = {
        {"frmDataButton", "11", "chkAddFolder", nullptr, "100"},  // both stored: Add wins
        {"frmDataButton", "10", "chkAddFolder", "chkDeleteFolder", "010"},
        {"frmDataButton", "011", "chkDeleteFolder", "chkAddFolder", "101"},
        {"frmCapture", "7", "optImport", nullptr, "3"},          // any other digit is Import
        {"frmCapture", "2", "optScan", nullptr, "2"},
        {"frmWrite", "0", "optRead", nullptr, "3"},
        {"frmWrite", "2", "optAppend", "optOverwrite", "1"},
        {"frmRun", "2", "chkClearScreen", nullptr, "1"},         // Clear Screen for any digit but 0
        {"frmView", "1111", "chkORExpression", "chkClearSort", "1011"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " " << c.options);
        OpenOn(c.form, 0, [&](ObjectRecord& o) { o.options = c.options; }, [&](QDialog& d) {
            // The controls in the table are partly check boxes and partly option buttons, so they
            // are looked up by the base class both share.
            EXPECT_TRUE(Find<QAbstractButton>(d, c.chosen)->isChecked());
            if (c.click) Click(d, c.click);
            Click(d, "cmdOK");
        });
        EXPECT_EQ(gSTU.object.options, c.stored);
    }
    OpenOn("frmCapture", 120, [](ObjectRecord&) {}, [](QDialog& d) {
        // Scan cannot be picked, though a stored "2" still opens with it checked, as the table
        // above shows.
        EXPECT_FALSE(Find<QWidget>(d, "optScan")->isEnabled());
        Click(d, "cmdCancel");
    });
}

TEST_F(ButtonLists, StopSoundSwitchesTheFileBoxAndRecordPlayHandsItTheFile) {
    // Declared outside the dialog because the recorder's handler fills it while the form is open
    // and it is checked after the form has closed.
    std::string asked;
    // With "1" the form opens with Stop Sound checked, which is why the file box starts disabled.
    // Two clicks bring it back to that state before the recorder is tried.
    OpenOn("frmSoundButton", 51, [](ObjectRecord& o) { o.options = "1"; }, [&](QDialog& d) {
        auto* file = Find<QLineEdit>(d, "txtFilename");
        auto* stop = Find<QCheckBox>(d, "chkStopSound");
        EXPECT_FALSE(file->isEnabled());
        Click(d, "chkStopSound");
        EXPECT_FALSE(stop->isChecked());
        EXPECT_TRUE(file->isEnabled());
        Click(d, "chkStopSound");
        EXPECT_FALSE(file->isEnabled());
        // No recorder yet: Record/Play acts as its Cancel.
        Click(d, "optRecordPlay");
        EXPECT_EQ(file->text(), "C:\\MEDIA\\CLIP.AVI");
        // The name goes both ways: the handler receives the file in the box and leaves the
        // recorded one in it. Returning true accepts it, even though the box is disabled at that
        // moment.
        editorDialogLinks().recordSound = [&](std::string& name) {
            asked = name;
            name = "C:\\SOUNDS\\NEW.WAV";
            return true;
        };
        Click(d, "optRecordPlay");
        EXPECT_EQ(file->text(), "C:\\SOUNDS\\NEW.WAV");
        // Changes the name but returns false, so the result alone must decide whether the box is
        // filled. It also replaces the handler that refers to the local variable, and captures
        // nothing itself.
        editorDialogLinks().recordSound = [](std::string& name) {
            name = "IGNORED.WAV";
            return false;
        };
        Click(d, "optRecordPlay");
        EXPECT_EQ(file->text(), "C:\\SOUNDS\\NEW.WAV") << "a cancelled recorder changes nothing";
        Click(d, "cmdOK");
    });
    EXPECT_EQ(TrimBlanks(asked), "C:\\MEDIA\\CLIP.AVI");
    EXPECT_EQ(gSTU.object.fileName, "C:\\SOUNDS\\NEW.WAV") << "Stop Sound empties nothing";
    // Stop Sound was clicked twice, so it is checked again and the option comes back as it was
    // stored.
    EXPECT_EQ(gSTU.object.options, "1");
}

}  // namespace
