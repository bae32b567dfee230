// The file set format: the four tables of an authoring file field by field, their index tags, the table
// records gSTU, gSCR, gDBF, gDEF, the layout check and the temporary-name search of a restructure.
#include "core/fileset.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/base/services.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

// The four tables of a file set depend on each other: the objects table has fixed columns, and its
// rows decide the variable columns of the folders and definitions tables. The objects table must
// therefore be open in gSTU, with its fields bound, before the other two are laid out. Each layout
// is built as a list of field definitions, which the create functions turn into a table on disk
// and close again; opening and binding are separate steps.
const FileSetTable kObjectsFiles{".STU", ".WST", ".BST", ".IST", ".XST"};
const FileSetTable kScreensFiles{".SCR", ".WSC", ".BSC", ".ISC", ".XSC"};
const FileSetTable kFoldersFiles{".DBF", ".WDB", ".BDB", ".IDB", ".XDB"};
const FileSetTable kDefinitionsFiles{".DEF", ".WDE", ".BDE", "", ""};
const std::array<const FileSetTable*, 4> kFileSetTables{&kObjectsFiles, &kScreensFiles, &kFoldersFiles,
                                                        &kDefinitionsFiles};

// These records are shared program state. The layout code below reads gSTU directly and takes no
// table argument, so its result depends on the objects table that is open at that moment.
ObjectsTable gSTU;
ScreensTable gSCR;
FoldersTable gDBF;
DefinitionsTable gDEF;
Relate4 gFolderView = 0;
std::int32_t gViewFolderCount = -1;

using OT = ObjectsTable;
// Each entry joins a column's definition to the member that holds its handle, so creation and
// binding can use one list. The order here is the column order of a new table. The array size must
// be raised with each added entry, and names stay within the ten characters a dBASE field name can
// hold.
const std::array<ObjectsFieldSlot, 46> kObjectsFields{{
    {{"dbVer400", 'C', 1, 0}, &OT::dbVer400},     {{"dbObjName", 'C', 20, 0}, &OT::dbObjName},
    {{"dbObjType", 'N', 4, 0}, &OT::dbObjType},   {{"dbObjNum", 'N', 8, 0}, &OT::dbObjNum},
    {{"dbX1", 'N', 4, 0}, &OT::dbX1},             {{"dbY1", 'N', 4, 0}, &OT::dbY1},
    {{"dbX2", 'N', 4, 0}, &OT::dbX2},             {{"dbY2", 'N', 4, 0}, &OT::dbY2},
    {{"dbObjAttr", 'N', 1, 0}, &OT::dbObjAttr},   {{"dbObjFGC", 'N', 8, 0}, &OT::dbObjFGC},
    {{"dbObjBGC", 'N', 8, 0}, &OT::dbObjBGC},     {{"dbOwnFID", 'N', 8, 0}, &OT::dbOwnFID},
    {{"dbOwnScrn", 'N', 3, 0}, &OT::dbOwnScrn},   {{"dbOptions", 'C', 32, 0}, &OT::dbOptions},
    {{"dbLevel", 'N', 1, 0}, &OT::dbLevel},       {{"dbFileName", 'C', 48, 0}, &OT::dbFileName},
    {{"dbLinkButt", 'C', 20, 0}, &OT::dbLinkButt}, {{"dbLinkDel", 'N', 8, 0}, &OT::dbLinkDel},
    {{"dbButtImg", 'C', 48, 0}, &OT::dbButtImg},  {{"dbModAct", 'N', 1, 0}, &OT::dbModAct},
    {{"dbClickOK", 'N', 1, 0}, &OT::dbClickOK},   {{"dbShowName", 'N', 1, 0}, &OT::dbShowName},
    {{"dbWinName", 'C', 20, 0}, &OT::dbWinName},  {{"dbFldName", 'C', 20, 0}, &OT::dbFldName},
    {{"dbFntName", 'C', 30, 0}, &OT::dbFntName},  {{"dbFntSize", 'N', 3, 0}, &OT::dbFntSize},
    {{"dbBevelWid", 'N', 2, 0}, &OT::dbBevelWid}, {{"dbShadowDe", 'N', 2, 0}, &OT::dbShadowDe},
    {{"dbFntStyle", 'N', 1, 0}, &OT::dbFntStyle}, {{"dbDrawFade", 'N', 3, 0}, &OT::dbDrawFade},
    {{"dbDrawDel", 'N', 8, 0}, &OT::dbDrawDel},   {{"dbDrawSpee", 'N', 8, 0}, &OT::dbDrawSpee},
    {{"dbEraseFad", 'N', 3, 0}, &OT::dbEraseFad}, {{"dbEraseDel", 'N', 8, 0}, &OT::dbEraseDel},
    {{"dbEraseSpe", 'N', 8, 0}, &OT::dbEraseSpe}, {{"dbCommon1C", 'C', 50, 0}, &OT::dbCommon1C},
    {{"dbCommon2C", 'C', 20, 0}, &OT::dbCommon2C}, {{"dbCommon3C", 'C', 20, 0}, &OT::dbCommon3C},
    {{"dbCommon4C", 'C', 20, 0}, &OT::dbCommon4C}, {{"dbCommon5C", 'C', 20, 0}, &OT::dbCommon5C},
    {{"dbCommon6C", 'C', 50, 0}, &OT::dbCommon6C}, {{"dbCommon1N", 'N', 8, 0}, &OT::dbCommon1N},
    {{"dbCommon2N", 'N', 8, 0}, &OT::dbCommon2N}, {{"dbCommon3N", 'N', 8, 0}, &OT::dbCommon3N},
    {{"dbCommon4N", 'N', 8, 0}, &OT::dbCommon4N}, {{"dbBevelSha", 'N', 3, 0}, &OT::dbBevelSha},
}};

// The table must already be open in t. The handles belong to that open table, so they have to be
// bound again after it is closed and reopened.
void BindScreensFields(ScreensTable& t) {
    t.dbVer400 = d4field(t.table, "dbVer400");
    t.dbOwnFID = d4field(t.table, "dbOwnFID");
    t.dbOwnScrn = d4field(t.table, "dbOwnScrn");
    t.dbIconID = d4field(t.table, "dbIconID");
    t.dbFlag = d4field(t.table, "DBFlag");
    t.dbRegen = d4field(t.table, "dbRegen");
    t.dbBackGrnd = d4field(t.table, "dbBackGrnd");
}

void BindDefinitionsFields(DefinitionsTable& t) {
    // Fields 2 to 18.
    static const std::pair<const char*, Field4 DefinitionsTable::*> handles[] = {
        {"dbType", &DefinitionsTable::dbType},         {"dbName", &DefinitionsTable::dbName},
        {"dbFilter", &DefinitionsTable::dbFilter},     {"dbHddr1", &DefinitionsTable::dbHddr1},
        {"dbHddr2", &DefinitionsTable::dbHddr2},       {"dbHddr3", &DefinitionsTable::dbHddr3},
        {"dbHddr4", &DefinitionsTable::dbHddr4},       {"dbHddr5", &DefinitionsTable::dbHddr5},
        {"dbFtr1", &DefinitionsTable::dbFtr1},         {"dbFtr2", &DefinitionsTable::dbFtr2},
        {"dbFtr3", &DefinitionsTable::dbFtr3},         {"dbTpMargin", &DefinitionsTable::dbTpMargin},
        {"dbBtMargin", &DefinitionsTable::dbBtMargin}, {"dbLtMargin", &DefinitionsTable::dbLtMargin},
        {"dbRtMargin", &DefinitionsTable::dbRtMargin}, {"dbLines", &DefinitionsTable::dbLines},
        {"dbSpaces", &DefinitionsTable::dbSpaces}};
    // The member pointer selects the handle to fill, so a new fixed column needs only another pair
    // in the list. The version column and the variable F columns are not bound here.
    for (const auto& [name, handle] : handles) t.*handle = d4field(t.table, name);
}

std::vector<FieldDef> ObjectsFieldDefs() {
    std::vector<FieldDef> defs;
    defs.reserve(kObjectsFields.size());
    for (const auto& slot : kObjectsFields) defs.push_back(slot.def);
    return defs;
}

// The list order becomes the column order on disk.
std::vector<FieldDef> ScreensFieldDefs() {
    return {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbOwnScrn", 'N', 3, 0}, {"dbIconID", 'N', 8, 0},
            {"dbFlag", 'N', 1, 0},   {"dbRegen", 'N', 1, 0},  {"dbBackGrnd", 'C', 32, 0}};
}

// The first option character decides the type. Object 12 with type 1 and width 25 gives a numeric
// column F12 of width 19, with its decimals taken from the picture. Type 2 keeps the given width
// as text.
FieldDef DataFieldColumn(std::int32_t objNum, const std::string& options, std::int32_t width,
                         const std::string& picture) {
    FieldDef def{"F" + std::to_string(objNum), 'C', static_cast<int>(width), 0};
    // Empty options count as a blank, which ends in the invalid type below.
    const char type = options.empty() ? ' ' : options[0];
    if (type == '1') {
        def.type = 'N';
        def.width = static_cast<int>(MinOf(width, 19));
        def.decimals = DecimalPlaces(picture);
    } else if (type == '2') {
        def.type = 'C';
    } else if (type == '3') {
        def.type = 'D';
        // A dBASE date is always stored as eight digits, year first, so the requested width is
        // ignored.
        def.width = 8;
    } else {
        def.type = '?';  // no valid type: the table creation refuses it
    }
    return def;
}

namespace {

// Walks the rows of one kind on tag ObjOrder of gSTU, leaving out rows marked deleted (dbModAct 1).
template <typename Visit>
void forEachFieldRow(int kind, Visit visit) {
    // The key is a value of tag ObjOrder, so that tag must be selected before the call. When no
    // row has this kind the seek does not succeed and nothing is visited.
    if (d4seek(gSTU.table, ObjTypeKey(kind)) != r4success) return;
    // The index keeps rows of one kind together, so the first row of another kind ends the walk.
    // The visitor must not move the table or change its tag, because the loop continues from the
    // current record.
    while (!d4eof(gSTU.table) && f4int(gSTU.dbObjType) == kind) {
        if (f4int(gSTU.dbModAct) != 1) visit();
        d4skip(gSTU.table, 1);
    }
}

// The F<n> columns of the folders table (withTypes) or of the definitions table (always C of the width).
void appendDataColumns(std::vector<FieldDef>& defs, bool withTypes) {
    // The width comes from dbCommon2N and the picture from dbCommon1C. Both tables name the column
    // after the object number, which ties them together: a date field with number 7 and width 10
    // is F7 as a date of width 8 in the folders table, but F7 as text of width 10 in the
    // definitions table.
    forEachFieldRow(kDataFieldKind, [&] {
        const std::int32_t num = static_cast<std::int32_t>(f4long(gSTU.dbObjNum));
        const std::int32_t width = static_cast<std::int32_t>(f4long(gSTU.dbCommon2N));
        if (withTypes)
            defs.push_back(DataFieldColumn(num, f4str(gSTU.dbOptions), width, f4str(gSTU.dbCommon1C)));
        else
            defs.push_back({"F" + std::to_string(num), 'C', static_cast<int>(width), 0});
    });
}

// Runs the walk with tag ObjOrder selected and selects ScrnOrder again afterwards.
template <typename Build>
std::vector<FieldDef> onObjOrder(Build build) {
    std::vector<FieldDef> defs;
    // A handle of 0 means the tag was not cached, and it is then looked up by name.
    d4tag_select(gSTU.table, gSTU.tagObjOrder ? gSTU.tagObjOrder : d4tag(gSTU.table, "ObjOrder"));
    build(defs);
    // Only the tag is put back. The walk leaves gSTU on another record, so a caller that still
    // needs its former row must find it again.
    d4tag_select(gSTU.table, gSTU.tagScrnOrder ? gSTU.tagScrnOrder : d4tag(gSTU.table, "ScrnOrder"));
    return defs;
}

// The result tells whether the table was created. No handle is kept, so the caller has to open the
// table before using it.
bool createAndClose(const std::string& path, const std::vector<FieldDef>& fields) {
    const Data4 table = CreateTable(gDbHandle, path, fields);
    // A handle of 0 or below signals failure, and CheckDbError is called before the caller learns
    // of it.
    if (table <= 0) {
        CheckDbError(-1);
        return false;
    }
    CheckDbError(d4close(table));
    return true;
}

}  // namespace

// Columns come in a fixed order: three standard ones, then the image fields, then the data fields.
// Object 12 as an image field gives P12, a text column of 48 characters for the file name. The
// prefixes P and F keep the two groups apart.
std::vector<FieldDef> FoldersFieldDefs() {
    return onObjOrder([](std::vector<FieldDef>& defs) {
        defs = {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbGotoFID", 'C', 15, 0}};
        forEachFieldRow(kImageFieldKind, [&] {
            defs.push_back({"P" + std::to_string(f4long(gSTU.dbObjNum)), 'C', 48, 0});
        });
        appendDataColumns(defs, true);
    });
}

// Eighteen fixed columns come first, then one text column for each data field that is not marked
// deleted. Image fields get no column here.
std::vector<FieldDef> DefinitionsFieldDefs() {
    return onObjOrder([](std::vector<FieldDef>& defs) {
        defs = {{"dbVer400", 'C', 1, 0},   {"dbType", 'C', 5, 0},     {"dbName", 'C', 20, 0},
                {"dbFilter", 'C', 255, 0}, {"dbHddr1", 'C', 70, 0},   {"dbHddr2", 'C', 70, 0},
                {"dbHddr3", 'C', 70, 0},   {"dbHddr4", 'C', 70, 0},   {"dbHddr5", 'C', 70, 0},
                {"dbFtr1", 'C', 70, 0},    {"dbFtr2", 'C', 70, 0},    {"dbFtr3", 'C', 70, 0},
                {"dbTpMargin", 'N', 2, 0}, {"dbBtMargin", 'N', 2, 0}, {"dbLtMargin", 'N', 2, 0},
                {"dbRtMargin", 'N', 2, 0}, {"dbLines", 'N', 3, 0},    {"dbSpaces", 'N', 3, 0}};
        appendDataColumns(defs, false);
    });
}

std::vector<TagDef> ObjectsTagDefs() {
    // In dBASE, str pads a number with blanks on the left, so the text order agrees with the
    // numeric order. Folder 12 and screen 3 give six blanks, "12", a blank and "3". A seek must
    // build its key with the same widths, or it will not match.
    return {{"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false},
            {"ObjOrder", "str(dbObjType,4)", ".t.", false, false}};
}

std::vector<TagDef> ScreensTagDefs() {
    // The same expression as in the objects table, so one key finds a screen here and its objects
    // there.
    return {{"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false}};
}

std::vector<TagDef> FoldersTagDefs() {
    return {{"GotoFID", "dbGotoFID", ".t.", false, false}, {"OwnFID", "dbOwnFID", ".t.", false, false}};
}

Data4 CreateTable(Code4 code, const std::string& path, const std::vector<FieldDef>& fields) {
    return d4create(code, HostPath(path), fields);
}

Index4 CreateIndexFile(Data4 table, const std::string& path, const std::vector<TagDef>& tags) {
    // An empty path is passed on as it is, not translated into a host path.
    return i4create(table, path.empty() ? std::string() : HostPath(path), tags);
}

Index4 OpenIndexFile(Data4 table, const std::string& path) { return i4open(table, HostPath(path)); }

bool CreateObjectsTable(const std::string& path) { return createAndClose(path, ObjectsFieldDefs()); }
bool CreateScreensTable(const std::string& path) { return createAndClose(path, ScreensFieldDefs()); }
// This and the definitions table take their columns from the rows of gSTU, so the objects must be
// in place before either is created.
bool CreateFoldersTable(const std::string& path) { return createAndClose(path, FoldersFieldDefs()); }
bool CreateDefinitionsTable(const std::string& path) { return createAndClose(path, DefinitionsFieldDefs()); }

// While one of these objects lives, looking up a column that does not exist gives 0 without
// raising an error, which lets code test for a column.
FieldNameErrorsOff::FieldNameErrorsOff() : previous_(code4fieldNameError(gDbHandle, 0)) {}
FieldNameErrorsOff::~FieldNameErrorsOff() { code4fieldNameError(gDbHandle, 1); }

void ReportInvalidTable(const std::string& file, int code) {
    std::string problem;
    switch (code) {
    case e4data: problem = "it is cut short or its header does not agree with its length"; break;
    case e4recordLen: problem = "its field descriptions do not agree with its record length"; break;
    case e4fieldType: problem = "it has a field of a type that cannot be read"; break;
    default: problem = "it is damaged (error " + std::to_string(code) + ")"; break;
    }
    // The same text goes to the user and to the log, so a reported message can be found there word
    // for word.
    const std::string message = "Invalid File Format Cannot Open File " + UpperCase(file) + ": " + problem;
    forms::MsgBox(message, forms::MB_ICONEXCLAMATION);
    LogError(message);
}

// Returns -1 when the file may be opened and 0 when it may not. A missing file gives 0 without a
// message; the other refusals are reported here, so the caller need not add its own.
int CheckFileFormat() {
    FieldNameErrorsOff quiet;
    const std::string path = gFileDir + gFileName + kObjectsFiles.permanent;
    if (!dosfs::FileExists(path)) return 0;
    const Data4 table = d4open(gDbHandle, HostPath(path));
    if (table <= 0) {
        // The code is read at once, before other calls can change it, and decides who reports the
        // failure: a lock has its own message, codes from -10 to -120 go to CheckDbError, and the
        // rest count as a damaged table.
        const int code = code4errorcode(gDbHandle);
        if (code == r4locked) {
            forms::MsgBox("STU File Already in Use", forms::MB_ICONEXCLAMATION);
        } else if (code <= -10 && code >= -120) {
            CheckDbError(-1);
        } else {
            ReportInvalidTable(gFileName + kObjectsFiles.permanent, code);
        }
        // The library keeps its error code until it is cleared, and a code left standing would
        // disturb the database calls that follow.
        code4errorcode(gDbHandle, 0);
        return 0;
    }
    int result = -1;
    // The format is recognised by the presence of a version column, not by its content. A table
    // with dbVer400 is accepted even if it also has one of the older columns.
    const bool has400 = d4field(table, "dbVer400") != 0;
    const bool has300 = d4field(table, "db_Ver300") != 0 || d4field(table, "db_Ver301") != 0;
    if (!has400 && !has300) {
        forms::MsgBox("Invalid File Format Cannot Open File", forms::MB_ICONEXCLAMATION);
        result = 0;
    } else if (!has400) {
        forms::MsgBox(
            "File is in DOS Format, Please Run DOS-to-Windows Conversion Program to Update Data Files",
            forms::MB_ICONEXCLAMATION);
        result = 0;
    }
    // Reached for accepted and refused files alike, so the check leaves no table open.
    d4close(table);
    return result;
}

// The directory must end with its separator, because the name is simply appended. Nothing is
// created here, so the name is not reserved.
std::string FreeTempName(const std::string& dir) {
    for (int counter = 1;; ++counter) {
        char name[16];
        // Four digits are a minimum: 1 gives TMP0001 and 10000 gives TMP10000. The buffer also
        // holds the longest positive int.
        std::snprintf(name, sizeof name, "TMP%04d", counter);
        // Both extensions must be free, so that one name can serve a folders table and a
        // definitions table together.
        if (!dosfs::exists(dir + name + ".DBF") && !dosfs::exists(dir + name + ".DEF")) return name;
    }
}

std::string StripExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    // The search starts behind the last separator, so a dot in a directory name is not taken for
    // an extension.
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The first dot counts, not the last: "data.v1/a.b.stu" becomes "data.v1/a". A name without a
    // dot comes back unchanged.
    const std::size_t dot = path.find('.', start);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string HostPath(const std::string& path) { return dosfs::hostPath(path); }
