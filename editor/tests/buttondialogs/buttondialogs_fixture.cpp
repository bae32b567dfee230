// The button-dialog tests' file sets, definitions and serial.ob, and their row helpers.
#include "buttondialogs_fixture.h"

#include "core/base/serialdevices.h"
#include "common/serialtable.h"
#include "core/base/settings.h"
#include "editor/editor_globals.h"
#include "present/objectload.h"
#include "present/render.h"

namespace {

// The permanent files of a saved set (no work copies or backups).
bool IsSavedFile(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* saved : {".STU", ".SCR", ".DBF", ".DEF", ".IST", ".ISC", ".IDB", ".FIN"})
        if (ext == saved) return true;
    return false;
}

}  // namespace

void ButtonDialogTest::SetUp() {
    DialogTest::SetUp();
    const int kinds[] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120, 100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};
    for (int i = 0; i < kButtonKindCount; ++i) gButtonKinds[i + 1] = kinds[i];

    // The saved sets are made once per run and copied into each test's folder.
    static const fs::path made = fs::temp_directory_path() / ("corvane-buttonsets-" + std::to_string(::getpid()));
    if (fs::exists(made / "MAIN.STU")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(made)) fs::copy_file(entry.path(), dir / entry.path().filename());
        OpenFile(path("MAIN"));
        ASSERT_TRUE(gFileOpen);
    } else {
        MakeSavedSets();
        fs::create_directories(made);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && IsSavedFile(entry.path())) fs::copy_file(entry.path(), made / entry.path().filename());
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(made, ignored);
        });
    }
    // Since the Save: a data field on screen 3, and one pending deletion.
    AddObjectRow({.kind = 10, .objNum = 9, .screen = 3, .options = "2", .width = 10, .y1 = 90});
    AddObjectRow({.kind = 10, .objNum = 6, .screen = 2, .modAct = 1, .options = "2", .width = 10, .y1 = 60});
    AddDefinition("QSRCH", "FINDA");
    AddDefinition("SORT", "BYNAME");
    AddDefinition("PRN", "REPORT1");
    AddDefinition("TABLE", "GRID1");
    AddDefinition("QSRCH", "FINDB");
    AddDefinition("PRN", "REPORT2");
    d4tag_select(gDBF.table, 0);
    d4go(gDBF.table, 1);
    gFolderRec = 1;
    gFolderId = 1;
    gFolderName = FieldText(gDBF.dbGotoFID);
    gScreenCount = 3;
    gScreenNo = 2;
    BuildScreenObjectList();
    gProgramDir = dir.string();  // the settings' reading set it to the test program's folder
    WriteStandardSerialTable();
}

void ButtonDialogTest::MakeSavedSets() {
    // ANSWERS: data fields OBJ21 and OBJ23 around a button; "lower" is a copy in lower case; BADSTU's
    // objects file is no table.
    MakeFileSet("ANSWERS", {"Q1"}, {{10, 21, 1, 0, 0, "2", 10}, {15, 22, 1, 0}, {10, 23, 2, 0, 0, "1", 6}});
    for (const char* ext : {".STU", ".DBF", ".SCR", ".DEF"}) {
        std::string lower = std::string("lower") + ext;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fs::copy_file(dir / (std::string("ANSWERS") + ext), dir / lower);
    }
    fs::copy_file(dir / "ANSWERS.DBF", dir / "BADSTU.DBF");
    { std::ofstream(dir / "BADSTU.STU") << "this is no table"; }

    // MAIN: objects of screen 2 top to bottom in object-number order, so the screen list keeps it.
    MakeFileSet("MAIN", {"F1", "F2"},
                {
                    {.kind = 15, .objNum = 1, .screen = 2, .y1 = 10},                                      // Goto, global
                    {.kind = 51, .objNum = 2, .screen = 2, .folder = 1, .y1 = 20},                         // Sound of folder 1
                    {.kind = 5, .objNum = 3, .screen = 2, .y1 = 30},                                       // image field
                    {.kind = 10, .objNum = 4, .screen = 2, .options = "2", .width = 10, .y1 = 40},         // data field
                    {.kind = 5, .objNum = 5, .screen = 2, .folder = 2, .y1 = 50},                          // image field of folder 2
                    {.kind = 45, .objNum = 7, .screen = 2, .y1 = 70},                                      // Quit
                    {.kind = 10, .objNum = 8, .screen = 1, .options = "2", .width = 10, .y1 = 80},         // data field, screen 1
                    {.kind = 40, .objNum = 10, .screen = 2, .y1 = 100},                                    // a text
                });
}

void ButtonDialogTest::TearDown() {
    ForgetVideoDeviceCommands();
    gDefinitionType.clear();
    DialogTest::TearDown();
}

void ButtonDialogTest::StoreNewRow(const ObjectRecord& o) {
    ASSERT_EQ(d4append_blank(gSTU.table), 0);
    gSTU.object = o;
    StoreObjectRecord();
    d4flush(gSTU.table);
}

std::string ButtonDialogTest::RowBytes() {
    std::string bytes;
    for (int j = 1; j <= d4num_fields(gSTU.table); ++j) bytes += f4str(d4field_j(gSTU.table, j)) + '|';
    return bytes;
}

void ButtonDialogTest::WriteSerialTable(const std::vector<SerialRow>& rows) {
    fs::remove(dir / "serial.ob");
    const Data4 t = CreateSerialTable(gDbHandle, (dir / "serial.ob").string());
    ASSERT_GT(t, 0);
    for (const SerialRow& r : rows) {
        ASSERT_EQ(d4append_blank(t), 0);
        f4assign(d4field(t, "DB_DEVICE"), r.device);
        f4assign(d4field(t, "DB_SELECTE"), r.selected ? "T" : "F");
        f4assign(d4field(t, "DB_ACTION"), r.action);
        f4assign(d4field(t, "DB_COMMAND"), r.command);
        f4assign(d4field(t, "DB_COMPORT"), "COM2");
        f4assign_long(d4field(t, "DB_BAUD"), 9600);
        f4assign(d4field(t, "DB_PARITY"), "N");
        f4assign_int(d4field(t, "DB_DATA"), 8);
        f4assign_int(d4field(t, "DB_STOP"), 1);
    }
    d4close(t);
    ForgetVideoDeviceCommands();
}

void ButtonDialogTest::WriteStandardSerialTable() {
    std::vector<SerialRow> rows{{"LASERDISC", true, "", ""}};
    for (int n = 1; n <= 11; ++n) rows.push_back({"LASERDISC", true, "CMD" + std::to_string(n), "53H %s 0DH"});
    rows.push_back({"SWITCHER", false, "", ""});
    rows.push_back({"SWITCHER", false, "INPUT 1", "31H"});
    WriteSerialTable(rows);
}

void ButtonDialogTest::AddDefinition(const std::string& type, const std::string& name) {
    ASSERT_EQ(d4append_blank(gDEF.table), 0);
    f4assign(gDEF.dbType, type);
    f4assign(gDEF.dbName, name);
    d4flush(gDEF.table);
}
