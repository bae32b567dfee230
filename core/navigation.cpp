// Folders, screens and navigation: the one routine through which file, folder and screen change,
// stepping through the view relation gFolderView, adding/deleting/renaming folders and screens, and the
// routines that read and write the screens-table rows.
#include "core/navigation.h"

#include <cmath>
#include <cstdlib>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_commit.h"
#include "core/filestore_internal.h"
#include "core/filestore_links.h"
#include "core/statusline.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

namespace {

// AddScreen tests the count before raising it, so the 99th screen can be added and a 100th is
// refused.
constexpr int kMaxScreens = 99;
constexpr int kFolderNameWidth = 15;

// A folder name as stored in dbGotoFID: capitals, cut or padded to the field's 15 characters.
std::string StoredFolderName(const std::string& name) {
    // "folder1" becomes "FOLDER1" and eight blanks. Names that differ only after the 15th
    // character give the same stored name, so the second of them counts as a duplicate.
    std::string stored = UpperCase(TrimBlanks(name)).substr(0, kFolderNameWidth);
    stored.resize(kFolderNameWidth, ' ');
    return stored;
}

// Opens another file of the current directory (steps 2.2 to 2.5 of a file change).
void ChangeFile(const std::string& file, const std::string& folder, const std::string& screen) {
    // Tested while the current file is still open, so that a wrong name costs the author nothing.
    if (!dosfs::FileExists(gFileDir + file + ".STU")) {
        forms::MsgBox("File '" + file + "' Not Found", forms::MB_ICONEXCLAMATION);
        return;
    }
    // The other set is locked before the current file is closed, so that a refusal leaves the author where he is.
    dosfs::FileLock target;
    if (!LockFileSet(target, gFileDir, file)) return;
    CloseFile();
    // When the close ends with gCancelled set, the change stops before the set lock and the file
    // names are replaced.
    if (gCancelled) return;
    // The lock passes from the local variable to the holder for the open set, so it outlasts this
    // function. From here on a failure has to release it explicitly.
    OpenSetLock() = std::move(target);
    gFileName = gWorkName = file;
    if (!BeginOpeningFileSet()) {
        OpenSetLock().release();
        RefreshStatusLine();
        return;
    }
    const std::string base = gFileDir + gFileName, work = gWorkDir + gWorkName;
    for (const FileSetTable* t : kFileSetTables) {
        // The permanent table must copy. If one fails, the work copies made so far are deleted, so
        // that no partial set stays behind.
        if (!CopyOrReport(base + t->permanent, work + t->work)) {
            DeleteWorkCopies();
            OpenSetLock().release();
            RefreshStatusLine();
            return;
        }
        // An empty index name means that the table has none, and an index file that is not there
        // is no error.
        if (*t->index) CopyIfExists(base + t->index, work + t->workIndex);
    }
    // The work copies have just been made from the permanent files, so there is nothing to save
    // yet.
    gFileSaved = true;
    OpenWorkCopiesForEditing(work, gWorkName, folder, screen);
}

// The screen a screen target asks for, from the current one.
int TargetScreen(const std::string& target, int current) {
    // Numbers are not checked against gScreenCount here; GoToFileFolderScreen does that. With 5
    // screens, "9" comes back as 9 and the caller then stays on the old screen.
    if (target.empty()) return current;
    if (target == "<FIRST>") return 1;
    if (target == "<LAST>") return gScreenCount;
    if (target == "<NEXT>") return current < gScreenCount ? current + 1 : current;
    if (target == "<PREVIOUS>") return current > 1 ? current - 1 : current;
    char* end = nullptr;
    const double value = std::strtod(target.c_str(), &end);
    // strtod leaves end at the start when it reads no number, so plain text keeps the current
    // screen, while "3abc" counts as 3.
    if (end == target.c_str()) return current;
    const long rounded = std::lround(value);
    // "2.5" rounds to 3. Zero, negative numbers and values beyond 16 bits, the size of the screen
    // number in ScreenRecord, keep the current screen.
    return rounded > 0 && rounded <= 32767 ? static_cast<int>(rounded) : current;
}

// Moves the folders table as a folder target asks; the kit's result (0 = moved).
int MoveToTargetFolder(const std::string& target) {
    if (target == "<FIRST>") return relate4top(gFolderView);
    if (target == "<LAST>") return relate4bottom(gFolderView);
    if (target == "<NEXT>") {
        const int rc = relate4skip(gFolderView, 1);
        // A step beyond the last folder runs off the view, so the table is brought back to the
        // last folder and the move still succeeds.
        return rc == r4eof ? relate4bottom(gFolderView) : rc;
    }
    // Here a failed step is passed on, and its nonzero result makes the caller restore the old
    // folder and screen.
    if (target == "<PREVIOUS>") return relate4skip(gFolderView, -1);
    // An unknown name is not an error: 0 is returned without a move, so the caller keeps the row
    // the table stands on and still applies the screen target.
    const long row = FindFolderByName(target);
    return row > 0 ? d4go(gDBF.table, row) : 0;
}

}  // namespace

// A different file goes to ChangeFile with the folder and screen targets. Otherwise the screen is
// worked out first and the folder moved second, and gScreenNo is set only when the result of the
// folder move is known, so that a failed move changes neither.
void GoToFileFolderScreen(const std::string& fileIn, const std::string& folderIn, const std::string& screenIn) {
    const std::int32_t oldId = gFolderId, oldRec = gFolderRec;
    const std::string oldName = gFolderName;
    const int oldScreen = gScreenNo;
    // 0 stands for no row to return to; restoreFolder then leaves the table where it is.
    const long tableRow = gFileOpen && gDBF.table ? d4recno(gDBF.table) : 0;
    callLink(fileStoreLinks().saveDataFieldEdit);
    StopLinkTimer();
    const std::string file = UpperCase(TrimBlanks(fileIn));
    const std::string folder = UpperCase(TrimBlanks(folderIn));
    const std::string screen = UpperCase(TrimBlanks(screenIn));

    // Naming the file that is already open is no file change; only the folder and screen targets
    // are then applied.
    if (!file.empty() && file != UpperCase(gFileName)) {
        ChangeFile(file, folderIn, screenIn);
        return;
    }
    gResult = 0;
    if (!gFileOpen || !gDBF.table) {
        callLink(fileStoreLinks().displayScreen);
        RefreshStatusLine();
        return;
    }
    int newScreen = TargetScreen(screen, gScreenNo);
    // With an empty target gResult stays 0 and the folder is taken from the row the table stands
    // on. A caller that passes "" must therefore leave the table on the folder it wants, as
    // DeleteFolder does.
    if (!folder.empty()) gResult = MoveToTargetFolder(folder);

    const auto restoreFolder = [&] {
        gFolderId = oldId;
        gFolderRec = oldRec;
        gFolderName = oldName;
        if (tableRow > 0) d4go(gDBF.table, tableRow);
    };
    if (gResult == 0) {
        const long row = d4recno(gDBF.table);
        // A position outside the table names no folder, so its fields are not read. The old folder
        // comes back, but the new screen still applies.
        if (row < 1 || row > d4RecCount(gDBF.table)) {
            restoreFolder();
        } else {
            gFolderId = static_cast<std::int32_t>(f4long(gDBF.dbOwnFID));
            gFolderRec = static_cast<std::int32_t>(row);
            gFolderName = FieldText(gDBF.dbGotoFID);
        }
        // This catches a number above the count, such as screen 9 of 5, and keeps the old screen.
        if (newScreen < 1 || newScreen > gScreenCount) newScreen = oldScreen;
        gScreenNo = newScreen;
    } else {
        restoreFolder();
        gScreenNo = oldScreen;
    }
    callLink(fileStoreLinks().displayScreen);
    RefreshStatusLine();
}

// ---- Screens ----------------------------------------------------------------------------------------------

void AddScreen() {
    if (!gFileOpen) return;
    if (gScreenCount >= kMaxScreens) {
        forms::MsgBox("Only 99 Screens Allowed", forms::MB_ICONEXCLAMATION);
        return;
    }
    // The count goes up before the jump, because GoToFileFolderScreen refuses a screen above
    // gScreenCount: 4 becomes 5, then "5" is a valid target.
    ++gScreenCount;
    GoToFileFolderScreen("", "", std::to_string(gScreenCount));
}

// Only the last screen can go because no row is renumbered here; removing one from the middle
// would leave a gap in the numbers 1 to gScreenCount.
void DeleteScreen() {
    if (!gFileOpen) return;
    if (gScreenNo != gScreenCount) {
        forms::MsgBox("Only the Last Screen in the File may be Deleted", forms::MB_ICONINFORMATION);
        return;
    }
    if (gScreenCount <= 1) {
        forms::MsgBox("Cannot Delete Only Screen In File", forms::MB_ICONEXCLAMATION);
        return;
    }
    if (forms::MsgBox("All Objects on this Screen will be Deleted for Every Folder in the File",
                      forms::MB_OKCANCEL | forms::MB_ICONSTOP) != forms::IDOK)
        return;
    const int screen = gScreenNo;
    // Tag 0 means record order, so the walk covers the objects of every folder rather than
    // following the screen index.
    d4tag_select(gSTU.table, 0);
    for (int rc = d4top(gSTU.table); rc == r4success && !d4eof(gSTU.table); rc = d4skip(gSTU.table, 1)) {
        // Rows that already carry dbModAct 1 are passed over and keep their mark.
        if (f4int(gSTU.dbOwnScrn) != screen || f4int(gSTU.dbModAct) == 1 || d4deleted(gSTU.table)) continue;
        const int kind = f4int(gSTU.dbObjType);
        if (kind == kDataFieldKind || kind == kImageFieldKind) gRestructure = true;
        // An image field's row is only marked, so it survives the pack below; other kinds are
        // deleted. Both field kinds ask for a restructure through gRestructure.
        if (kind == kImageFieldKind) f4assign_int(gSTU.dbModAct, 1);
        else d4delete(gSTU.table);
    }
    gStuChanged = true;
    // d4delete only marks rows; the pack removes them and renumbers the rest, so record numbers of
    // this table taken earlier no longer hold.
    CheckDbError(d4pack(gSTU.table));
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    d4tag_select(gSCR.table, 0);
    for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1))
        if (f4int(gSCR.dbOwnScrn) == screen) d4delete(gSCR.table);
    gScrChanged = true;
    CheckDbError(d4pack(gSCR.table));
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    // Lowered before the jump so that the target is the new last screen: from 5 of 5 to 4 of 4.
    --gScreenCount;
    GoToFileFolderScreen("", "", std::to_string(gScreenCount));
}

// ---- Folders ----------------------------------------------------------------------------------------------

long FindFolderByName(const std::string& name) {
    if (!gDBF.table || TrimBlanks(name).empty()) return 0;
    const long row = d4recno(gDBF.table);
    const Tag4 tag = d4tag_selected(gDBF.table);
    // The seek needs the name index and moves the table. Tag and row are both put back afterwards,
    // so callers can ask in the middle of their own work.
    d4tag_select(gDBF.table, gDBF.tagGotoFID);
    // The whole 15-character key: "FOLDER1" never finds "FOLDER10".
    const long found = d4seek(gDBF.table, StoredFolderName(name)) == r4success ? d4recno(gDBF.table) : 0;
    d4tag_select(gDBF.table, tag);
    d4go(gDBF.table, row);
    return found;
}

namespace {

// Asks for a folder name until it is unique; false when cancelled. The name is returned in capitals.
bool AskUniqueFolderName(std::string& name) {
    // gNameInput carries the text both ways: the proposal goes out in it and the author's entry
    // comes back in it.
    gNameInput = name;
    for (;;) {
        gCancelled = false;
        const auto& prompt = fileStoreLinks().getName;
        // A prompt that is not connected counts as cancelled, otherwise the loop could not end.
        if (!prompt || !prompt("Enter Folder Name")) {
            gCancelled = true;
            return false;
        }
        name = UpperCase(TrimBlanks(gNameInput));
        if (name.empty()) continue;
        // The comparison uses the stored form, so an entry that matches an existing name in its
        // first 15 characters is refused.
        if (FindFolderByName(name) == 0) return true;
        forms::MsgBox("Duplicate Folder Name '" + name + "'.", forms::MB_OK);
        gNameInput = name;
    }
}

}  // namespace

void AddFolder(bool noPrompt, bool goThere) {
    if (!gFileOpen) return;
    // The seeks for the icon marks below move the objects table; without a jump this row is
    // restored at the end.
    const long objectRow = d4recno(gSTU.table);
    const Tag4 tag = d4tag_selected(gDBF.table);
    d4tag_select(gDBF.table, 0);
    d4bottom(gDBF.table);
    // The id follows that of the last record, not the number of rows: folders 1, 2 and 5 give 6.
    // Deleting the last record's folder makes its id available again.
    const long newId = f4long(gDBF.dbOwnFID) + 1;
    d4tag_select(gDBF.table, tag);
    std::string name;
    // The number in the name starts at the id but may run ahead of it: if FOLDER6 is taken, the
    // folder with id 6 is proposed as FOLDER7.
    for (long k = newId;; ++k) {
        name = "FOLDER" + std::to_string(k);
        if (FindFolderByName(name) == 0) break;
    }
    // Asked before the append, so that cancelling adds no row.
    if (!noPrompt && !AskUniqueFolderName(name)) return;
    CheckDbError(d4append_blank(gDBF.table));
    f4assign_long(gDBF.dbOwnFID, newId);
    f4assign(gDBF.dbGotoFID, StoredFolderName(name));
    d4flush(gDBF.table);
    const long newRow = d4recno(gDBF.table);
    gDbfChanged = true;
    gFolderCount = static_cast<std::int32_t>(d4RecCount(gDBF.table));
    // -1 marks the cached count as out of date; FolderCountInView counts again when next asked.
    gViewFolderCount = -1;
    if (gUseIcons == 2) {
        d4tag_select(gSTU.table, gSTU.tagScrnOrder);
        // A new folder shows the Global objects, stored under folder 0, from the start. Only
        // screens that have such objects get a regeneration mark for it.
        for (int screen = 1; screen <= gScreenCount; ++screen)
            if (d4seek(gSTU.table, OwnScreenKey(0, screen)) == r4success)
                SetScreenRegen(newId, screen, 1);
    }
    if (goThere) {
        // The screen is passed as text so that the author stays on the same screen in the new
        // folder.
        const std::string screen = std::to_string(gScreenNo);
        d4go(gDBF.table, newRow);
        GoToFileFolderScreen("", StoredFolderName(name), screen);
    } else {
        d4go(gDBF.table, newRow);
        if (objectRow > 0) d4go(gSTU.table, objectRow);
        RefreshStatusLine();
    }
}

void DeleteFolder(bool confirm) {
    if (!gFileOpen) return;
    // At least one folder therefore remains after the pack, which the choice of the next row below
    // depends on.
    if (gFolderCount <= 1) {
        forms::MsgBox("The Last Folder In a File May Not Be Deleted", forms::MB_ICONINFORMATION);
        return;
    }
    if (confirm && forms::MsgBox("All Objects on Every Screen In This Folder Will Be Deleted",
                                 forms::MB_OKCANCEL | forms::MB_ICONSTOP) != forms::IDOK)
        return;
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    // The first eight characters of the key carry the folder without the screen, so the seek finds
    // the folder's first object on whichever screen it lies. A landing on another folder's row is
    // ended by the dbOwnFID test.
    for (int rc = d4seek(gSTU.table, OwnScreenKey(gFolderId, 1).substr(0, 8));
         rc != r4eof && !d4eof(gSTU.table) && f4long(gSTU.dbOwnFID) == gFolderId; rc = d4skip(gSTU.table, 1))
        d4delete(gSTU.table);
    gStuChanged = true;
    CheckDbError(d4pack(gSTU.table));
    // The folder's screens rows go with it, so that a later folder with the same id inherits nothing.
    bool screensDeleted = false;
    for (int rc = d4seek(gSCR.table, OwnScreenKey(gFolderId, 0).substr(0, 8));
         rc != r4eof && !d4eof(gSCR.table) && f4long(gSCR.dbOwnFID) == gFolderId; rc = d4skip(gSCR.table, 1)) {
        d4delete(gSCR.table);
        screensDeleted = true;
    }
    if (screensDeleted) {
        gScrChanged = true;
        CheckDbError(d4pack(gSCR.table));
    }
    // gFolderRec is still valid because the folders table has not been packed yet. The table is
    // positioned explicitly, as it may stand on another row.
    d4go(gDBF.table, gFolderRec);
    d4delete(gDBF.table);
    CheckDbError(d4pack(gDBF.table));
    gDbfChanged = true;
    gFolderCount = static_cast<std::int32_t>(d4RecCount(gDBF.table));
    gViewFolderCount = -1;
    // The pack moves later rows up, so the same number now means the following folder: deleting
    // row 2 of 5 shows the former row 3. Deleting row 5 of 5 shows row 4.
    const long row = std::min<long>(gFolderRec, gFolderCount);
    d4go(gDBF.table, row);
    gFolderId = static_cast<std::int32_t>(f4long(gDBF.dbOwnFID));
    gFolderRec = static_cast<std::int32_t>(row);
    gFolderName = FieldText(gDBF.dbGotoFID);
    // Three empty targets change nothing further; the call redraws the screen and the status line
    // for the folder set above.
    GoToFileFolderScreen("", "", "");
}

void RenameFolder() {
    if (!gFileOpen) return;
    if (forms::MsgBox("Reminder:  Changing the Folder Name May Result in 'Dangling References' to the Old Name "
                      "(Goto Buttons, etc.)",
                      forms::MB_OKCANCEL) != forms::IDOK)
        return;
    std::string name = TrimBlanks(gFolderName);
    if (!AskUniqueFolderName(name)) return;
    // Only the name field is rewritten. Objects and screens rows belong to the folder by its id,
    // so they stay attached to it.
    d4go(gDBF.table, gFolderRec);
    f4assign(gDBF.dbGotoFID, StoredFolderName(name));
    d4flush(gDBF.table);
    // Read back from the field so that the variable holds the stored form, in capitals and cut to
    // the field's width.
    gFolderName = FieldText(gDBF.dbGotoFID);
    ShowFolderNamePanel(gFolderName);
    gDbfChanged = true;
}

long FolderCountInView() {
    // Without a view relation the cached value is returned as it stands, which can be -1.
    if (gViewFolderCount != -1 || !gFolderView) return gViewFolderCount;
    const long row = d4recno(gDBF.table);
    long count = 0;
    for (int rc = relate4top(gFolderView); rc == r4success && !d4eof(gDBF.table); rc = relate4skip(gFolderView, 1))
        ++count;
    gViewFolderCount = static_cast<std::int32_t>(count);
    // The count walks the folders table itself, so the row must be put back or the current folder
    // would appear to move.
    d4go(gDBF.table, row);
    return gViewFolderCount;
}

bool FolderAtViewPosition(long position, long& id, std::string& name) {
    if (!gFolderView || position < 1) return false;
    const long row = d4recno(gDBF.table);
    int rc = relate4top(gFolderView);
    // Position 1 is the top and needs no skip; position 4 is the top plus 3. A position past the
    // end returns false and leaves id and name untouched.
    if (rc == r4success && position > 1) rc = relate4skip(gFolderView, position - 1);
    const bool found = rc == r4success && !d4eof(gDBF.table);
    if (found) {
        id = f4long(gDBF.dbOwnFID);
        name = FieldText(gDBF.dbGotoFID);
    }
    d4go(gDBF.table, row);
    return found;
}

// ---- Screens-table rows ----------------------------------------------------------------------------------

void LoadScreenRecord() {
    // The table must already stand on the wanted row. The values go into the one shared record,
    // replacing what it held.
    ScreenRecord& r = gSCR.record;
    r.ownerFolderId = static_cast<std::int32_t>(f4long(gSCR.dbOwnFID));
    r.screen = static_cast<std::int16_t>(f4int(gSCR.dbOwnScrn));
    r.iconId = static_cast<std::int32_t>(f4long(gSCR.dbIconID));
    r.flag = static_cast<std::int16_t>(f4int(gSCR.dbFlag));
    r.regen = static_cast<std::int16_t>(f4int(gSCR.dbRegen));
    r.background = TrimBlanks(FieldText(gSCR.dbBackGrnd));
}

void InitScreenRecord(long folder, int screen) {
    // Fills only the shared record; nothing reaches the table until it is stored. A new record has
    // no icon and no flag, but is marked for regeneration.
    gSCR.record = ScreenRecord{static_cast<std::int32_t>(folder), static_cast<std::int16_t>(screen), 0, 0, 1, ""};
}

// Writes to whichever row the table stands on, so the caller must have appended or found that row
// first.
void StoreScreenRecord() {
    const ScreenRecord& r = gSCR.record;
    f4assign_long(gSCR.dbOwnFID, r.ownerFolderId);
    f4assign_int(gSCR.dbOwnScrn, r.screen);
    f4assign_long(gSCR.dbIconID, r.iconId);
    f4assign_int(gSCR.dbFlag, r.flag);
    f4assign_int(gSCR.dbRegen, r.regen);
    f4assign(gSCR.dbBackGrnd, r.background);
    d4flush(gSCR.table);
    gScrChanged = true;
}

namespace {
bool SeekScreenRow(long folder, int screen) {
    // The tag stays selected and the table stays on the row found, which the callers then read or
    // write.
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    return d4seek(gSCR.table, OwnScreenKey(folder, screen)) == r4success;
}
}  // namespace

bool ScreenFlag(long folder, int screen) {
    if (!gSCR.table || !SeekScreenRow(folder, screen)) return false;
    return f4int(gSCR.dbFlag) != 0;
}

void SetScreenFlag(long folder, int screen, bool on) {
    if (!gSCR.table) return;
    if (SeekScreenRow(folder, screen)) {
        f4assign_int(gSCR.dbFlag, on ? 1 : 0);
        d4flush(gSCR.table);
    } else if (on) {
        CheckDbError(d4append_blank(gSCR.table));
        // A row created for its flag also starts with the regeneration mark that InitScreenRecord
        // sets.
        InitScreenRecord(folder, screen);
        gSCR.record.flag = 1;
        StoreScreenRecord();
    }
}

void SetScreenRegen(long folder, int screen, int mark) {
    if (!gSCR.table) return;
    // In this mode a mark for Global objects goes to the current folder at once. Otherwise it
    // stays on the folder-0 row until SelectScreensForIcons spreads it.
    if (gUseIcons == 1 && folder == 0) folder = gFolderId;
    mark = mark != 0 ? 1 : 0;
    if (SeekScreenRow(folder, screen)) {
        f4assign_int(gSCR.dbRegen, mark);
        d4flush(gSCR.table);
        gScrChanged = true;
    } else if (mark == 1) {
        CheckDbError(d4append_blank(gSCR.table));
        InitScreenRecord(folder, screen);
        StoreScreenRecord();
    }
}

void ClearScreenFlags() {
    if (!gSCR.table) return;
    const Tag4 tag = d4tag_selected(gSCR.table);
    d4tag_select(gSCR.table, 0);
    // Only rows with a flag are written, followed by one flush for the whole walk. The tag is
    // restored, the row is not.
    for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1))
        if (f4int(gSCR.dbFlag) != 0) f4assign_int(gSCR.dbFlag, 0);
    d4flush(gSCR.table);
    d4tag_select(gSCR.table, tag);
}

bool AppendFolderNames(const std::string& file, long start, long count, std::vector<std::string>& names, bool& more) {
    more = false;
    if (file.empty()) {
        if (!gDBF.table) return false;
        const long row = d4recno(gDBF.table);
        int rc = relate4top(gFolderView);
        // Start 21 with count 20 gives the names 21 to 40, as the skip of 20 from the top lands on
        // the 21st.
        if (rc == r4success && start > 1) rc = relate4skip(gFolderView, start - 1);
        for (long n = 0; rc == r4success && !d4eof(gDBF.table) && n < count; ++n) {
            names.push_back(FieldText(gDBF.dbGotoFID));
            rc = relate4skip(gFolderView, 1);
        }
        // The loop has already stepped past the last name taken, so standing on a valid row means
        // that more follow.
        more = rc == r4success && !d4eof(gDBF.table);
        d4go(gDBF.table, row);
        return true;
    }
    const Data4 table = d4open(gDbHandle, HostPath(gFileDir + file + ".dbf"));
    if (table <= 0) {
        // The error of the failed open is cleared from the shared handle, so that it does not
        // affect later calls.
        code4errorcode(gDbHandle, 0);
        return false;
    }
    const Field4 name = d4field(table, "dbGotoFID");
    // A start beyond the last record fails here and adds no names, yet the function returns true
    // with more false, because the table did open.
    int rc = d4go(table, start);
    for (long n = 0; rc == r4success && !d4eof(table) && n < count; ++n) {
        names.push_back(FieldText(name));
        rc = d4skip(table, 1);
    }
    more = rc == r4success && !d4eof(table);
    d4close(table);
    return true;
}

int HighestScreenOf(const std::string& file) {
    const Data4 table = d4open(gDbHandle, HostPath(gFileDir + file + ".stu"));
    if (table <= 0) {
        code4errorcode(gDbHandle, 0);
        return 0;
    }
    const Field4 screen = d4field(table, "dbOwnScrn");
    // Starting at 1 gives an empty objects table one screen and keeps 0 free to mean that the
    // table did not open.
    int highest = 1;
    for (int rc = d4top(table); rc == r4success && !d4eof(table); rc = d4skip(table, 1))
        highest = std::max(highest, f4int(screen));
    d4close(table);
    return highest;
}
