// The folder-data tests' file set: three data fields, twelve folders, the definitions table.
#include "folderdata_fixture.h"

#include "core/base/globals.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "folderdata/folderdata.h"
#include "platform/xbase/kit.h"
#include "present/render.h"

// Gives the folder-data tests a known file set and helpers to read it back. The rows here serve
// both as the content BuildFileSet writes into the folders table and as the values tests compute
// their expectations from. SetUp clears the shared globals, BuildFileSet adds the fields, opens
// the tables and fills them, and the later helpers work on those open tables. A helper that reads
// or writes a table therefore has to come after BuildFileSet.
const std::vector<FolderRow>& FixtureFolders() {
    static const std::vector<FolderRow> rows = {
        {1, "Ann", 100.00, "19950102"},     {2, "Joanne", 250.50, "19941231"},  {3, "O'Brien", 12.50, "19600704"},
        {4, "Smith", 200.00, "19950102"},   {5, "Smithers", 5.00, "19800229"},  {6, "anna", 0.00, "        "},
        {7, "Bob", -3.25, "20011130"},      {8, "Zed", 1000.00, "19950315"},    {9, "  Mary", 150.00, "19700101"},
        {10, "Ann Marie", 99.99, "19991231"}, {11, "Carl", 100.00, "19950120"}, {12, "Dana", 42.00, "19500505"},
    };
    return rows;
}

void FolderDataTest::SetUp() {
    // The base goes first because the controls below are built on its canvas. The globals outlive
    // a test, so what the last one left in them is cleared here.
    RenderTest::SetUp();
    gDefinitionType.clear();
    gDefinitionRec = 0;
    gViewButtonFilter.clear();
    gViewFolderCount = -1;
    gDataButtonEntry = 0;
    gDataFieldEditIndex = 0;
    gDataFieldEditRec = 0;
    gEditMode = kTryItMode;
    controls.build(canvas.get());
}

void FolderDataTest::TearDown() {
    gDEF = DefinitionsTable{};
    RenderTest::TearDown();
}

void FolderDataTest::BuildFileSet() {
    TestObject name;
    name.kind = 10;
    name.name = "Name";
    name.options = "2";
    name.common2N = 20;
    name.x1 = 20, name.y1 = 20, name.x2 = 300, name.y2 = 40;
    name.objNum = kNameField;
    AddObject(name);
    // A copy keeps the kind and the x range 20 to 300 of the first field, so just the differing
    // members are set.
    TestObject amount = name;
    amount.name = "Amount";
    amount.options = "1";
    amount.common2N = 10;
    amount.common1C = "0.00";
    amount.y1 = 60, amount.y2 = 80;
    amount.objNum = kAmountField;
    AddObject(amount);
    TestObject born = name;
    born.name = "Born";
    born.options = "3";
    born.common2N = 8;
    born.common1C = "mm/dd/yy";
    born.y1 = 100, born.y2 = 120;
    born.objNum = kBornField;
    AddObject(born);
    OpenFileSet();
    // A failed assertion leaves BuildFileSet but not the test that called it.
    ASSERT_TRUE(OpenDefinitionsTable(gWorkDir + gWorkName));
    const Field4 fName = d4field(gDBF.table, "F1"), fAmount = d4field(gDBF.table, "F2"), fBorn = d4field(gDBF.table, "F3");
    ASSERT_TRUE(fName && fAmount && fBorn);
    for (const FolderRow& r : FixtureFolders()) {
        // The opened table already holds one row, which folder 1 takes; the others are appended.
        // Record number and folder id thus stay equal, and tests use one for the other.
        if (r.id == 1) d4go(gDBF.table, 1);
        else ASSERT_EQ(d4append_blank(gDBF.table), 0);
        f4assign_long(gDBF.dbOwnFID, r.id);
        f4assign(gDBF.dbGotoFID, "FOLDER" + std::to_string(r.id));
        f4assign(fName, r.name);
        f4assign_double(fAmount, r.amount);
        f4assign(fBorn, r.born);
    }
    d4flush(gDBF.table);
    d4go(gDBF.table, 1);
    gFolderCount = static_cast<std::int32_t>(FixtureFolders().size());
    gFolderRec = 1;
    gFolderId = 1;
    relate4top(gFolderView);
    BuildScreenObjectList();
}

void FolderDataTest::AddLaterField(int width) {
    TestObject later;
    later.kind = 10;
    later.name = "Later";
    later.options = "2";
    later.common2N = width;
    later.objNum = 9;
    AddObject(later);
}

long FolderDataTest::AddDefinition(const std::string& kind, const std::string& name,
                                   const std::map<long, std::string>& texts, int lines, int spaces, int top, int bottom,
                                   int left, int right) {
    // EXPECT, since ASSERT needs a function returning void. The new row stays current, so its
    // number can be returned at the end.
    EXPECT_EQ(d4append_blank(gDEF.table), 0);
    f4assign(gDEF.dbType, kind);
    f4assign(gDEF.dbName, name);
    for (const auto& [objNum, text] : texts) f4assign(DefinitionColumn(static_cast<std::int32_t>(objNum)), text);
    f4assign_int(gDEF.dbLines, lines);
    f4assign_int(gDEF.dbSpaces, spaces);
    f4assign_int(gDEF.dbTpMargin, top);
    f4assign_int(gDEF.dbBtMargin, bottom);
    f4assign_int(gDEF.dbLtMargin, left);
    f4assign_int(gDEF.dbRtMargin, right);
    d4flush(gDEF.table);
    return d4recno(gDEF.table);
}

std::vector<long> FolderDataTest::ViewIds() {
    std::vector<long> ids;
    // An empty view returns before the loop, which reads a row before it tests for more. The walk
    // moves the folders table and does not put it back.
    if (relate4top(gFolderView) == r4eof) return ids;
    do ids.push_back(f4long(gDBF.dbOwnFID));
    while (relate4skip(gFolderView, 1) == r4success);
    return ids;
}

bool FolderDataTest::Asked(const std::string& prompt) const {
    for (const Question& q : prompter.asked)
        if (q.prompt == prompt) return true;
    return false;
}

std::string FolderDataTest::FolderText(long recno, const std::string& column) {
    // Reading moves the shared table, so the record is restored and a test can still check where
    // the tested code left it.
    const long here = d4recno(gDBF.table);
    d4go(gDBF.table, recno);
    const std::string text = FieldText(d4field(gDBF.table, column));
    d4go(gDBF.table, here);
    return text;
}
