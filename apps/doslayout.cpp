// The four DOS table layouts as field tables, their creation and opening for writing with the
// conversion's messages, and the DOS setup file SETUP.OB.
#include "apps/doslayout.h"

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/profile/profile.h"

// Builds four DBF tables from the fixed field lists plus columns derived from a Windows objects
// table, and fills one global handle record per table for the code that writes the rows. Each Open
// function resets its record, creates the table and closes it, then opens it again through
// CreateForWriting, which locks it and sets its alias, and finally looks the fields up by name.
// The folders and definitions tables need the Windows objects table open beforehand, since it
// supplies their extra columns. SETUP.OB is written independently of the tables, with the
// directory last written remembered between calls.
DosObjectsTable gDOSSTU;
DosScreensTable gDOSSCR;
DosFoldersTable gDOSDBF;
DosDefinitionsTable gDOSDEF;

// Names longer than ten characters are the DBF format's first ten: db_LinkButt is db_LinkBut.
const std::array<FieldDef, 45> kDosObjectsFields{{
    {"db_Ver300", 'C', 1, 0},   {"db_ObjName", 'C', 20, 0}, {"db_ObjLen", 'N', 5, 0},  {"db_ObjNum", 'N', 6, 0},
    {"db_ObjType", 'N', 3, 0},  {"db_FntName", 'C', 12, 0}, {"db_ObjAttr", 'N', 2, 0}, {"db_ObjFGC1", 'N', 5, 0},
    {"db_ObjFGC2", 'N', 5, 0},  {"db_ObjBGC", 'N', 5, 0},   {"db_OwnDB", 'C', 8, 0},   {"db_OwnRec", 'N', 8, 0},
    {"db_OwnFID", 'C', 4, 0},   {"db_OwnPage", 'N', 3, 0},  {"db_GotoDB", 'C', 8, 0},  {"db_GotoRec", 'C', 8, 0},
    {"db_GotoFID", 'C', 15, 0}, {"db_GotoPG", 'C', 8, 0},   {"db_X1", 'N', 4, 0},      {"db_Y1", 'N', 4, 0},
    {"db_X2", 'N', 4, 0},       {"db_Y2", 'N', 4, 0},       {"db_Text", 'C', 50, 0},   {"db_RespDB", 'C', 8, 0},
    {"db_Ques", 'C', 20, 0},    {"db_QuesFld", 'C', 20, 0}, {"db_Answ", 'C', 20, 0},   {"db_AnswFld", 'C', 20, 0},
    {"db_QuesAct", 'N', 1, 0},  {"db_ModAct", 'N', 1, 0},   {"db_DataTyp", 'N', 1, 0}, {"db_AutoPly", 'N', 1, 0},
    {"db_InitDev", 'N', 1, 0},  {"db_WinSize", 'N', 1, 0},  {"db_DevCtrl", 'N', 1, 0}, {"db_TimeOut", 'N', 4, 0},
    {"db_LinkBut", 'C', 20, 0}, {"db_LinkDel", 'N', 4, 0},  {"db_Level", 'C', 1, 0},   {"db_DrawDel", 'N', 4, 0},
    {"db_EraseDe", 'N', 4, 0},  {"db_ButtImg", 'C', 35, 0}, {"db_DrawFad", 'C', 7, 0}, {"db_EraseFa", 'C', 7, 0},
    {"db_ShowNam", 'N', 1, 0},
}};

// Each entry is name, type, width and decimals. OpenDosScreensTable looks the fields up by these
// spellings, so a renamed column must change there too; db_Ver300 gets no handle.
const std::array<FieldDef, 8> kDosScreensFields{{
    {"db_Ver300", 'C', 1, 0},
    {"db_OwnDB", 'C', 8, 0},
    {"db_OwnFID", 'C', 4, 0},
    {"db_OwnPage", 'N', 3, 0},
    {"db_IconID", 'N', 7, 0},
    {"db_Flag", 'N', 1, 0},
    {"db_Regen", 'L', 1, 0},
    {"db_Backgrn", 'C', 35, 0},
}};

// DosFoldersTable holds handles for db_OwnFID and db_GotoFID alone; the other columns have to be
// reached by name or position.
const std::array<FieldDef, 7> kDosFoldersFixedFields{{
    {"db_OwnFID", 'C', 4, 0},
    {"db_GotoFID", 'C', 15, 0},
    {"Street", 'C', 30, 0},
    {"XCoord", 'N', 9, 0},
    {"YCoord", 'N', 9, 0},
    {"Status", 'N', 9, 0},
    {"Record_Ptr", 'N', 9, 0},
}};

// The numbered names Hddr1 to Hddr5 and Ftr1 to Ftr3 are rebuilt by loops in
// OpenDosDefinitionsTable, so their numbering must stay unbroken. db_Filter has no handle in
// DosDefinitionsTable.
const std::array<FieldDef, 17> kDosDefinitionsFixedFields{{
    {"Type", 'C', 5, 0},
    {"Name", 'C', 20, 0},
    {"db_Filter", 'C', 255, 0},
    {"Hddr1", 'C', 70, 0},
    {"Hddr2", 'C', 70, 0},
    {"Hddr3", 'C', 70, 0},
    {"Hddr4", 'C', 70, 0},
    {"Hddr5", 'C', 70, 0},
    {"Ftr1", 'C', 70, 0},
    {"Ftr2", 'C', 70, 0},
    {"Ftr3", 'C', 70, 0},
    {"Top_Margin", 'N', 2, 0},
    {"Bot_Margin", 'N', 2, 0},
    {"Lt_Margin", 'N', 2, 0},
    {"Rt_Margin", 'N', 2, 0},
    {"Lines", 'N', 3, 0},
    {"Spaces", 'N', 3, 0},
}};

namespace {

const char* const kCaption = "Downfold Conversion";

// The P<n> and F<n> columns in record order of the Windows objects table.
void AppendFieldColumns(Data4 objects, bool withImages, std::vector<FieldDef>& defs) {
    // The width of a data column comes from dbCommon2N of its object, not from a constant as with
    // the image columns.
    const Field4 type = d4field(objects, "dbObjType"), number = d4field(objects, "dbObjNum"),
                 width = d4field(objects, "dbCommon2N"), modAct = d4field(objects, "dbModAct");
    // Two lists keep the groups apart however the records mix them: image 7, data 3, image 9 give
    // P7, P9, F3.
    std::vector<FieldDef> images, data;
    // Tag 0 means record order, which fixes the column order. The caller's tag is remembered here
    // and selected again after the scan, but the record position is not restored.
    const Tag4 selected = d4tag_selected(objects);
    d4tag_select(objects, 0);
    for (int rc = d4top(objects); rc == r4success && !d4eof(objects); rc = d4skip(objects, 1)) {
        // A dbModAct of 1 marks an object for deletion. It gets no column, and the other columns
        // keep their own numbers, so gaps are normal.
        if (f4int(modAct) == 1) continue;
        const int kind = f4int(type);
        const std::string n = std::to_string(f4long(number));
        // The object number becomes part of the column name, so live fields of one kind need
        // distinct numbers. Up to nine digits fit the ten characters of a DBF name.
        if (kind == kImageFieldKind && withImages) images.push_back({"P" + n, 'C', 48, 0});
        if (kind == kDataFieldKind) data.push_back({"F" + n, 'C', static_cast<int>(f4long(width)), 0});
    }
    d4tag_select(objects, selected);
    defs.insert(defs.end(), images.begin(), images.end());
    defs.insert(defs.end(), data.begin(), data.end());
}

bool CreateAndClose(const std::string& path, const std::vector<FieldDef>& fields) {
    const Data4 table = CreateTable(gDbHandle, path, fields);
    if (table <= 0) {
        // Clears the error kept in the library handle, so that it does not carry over into later
        // database calls. The message is left to CreateForWriting.
        code4errorcode(gDbHandle, 0);
        return false;
    }
    d4close(table);
    return true;
}

// Opens a created DOS table for writing: open, lock, alias. 0 (with the message) on failure.
Data4 OpenForWriting(const std::string& path, const char* which, const char* alias) {
    const Data4 table = d4open(gDbHandle, HostPath(path));
    if (table <= 0) {
        // The code is read before the next call resets it, because the choice of message below
        // depends on it.
        const int code = code4errorcode(gDbHandle);
        code4errorcode(gDbHandle, 0);
        const std::string message = code == r4locked ? std::string(which) + " File Already in Use"
                                                     : "Could Not Open " + std::string(which) + " File " + path;
        forms::MsgBox(message, forms::MB_ICONEXCLAMATION, kCaption);
        return 0;
    }
    // Any result but 0 counts as a failed lock. The table is closed before returning, so a caller
    // that receives 0 has nothing to release.
    if (d4lock_file(table) != 0) {
        forms::MsgBox("Error in Locking " + std::string(which) + " File", forms::MB_ICONEXCLAMATION, kCaption);
        d4close(table);
        return 0;
    }
    d4alias_set(table, alias);
    return table;
}

// Copies a fixed array of any length into a vector, to which the folders and definitions layouts
// can append their columns.
std::vector<FieldDef> Fields(const auto& fixed) { return std::vector<FieldDef>(fixed.begin(), fixed.end()); }

// Creates a DOS table and opens it for writing; 0 (with the message) on failure.
Data4 CreateForWriting(const std::string& path, bool created, const char* which, const char* alias) {
    // The creation has already run by now: callers pass its result as an argument, which is
    // evaluated before this body starts. A failed creation therefore ends here without an attempt
    // to open.
    if (!created) {
        forms::MsgBox("Could Not Create " + std::string(which) + " File '" + path + "'", forms::MB_ICONEXCLAMATION,
                      kCaption);
        return 0;
    }
    return OpenForWriting(path, which, alias);
}

// The directory that has received its SETUP.OB in this run ("" none yet).
std::string gSetupWrittenTo;

}  // namespace

// The seven fixed fields come first. With image 7 and data field 3 in the objects table, P7 and F3
// follow, nine columns in all.
std::vector<FieldDef> DosFoldersFieldDefs(Data4 windowsObjects) {
    std::vector<FieldDef> defs = Fields(kDosFoldersFixedFields);
    AppendFieldColumns(windowsObjects, true, defs);
    return defs;
}

// Image columns are left out here, so the same two objects give the seventeen fixed fields and F3,
// eighteen columns.
std::vector<FieldDef> DosDefinitionsFieldDefs(Data4 windowsObjects) {
    std::vector<FieldDef> defs = Fields(kDosDefinitionsFixedFields);
    AppendFieldColumns(windowsObjects, false, defs);
    return defs;
}

// The extension is appended without looking for an existing one, so the path must come without it.
bool CreateDosObjectsTable(const std::string& path) { return CreateAndClose(path + ".STU", Fields(kDosObjectsFields)); }
bool CreateDosScreensTable(const std::string& path) { return CreateAndClose(path + ".SCR", Fields(kDosScreensFields)); }
bool CreateDosFoldersTable(const std::string& path, Data4 objects) {
    return CreateAndClose(path + ".DBF", DosFoldersFieldDefs(objects));
}
bool CreateDosDefinitionsTable(const std::string& path, Data4 objects) {
    return CreateAndClose(path + ".DEF", DosDefinitionsFieldDefs(objects));
}

bool OpenDosObjectsTable(const std::string& path) {
    // Resetting first means that a failed open leaves zero handles rather than those of a table
    // opened earlier.
    gDOSSTU = DosObjectsTable{};
    const Data4 t = CreateForWriting(path + ".STU", CreateDosObjectsTable(path), "STU", "gDOSSTU");
    if (!t) return false;
    DosObjectsTable& d = gDOSSTU;
    d.table = t;
    // Pairs each column name with the member that receives its handle, so one loop fills the
    // record. db_Ver300, db_OwnRec, db_GotoRec, db_DrawFad and db_EraseFa have no member and are
    // not listed.
    const std::pair<const char*, Field4 DosObjectsTable::*> handles[] = {
        {"db_ObjName", &DosObjectsTable::db_ObjName}, {"db_ObjLen", &DosObjectsTable::db_ObjLen},
        {"db_ObjNum", &DosObjectsTable::db_ObjNum},   {"db_ObjType", &DosObjectsTable::db_ObjType},
        {"db_FntName", &DosObjectsTable::db_FntName}, {"db_ObjAttr", &DosObjectsTable::db_ObjAttr},
        {"db_ObjFGC1", &DosObjectsTable::db_ObjFGC1}, {"db_ObjFGC2", &DosObjectsTable::db_ObjFGC2},
        {"db_ObjBGC", &DosObjectsTable::db_ObjBGC},   {"db_OwnDB", &DosObjectsTable::db_OwnDB},
        {"db_OwnFID", &DosObjectsTable::db_OwnFID},   {"db_OwnPage", &DosObjectsTable::db_OwnPage},
        {"db_GotoDB", &DosObjectsTable::db_GotoDB},   {"db_GotoFID", &DosObjectsTable::db_GotoFID},
        {"db_GotoPG", &DosObjectsTable::db_GotoPG},   {"db_X1", &DosObjectsTable::db_X1},
        {"db_Y1", &DosObjectsTable::db_Y1},           {"db_X2", &DosObjectsTable::db_X2},
        {"db_Y2", &DosObjectsTable::db_Y2},           {"db_Text", &DosObjectsTable::db_Text},
        {"db_RespDB", &DosObjectsTable::db_RespDB},   {"db_Ques", &DosObjectsTable::db_Ques},
        {"db_QuesFld", &DosObjectsTable::db_QuesFld}, {"db_Answ", &DosObjectsTable::db_Answ},
        {"db_AnswFld", &DosObjectsTable::db_AnswFld}, {"db_QuesAct", &DosObjectsTable::db_QuesAct},
        {"db_ModAct", &DosObjectsTable::db_ModAct},   {"db_DataTyp", &DosObjectsTable::db_DataTyp},
        {"db_AutoPly", &DosObjectsTable::db_AutoPly}, {"db_InitDev", &DosObjectsTable::db_InitDev},
        {"db_WinSize", &DosObjectsTable::db_WinSize}, {"db_DevCtrl", &DosObjectsTable::db_DevCtrl},
        {"db_TimeOut", &DosObjectsTable::db_TimeOut}, {"db_LinkBut", &DosObjectsTable::db_LinkBut},
        {"db_LinkDel", &DosObjectsTable::db_LinkDel}, {"db_Level", &DosObjectsTable::db_Level},
        {"db_DrawDel", &DosObjectsTable::db_DrawDel}, {"db_EraseDe", &DosObjectsTable::db_EraseDe},
        {"db_ButtImg", &DosObjectsTable::db_ButtImg}, {"db_ShowNam", &DosObjectsTable::db_ShowNam},
    };
    for (const auto& [name, handle] : handles) d.*handle = d4field(t, name);
    return true;
}

bool OpenDosScreensTable(const std::string& path) {
    gDOSSCR = DosScreensTable{};
    const Data4 t = CreateForWriting(path + ".SCR", CreateDosScreensTable(path), "SCR", "gDOSSCR");
    if (!t) return false;
    // The values are assigned by position and must follow the member order of DosScreensTable. The
    // field handles share one type, so a swapped pair would still compile.
    gDOSSCR = {t,
               d4field(t, "db_OwnDB"),
               d4field(t, "db_OwnFID"),
               d4field(t, "db_OwnPage"),
               d4field(t, "db_IconID"),
               d4field(t, "db_Flag"),
               d4field(t, "db_Regen"),
               d4field(t, "db_Backgrn")};
    return true;
}

bool OpenDosFoldersTable(const std::string& path, Data4 objects) {
    gDOSDBF = DosFoldersTable{};
    // Building the columns scans the objects table, so its current record has moved when this
    // returns.
    const Data4 t = CreateForWriting(path + ".DBF", CreateDosFoldersTable(path, objects), "DBF", "gDOSDBF");
    if (!t) return false;
    gDOSDBF = {t, d4field(t, "db_OwnFID"), d4field(t, "db_GotoFID")};
    return true;
}

bool OpenDosDefinitionsTable(const std::string& path, Data4 objects) {
    gDOSDEF = DosDefinitionsTable{};
    const Data4 t = CreateForWriting(path + ".DEF", CreateDosDefinitionsTable(path, objects), "DEF", "gDOSDEF");
    if (!t) return false;
    DosDefinitionsTable& d = gDOSDEF;
    d.table = t;
    d.Type = d4field(t, "Type");
    d.Name = d4field(t, "Name");
    // Slots count from 0 and column names from 1: Hddr[0] is Hddr1 and Hddr[4] is Hddr5.
    for (int i = 0; i < 5; ++i) d.Hddr[i] = d4field(t, "Hddr" + std::to_string(i + 1));
    for (int i = 0; i < 3; ++i) d.Ftr[i] = d4field(t, "Ftr" + std::to_string(i + 1));
    d.Top_Margin = d4field(t, "Top_Margin");
    d.Bot_Margin = d4field(t, "Bot_Margin");
    d.Lt_Margin = d4field(t, "Lt_Margin");
    d.Rt_Margin = d4field(t, "Rt_Margin");
    d.Lines = d4field(t, "Lines");
    d.Spaces = d4field(t, "Spaces");
    return true;
}

std::string DosSetupLines(const std::string& deskColor, const std::string& showImageOutline, long frameWidth) {
    const std::string desk = UpperCase(TrimBlanks(deskColor));
    long colour = 0;
    // A desk setting that names a .TGA picture has no colour value and gives 0. The text is
    // already in capitals, so the extension matches in any case.
    if (desk.find(".TGA") == std::string::npos) {
        const std::int32_t value = ColorValue(desk);
        // The cast keeps the low 16 bits before widening to long, so the number written is never
        // negative.
        if (value != 0) colour = static_cast<std::uint16_t>(obutil::C888TO555(static_cast<std::uint32_t>(value)));
    }
    // Only the first four characters count, in any case: "True" gives YES, while an empty text or
    // "1" gives NO.
    const bool outline = UpperCase(showImageOutline).substr(0, 4) == "TRUE";
    // For "SKY.TGA", "True" and 8 the lines are OB_DESKCOLOR=0, OB_SHOW_IMG_OUTLINE=YES and
    // OB_FRAMEWIDTH=8.
    return "OB_DESKCOLOR=" + std::to_string(colour) + "\r\n" + "OB_SHOW_IMG_OUTLINE=" + (outline ? "YES" : "NO") +
           "\r\n" + "OB_FRAMEWIDTH=" + std::to_string(frameWidth) + "\r\n";
}

// Must be called before the first file of a run; otherwise a directory served by the previous run
// would be skipped.
void BeginDosSetupRun() { gSetupWrittenTo.clear(); }

bool WriteDosSetupFile(const std::string& source, const std::string& destination) {
    bool found = false;
    // This check comes before the test for a directory already served, so a missing settings file
    // fails later files of a run as well.
    const std::string obIni = GlobalSettingsFile(&found);
    if (!found) {
        forms::MsgBox("Could Not Find OB.INI File", forms::MB_ICONEXCLAMATION, kCaption);
        return false;
    }
    std::string destinationCopy = destination, dir, name, ext;
    SplitPath(destinationCopy, dir, name, ext);
    const std::string target = dir + "\\SETUP.OB";
    // Only the last directory is remembered: destinations in A, B and A again write the file three
    // times.
    if (!gSetupWrittenTo.empty() && dosfs::samePath(gSetupWrittenTo, dir)) return true;
    // Without a settings file of its own, the file's keys take their defaults.
    const std::string fin = source + ".FIN";
    const bool haveFin = dosfs::FileExists(fin);
    const std::string desk = haveFin ? profile::GetPrivateProfileString("Misc", "DeskColor", "0", 50, fin) : "0";
    const std::string outline =
        haveFin ? profile::GetPrivateProfileString("Misc", "ShowImageOutline", "True", 50, fin) : "True";
    // The frame width comes from the global settings file, not from the file set's own, and is 8
    // when the key is absent.
    const long frameWidth = profile::GetPrivateProfileInt("ShadesAndBevels", "FrameWidth", 8, obIni);
    const std::optional<std::string> templ = dosfs::readFile(gProgramDir + "\\DOSRT\\SETUP.OB");
    if (!templ) {
        forms::MsgBox("Could Not Find the DOS Setup File Template '" + gProgramDir + "\\DOSRT\\SETUP.OB'",
                      forms::MB_ICONEXCLAMATION, kCaption);
        return false;
    }
    std::string text = *templ;
    // Ends an unfinished last line of the template, so that OB_DESKCOLOR starts on its own line.
    // An empty template gets no blank line.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += DosSetupLines(desk, outline, frameWidth);
    if (!dosfs::writeFile(target, text)) {
        forms::MsgBox("Could Not Write '" + target + "'", forms::MB_ICONEXCLAMATION, kCaption);
        return false;
    }
    // Recorded only after a successful write, so after a failure the next call tries again.
    gSetupWrittenTo = dir;
    return true;
}
