// The file set format: the four tables of an authoring file field by field, their index tags, the table
// records gSTU, gSCR, gDBF, gDEF with their handles, the file names of a set (permanent, work, backup,
// index) and the layout check. Opening, copying and saving the files is the file store's (filestore.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fileutil.h"  // ObjTypeKey, OwnScreenKey
#include "platform/xbase/kit.h"

// Kinds whose rows own a folders-table column.
constexpr int kImageFieldKind = 5;
constexpr int kDataFieldKind = 10;

// ---- File names of a set --------------------------------------------------------------------------------
// One table of the set: its extensions; an empty index extension means the table has no index.
struct FileSetTable {
    const char* permanent;
    const char* work;
    const char* backup;
    const char* index;
    const char* workIndex;
};
extern const FileSetTable kObjectsFiles;      // .STU .WST .BST .IST .XST
extern const FileSetTable kScreensFiles;      // .SCR .WSC .BSC .ISC .XSC
extern const FileSetTable kFoldersFiles;      // .DBF .WDB .BDB .IDB .XDB
extern const FileSetTable kDefinitionsFiles;  // .DEF .WDE .BDE
extern const std::array<const FileSetTable*, 4> kFileSetTables;

// ---- Records in memory ------------------------------------------------------------------------------------
// One objects-table row (the current object).
struct ObjectRecord {
    std::string objName;
    int objType = 0;
    std::int32_t objNum = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int objAttr = 0;
    std::int32_t objFGC = 0, objBGC = 0;
    std::int32_t ownFID = 0;
    int ownScrn = 0;
    std::string options;
    int level = 0;
    std::string fileName, linkButt;
    std::int32_t linkDel = 0;
    std::string buttImg;
    int modAct = 0, clickOK = 0, showName = 0;
    std::string winName, fldName, fntName;
    int fntSize = 0, bevelWid = 0, shadowDe = 0, fntStyle = 0;
    int drawFade = 0;
    std::int32_t drawDel = 0, drawSpee = 0;
    int eraseFad = 0;
    std::int32_t eraseDel = 0, eraseSpe = 0;
    std::array<std::string, 6> commonC;   // dbCommon1C .. dbCommon6C
    std::array<std::int32_t, 4> commonN{};  // dbCommon1N .. dbCommon4N
    int bevelSha = 0;
};

// The screens-table row in the buffer of gSCR.
struct ScreenRecord {
    std::int32_t ownerFolderId = 0;
    std::int16_t screen = 0;
    std::int32_t iconId = 0;
    std::int16_t flag = 0;
    std::int16_t regen = 0;
    std::string background;
};

struct ObjectsTable {
    Data4 table = 0;
    Index4 index = 0;
    Tag4 tagScrnOrder = 0, tagObjOrder = 0;
    Field4 dbVer400 = 0, dbObjName = 0, dbObjType = 0, dbObjNum = 0, dbX1 = 0, dbY1 = 0, dbX2 = 0, dbY2 = 0,
           dbObjAttr = 0, dbObjFGC = 0, dbObjBGC = 0, dbOwnFID = 0, dbOwnScrn = 0, dbOptions = 0, dbLevel = 0,
           dbFileName = 0, dbLinkButt = 0, dbLinkDel = 0, dbButtImg = 0, dbModAct = 0, dbClickOK = 0,
           dbShowName = 0, dbWinName = 0, dbFldName = 0, dbFntName = 0, dbFntSize = 0, dbBevelWid = 0,
           dbShadowDe = 0, dbFntStyle = 0, dbDrawFade = 0, dbDrawDel = 0, dbDrawSpee = 0, dbEraseFad = 0,
           dbEraseDel = 0, dbEraseSpe = 0, dbCommon1C = 0, dbCommon2C = 0, dbCommon3C = 0, dbCommon4C = 0,
           dbCommon5C = 0, dbCommon6C = 0, dbCommon1N = 0, dbCommon2N = 0, dbCommon3N = 0, dbCommon4N = 0,
           dbBevelSha = 0;
    ObjectRecord object;
};

struct ScreensTable {
    Data4 table = 0;
    Index4 index = 0;
    Tag4 tagScrnOrder = 0;
    Field4 dbVer400 = 0, dbOwnFID = 0, dbOwnScrn = 0, dbIconID = 0, dbFlag = 0, dbRegen = 0, dbBackGrnd = 0;
    ScreenRecord record;
};

struct FoldersTable {
    Data4 table = 0;
    Index4 index = 0;
    Tag4 tagGotoFID = 0, tagOwnFID = 0;
    Field4 dbOwnFID = 0, dbGotoFID = 0;
};

struct DefinitionsTable {
    Data4 table = 0;
    Field4 dbType = 0, dbName = 0, dbFilter = 0, dbHddr1 = 0, dbHddr2 = 0, dbHddr3 = 0, dbHddr4 = 0, dbHddr5 = 0,
           dbFtr1 = 0, dbFtr2 = 0, dbFtr3 = 0, dbTpMargin = 0, dbBtMargin = 0, dbLtMargin = 0, dbRtMargin = 0,
           dbLines = 0, dbSpaces = 0;
};

extern ObjectsTable gSTU;
extern ScreensTable gSCR;
extern FoldersTable gDBF;
extern DefinitionsTable gDEF;
// The view relation over the folders table: every step to the first, last, next or previous folder.
extern Relate4 gFolderView;
// Folders in the current view; -1 = to be counted.
extern std::int32_t gViewFolderCount;

// ---- Layouts --------------------------------------------------------------------------------------------
// Field names of the objects and screens tables in order, with the table record's handle for each.
struct ObjectsFieldSlot {
    FieldDef def;
    Field4 ObjectsTable::*handle;
};
extern const std::array<ObjectsFieldSlot, 46> kObjectsFields;
std::vector<FieldDef> ObjectsFieldDefs();
std::vector<FieldDef> ScreensFieldDefs();
// The folders and definitions layouts of the current data and image fields of gSTU (which must be open).
std::vector<FieldDef> FoldersFieldDefs();
std::vector<FieldDef> DefinitionsFieldDefs();
// The folders-table column of one data field row: F<n> with its type from dbOptions and its width.
FieldDef DataFieldColumn(std::int32_t objNum, const std::string& options, std::int32_t width,
                         const std::string& picture);

// The field handles of the table opened as t.table, each taken by its name.
void BindScreensFields(ScreensTable& t);
void BindDefinitionsFields(DefinitionsTable& t);

std::vector<TagDef> ObjectsTagDefs();
std::vector<TagDef> ScreensTagDefs();
std::vector<TagDef> FoldersTagDefs();

// ---- Kit operations --------------------------------------------------------------------------------------
// d4create with no tags: the table handle (> 0) or a value <= 0 on failure.
Data4 CreateTable(Code4 code, const std::string& path, const std::vector<FieldDef>& fields);
// i4create: the index handle, 0 on failure.
Index4 CreateIndexFile(Data4 table, const std::string& path, const std::vector<TagDef>& tags);
Index4 OpenIndexFile(Data4 table, const std::string& path);

// ---- File-set operations ----------------------------------------------------------------------------------
// Create the table at path (DOS or host form, extension included) and close it again. False on failure
// (CheckDbError has seen it).
bool CreateObjectsTable(const std::string& path);
bool CreateScreensTable(const std::string& path);
bool CreateFoldersTable(const std::string& path);
bool CreateDefinitionsTable(const std::string& path);

// -1 when the permanent objects table of the file being opened has this layout, 0 otherwise.
int CheckFileFormat();
// Tells that a table of the set did not open because the kit found it damaged (code: the kit's error code):
// "Invalid File Format Cannot Open File <file>: <what is wrong>". file is the table's name, e.g. "DEMO.SCR".
void ReportInvalidTable(const std::string& file, int code);
// "TMP" + the first counter 0001.. for which neither TMP<nnnn>.DBF nor TMP<nnnn>.DEF exists in dir
// (the current directory when dir is empty).
std::string FreeTempName(const std::string& dir = "");

// The base name without the extension of its last path component: "C:\X.Y\DEMO.STU" -> "C:\X.Y\DEMO".
std::string StripExtension(const std::string& path);
// The host path of a DOS path text.
std::string HostPath(const std::string& path);

// Switches the kit's field-name error reporting off for the lifetime of the guard, restoring it on every path.
class FieldNameErrorsOff {
public:
    FieldNameErrorsOff();
    ~FieldNameErrorsOff();
    FieldNameErrorsOff(const FieldNameErrorsOff&) = delete;
    FieldNameErrorsOff& operator=(const FieldNameErrorsOff&) = delete;

private:
    int previous_;
};
