// The data button actions. Each one returns to the button's row before it ends; another file's tables
// are opened and closed within the action, its folders index kept current.
#include "folderdata/data_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "core/statusline.h"
#include "folderdata/dataedit.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewCreate.h"
#include "core/filestore_links.h"
#include "folderdata/links.h"
#include "folderdata/report.h"
#include "folderdata/search.h"
#include "folderdata/tableview.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "present/objectload.h"
#include "present/pictures.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/findobject.h"
#include "present/show/keypad.h"

namespace {

// Carries out the data buttons: choosing and sorting folders, storing answers and keypad input,
// editing a field, comparing a field to pick the next button, and exchanging field text with
// files. InstallDataButtonActions enters the actions in the button table, and they start with the
// button's record in gSTU.object. Finding another field loads it into that same global, so the
// actions copy what they need and return through ButtonRowGuard, or through saved row numbers in
// DataAction. Answers and keypad values meet in storeAnswer, which uses the open tables for the
// open file and opens tables briefly for another.
constexpr std::size_t kLineLimit = 4096;               // one line read from a text file
// 16 shifted left by 20 bits is 16,777,216 bytes, the limit handed to readFileHead.
constexpr std::size_t kCompareFileLimit = 16u << 20;   // a compare file read whole

void message(const std::string& text) { forms::MsgBox(text, forms::MB_ICONEXCLAMATION); }

// Reads the current object, so it has to be called before another object is loaded over the
// button.
bool optionOn(int n) { return OptionDigit(gSTU.object.options, n) == '1'; }

// A file named by a button: a name without "\" (or "/" of a host path) is taken from the open file's
// directory.
std::string buttonFilePath(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/") != std::string::npos) return name;
    // Joined without a separator, so gFileDir must end in one.
    return gFileDir + name;
}

// The text lines of a file, each trimmed and upper-cased.
std::vector<std::string> upperLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    // The added newline closes a last line that has none. A file that already ends in a newline
    // therefore yields one more, empty line: "YES\r\nNO\r\n" gives "YES", "NO" and "", and an
    // empty field counts as listed there.
    for (char c : bytes + "\n") {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(UpperCase(TrimBlanks(line)));
            // Characters beyond kLineLimit are dropped, but the line goes on until its newline, so
            // the tail does not become a line of its own.
            line.clear();
        } else if (line.size() < kLineLimit) {
            line += c;
        }
    }
    return lines;
}

// The data field named on the screen, else in the objects table (then loaded as the current object).
bool findDataField(const std::string& name) {
    // On success the field, not the button, is the current object; the caller has to have copied
    // the button's record before and to return to its row afterwards.
    if (FindObjectOnScreen(name, kDataFieldKind)) return true;
    if (!gSTU.table) return false;
    const std::string wanted = UpperCase(TrimBlanks(name));
    const long row = d4recno(gSTU.table);
    for (d4top(gSTU.table); !d4eof(gSTU.table); d4skip(gSTU.table, 1)) {
        // Rows whose dbModAct is 1 are passed over, here and in the other searches for a field by
        // name.
        if (f4int(gSTU.dbObjType) == kDataFieldKind && f4int(gSTU.dbModAct) != 1 &&
            UpperCase(TrimBlanks(FieldText(gSTU.dbObjName))) == wanted) {
            LoadObjectRecord();
            return true;
        }
    }
    // After a failed search the table stands at its end, so the earlier row and its object are
    // loaded again.
    d4go(gSTU.table, row);
    LoadObjectRecord();
    return false;
}

// The object number of the data field with that name in an objects table read from the top; 0 none.
std::int32_t dataFieldNumber(Data4 objects, const std::string& name) {
    // An objects table without a dbModAct column is accepted; its rows then all count as present.
    const Field4 type = d4field(objects, "dbObjType"), objName = d4field(objects, "dbObjName"),
                 num = d4field(objects, "dbObjNum"), modAct = d4field(objects, "dbModAct");
    const std::string wanted = UpperCase(TrimBlanks(name));
    for (d4top(objects); !d4eof(objects); d4skip(objects, 1))
        if (f4int(type) == kDataFieldKind && (!modAct || f4int(modAct) != 1) &&
            UpperCase(TrimBlanks(FieldText(objName))) == wanted)
            return static_cast<std::int32_t>(f4long(num));
    return 0;
}

Data4 openOtherTable(const std::string& path) {
    const Data4 t = d4open(gDbHandle, HostPath(path));
    if (!t) {
        // CodeBase keeps an error in the shared handle and refuses further work while it is set.
        // Clearing it lets the tables of the open file go on working after this failure.
        code4errorcode(gDbHandle, 0);
        message("ERROR:  Cannot Open " + path);
    }
    return t;
}

// Appends a folder to another file's folders table as Add Folder names one: the last id + 1, named
// "FOLDER" + the first free number from it.
void appendOtherFolder(Data4 folders) {
    const Field4 ownFID = d4field(folders, "dbOwnFID"), gotoFID = d4field(folders, "dbGotoFID");
    // With no tag selected the table is in record order, so d4bottom finds the row added last and
    // not the highest one of some index.
    d4tag_select(folders, 0);
    long id = 1;
    std::vector<std::string> names;
    // An empty table keeps id 1.
    if (d4bottom(folders) == r4success && !d4eof(folders)) id = f4long(ownFID) + 1;
    for (d4top(folders); !d4eof(folders); d4skip(folders, 1)) names.push_back(UpperCase(TrimBlanks(FieldText(gotoFID))));
    std::string name;
    // Only the name moves on when a number is taken: with last id 4 and FOLDER5 already present,
    // the new row gets id 5 and the name FOLDER6.
    for (long k = id;; ++k) {
        name = "FOLDER" + std::to_string(k);
        if (std::find(names.begin(), names.end(), name) == names.end()) break;
    }
    // The appended row becomes the current one, so the two assignments below go into it.
    CheckDbError(d4append_blank(folders));
    f4assign_long(ownFID, id);
    f4assign(gotoFID, name);
}

// Stores the value into the last folder of another authoring file (a new one first with newFolder).
void storeInOtherFile(const std::string& base, const std::string& fieldName, const std::string& value, bool newFolder) {
    std::int32_t n = 0;
    // The objects table is needed only to turn the field's name into its number, and is closed
    // before the folders are opened.
    if (const Data4 objects = openOtherTable(base + ".STU")) {
        n = dataFieldNumber(objects, fieldName);
        d4close(objects);
    } else {
        return;
    }
    if (n == 0) {
        message("Answer Field not Found");
        return;
    }
    const Data4 folders = openOtherTable(base + ".dbf");
    if (!folders) return;
    const std::string index = base + kFoldersFiles.index;
    // With the index open, CodeBase updates it along with an appended folder; otherwise the new
    // row would be missing from it. A file that has no index is written without one.
    if (dosfs::FileExists(HostPath(index)) && !i4open(folders, HostPath(index))) {
        code4errorcode(gDbHandle, 0);
        message("ERROR:  Cannot Open " + index);
        d4close(folders);
        return;
    }
    Field4 column = 0;
    {
        // A missing column is an expected outcome, tested below, so the error report is switched
        // off for this block alone. Number 12 looks for column "F12".
        FieldNameErrorsOff quiet;
        column = d4field(folders, "F" + std::to_string(n));
    }
    if (column) {
        if (newFolder) appendOtherFolder(folders);
        // A folder appended just before is also last in record order, so new and existing folders
        // are reached the same way.
        d4tag_select(folders, 0);
        d4bottom(folders);
        StoreTextInColumn(column, value);
    }
    // Closing writes out pending changes, so a write failure can first show here.
    if (d4close(folders) != r4success) {
        code4errorcode(gDbHandle, 0);
        message("ERROR:  Cannot Write " + base + ".dbf");
    }
}

// Stores the value into folder column F<n> of a folder row of the open file and redraws the field.
void storeInOpenFile(std::int32_t fieldRow, long folderRow, const std::string& value) {
    // Both tables belong to the screen in use, so their rows are noted and put back after the
    // store.
    const long objectRow = d4recno(gSTU.table), currentFolder = d4recno(gDBF.table);
    d4go(gSTU.table, fieldRow);
    LoadObjectRecord();
    const ObjectRecord field = gSTU.object;
    if (const Field4 column = FolderColumn(field.objNum)) {
        d4go(gDBF.table, folderRow);
        if (StoreTextInColumn(column, value, TrimBlanks(field.commonC[0]))) {
            // Marked as changed and flushed only when the text was really stored.
            gDbfChanged = true;
            d4flush(gDBF.table);
        }
        d4go(gDBF.table, currentFolder);
        // Redrawn only if the folder written is the one on display, and after the folders table is
        // back on its earlier row.
        if (folderRow == gFolderRec) RefreshRegion(field.x1, field.y1, field.x2, field.y2, true);
    }
    d4go(gSTU.table, objectRow);
    LoadObjectRecord();
}

// The objects-table row of the data field with that name in the open file (read from the top in the
// current order), 0 when none; the table's position is kept.
std::int32_t openFileDataField(const std::string& name) {
    const long row = d4recno(gSTU.table);
    const std::string wanted = UpperCase(TrimBlanks(name));
    std::int32_t found = 0;
    // The step still moves on once after a match, which does no harm since the row number is
    // already taken. Record numbers start at 1, so 0 can mean none.
    for (d4top(gSTU.table); !d4eof(gSTU.table) && !found; d4skip(gSTU.table, 1))
        if (f4int(gSTU.dbObjType) == kDataFieldKind && f4int(gSTU.dbModAct) != 1 &&
            UpperCase(TrimBlanks(FieldText(gSTU.dbObjName))) == wanted)
            found = static_cast<std::int32_t>(d4recno(gSTU.table));
    d4go(gSTU.table, row);
    return found;
}

// Answer and Keypad: the value into the answer field of the answer file.
void storeAnswer(const std::string& file, const std::string& fieldName, const std::string& value, bool newFolder,
                 bool intoCurrentFolder) {
    // A refused file name, an empty field name or a missing table file ends the action without a
    // message.
    const std::string base = AnswerFileBase(file);
    if (base.empty() || fieldName.empty() || !dosfs::FileExists(HostPath(base + ".STU")) ||
        !dosfs::FileExists(HostPath(base + ".dbf")))
        return;
    // Names are compared trimmed and without regard to case. If no file is open, the name left in
    // gFileName does not count.
    if (UpperCase(TrimBlanks(file)) != UpperCase(TrimBlanks(gFileName)) || !gFileOpen) {
        storeInOtherFile(base, fieldName, value, newFolder);
        return;
    }
    // The open file: through its open tables, never its permanent files behind its back.
    const std::int32_t fieldRow = openFileDataField(fieldName);
    if (fieldRow == 0) {
        message("Answer Field not Found");
        return;
    }
    long folderRow = gFolderRec;
    if (!intoCurrentFolder) {
        if (newFolder) AddFolder(true, false);
        // Taken after AddFolder, so the position AddFolder leaves is the one kept.
        const long here = d4recno(gDBF.table);
        const Tag4 tag = d4tag_selected(gDBF.table);
        // The tag is lifted to reach the last folder in record order, then selected again before
        // the return to the earlier row, so the view's order is unchanged.
        d4tag_select(gDBF.table, 0);
        d4bottom(gDBF.table);
        folderRow = d4recno(gDBF.table);
        d4tag_select(gDBF.table, tag);
        d4go(gDBF.table, here);
    }
    storeInOpenFile(fieldRow, folderRow, value);
}

// Compares two texts as the column's type orders them: numbers by value, dates by calendar.
int compareValues(int type, const std::string& field, const std::string& value) {
    if (type == 'N') {
        // By value 9 comes before 10; as text "9" would sort after "10".
        const double a = ReadTypedNumber(field, ""), b = ReadTypedNumber(value, "");
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (type != 'C') {
        const std::optional<std::string> a = ReadTypedDate(field, false), b = ReadTypedDate(value, false);
        // Dates come back in the form date4format takes, year first, so comparing them as text
        // gives calendar order. If either side is no date, the plain text comparison below
        // decides.
        if (a && b) return a->compare(*b) < 0 ? -1 : a->compare(*b) > 0 ? 1 : 0;
    }
    return field.compare(value) < 0 ? -1 : field.compare(value) > 0 ? 1 : 0;
}

}  // namespace

std::string AnswerFileBase(const std::string& name) {
    const std::string n = TrimBlanks(name);
    // Only a bare name is accepted: separators, a drive colon or ".." give an empty result, which
    // storeAnswer takes as a refusal. An accepted name lies directly in gFileDir.
    if (n.empty() || n.find_first_of("\\/:") != std::string::npos || n.find("..") != std::string::npos) return {};
    return gFileDir + n;
}

void ViewAction(const std::string& kindWord) {
    if (!gDBF.table) return;
    ButtonRowGuard button;
    const bool print = kindWord == "Print";
    // The texts and options are copied first, because the dialogs and searches below may change
    // the current object.
    const std::string search = UpperCase(TrimBlanks(gSTU.object.commonC[0]));
    const std::string sort = UpperCase(TrimBlanks(gSTU.object.commonC[1]));
    const std::string table = UpperCase(TrimBlanks(gSTU.object.commonC[2]));
    const bool clearSearch = optionOn(1), clearSort = optionOn(2), delay = optionOn(3), orJoin = optionOn(4);
    const long folder = d4recno(gDBF.table);
    // Stays true unless this press merely extends the delayed filter or hands over to the table
    // view; it decides whether TakeViewFolder runs at the end.
    bool redraw = true;
    if (clearSearch) {
        SetViewQuery("");
        // The changed query takes effect with relate4top, which also moves to the first folder,
        // hence the return to the remembered one. The count of -1 marks the stored number as out
        // of date.
        relate4top(gFolderView);
        d4go(gDBF.table, folder);
        gViewButtonFilter.clear();
        gViewFolderCount = -1;
    }
    if (clearSort) {
        relate4sort_set(gFolderView, "");
        relate4top(gFolderView);
        d4go(gDBF.table, folder);
    }
    if (search == "{MENU}") {
        ViewBySearch();
    } else if (search == "{USER-DEFINABLE}") {
        gNameInput = "TEMP";
        gViewCreateMode = 1;
        gDefinitionType = "QSRCH";
        // The entry made here is temporary, so the changed flag of the definitions is put back
        // once its row is gone.
        const bool defChanged = gDefChanged;
        ShowViewCreate();
        const std::int32_t appended = gViewCreateAppendedRec;
        if (!gCancelled) {
            d4go(gDEF.table, gDefinitionRec);
            ApplySearchCriteria(false);
            TakeViewFolder();
        }
        // Exactly the row this entry appended goes, whether it was confirmed or cancelled.
        if (appended > 0 && d4go(gDEF.table, appended) == r4success) {
            // d4delete only marks the row; d4pack removes it from the table.
            d4delete(gDEF.table);
            CheckDbError(d4pack(gDEF.table));
        }
        gViewCreateAppendedRec = 0;
        gDefChanged = defChanged;
    } else if (search == "{EXECUTE}") {
        // Applies the filter that earlier buttons with the delay option collected in
        // gViewButtonFilter.
        if (!SetViewQuery(gViewButtonFilter)) {
            message("ERROR:  Invalid Search Criteria");
            d4go(gDBF.table, folder);
            return;
        }
        if (relate4top(gFolderView) == r4eof) {
            message("No Folders Matching the Search Criteria Found");
            // No match: the query is dropped and the old folder returns, and the early return also
            // skips this button's sort, table and redraw.
            SetViewQuery("");
            relate4top(gFolderView);
            d4go(gDBF.table, folder);
            gViewFolderCount = -1;
            return;
        }
        gViewFolderCount = -1;
        forms::MsgBox(std::to_string(FolderCountInView()) + " Matches Found", forms::MB_ICONINFORMATION);
        // Back to the first match after counting, so that TakeViewFolder below starts from there.
        relate4top(gFolderView);
    } else if (!search.empty()) {
        if (const std::int32_t rec = FindDefinition("QSRCH", search)) {
            d4go(gDEF.table, rec);
            if (delay) {
                redraw = false;
                const std::string expression = ApplySearchCriteria(true);
                if (!expression.empty()) {
                    // The brackets keep the operators inside one criterion together when parts are
                    // joined: "(A)" followed by B with the OR option becomes "(A) .OR. (B)".
                    const std::string part = "(" + expression + ")";
                    gViewButtonFilter = gViewButtonFilter.empty()
                                            ? part
                                            : gViewButtonFilter + (orJoin ? " .OR. " : " .AND. ") + part;
                }
            } else {
                ApplySearchCriteria(false);
            }
        }
    }
    if (!sort.empty()) {
        if (const std::int32_t rec = FindDefinition("SORT", sort)) {
            d4go(gDEF.table, rec);
            ApplySortOrder();
        }
    }
    if (!table.empty()) {
        if (print) {
            if (const std::int32_t rec = FindDefinition("PRN", table)) PrintReport(rec);
            else message("Specified Report Not Found");
        } else {
            redraw = false;
            if (const std::int32_t rec = FindDefinition("TABLE", table)) {
                gDefinitionType = "TABLE";
                d4go(gDEF.table, rec);
                ShowTableView();
                if (!gCancelled) {
                    // gResult holds the record number of the folder picked in the table view.
                    d4go(gDBF.table, gResult);
                    const std::string name = FieldText(gDBF.dbGotoFID);
                    // The folder's name is read while its row is current, and the button's row is
                    // restored before the jump to the new folder.
                    button.restore();
                    GoToFileFolderScreen("", name, "");
                } else {
                    // Cancelling the table view also takes back the search and the sort this
                    // button has just applied.
                    if (!search.empty()) ClearSearch();
                    if (!sort.empty()) ClearSort();
                    d4go(gDBF.table, folder);
                }
            }
        }
    }
    if (redraw) TakeViewFolder();
}

void AnswerAction() {
    ButtonRowGuard button;
    // For this button the record's objName holds the value to store, commonC[0] the answer file
    // and fldName the field in it.
    const ObjectRecord b = gSTU.object;
    storeAnswer(TrimBlanks(b.commonC[0]), TrimBlanks(b.fldName), TrimBlanks(b.objName), OptionDigit(b.options, 1) == '1',
                false);
}

void KeypadAction() {
    ButtonRowGuard button;
    ShowKeyPadTool();
    // A cancelled keypad stores nothing; gNameInput is read only after this test.
    if (gCancelled) return;
    const ObjectRecord b = gSTU.object;
    const std::string file = TrimBlanks(b.fileName);
    const bool sameFile = UpperCase(file) == UpperCase(TrimBlanks(gFileName));
    // Into the open file the value goes to the current folder, "New Folder" or not.
    storeAnswer(file, TrimBlanks(b.fldName), TrimBlanks(gNameInput), OptionDigit(b.options, 1) == '1' && !sameFile,
                sameFile);
}

void DataAction() {
    if (!gSTU.table || !gDBF.table) return;
    // Rows are remembered by hand here, without a guard, because two of the exits below must not
    // return to them.
    const long buttonRow = d4recno(gSTU.table), folderRow = d4recno(gDBF.table);
    const int buttonIndex = gHitObjectIndex;
    const bool editOn = optionOn(3), addFolder = optionOn(1), deleteFolder = optionOn(2);
    const std::string field = TrimBlanks(gSTU.object.fldName);
    const auto setDataEntry = [](bool on) {
        gDataEntry = on;
        callLink(folderDataLinks().checkDataEntry, on);
    };
    if (FindObjectOnScreen(field, kDataFieldKind)) {
        // Without a handle the field cannot be edited yet, so the button is made current again and
        // the action ends.
        if (GetDataFieldHandle() == 0) {
            message("Selected Data Field must be Saved Before It Can be Edited");
            d4go(gSTU.table, buttonRow);
            LoadObjectRecord();
            gHitObjectIndex = buttonIndex;
            return;
        }
        setDataEntry(true);
        // Any value but 0 keeps the wait below going; 2 notes that data entry stays on afterwards,
        // 1 that it ends with this field.
        gDataButtonEntry = editOn ? 2 : 1;
        ShowDataFieldEditor();
        // The wait ends with the keys that leave the field, or when the file, the screen or the
        // presentation it began on goes away; then no remembered row is touched.
        const std::string file = gFileName;
        const std::int32_t folderId = gFolderId;
        const int screen = gScreenNo;
        const bool previewing = gPreviewing;
        const auto stillThere = [&] {
            return gFileOpen && gFileName == file && gFolderId == folderId && gScreenNo == screen &&
                   gPreviewing == previewing;
        };
        while (gDataButtonEntry != 0 && stillThere()) forms::DoEvents();
        // The remembered rows may now belong to another file or screen, so only the flags are
        // reset.
        if (!stillThere()) {
            gDataButtonEntry = 0;
            if (!editOn) setDataEntry(false);
            return;
        }
        if (!editOn) {
            setDataEntry(false);
            SaveDataFieldEdit();
        }
    } else if (!editOn) {
        // The field is not on this screen, so the button just switches data entry: off with a save
        // here, on in the branch below.
        setDataEntry(false);
        SaveDataFieldEdit();
    } else {
        setDataEntry(true);
        BeginDataFieldEdit();
    }
    if (addFolder) {
        AddFolder(true, false);
        FindObjectOnScreen(field, kDataFieldKind);
    } else if (deleteFolder) {
        DeleteFolder(false);
        // The remembered folder row may be the one just deleted, so neither table is moved back.
        return;
    }
    d4go(gSTU.table, buttonRow);
    LoadObjectRecord();
    gHitObjectIndex = buttonIndex;
    d4go(gDBF.table, folderRow);
}

void CompareAction() {
    ButtonRowGuard button;
    // Copied because findDataField loads the data field over the button's record; the operator,
    // value and links are still needed afterwards.
    const ObjectRecord b = gSTU.object;
    const int op = b.commonN[0];
    const std::string value = UpperCase(TrimBlanks(b.commonC[1]));
    std::string file = UpperCase(TrimBlanks(b.fileName));
    file = buttonFilePath(file);
    if (!findDataField(b.fldName)) {
        message("Selected Data Field Not Found");
        return;
    }
    // Taken before restore(), which brings the button back as the current object.
    const std::int32_t n = gSTU.object.objNum;
    button.restore();
    const Field4 column = FolderColumn(n);
    if (!column) {
        message("Data Field Not Found in DBF File");
        return;
    }
    // The comparison is about the folder on display, so the table is moved there if it stands
    // elsewhere.
    if (gFolderRec > 0 && d4recno(gDBF.table) != gFolderRec) d4go(gDBF.table, gFolderRec);
    const int type = f4type(column);
    std::string fieldText = UpperCase(TrimBlanks(FieldText(column)));
    std::string wanted = value;
    if (type == 'N') {
        wanted = NumericCharsOnly(value);
    } else if (type != 'C') {
        // The typed date is brought to the same form as the stored one, so that equality can be
        // tested as text. A value that is no date stays as typed.
        if (const std::optional<std::string> d = ReadTypedDate(value, false); d && !d->empty())
            wanted = date4format(*d, "mm/dd/yy");
        // A stored 20240305 becomes 03/05/24.
        fieldText = TrimBlanks(date4format(FieldText(column), "mm/dd/yy"));
    }
    bool result = false, decided = true;
    if (op == 0 || op == 1) {
        if (!value.empty()) {
            // Operator 0 asks for equal, 1 for different: YES against YES gives true for 0 and,
            // since true is not equal to false, false for 1.
            result = (fieldText == wanted) == (op == 0);
        } else if (!dosfs::FileExists(HostPath(file))) {
            // Without a value the file is searched instead. If it is missing or unreadable, result
            // stays false and, after the message, the link for false is followed.
            message("Compare File not Found");
        } else if (const std::optional<std::string> bytes = dosfs::readFileHead(HostPath(file), kCompareFileLimit)) {
            const std::vector<std::string> lines = upperLines(*bytes);
            // A whole line has to match; part of a line does not count.
            const bool listed = std::find(lines.begin(), lines.end(), fieldText) != lines.end();
            result = op == 0 ? listed : !listed;
        } else {
            message("ERROR:  Cannot Read " + file);
        }
    } else if (!value.empty()) {
        const int order = compareValues(type, fieldText, wanted);
        // Operator 2 is less, 3 greater, 4 less or equal, and other values greater or equal.
        result = op == 2 ? order < 0 : op == 3 ? order > 0 : op == 4 ? order <= 0 : order >= 0;
    } else {
        // Order has no meaning against a list of lines, so without a value these operators follow
        // neither link.
        decided = false;
    }
    if (!decided) {
        message("The Selected Operator is Invalid for File Comparisons");
        return;
    }
    const std::string link = TrimBlanks(result ? b.commonC[2] : b.commonC[3]);
    if (!FindButtonOnScreen(link)) {
        message("Selected Link Button Not Found");
        return;
    }
    ExecuteButton();
}

void WriteAction() {
    ButtonRowGuard button;
    const ObjectRecord b = gSTU.object;
    // The digit becomes a number: 1 replaces the file, 2 appends to it, 3 reads its first line
    // into the field; other values do nothing.
    const int mode = OptionDigit(b.options, 1) - '0';
    const std::string file = buttonFilePath(TrimBlanks(b.fileName));
    if (!findDataField(b.fldName)) {
        message("Selected Data Field Not Found");
        return;
    }
    // Copied for the field's rectangle and commonC[0], which the reading branch needs.
    const ObjectRecord field = gSTU.object;
    const Field4 column = FolderColumn(field.objNum);
    if (!column) {
        message("Error reading data base");
        return;
    }
    if (gFolderRec > 0 && d4recno(gDBF.table) != gFolderRec) d4go(gDBF.table, gFolderRec);
    const std::string value = UpperCase(TrimBlanks(FieldText(column)));
    const std::string host = HostPath(file);
    if (mode == 1 || mode == 2) {
        // The value goes out in upper case with a DOS line end, which the reading branch and
        // upperLines both strip.
        const bool ok = mode == 1 ? dosfs::writeFile(host, value + "\r\n") : dosfs::appendFile(host, value + "\r\n");
        if (!ok) message("ERROR:  Cannot Write " + file + ": " + dosfs::lastError());
    } else if (mode == 3) {
        if (!dosfs::FileExists(host)) {
            message("File Not Found");
            return;
        }
        // Only the first line is wanted, so at most kLineLimit bytes are read, however long the
        // file is.
        const std::optional<std::string> head = dosfs::readFileHead(host, kLineLimit);
        if (!head) {
            message("ERROR:  Cannot Read " + file + ": " + dosfs::lastError());
            return;
        }
        if (head->empty()) return;  // an empty file leaves the field as it is
        // Without a newline find gives npos and substr takes the whole text. "12\r\nAB" gives
        // "12\r", and the next step leaves "12".
        std::string line = head->substr(0, head->find('\n'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Flag, flush and redraw follow only when the text was accepted into the column.
        if (StoreTextInColumn(column, line, TrimBlanks(field.commonC[0]))) {
            gDbfChanged = true;
            d4flush(gDBF.table);
            RefreshRegion(field.x1, field.y1, field.x2, field.y2, true);
        }
    }
}

FolderDataLinks& folderDataLinks() {
    // Created on the first call, so other files can use the links during start-up whatever their
    // order of initialisation.
    static FolderDataLinks links;
    return links;
}

// Has to run before a data button is pressed, since the button code reaches these functions
// through this table.
void InstallDataButtonActions() {
    ButtonActions& a = buttonActions();
    a.ViewAction = ViewAction;
    a.AnswerAction = AnswerAction;
    a.DataAction = DataAction;
    a.CompareAction = CompareAction;
    a.KeypadAction = KeypadAction;
    a.WriteAction = WriteAction;
}
