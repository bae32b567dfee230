// The object property dialogs opened through their registered openers: defaults of new objects, OK
// and Cancel, the checks and key rules of their boxes, the font panel and the sizes OK computes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "core/base/settings.h"
#include "dialogs_fixture.h"
#include "editor/editor_globals.h"
#include "platform/forms/application.h"
#include "platform/forms/spinbutton.h"

namespace {

// Adds nothing to DialogTest; it gives these tests their own group name. They work through shared
// globals: a test puts a record in gSTU.object, Open runs the lambda against the open dialog, and
// the record, gDialogAccepted and stayedOpen are checked once Open has returned. What has to be
// seen before the dialog closes is checked inside the lambda.
class ObjectDialogs : public DialogTest {};

// Accepts the dialog as it opened.
void PressOK(QDialog& d) { Click(d, "cmdOK"); }

TEST_F(ObjectDialogs, EachNewObjectGetsItsKindsDefaultsAndOKAcceptsIt) {
    // The shades of frame and data field differ (25 and 33), so an expectation below tells which
    // group of settings a new object took its bevel from.
    gFrameWidth = 6;
    gFrameBevelWidth = 2;
    gFrameBevelShade = 25;
    gDataFieldBevelWidth = 2;
    gDataFieldBevelShade = 33;
    // The kind is what BeginNewObject takes to prepare the record; expect runs on the stored
    // record after OK has closed the dialog.
    struct Case {
        const char* form;
        int kind;
        const char* caption;
        std::function<void(const ObjectRecord&)> expect;
    } cases[] = {
        {"frmText", 40, "Enter Text Information",
         [](const ObjectRecord& o) {
             EXPECT_EQ(o.commonC[0], "");
             EXPECT_EQ(o.shadowDe, 0);
             EXPECT_EQ(o.objBGC, 0) << "black background";
         }},
        {"frmBox", 25, "Enter Box Information",
         [](const ObjectRecord& o) {
             EXPECT_EQ(o.commonN[0], 6) << "opens on Frame with the frame width in force";
             EXPECT_EQ(o.bevelWid, 2);
             EXPECT_EQ(o.bevelSha, 25);
         }},
        {"frmCircle", 35, "Enter Circle Information",
         [](const ObjectRecord& o) {
             EXPECT_EQ(o.objAttr, 2);
             EXPECT_EQ(o.level, 3);
         }},
        {"frmDataField", 10, "Enter Data Field Information",
         [](const ObjectRecord& o) {
             // The first character of options is the chosen type as a digit. Taking it with substr
             // makes an empty options a plain mismatch against "2".
             EXPECT_EQ(o.options.substr(0, 1), "2") << "character";
             // Red sits in the low byte of these colours: 0x00FFFF is red FF, green FF, blue 00.
             // Read as 0xRRGGBB the same number would be cyan.
             EXPECT_EQ(o.commonN[0], 0x00FFFF) << "yellow label";
             EXPECT_EQ(o.commonN[1], 10);
             EXPECT_EQ(o.commonC[0], "");
             EXPECT_EQ(o.bevelWid, 2) << "3D";
             EXPECT_EQ(o.bevelSha, 33);
             EXPECT_EQ(o.shadowDe, 1);
         }},
        {"frmImageField", 5, "Enter Image Field Information",
         [](const ObjectRecord& o) {
             EXPECT_EQ(o.options.substr(0, 1), "1") << "TGA";
             EXPECT_EQ(o.objBGC, 0x00FFFF);
             EXPECT_EQ(o.objFGC, 0x808080);
             EXPECT_EQ(o.commonN[0], 0) << "not framed";
             EXPECT_EQ(o.bevelWid, 0);
         }},
        {"frmVideoWindow", 1, "Enter Video Window Information",
         [](const ObjectRecord& o) { EXPECT_EQ(o.objName, "Live Video Window"); }},
        {"frmMPEGWindow", 2, "Enter MPEG/AVI Video Window Information",
         [](const ObjectRecord& o) {
             EXPECT_EQ(o.options.substr(0, 1), "1") << "MPEG";
             // Both edges belong to the window, hence the 1: a window from x1 = 0 to x2 = 319 is
             // 320 wide.
             EXPECT_EQ(o.x2 - o.x1 + 1, 320);
             EXPECT_EQ(o.y2 - o.y1 + 1, 240);
         }},
        {"frmAnimationWindow", 83, "Enter Animation Window Information",
         [](const ObjectRecord& o) {
             EXPECT_EQ(o.x2 - o.x1 + 1, 320);
             EXPECT_EQ(o.y2 - o.y1 + 1, 200);
         }},
        {"frmDocumentWindow", 80, "Enter Document Window Information",
         [](const ObjectRecord& o) { EXPECT_EQ(o.x2, 200) << "keeps its size"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        BeginNewObject(c.kind);
        std::string caption;
        Open(c.form, [&](QDialog& d) {
            caption = d.windowTitle().toStdString();
            // Read while the dialog is open and before OK is pressed, so it shows that loading
            // clears the flag and not the acceptance.
            EXPECT_FALSE(gNewObject) << "cleared at load";
            PressOK(d);
        });
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(caption, c.caption);
        EXPECT_TRUE(gDialogAccepted);
        c.expect(gSTU.object);
    }
}

TEST_F(ObjectDialogs, CancelWritesNothingBackAndOKWithoutChangesKeepsTheRecord) {
    const char* forms[] = {"frmText", "frmBox", "frmCircle", "frmDataField", "frmImageField", "frmVideoWindow",
                           "frmMPEGWindow", "frmAnimationWindow", "frmDocumentWindow"};
    // Paired with forms by position, and the loop's 9 counts both arrays; a further form needs an
    // entry in each and a higher bound.
    const int kinds[] = {40, 25, 35, 10, 5, 1, 2, 83, 80};
    gFolderId = 5;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(forms[i]);
        gSTU.object = DistinctRecord(kinds[i]);
        // The record is compared as text, so one comparison covers every field that Dump writes
        // and a failure shows both versions.
        const std::string before = Dump(gSTU.object);
        // Cleared before opening, so that a true left by an earlier dialog cannot be taken for
        // this one's answer.
        gDialogAccepted = false;
        Open(forms[i], [](QDialog& d) {
            // Changes that Cancel must drop.
            if (auto* level = d.findChild<QRadioButton*>("optLevel(1)")) level->setChecked(true);
            // findChild gives null where a form has no such control, which lets one lambda serve
            // all nine forms. On a form with neither control just the Cancel itself is exercised.
            if (auto* name = d.findChild<QLineEdit*>("txtObjName")) name->setText("CHANGED");
            Click(d, "cmdCancel");
        });
        EXPECT_FALSE(gDialogAccepted);
        EXPECT_EQ(Dump(gSTU.object), before);
    }
    // Forms that compute no size give back the record unchanged when nothing was changed.
    for (const auto& [form, kind] : {std::pair{"frmCircle", 35}, {"frmDocumentWindow", 80}}) {
        gSTU.object = DistinctRecord(kind);
        const std::string before = Dump(gSTU.object);
        // PressOK makes no change first, so a difference in the dump could come only from loading
        // the record into the boxes and writing it back.
        Open(form, PressOK);
        EXPECT_TRUE(gDialogAccepted) << form;
        EXPECT_EQ(Dump(gSTU.object), before) << form;
    }
}

TEST_F(ObjectDialogs, AFontNameThatIsNoScreenFontKeepsTheDialogOpen) {
    gSTU.object = DistinctRecord(40);
    // The face name is the one thing changed from DistinctRecord, and the message checked below
    // ties the refusal to it.
    gSTU.object.fntName = "No Such Face";
    const std::string before = Dump(gSTU.object);
    QWidget* focused = nullptr;
    Open("frmText", [&](QDialog& d) {
        PressOK(d);
        // Taken after the refused OK, when the dialog has moved the focus to the box at fault.
        // QDialog::focusWidget gives the child last focused, which does not depend on the window
        // being the active one.
        focused = d.focusWidget();
        EXPECT_EQ(focused, d.findChild<QLineEdit*>("txtFontName"));
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back(), "Invalid Font Name");
    // The icon is compared with its whole mask, since the Windows value 0x30 shares a bit with the
    // error icon (0x10) and one with the question icon (0x20). A test for nonzero would accept
    // those too.
    EXPECT_EQ(dialogs.flags.back() & forms::MB_ICONEXCLAMATION, forms::MB_ICONEXCLAMATION);
    EXPECT_FALSE(gDialogAccepted);
    EXPECT_EQ(Dump(gSTU.object), before);
}

TEST_F(ObjectDialogs, TextSizeFollowsItsTextAndShadowAndTheShadowIsCheckedOnEnter) {
    BeginNewObject(40);
    // Set after BeginNewObject and before Open, so that the dialog loads 12 points and OK measures
    // the text with it.
    gSTU.object.fntSize = 12;
    Open("frmText", [](QDialog& d) {
        Find<QLineEdit>(d, "txtText")->setText("HELLO");
        auto* shadow = Find<QLineEdit>(d, "txtShadow");
        TypeInto(*shadow, "26");
        // Return does two things here: the 26 is reported and brought down to 25, and the dialog
        // still goes on to accept, as stayedOpen is false and the record holds the corrected 25.
        Key(*shadow, Qt::Key_Return, "\r");
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Invalid Shadow Setting"});
    const ObjectRecord& o = gSTU.object;
    EXPECT_EQ(o.shadowDe, 25);
    EXPECT_EQ(o.commonC[0], "HELLO");
    // "HELLO" in 12 points measures 5 x 7 + 12 = 47 by 17; the shadow of 25 adds to both.
    EXPECT_EQ(o.x2, o.x1 + 47 + 25);
    // No 1 is taken off: the corner is y1 plus the height, so with y1 = 0 it would be 17 + 25 =
    // 42. The data field and window tests below count both edge pixels instead, as x2 - x1 + 1.
    EXPECT_EQ(o.y2, o.y1 + 17 + 25);
}

TEST_F(ObjectDialogs, ShadowBoxTakesTwoDigitsAndItsSpinStaysWithinZeroToTwentyFive) {
    BeginNewObject(40);
    Open("frmText", [](QDialog& d) {
        auto* shadow = Find<QLineEdit>(d, "txtShadow");
        auto* spin = Find<forms::SpinButton>(d, "spnShadow");
        // A new text object opens with a shadow of 0; without clearing, that digit would count
        // towards the two the box accepts.
        shadow->clear();
        // The beep count is a running total, so the checks use the difference from this value.
        const int beeps = forms::beepCount();
        // Key by key: 1 is taken, a and the point are refused, 2 is taken, and 3 is refused
        // because the box already holds two digits. That makes three beeps.
        TypeInto(*shadow, "1a.23");
        EXPECT_EQ(shadow->text(), "12") << "a letter, a point and a third digit are refused";
        EXPECT_EQ(forms::beepCount() - beeps, 3);
        shadow->setText("24");
        // One press more than is needed to reach the limit, twice over: 24 goes to 25 and stays
        // there for the second and third press. The release after each press ends it, so every
        // round is a separate step.
        for (int i = 0; i < 3; ++i) {
            spin->pressUp();
            spin->release();
        }
        EXPECT_EQ(shadow->text(), "25");
        shadow->setText("1");
        for (int i = 0; i < 3; ++i) {
            spin->pressDown();
            spin->release();
        }
        EXPECT_EQ(shadow->text(), "0");
        Click(d, "cmdCancel");
    });
}

TEST_F(ObjectDialogs, BoxStylesSetFrameAndBevelFromTheSettingsInForce) {
    gFrameWidth = 6;
    gFrameBevelWidth = 2;
    gFrameBevelShade = 25;
    gButtonBevelWidth = 3;
    gButtonBevelShade = 40;
    // The stored frame and bevel decide the style shown: a frame other than 0 opens on Frame,
    // otherwise a bevel other than 0 opens on 3D, otherwise 2D. The last row has both at 9 and
    // opens on Frame, so the frame goes first. Frame stores the frame settings (6, 2, 25), 3D the
    // button settings (3, 40) with no frame, and 2D clears all three.
    struct Case {
        int frame, bevel;     // stored
        const char* shown;    // option at load
        const char* chosen;   // option picked
        int storedFrame, storedBevel, storedShade;
    } cases[] = {
        {4, 0, "optFrame", "optFrame", 6, 2, 25},
        {0, 5, "opt3D", "opt3D", 0, 3, 40},
        {0, 0, "opt2D", "opt2D", 0, 0, 0},
        {9, 9, "optFrame", "opt2D", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        gSTU.object = DistinctRecord(25);
        gSTU.object.commonN[0] = c.frame;
        gSTU.object.bevelWid = c.bevel;
        gSTU.object.objAttr = 3;  // no Invisible in a box: shown as Solid
        bool shownOK = false, solid = false;
        Open("frmBox", [&](QDialog& d) {
            shownOK = Find<QRadioButton>(d, c.shown)->isChecked();
            solid = Find<QRadioButton>(d, "optSolid")->isChecked();
            // In the first three rows this option is already checked, so nothing changes in the
            // dialog. A stored frame of 4 still comes back as 6: accepting writes the settings in
            // force and not the old widths.
            Find<QRadioButton>(d, c.chosen)->setChecked(true);
            PressOK(d);
        });
        EXPECT_TRUE(shownOK);
        EXPECT_TRUE(solid);
        // The stored 3 was shown as Solid, and OK writes Solid's own value, 2, in its place.
        EXPECT_EQ(gSTU.object.objAttr, 2);
        EXPECT_EQ(gSTU.object.commonN[0], c.storedFrame);
        EXPECT_EQ(gSTU.object.bevelWid, c.storedBevel);
        EXPECT_EQ(gSTU.object.bevelSha, c.storedShade);
    }
}

TEST_F(ObjectDialogs, DataFieldSizeComesFromLabelAndDigitWidths) {
    gDataFieldBevelWidth = 2;
    // The chars column goes into commonN[1] and is brought into 1 to 254: 300 is stored as 254 and
    // 0 as 1, and the width is computed from the corrected count. The bevel counts on both sides,
    // and for optStyle(1) alone: 51 + 170 + 4 = 225 wide and 26 high, against 221 by 22 for
    // optStyle(0).
    struct Case {
        const char* style;
        std::int32_t chars;
        int width, height, storedChars;
    } cases[] = {
        // "PRICE" in 10 points: 5 x 7 + 10 = 45, plus the average width 6 gives a label of 51; a digit is
        // 17 wide; the box is the cell height 16 plus 3 above and below.
        {"optStyle(1)", 10, 51 + 10 * 17 + 2 * 2, 22 + 2 * 2, 10},
        {"optStyle(0)", 10, 51 + 10 * 17, 22, 10},
        {"optStyle(0)", 300, 51 + 254 * 17, 22, 254},
        {"optStyle(0)", 0, 51 + 1 * 17, 22, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.chars);
        BeginNewObject(10);
        Open("frmDataField", [&](QDialog& d) {
            Find<QLineEdit>(d, "txtObjName")->setText("PRICE");
            Find<QRadioButton>(d, c.style)->setChecked(true);
            // Changed after the dialog has loaded, so OK has to read the count from the record
            // when it is pressed; a count remembered from loading would give 10 in every row.
            gSTU.object.commonN[1] = c.chars;  // set on the canvas, not in the dialog
            PressOK(d);
        });
        const ObjectRecord& o = gSTU.object;
        EXPECT_EQ(o.x2 - o.x1 + 1, c.width);
        EXPECT_EQ(o.y2 - o.y1 + 1, c.height);
        EXPECT_EQ(o.commonN[1], c.storedChars);
    }
    // A font whose digit measures nothing still gives every character a pixel.
    SetTextMeasure([](const std::string&, int, int, const std::string& text) {
        // The text "8" is the sample a digit's width is taken from. Here it measures 0 and other
        // text 30, while 6 stays the average width added to the label.
        return TextMeasurement{6, 13, text == "8" ? 0 : 30, 12};
    });
    BeginNewObject(10);
    Open("frmDataField", [](QDialog& d) {
        Find<QLineEdit>(d, "txtObjName")->setText("X");
        Find<QRadioButton>(d, "optStyle(0)")->setChecked(true);
        PressOK(d);
    });
    // The label "X" measures 30, plus the average width 6, plus the ten characters of a new field
    // at one pixel instead of none: 46, with no bevel for optStyle(0).
    EXPECT_EQ(gSTU.object.x2 - gSTU.object.x1 + 1, 30 + 6 + 10 * 1);
}

TEST_F(ObjectDialogs, DataFieldPicturesFollowTheDataType) {
    // The stored digit is 1 for a number, 2 for characters and 3 for a date; 0 opens on the
    // nearest, Numeric, and 7 on Date. Changing to Character keeps the picture "0.00", but
    // changing to Date stores an empty one, as "0.00" is not among the date pictures.
    struct Case {
        const char* stored;   // option 1
        const char* picture;  // stored picture
        const char* type;     // chosen before OK (nullptr: as opened)
        const char* opened;   // type shown at load
        const char* kept;     // picture stored by OK
        char digit;
    } cases[] = {
        {"1", "#,##0.00", nullptr, "optNumeric", "#,##0.00", '1'},
        {"1", "0.00", "optCharacter", "optNumeric", "0.00", '2'},
        {"1", "0.00", "optDate", "optNumeric", "", '3'},
        {"3", "mm/dd/yy", nullptr, "optDate", "mm/dd/yy", '3'},
        {"0", "", nullptr, "optNumeric", "", '1'},
        {"7", "", nullptr, "optDate", "", '3'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.picture);
        gSTU.object = DistinctRecord(10);
        gSTU.object.options = c.stored;
        gSTU.object.commonC[0] = c.picture;
        bool opened = false, enabled = true;
        Open("frmDataField", [&](QDialog& d) {
            // Read before the type is changed below, so it reports the option chosen from the
            // stored digit.
            opened = Find<QRadioButton>(d, c.opened)->isChecked();
            if (c.type) Find<QRadioButton>(d, c.type)->setChecked(true);
            auto* format = Find<QComboBox>(d, "cboFormat");
            // Read after the change of type: the picture list is open for numbers and dates and
            // disabled for characters.
            enabled = format->isEnabled();
            EXPECT_EQ(format->currentText().toStdString(), c.picture) << "the shown picture stays";
            PressOK(d);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(enabled, c.digit != '2');
        EXPECT_EQ(gSTU.object.commonC[0], c.kept);
        EXPECT_EQ(gSTU.object.options[0], c.digit);
    }
}

TEST_F(ObjectDialogs, DataFieldFormatListsAndTypedPictures) {
    gSTU.object = DistinctRecord(10);
    gSTU.object.options = "1";
    gSTU.object.commonC[0] = "";
    Open("frmDataField", [](QDialog& d) {
        auto* format = Find<QComboBox>(d, "cboFormat");
        EXPECT_EQ(ItemsOf(*format), (std::vector<std::string>{"0", "0.00", "#,##0", "#,##0.00", "$#,##0", "$#,##0.00",
                                                               "0%", "0.00%", "0.00E+00"}));
        // The box starts empty because the stored picture is empty, so the typed text stands alone
        // in it. "00.0" is not in the list above, which is the point.
        TypeInto(*format, "00.0");
        EXPECT_EQ(format->currentText(), "00.0") << "any picture can be typed for a number";
        Find<QRadioButton>(d, "optDate")->setChecked(true);
        EXPECT_EQ(ItemsOf(*format), (std::vector<std::string>{"m/d/yy", "d-mmm-yy", "mmm-yy", "mm/dd/yy", "mm-dd-yy",
                                                               "mm-dd-yyyy", "mm/dd/yyyy", "mmmm-dd-yy",
                                                               "mmmm-dd-yyyy"}));
        // Changing the type leaves the shown picture in the box, so the "00.0" is cleared first.
        // An empty text after the typing then proves that both keys were refused.
        format->setEditText("");
        TypeInto(*format, "dd");
        EXPECT_EQ(format->currentText(), "") << "a date picture is only chosen";
        // Indexes count from 0, so 5 is the sixth date picture, "mm-dd-yyyy"; the order of the
        // list checked above matters here.
        format->setCurrentIndex(5);
        PressOK(d);
    });
    EXPECT_EQ(gSTU.object.commonC[0], "mm-dd-yyyy");
}

TEST_F(ObjectDialogs, ImageFieldFramingAndFormat) {
    gFrameWidth = 6;
    gFrameBevelWidth = 2;
    gFrameBevelShade = 25;
    // A framed image takes the frame width, bevel and shade from the settings (6, 2, 25), and an
    // unframed one stores 0 for all three. The digit is 1 for TGA and 2 for PCX.
    struct Case {
        bool framed;
        const char* format;
        int frame, bevel, shade;
        char digit;
    } cases[] = {{true, "optPCX", 6, 2, 25, '2'}, {false, "optTGA", 0, 0, 0, '1'}};
    for (const Case& c : cases) {
        gSTU.object = DistinctRecord(5);
        gSTU.object.options = "9";  // out of range: opens on PCX
        bool pcx = false;
        Open("frmImageField", [&](QDialog& d) {
            pcx = Find<QRadioButton>(d, "optPCX")->isChecked();
            Find<QCheckBox>(d, "chkFramed")->setChecked(c.framed);
            Find<QRadioButton>(d, c.format)->setChecked(true);
            PressOK(d);
        });
        EXPECT_TRUE(pcx);
        const ObjectRecord& o = gSTU.object;
        EXPECT_EQ(o.commonN[0], c.frame);
        EXPECT_EQ(o.bevelWid, c.bevel);
        EXPECT_EQ(o.bevelSha, c.shade);
        EXPECT_EQ(o.options[0], c.digit);
    }
}

TEST_F(ObjectDialogs, WindowSizes) {
    // DistinctRecord's rectangle measures 103 by 103, so that size in a row means that OK left it
    // alone. Any other size was set by the form.
    struct Case {
        const char* form;
        int kind;
        const char* options;
        const char* chosen;  // option picked (nullptr: none)
        int width, height;
    } cases[] = {
        {"frmMPEGWindow", 2, "2", nullptr, 103, 103},         // an AVI window keeps its size
        {"frmMPEGWindow", 2, "2", "optMPEG", 320, 240},       // made MPEG
        {"frmMPEGWindow", 2, "1", nullptr, 320, 240},         // every MPEG window
        {"frmAnimationWindow", 83, "", nullptr, 320, 200},    // always
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " " << c.options);
        gSTU.object = DistinctRecord(c.kind);
        gSTU.object.options = c.options;
        Open(c.form, [&](QDialog& d) {
            if (c.chosen) Find<QRadioButton>(d, c.chosen)->setChecked(true);
            PressOK(d);
        });
        EXPECT_EQ(gSTU.object.x2 - gSTU.object.x1 + 1, c.width);
        EXPECT_EQ(gSTU.object.y2 - gSTU.object.y1 + 1, c.height);
    }
    // The first row shows that OK leaves the size of an AVI window alone, so here the 320 x 240
    // has to come from the start of a new object, not from the choice of type.
    BeginNewObject(2);
    Open("frmMPEGWindow", [](QDialog& d) {
        Find<QRadioButton>(d, "optAVI")->setChecked(true);
        PressOK(d);
    });
    EXPECT_EQ(gSTU.object.x2 - gSTU.object.x1 + 1, 320) << "a new AVI window starts at 320 x 240";
    EXPECT_EQ(gSTU.object.options[0], '2');
}

TEST_F(ObjectDialogs, LevelsOutOfRangeOpenOnTheNearestAndLabelsPickTheirLevel) {
    // A stored level is brought into 1 to 9 for display: 0 shows 1, 12 shows 9, and 4 is shown as
    // it is. Without this an out-of-range level would have no option to check.
    struct Case {
        int stored;
        const char* shown;
    } cases[] = {{0, "optLevel(1)"}, {12, "optLevel(9)"}, {4, "optLevel(4)"}};
    for (const Case& c : cases) {
        gSTU.object = DistinctRecord(35);
        gSTU.object.level = c.stored;
        bool shown = false;
        Open("frmCircle", [&](QDialog& d) {
            shown = Find<QRadioButton>(d, c.shown)->isChecked();
            PressOK(d);
        });
        EXPECT_TRUE(shown) << c.stored;
        EXPECT_GE(gSTU.object.level, 1);
        EXPECT_LE(gSTU.object.level, 9);
    }
    gSTU.object = DistinctRecord(35);
    Open("frmCircle", [](QDialog& d) {
        // The labels are numbered from 0 and the options from 1, so label 4 belongs to option 5.
        auto* label = Find<QLabel>(d, "lblLevel(4)");
        // The label answers to the release alone, so no press is sent. The left button is named as
        // the one released, and no button is still held.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns and leaves the event with the caller, so a local
        // event will do and the option can be checked on the next line.
        QApplication::sendEvent(label, &release);
        EXPECT_TRUE(Find<QRadioButton>(d, "optLevel(5)")->isChecked());
        PressOK(d);
    });
    EXPECT_EQ(gSTU.object.level, 5);
}

TEST_F(ObjectDialogs, FontPanelChooserByPictureAndF4AndItsSizeBox) {
    gSTU.object = DistinctRecord(40);
    dialogs.answer = [](forms::CommonDialogRequest& r) {
        // Any request other than the font chooser is cancelled, so an unexpected dialog changes
        // nothing.
        if (r.action != forms::DialogAction::Font) return forms::kDialogCancel;
        r.fontName = "Times New Roman";
        r.fontSize = 24;
        r.fontBold = true;
        r.fontItalic = false;
        return forms::kDialogOk;
    };
    Open("frmText", [&](QDialog& d) {
        auto* name = Find<QLineEdit>(d, "txtFontName");
        FocusTo(*name);
        Key(*name, Qt::Key_F4);
        // A failed ASSERT returns from the lambda, not from the test; it is needed because the
        // next lines index the first request.
        ASSERT_EQ(dialogs.requests.size(), 1u);
        // The logged request still shows what the dialog asked with, Arial in 14 points italic,
        // although the answer has put Times New Roman and 24 into the request it was given.
        EXPECT_EQ(dialogs.requests[0].fontName, "Arial") << "preset from the panel";
        EXPECT_EQ(dialogs.requests[0].fontSize, 14);
        EXPECT_TRUE(dialogs.requests[0].fontItalic);
        EXPECT_EQ(name->text(), "Times New Roman");
        EXPECT_EQ(TextOf(d, "cboFontSize"), "24");
        EXPECT_TRUE(Find<QCheckBox>(d, "chkBold")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(d, "chkItalic")->isChecked());

        dialogs.answer = nullptr;  // cancelled: the panel stays
        Click(d, "pctMoreFont");
        EXPECT_EQ(dialogs.requests.size(), 2u);
        EXPECT_EQ(name->text(), "Times New Roman");

        auto* size = Find<QComboBox>(d, "cboFontSize");
        size->setEditText("");
        const int beeps = forms::beepCount();
        // 1, 2 and 3 are taken, x is refused as a letter and 4 as a fourth digit: two beeps.
        TypeInto(*size, "1x234");
        EXPECT_EQ(size->currentText(), "123") << "digits only, three at most";
        EXPECT_EQ(forms::beepCount() - beeps, 2);
        // Set from code, the 0 does not pass the key rules. It is checked when the focus leaves
        // the box, which raises the message and puts 1 in its place.
        size->setEditText("0");
        FocusTo(*name);
        EXPECT_EQ(size->currentText(), "1");
        PressOK(d);
    });
    // One message in all: neither the chooser's values nor the typed 123 was reported.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Invalid Font Size"});
    EXPECT_EQ(gSTU.object.fntName, "Times New Roman");
    EXPECT_EQ(gSTU.object.fntSize, 1);
    // Bold alone is stored as 1; the chooser also took away the italic that the record came with.
    EXPECT_EQ(gSTU.object.fntStyle, 1);
}

TEST_F(ObjectDialogs, TextBoxesTakeNoMoreThanTheirFieldsAndSelectAllOnFocus) {
    BeginNewObject(5);
    Open("frmImageField", [](QDialog& d) {
        auto* name = Find<QLineEdit>(d, "txtObjName");
        name->setText("  PADDED NAME  ");
        FocusTo(*Find<QWidget>(d, "cmdOK"));  // the dialog opens on the name box: the focus comes back to it
        FocusTo(*name);
        EXPECT_EQ(name->text(), "PADDED NAME");
        EXPECT_EQ(name->selectedText(), "PADDED NAME");
        // Filled to the limit of 20 from code, so that the next key is the first one too many.
        name->setText(QString(20, 'N'));
        // With text selected the key would replace it and be accepted; the refusal needs a full
        // box without a selection.
        name->deselect();
        const int beeps = forms::beepCount();
        Key(*name, Qt::Key_X, "x");
        EXPECT_EQ(name->text().size(), 20);
        EXPECT_EQ(forms::beepCount() - beeps, 1);
        name->selectAll();
        Key(*name, Qt::Key_X, "x");
        EXPECT_EQ(name->text(), "x") << "a selection is replaced";
        Click(d, "cmdCancel");
    });
}

}  // namespace
