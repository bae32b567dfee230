// Buttons of every kind made through their dialogs by keys, as an author makes them, stored and saved;
// the saved objects table is then read by two independent xBase readers (python3-dbf and Perl's
// XBase), which must find every field the dialog filled.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <sstream>

#include "buttondialogs_fixture.h"
#include "core/filestore.h"
#include "editor/editor_globals.h"
#include "present/objectload.h"

namespace {

using Names = std::vector<std::string>;

// One author's step in a dialog: "box=text" types text into the emptied box, "list>n" presses Down n
// times in a list, "check!" presses Space on a check box, "option*" clicks an option button.
struct MadeButton {
    const char* form;
    // Handed to BeginNewObject before the dialog opens, and expected back as the second column of
    // saved.
    int kind;
    std::vector<std::string> steps;
    // Read back: name|kind|options|file|window|field|common 1C..4C|common 1N..3N
    const char* saved;
};

// The thirteen columns of saved follow the order in which both reader scripts print them. For
// BANIM the ticked box gives options 1, the file and window fill their columns, the field and the
// four text columns stay empty, and loops 3 and speed 12 end up in common 1N and 2N. A list may be
// stored as a number or as text: two Downs in cboOption save 2, while two in cboCommand save CMD2.
const MadeButton kButtons[] = {
    {"frmMenuButton", 185, {"txtObjName=BMENU", "cboOption>2"}, "BMENU|185|||||||||2|0|0"},
    {"frmSoundButton", 51, {"txtObjName=BSOUND", "txtFilename=C:\\S\\BELL.WAV", "chkStopSound!"},
     "BSOUND|51|1|C:\\S\\BELL.WAV|||||||0|0|0"},
    {"frmVideo", 60,
     {"txtObjName=BVIDEO", "cboCommand>2", "txtStartAddress=1200", "txtStopAddress=1300", "chkAutoExec!",
      "cboMPEGCommand>1", "txtFilename=C:\\V\\CLIP.MPG", "txtMPEGWindow=MPEGWIN"},
     "BVIDEO|60|1|C:\\V\\CLIP.MPG|MPEGWIN||CMD2|1200|1300|Play|0|0|0"},
    {"frmDocumentButton", 75, {"txtObjName=BDOC", "txtWindowName=DOCWIN", "txtFilename=C:\\T\\READ.TXT"},
     "BDOC|75||C:\\T\\READ.TXT|DOCWIN||||||0|0|0"},
    {"frmAnimationButton", 55,
     {"txtObjName=BANIM", "txtFilename=C:\\A\\SPIN.FLI", "txtAniWin=ANIWIN", "txtLoops=3", "txtSpeed=12",
      "chkLeaveLastFrame!"},
     "BANIM|55|1|C:\\A\\SPIN.FLI|ANIWIN||||||3|12|0"},
    {"frmRun", 48, {"txtObjName=BRUN", "txtCommand=C:\\TOOLS\\RUN.EXE /Q"}, "BRUN|48|1|C:\\TOOLS\\RUN.EXE /Q|||||||0|0|0"},
    {"frmQuit", 45, {"txtObjName=BQUIT"}, "BQUIT|45|||||||||0|0|0"},
    {"frmDisplayMode", 70, {"txtObjName=BMODE", "cboDisplayMode>3"}, "BMODE|70|||||||||3|0|0"},
    {"frmKeyboard", 190, {"txtObjName=BKEYS", "txtWindowName=PLACEWIN", "cboAction>4", "txtParameters=HELLO"},
     "BKEYS|190|||PLACEWIN||HELLO||||4|0|0"},
    {"frmSerial", 155,
     {"txtObjName=BSERIAL", "txtCommand=ATZ", "txtDevice=MODEM", "txtStatusFile=C:\\S\\STATUS.TXT"},
     "BSERIAL|155||C:\\S\\STATUS.TXT|||ATZ|MODEM|||0|0|0"},
    {"frmTaskSwitch", 200, {"txtObjName=BTASK", "txtSWTask=Calculator"}, "BTASK|200|||||Calculator||||0|0|0"},
    {"frmPlaceImage", 53,
     {"txtObjName=BPIMG", "cboFadeEffect>5", "txtSpeed=4", "txtWindowName=PLACEWIN", "txtImageName=C:\\I\\PIC.TGA"},
     "BPIMG|53|1|C:\\I\\PIC.TGA|PLACEWIN||||||5|4|0"},
    {"frmPlaceText", 54,
     {"txtObjName=BPTXT", "cboFadeEffect>1", "txtWindowName=PLACEWIN", "txtFilename=C:\\T\\NOTE.TXT", "txtShadow=7"},
     "BPTXT|54|1|C:\\T\\NOTE.TXT|PLACEWIN||||||1|1|7"},
    {"frmPlaceWindow", 3, {"txtObjName=PLACEWIN"}, "PLACEWIN|3|||||||||0|0|0"},
    {"frmView", 85,
     {"txtObjName=BVIEW", "cboSearchName=FINDA", "cboSortName=BYNAME", "cboTableName=GRID1", "chkDelayExecute!"},
     "BVIEW|85|1010||||FINDA|BYNAME|GRID1||0|0|0"},
    {"frmAnswer", 20,
     {"txtObjName=YES", "cboTableName=T", "cboAnswerFile=ANSWERS", "cboAnswerField=OBJ21"},
     "YES|20|1|||OBJ21|ANSWERS|T|||0|0|0"},
    {"frmCapture", 120, {"txtObjName=BCAPT", "cboImageField=OBJ3", "optImport*"}, "BCAPT|120|3|||OBJ3|||||0|0|0"},
    {"frmDataButton", 100, {"txtObjName=BDATA", "cboFieldName=OBJ4", "chkAddFolder!"},
     "BDATA|100|100|||OBJ4|||||0|0|0"},
    {"frmCompare", 150,
     {"txtObjName=BCOMP", "cboCompareField=OBJ4", "cboOperator>3", "txtCompareValue=42", "txtCompareFile=WORDS.TXT",
      "cboYesLinkButton=OBJ1", "cboNoLinkButton=OBJ7"},
     "BCOMP|150||WORDS.TXT||OBJ4||42|OBJ1|OBJ7|3|0|0"},
    {"frmKeypad", 115, {"txtObjName=BKEYPAD", "cboAnswerFile=MAIN", "cboAnswerField=OBJ4", "chkMaskedEntry!"},
     "BKEYPAD|115|11|MAIN||OBJ4|||||0|0|0"},
    {"frmWrite", 170, {"txtObjName=BWRITE", "txtFilename=OUT.TXT", "cboDataField=OBJ4", "optAppend*"},
     "BWRITE|170|2|OUT.TXT||OBJ4|||||0|0|0"},
};

void RunStep(QDialog& d, const std::string& step) {
    // The first marker splits the step, so later ones belong to the text: "cboFadeEffect>5" is cut
    // at 13 into the control's name and "5". Every step needs a marker, because the switch reads
    // the character at cut.
    const std::size_t cut = step.find_first_of("=>!*");
    const std::string name = step.substr(0, cut);
    QWidget* control = Find<QWidget>(d, name.c_str());
    if (!control) return;
    // The focus set here also outlasts the step: after the last one, the test sends Enter to
    // whichever widget has it.
    FocusTo(*control);
    switch (step[cut]) {
    case '=':
        // The dialog may open with a value in the box, and typing would add to it. Each cast gives
        // null for the other kind of widget, so only the matching line acts.
        if (auto* box = qobject_cast<QLineEdit*>(control)) box->clear();
        if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditText("");
        TypeInto(*control, step.substr(cut + 1));
        break;
    case '>':
        // One key press for each entry moved, so "cboDisplayMode>3" goes three entries down from
        // the one the dialog opens with and is saved as 3.
        for (int n = std::stoi(step.substr(cut + 1)); n > 0; --n) Key(*control, Qt::Key_Down);
        break;
    // Space toggles the box, so the saved result also depends on the state in which the dialog
    // opened it.
    case '!': Key(*control, Qt::Key_Space, " "); break;
    case '*': Click(d, name.c_str()); break;
    }
}

// Keeps the lines that start with "row " and drops that prefix. The scripts' error output is
// merged into the same text, and a warning among it must not upset the comparison. Each kept line
// ends in a newline, as the lines of expected do.
std::string Lines(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("row ", 0) == 0) kept += line.substr(4) + "\n";
    return kept;
}

class SavedButtons : public ButtonDialogTest {};

TEST_F(SavedButtons, ButtonsMadeByKeysAreSavedAsIndependentReadersSeeThem) {
    std::string expected;
    // The buttons made here are numbered from 101. Both scripts skip numbers up to 100, which
    // keeps the objects already in the table out of the comparison.
    long number = 100;
    for (const MadeButton& b : kButtons) {
        SCOPED_TRACE(b.form);
        BeginNewObject(b.kind);
        // The steps and the closing Enter run while the dialog is open. Enter has to accept it
        // from whatever control was used last, which the check of gDialogAccepted then proves.
        Open(b.form, [&](QDialog& d) {
            for (const std::string& step : b.steps) RunStep(d, step);
            // The author ends with Enter in the box last typed into.
            Key(*QApplication::focusWidget(), Qt::Key_Return, "\r");
        });
        ASSERT_TRUE(gDialogAccepted);
        // The blank record comes before the store, so that each button gets a row of its own. A
        // result of 0 means the append succeeded.
        ASSERT_EQ(d4append_blank(gSTU.table), 0);
        // Set before the record is stored, since the scripts pick out the new rows by this number.
        gSTU.object.objNum = ++number;
        StoreObjectRecord();
        // Lines are added in the order of the appends, and the scripts print in record order, so
        // the final comparison covers the order of the rows too.
        expected += std::string(b.saved) + "\n";
    }
    // The records were appended directly to the table here, so the change is flagged by hand
    // before saving.
    gStuChanged = true;
    ASSERT_TRUE(SaveFile());

    // Reads a copy of the saved table under a .dbf name. xBase pads text fields with spaces, hence
    // the strip, and int() prints a number such as 3.0 as 3. The columns must stay in the order of
    // MadeButton::saved.
    const std::string python = R"PY(
import sys, dbf, shutil
d = sys.argv[1]
shutil.copy(d + "/MAIN.STU", d + "/main_stu.dbf")
t = dbf.Table(d + "/main_stu.dbf"); t.open()
for r in t:
    if r.dbobjnum <= 100: continue
    texts = [r.dbobjname, str(r.dbobjtype), r.dboptions, r.dbfilename, r.dbwinname, r.dbfldname,
             r.dbcommon1c, r.dbcommon2c, r.dbcommon3c, r.dbcommon4c]
    print("row " + "|".join([x.strip() for x in texts] + [str(int(n)) for n in (r.dbcommon1n, r.dbcommon2n, r.dbcommon3n)]))
t.close()
)PY";
    // get_record returns the deleted flag and then the fields in the order of @names. With the
    // object number taken into $num, @v starts at the name, so index 1 is the kind and 10 to 12
    // are the three numbers. Adding 0 to these turns padded text into a plain number, to match
    // what the Python script prints.
    const std::string perl = R"PERL(
use strict; use XBase;
my $t = XBase->new(shift() . "/MAIN.STU") or die XBase->errstr;
my @names = qw(dbObjNum dbObjName dbObjType dbOptions dbFileName dbWinName dbFldName dbCommon1C dbCommon2C
               dbCommon3C dbCommon4C dbCommon1N dbCommon2N dbCommon3N);
for my $i (0 .. $t->last_record) {
    my ($deleted, $num, @v) = $t->get_record($i, @names);
    next if $deleted || $num <= 100;
    s/^\s+|\s+$//g for @v;
    $v[$_] += 0 for (1, 10, 11, 12);
    print "row ", join("|", @v), "\n";
}
)PERL";
    { std::ofstream(dir / "read.py") << python; }
    { std::ofstream(dir / "read.pl") << perl; }
    // Error output is merged in, so when an interpreter or module fails, no rows remain, the
    // comparison fails, and its message shows the reason.
    const std::string byPython = Run("/usr/bin/python3 " + path("read.py") + " " + dir.string() + " 2>&1");
    const std::string byPerl = Run("perl " + path("read.pl") + " " + dir.string() + " 2>&1");
    // Both readers are held to the same text, so a field that only one of them reads as expected
    // still fails the test.
    EXPECT_EQ(Lines(byPython), expected) << byPython;
    EXPECT_EQ(Lines(byPerl), expected) << byPerl;
}

}  // namespace
