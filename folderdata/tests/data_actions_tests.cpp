// The data buttons with the prompter answering: View buttons collecting and executing searches, the
// one-time search, Print's missing report; Answer and Keypad into another file (read back by Perl
// XBase, python3-dbf and XBase::Index) and into the open one; Compare by value and by calendar;
// Write's three modes; the Data button's wait.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "folderdata/data_actions.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewCreate.h"
#include "folderdata/links.h"
#include "folderdata/search.h"
#include "folderdata_fixture.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/keypad.h"
#include "testsupport/command_output.h"
#include "testsupport/modal_answer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::answerNextModal;

// Runs the View, Print, Answer, Keypad, Compare, Write and Data button actions on a small file set
// and checks the tables, files and messages they leave. A test adds a button with AddButton, makes
// it the current object with Press and calls the action. Results also show in globals such as
// gViewButtonFilter and gDbfChanged and in prompter.asked, which tests clear between steps. Where
// an action opens a dialog or waits, the callback that answers it is queued before the call,
// because the action returns only after it has run.
struct ButtonSettings {
    // Tests fill this by position, so the order matters: {20, "Yes", "1", "Score", "", "OTHER"}
    // sets field to "Score", file to "" and c1 to "OTHER". n1 comes last, where Compare passes its
    // operator.
    int kind = 85;
    std::string name, options, field, file, c1, c2, c3, c4;
    long n1 = 0;
};

// Fixture on top of FolderDataTest; ran collects the names of buttons that an action starts, so a
// test can see which one was chosen.
class DataActionTest : public FolderDataTest {
protected:
    // RunAction is replaced by a recorder, so a started button is noted and not carried out.
    // gDbfChanged is cleared last, so that a later true comes from the action under test.
    void SetUp() override {
        FolderDataTest::SetUp();
        BuildFileSet();
        saved_ = buttonActions();
        buttonActions().RunAction = [this] { ran.push_back(TrimBlanks(gSTU.object.objName)); };
        gDbfChanged = false;
    }
    // The hooks outlive the test and the recorder holds a pointer to this fixture, so they must be
    // put back before it is destroyed.
    void TearDown() override {
        buttonActions() = saved_;
        FolderDataTest::TearDown();
    }
    long AddButton(const ButtonSettings& b) {
        TestObject o;
        o.kind = b.kind;
        o.name = b.name;
        o.options = b.options;
        o.common1C = b.c1;
        o.common1N = b.n1;
        // The object number picks a band of its own: number 3 spans 110 to 130 and number 4 starts
        // at 140, so buttons do not overlap.
        o.x1 = 400, o.y1 = 20 + 30 * static_cast<int>(nextObjNum), o.x2 = 480, o.y2 = 40 + 30 * static_cast<int>(nextObjNum);
        const long rec = AddObject(o);
        d4go(gSTU.table, rec);
        // These settings are written straight into the row that AddObject made, which is why the
        // table is moved there first.
        f4assign(gSTU.dbFldName, b.field);
        f4assign(gSTU.dbFileName, b.file);
        f4assign(gSTU.dbCommon2C, b.c2);
        f4assign(gSTU.dbCommon3C, b.c3);
        f4assign(gSTU.dbCommon4C, b.c4);
        d4flush(gSTU.table);
        BuildScreenObjectList();
        return rec;
    }
    // Loads the button as the current object, as button execution does.
    void Press(long rec) {
        d4go(gSTU.table, rec);
        LoadObjectRecord();
    }
    // Another authoring file beside the open one: data field "Score" (number 4, column C 10) and
    // folders 1..lastId with a folders index.
    void MakeOtherFile(const std::string& base, long lastId) {
        const std::string stu = (dir / (base + ".STU")).string();
        // A failed ASSERT leaves just this helper; the calling test would still go on.
        Data4 objects = d4create(gDbHandle, stu, ObjectsFieldDefs());
        ASSERT_GT(objects, 0);
        d4append_blank(objects);
        f4assign_int(d4field(objects, "dbObjType"), 10);
        f4assign(d4field(objects, "dbObjName"), "Score");
        // Number 4 ties "Score" to the column F4 created below, so the two must change together.
        f4assign_long(d4field(objects, "dbObjNum"), 4);
        d4close(objects);
        const std::vector<FieldDef> fields = {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbGotoFID", 'C', 15, 0},
                                              {"F4", 'C', 10, 0}};
        Data4 folders = d4create(gDbHandle, (dir / (base + ".dbf")).string(), fields);
        ASSERT_GT(folders, 0);
        for (long id = 1; id <= lastId; ++id) {
            d4append_blank(folders);
            f4assign_long(d4field(folders, "dbOwnFID"), id);
            f4assign(d4field(folders, "dbGotoFID"), "FOLDER" + std::to_string(id));
        }
        // The index is built over the finished rows, and the tables are closed again so that the
        // action opens them itself.
        ASSERT_GT(i4create(folders, (dir / (base + ".IDB")).string(), FoldersTagDefs()), 0);
        d4close(folders);
    }
    std::vector<std::string> ran;
    ButtonActions saved_;
};

// Two buttons collect a search each and a third runs both. They name the definitions as "anns" and
// "RICH", so finding "Anns" and "Rich" depends on ignoring letter case.
TEST_F(DataActionTest, DelayedSearchesCollectAndExecuteJoinsThem) {
    AddDefinition("QSRCH", "Anns", {{kNameField, "..ANN"}});
    AddDefinition("QSRCH", "Rich", {{kAmountField, ">500"}});
    const long first = AddButton({85, "First", "0010", "", "", "anns"});
    const long second = AddButton({85, "Second", "0011", "", "", "RICH"});
    const long execute = AddButton({85, "Go", "0000", "", "", "{Execute}"});
    Press(first);
    ViewAction("");
    Press(second);
    ViewAction("");
    EXPECT_EQ(gViewButtonFilter, "('ANN'$UPPER(F1)) .OR. (F2>500)");
    EXPECT_TRUE(prompter.asked.empty()) << "collecting applies nothing";
    EXPECT_EQ(ViewIds().size(), 12u);
    Press(execute);
    ViewAction("");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "5 Matches Found");
    // Folder 8 comes in by its amount, the one above 500 as the next test shows; the other four
    // match by name.
    EXPECT_EQ(ViewIds(), (std::vector<long>{1, 2, 6, 8, 10}));
    EXPECT_EQ(d4recno(gSTU.table), execute) << "the button's row again";
    EXPECT_EQ(gViewButtonFilter, "('ANN'$UPPER(F1)) .OR. (F2>500)") << "{Execute} keeps what was collected";
    // A collected filter the engine refuses leaves the view as it was.
    gViewButtonFilter = "(((";
    // Cleared so that the first entry is the refusal and not the earlier count of matches.
    prompter.asked.clear();
    Press(execute);
    ViewAction("");
    EXPECT_EQ(prompter.asked.at(0).prompt, "ERROR:  Invalid Search Criteria");
    EXPECT_EQ(ViewIds(), (std::vector<long>{1, 2, 6, 8, 10}));
    // The clear-search option empties both.
    const long clear = AddButton({85, "Clear", "1000"});
    Press(clear);
    ViewAction("");
    EXPECT_EQ(gViewButtonFilter, "");
    EXPECT_EQ(ViewIds().size(), 12u);
}

// The typed search must leave no definition behind. "Keep" is there to show that removing it takes
// no other row along.
TEST_F(DataActionTest, OneTimeSearchRemovesExactlyItsRowOnOkAndCancel) {
    AddDefinition("QSRCH", "Keep", {{kNameField, "X"}});
    const long button = AddButton({85, "Ask", "1000", "", "", "{User-Definable}"});
    for (bool ok : {true, false}) {
        gDefChanged = false;
        prompter.asked.clear();
        // Set up before ViewAction, which blocks in the dialog. Input 1 belongs to the amount, so
        // ">500" finds folder 8 alone.
        auto answer = answerNextModal<frmViewCreate>([&](frmViewCreate& f) {
            ASSERT_EQ(f.txtDFInput.size(), 3u);
            f.txtDFInput[1]->setText(">500");
            f.cmdNext->click();
            if (ok) f.cmdOK->click();
            else f.cmdCancel->click();
        });
        Press(button);
        ViewAction("");
        const std::vector<DefinitionListEntry> rows = ListDefinitions("QSRCH");
        ASSERT_EQ(rows.size(), 1u) << (ok ? "OK" : "Cancel");
        EXPECT_EQ(rows[0].name, "Keep");
        // Adding and removing the temporary row must not mark the definitions as changed, on OK or
        // on Cancel.
        EXPECT_FALSE(gDefChanged);
        if (ok) {
            EXPECT_EQ(prompter.asked.at(0).prompt, "1 Matches Found");
            EXPECT_EQ(ViewIds(), std::vector<long>{8});
        } else {
            EXPECT_TRUE(prompter.asked.empty());
        }
    }
}

TEST_F(DataActionTest, PrintButtonWithoutItsReport) {
    // The report name is the eighth value and so goes into c3.
    const long button = AddButton({90, "Print", "1000", "", "", "", "", "Missing"});
    Press(button);
    ViewAction("Print");
    EXPECT_TRUE(Asked("Specified Report Not Found"));
}

// The first answer, with option "1", adds folder 8 to the seven made here. The second, with "0"
// and the file name in lower case, overwrites that last folder, so both readers must find eight
// rows and "Maybe" in the eighth.
TEST_F(DataActionTest, AnswerIntoAnotherFileIsReadByThePeers) {
    MakeOtherFile("OTHER", 7);
    const long answer = AddButton({20, "Yes", "1", "Score", "", "OTHER"});
    Press(answer);
    AnswerAction();
    const long plain = AddButton({20, "Maybe", "0", "Score", "", "other"});
    Press(plain);
    AnswerAction();
    EXPECT_TRUE(prompter.asked.empty());
    // Names that leave the folder, and a missing field, write nothing.
    for (const char* file : {"..\\OTHER", "C:OTHER", "sub\\OTHER", "NONE"}) {
        // No message is expected for these four names: the count of 1 below is taken by the
        // missing field alone.
        Press(AddButton({20, "No", "1", "Score", "", file}));
        AnswerAction();
    }
    Press(AddButton({20, "No", "1", "Nothing", "", "OTHER"}));
    AnswerAction();
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(Asked("Answer Field not Found"));
    // Tables that cannot be opened are named.
    std::ofstream(dir / "BROKEN.STU") << "not a table";
    // Both tables are broken, yet one message is expected, because the action stops at the .STU.
    std::ofstream(dir / "BROKEN.dbf") << "not a table";
    prompter.asked.clear();
    Press(AddButton({20, "No", "1", "Score", "", "BROKEN"}));
    AnswerAction();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "ERROR:  Cannot Open " + gFileDir + "BROKEN.STU");

    // Prints id, name and score of the rows with trailing blanks cut, so folder 7, which has no
    // score, ends in a single blank. The index is copied to a .cdx name for XBase::Index, then
    // walked in key order by its GOTOFID tag.
    const std::string perl = R"PERL(
use strict; use XBase; use XBase::Index; use File::Copy;
my $d = shift;
copy("$d/OTHER.IDB", "$d/other_idb.cdx") or die;
my $t = XBase->new("$d/OTHER.dbf") or die XBase->errstr;
for my $i (0 .. $t->last_record) {
    my ($deleted, $id, $name, $score) = $t->get_record($i, "dbOwnFID", "dbGotoFID", "F4");
    $name =~ s/\s+$//; $score =~ s/\s+$//;
    print "row $id $name $score\n";
}
my $x = XBase::Index->new("$d/other_idb.cdx", tag => "GOTOFID", type => "C") or die XBase::Index->errstr;
$x->prepare_select; my @keys;
while (my ($k, $v) = $x->fetch) { push @keys, ($k =~ s/\s+$//r) . "=$v"; }
print "gotofid ", join(",", @keys), "\n";
)PERL";
    std::ofstream(dir / "read.pl") << perl;
    // Error output is merged in, so a failing script shows up in the assertion text.
    const std::string out = testsupport::CommandOutput("perl " + (dir / "read.pl").string() + " " + dir.string() + " 2>&1");
    EXPECT_NE(out.find("row 7 FOLDER7 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("row 8 FOLDER8 Maybe\n"), std::string::npos) << "the new folder got the first, then the last";
    EXPECT_EQ(out.find("row 9"), std::string::npos) << out;
    // FOLDER8=8 shows that the added folder was entered in the index as well as in the table.
    EXPECT_NE(out.find("gotofid FOLDER1=1,FOLDER2=2,FOLDER3=3,FOLDER4=4,FOLDER5=5,FOLDER6=6,FOLDER7=7,FOLDER8=8"),
              std::string::npos) << out;
    const std::string py = R"PY(
import sys, dbf
t = dbf.Table(sys.argv[1] + "/OTHER.dbf"); t.open()
print(len(t), t[-1].dbownfid, t[-1].dbgotofid.strip(), t[-1].f4.strip())
t.close()
)PY";
    std::ofstream(dir / "read.py") << py;
    // A second library has to agree on the same file: eight rows, the last with id 8, its name and
    // its score.
    EXPECT_EQ(testsupport::CommandOutput("/usr/bin/python3 " + (dir / "read.py").string() + " " + dir.string() + " 2>&1"), "8 8 FOLDER8 Maybe\n");
}

TEST_F(DataActionTest, AnswerAndKeypadNamingTheOpenFileWriteThroughItsTables) {
    // The open file is T; its permanent tables stand beside the work copies.
    std::ofstream(dir / "T.STU") << "";
    // Both files are empty, so an action that opened them as tables would fail; the write succeeds
    // only through the tables already open.
    std::ofstream(dir / "T.dbf") << "";
    const long answer = AddButton({20, "Sure", "0", "Name", "", "t"});
    Press(answer);
    AnswerAction();
    EXPECT_EQ(TrimBlanks(FolderText(12, "F1")), "Sure") << "the last folder of the open set";
    EXPECT_TRUE(gDbfChanged);
    // Cleared so that the check at the end speaks for the keypad and not for the answer.
    gDbfChanged = false;
    // Keypad with New Folder on the open file: still the current folder.
    const long keypad = AddButton({115, "Pad", "1", "Amount", "T"});
    // Eleven nines do not fit the ten characters of F2, so the second entry is refused and the 42
    // from the first stays.
    for (const char* typed : {"42", "99999999999"}) {
        auto pad = answerNextModal<frmKeyPadTool>([&](frmKeyPadTool& k) {
            // The distance from '0' is the index of the digit's button, so '4' clicks button 4;
            // button 16 then finishes the entry.
            for (char ch : std::string(typed)) k.cmdKeyPad[static_cast<std::size_t>(ch - '0')]->click();
            k.cmdKeyPad[16]->click();
        });
        Press(keypad);
        KeypadAction();
    }
    EXPECT_EQ(FolderText(1, "F2"), "     42.00");
    EXPECT_TRUE(Asked("ERROR:  Number Too Large for Data Field"));
    EXPECT_EQ(d4reccount(gDBF.table), 12) << "no folder was added";
    EXPECT_EQ(d4recno(gSTU.table), keypad);
    EXPECT_TRUE(gDbfChanged);
}

// Compare starts the button named in c3 when the condition holds and the one in c4 when it does
// not, so both are added first.
TEST_F(DataActionTest, CompareOrdersByTypeAndEndsOnMissingColumns) {
    AddButton({48, "Yes"});
    AddButton({48, "No"});
    const auto compare = [&](const std::string& field, long op, const std::string& value, const std::string& file = "") {
        ran.clear();
        prompter.asked.clear();
        const long rec = AddButton({150, "Cmp", "", field, file, "", value, "Yes", "No", op});
        Press(rec);
        CompareAction();
        EXPECT_EQ(d4recno(gSTU.table), rec);
        // "none" keeps a comparison that started no button apart from one that answered No.
        return ran.empty() ? std::string("none") : ran.front();
    };
    // Folder 1: Ann, 100.00, 01/02/95.
    EXPECT_EQ(compare("Amount", 2, "20"), "No") << "100 < 20 by value, though \"100.00\" < \"20\" as text";
    // As text 99.5 would come after 100.00, so Yes here needs a comparison by value.
    EXPECT_EQ(compare("Amount", 3, "99.5"), "Yes");
    EXPECT_EQ(compare("Amount", 0, "100"), "No") << "= compares the texts: 100.00 is not 100";
    EXPECT_EQ(compare("Amount", 0, "100.00"), "Yes");
    EXPECT_EQ(compare("Born", 3, "12/31/94"), "Yes") << "by calendar, though 01/02/95 < 12/31/94 as text";
    // Operators 4 and 5 are tried on equal values: 1/2/95 must be read as the same day as
    // 01/02/95, and ANN must equal Ann.
    EXPECT_EQ(compare("Born", 5, "1/2/95"), "Yes");
    EXPECT_EQ(compare("Name", 4, "ANN"), "Yes");
    EXPECT_EQ(compare("Name", 1, "BOB"), "Yes");
    // Against the lines of a file.
    std::ofstream(dir / "NAMES.TXT") << "smith\r\n  ann  \r\n";
    // The second line matches once its blanks are cut and letter case is ignored, and operator 1
    // turns that same match into No.
    EXPECT_EQ(compare("Name", 0, "", "names.txt"), "Yes");
    EXPECT_EQ(compare("Name", 1, "", "names.txt"), "No");
    // A missing file counts as no match, so No is started in addition to the message.
    EXPECT_EQ(compare("Name", 0, "", "absent.txt"), "No");
    EXPECT_TRUE(Asked("Compare File not Found"));
    // With an empty value the comparison is against a file, where operator 2 is refused and
    // neither button starts.
    EXPECT_EQ(compare("Name", 2, ""), "none");
    EXPECT_TRUE(Asked("The Selected Operator is Invalid for File Comparisons"));
    EXPECT_EQ(compare("Nowhere", 0, "A"), "none");
    EXPECT_TRUE(Asked("Selected Data Field Not Found"));
    // A field saved since: the message, and nothing after it.
    AddLaterField(5);
    EXPECT_EQ(compare("Later", 0, "A"), "none");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Data Field Not Found in DBF File");
}

// The mode travels as the option text: 1 overwrites, 2 appends and 3 reads. After each write the
// objects table must be back on the button's row.
TEST_F(DataActionTest, WriteOverwritesAppendsAndReadsTheFirstLine) {
    const auto write = [&](int mode, const std::string& field, const std::string& file) {
        prompter.asked.clear();
        const long rec = AddButton({170, "W", std::to_string(mode), field, file});
        Press(rec);
        WriteAction();
        EXPECT_EQ(d4recno(gSTU.table), rec);
    };
    const auto fileText = [&](const char* name) {
        std::stringstream s;
        s << std::ifstream(dir / name).rdbuf();
        return s.str();
    };
    write(1, "Name", "OUT.TXT");
    write(2, "Born", "OUT.TXT");
    // The name goes out in capitals and the date in its stored form, year first.
    EXPECT_EQ(fileText("OUT.TXT"), "ANN\r\n19950102\r\n");
    write(1, "Amount", "OUT.TXT");
    // Mode 1 replaces both earlier lines, and the number is written without its leading blanks.
    EXPECT_EQ(fileText("OUT.TXT"), "100.00\r\n");
    write(1, "Name", "/proc/no-such-folder/OUT.TXT");
    ASSERT_EQ(prompter.asked.size(), 1u);
    // rfind from position 0 is a starts-with test, which leaves the rest of the message open.
    EXPECT_EQ(prompter.asked[0].prompt.rfind("ERROR:  Cannot Write /proc/no-such-folder/OUT.TXT", 0), 0u);
    // Mode 3: the first line into the field, a date read as typed.
    std::ofstream(dir / "IN.TXT") << "03/15/96\r\nsecond\r\n";
    write(3, "Born", "IN.TXT");
    EXPECT_EQ(FolderText(1, "F3"), "19960315");
    EXPECT_TRUE(gDbfChanged);
    gDbfChanged = false;
    std::ofstream(dir / "EMPTY.TXT") << "";
    // An empty file gives no first line, so the date stays, nothing counts as changed and no
    // message appears.
    write(3, "Born", "EMPTY.TXT");
    EXPECT_EQ(FolderText(1, "F3"), "19960315");
    EXPECT_FALSE(gDbfChanged);
    EXPECT_TRUE(prompter.asked.empty());
    write(3, "Born", "NONE.TXT");
    EXPECT_TRUE(Asked("File Not Found"));
    std::ofstream(dir / "BIG.TXT") << std::string(100000, '7') << "\n";
    write(3, "Amount", "BIG.TXT");
    EXPECT_TRUE(Asked("ERROR:  Number Too Large for Data Field")) << "one bounded line, refused as too wide";
    EXPECT_EQ(FolderText(1, "F2"), "    100.00");
    AddLaterField(5);
    // The missing column has to be noticed before the file is opened, since mode 1 would empty it;
    // the last check shows that OUT.TXT kept its line.
    write(1, "Later", "OUT.TXT");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Error reading data base");
    EXPECT_EQ(fileText("OUT.TXT"), "100.00\r\n");
}

// DataAction keeps handling events while it waits, so the timers started before each call fire
// inside it and end the wait.
TEST_F(DataActionTest, DataButtonWaitsForTheFieldToBeLeftOrItsScreenToGo) {
    const long button = AddButton({100, "Edit", "000", "Name"});
    // Starts as true, so false at the end proves that the link was called with it.
    bool checked = true;
    folderDataLinks().checkDataEntry = [&](bool on) { checked = on; };
    // Left by Tab: the value is saved and data entry ends.
    QTimer::singleShot(20, [&] {
        // The text is set first because clearing gDataButtonEntry ends the wait, and the value is
        // then saved from the box.
        controls.txtDataField->setText("Zoe");
        gDataButtonEntry = 0;
    });
    Press(button);
    DataAction();
    EXPECT_EQ(TrimBlanks(FolderText(1, "F1")), "Zoe");
    EXPECT_FALSE(gDataEntry);
    EXPECT_FALSE(checked);
    EXPECT_EQ(d4recno(gSTU.table), button);
    // The screen goes away meanwhile: the wait ends and no remembered row is touched.
    QTimer::singleShot(20, [&] {
        // Row 1 on screen 2 plays the part of a screen change. An action that went back to its
        // button's row, as it does in the first half, would fail the check for row 1.
        d4go(gSTU.table, 1);
        gScreenNo = 2;
    });
    Press(button);
    DataAction();
    EXPECT_EQ(gDataButtonEntry, 0);
    EXPECT_EQ(d4recno(gSTU.table), 1);
    // The hook refers to the local variable checked, so it has to be removed before the test
    // returns; the screen number is global and is set back too.
    folderDataLinks().checkDataEntry = nullptr;
    gScreenNo = 1;
}

}  // namespace
