// File > Save and Save As (backups, settings, pending object actions, the restructure of the folders and
// definitions tables, the crash-safe commit of the new generation), File > Delete and the DOS shell.
#include <vector>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_commit.h"
#include "core/filestore_internal.h"
#include "core/filestate.h"
#include "core/filestore_links.h"
#include "core/frmDelImageFile.h"
#include "core/statusline.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/process/process.h"
#include "core/tools.h"

namespace {

// An image file to change once the tables that no longer name it (or name it at a new size) are saved.
struct PendingImageAction {
    bool remove = false;  // false: rescale
    std::string file;
    // Used for a rescale; a removal is queued with both at 0.
    int width = 0, height = 0;
};
// Filled by PurgePendingObjects while the tables are open and worked off after a commit. A save
// that fails leaves the entries here, so the next save that commits carries them out unless
// DropPendingImageActions has emptied the list.
std::vector<PendingImageAction> gPendingImageActions;

void ApplyPendingImageActions() {
    // The list is taken out of the global before the loop, because DoEvents below can run other
    // code that changes the global.
    const auto actions = std::move(gPendingImageActions);
    gPendingImageActions.clear();
    bool shown = false;
    for (const auto& action : actions) {
        if (action.remove) {
            dosfs::removeFile(action.file);
            continue;
        }
        shown = true;
        callLink(fileStoreLinks().showMessageWindow, gAppTitle, "Resizing: " + action.file);
        // Lets waiting events run, so that the message can appear before the rescale takes over.
        forms::DoEvents();
        callLink(fileStoreLinks().rescaleImageFile, action.file, action.width, action.height);
    }
    // With removals alone no window was put up, so there is none to hide.
    if (shown) callLink(fileStoreLinks().hideMessageWindow);
}

// The position a save returns to.
struct SavedPosition {
    std::string file, folder, screen;
};
// The screen number becomes text because OpenFileSet takes its position as strings. Taken before
// the tables are closed and before Save As changes gFileName.
SavedPosition RememberPosition() { return {gFileName, gFolderName, std::to_string(gScreenNo)}; }

// Writes the per-file settings into the generation: the old .FIN is copied first, so that the sections the
// program never writes are kept, then the settings are written into the staged copy.
bool StageSettings(SaveGeneration& generation, const std::string& oldFin) {
    const std::string staged = generation.stagedPath(".FIN");
    // A file left from an earlier attempt would mix its settings into this one when there is no
    // old .FIN to copy over it.
    if (dosfs::exists(staged)) dosfs::removeFile(staged);
    if (dosfs::FileExists(oldFin) && !dosfs::copyFile(oldFin, staged, true)) {
        NoteSaveFailure();
        return false;
    }
    // SaveSettings (the file's settings, then the counters) writes gFileDir + gFileName + ".fin": here, the
    // staged file.
    const std::string keepDir = gFileDir;
    // The settings writer takes its target from the global, so the global is pointed at the
    // staging folder for this one call. It has to be put back before any return, or the rest of
    // the program would take the staging folder for the file's directory.
    gFileDir = generation.stagingDirectory();
    const bool written = WriteFileSettings();
    // Noted at once, before another file operation can replace the file layer's last error.
    if (!written) NoteSaveFailure();
    gFileDir = keepDir;
    if (!written) return false;
    WriteFileCounters();
    // This file was written in place rather than through stageCopy, so it must be registered by
    // hand: commit flushes, journals and renames just the registered extensions.
    generation.addStaged(".FIN");
    return dosfs::FileExists(staged);
}

// Shows why a save failed: the first failure noted on the way, with the system's reason.
void ReportSaveFailure() {
    // Taking the text also forgets it. NoteSaveFailure keeps the first text it gets, so one left
    // behind would hide the cause of the next failure.
    std::string why = TakeSaveFailure();
    if (why.empty()) why = dosfs::lastError();
    FileErrorAction(75, "Path/File access error: " + why);
}

// Both ends belong to the range: -10 and -120 count as access errors, -9, 0 and -121 do not.
// AppendMatchingFields uses this to tell a failing disk operation from a value that does not
// convert.
bool IsFileAccessError(int code) { return code <= -10 && code >= -120; }

}  // namespace

// Forgets the queued changes without touching an image file.
void DropPendingImageActions() { gPendingImageActions.clear(); }

// Needs gFileDir and gFileName to name the set being saved into, and must run after
// RecoverInterruptedSave, so that the backups come from a completed set. A set with no permanent
// tables yet, such as a new Save As target, gives true.
bool BackupFileSet() {
    const std::string base = gFileDir + gFileName;
    bool ok = true;
    for (const FileSetTable* t : kFileSetTables) {
        // The copy stands before "&& ok" so that it is still tried after an earlier table has
        // failed; the other order would skip the remaining backups.
        if (dosfs::FileExists(base + t->permanent)) ok = ReplaceFileAtomically(base + t->permanent, base + t->backup) && ok;
    }
    SaveStep("backups");
    return ok;
}

// Opens both tables itself by path, so callers close them first. Rows are added to those already
// in the target, and both tables are closed again on each way out.
bool AppendMatchingFields(const std::string& sourcePath, const std::string& targetPath) {
    const Data4 source = d4open(gDbHandle, HostPath(sourcePath));
    if (source <= 0) {
        // CodeBase calls go on failing while an error code is set, so it is cleared before the
        // handle is used again.
        code4errorcode(gDbHandle, 0);
        forms::MsgBox("Error in Appending Data to Database File", forms::MB_ICONEXCLAMATION);
        return false;
    }
    d4alias_set(source, "FromDBF");
    const Data4 target = d4open(gDbHandle, HostPath(targetPath));
    if (target <= 0) {
        code4errorcode(gDbHandle, 0);
        d4close(source);
        forms::MsgBox("Error in Appending Data to Database File", forms::MB_ICONEXCLAMATION);
        return false;
    }
    d4alias_set(target, "ToDBF");
    const int count = d4num_fields(source);
    if (count == 0) {
        d4close(source);
        d4close(target);
        forms::MsgBox("ERROR:  No Data Fields in Database", forms::MB_ICONEXCLAMATION);
        return false;
    }
    // Target first, source second, the order f4assign_field takes. With source fields A, B, C and
    // target fields A, C, D the pairs are A and C: B is dropped and D stays blank.
    std::vector<std::pair<Field4, Field4>> pairs;
    {
        // A source field without a counterpart is expected here, so name errors are silenced while
        // the pairs are looked up.
        FieldNameErrorsOff quiet;
        // CodeBase numbers fields from 1.
        for (int j = 1; j <= count; ++j) {
            const Field4 from = d4field_j(source, j);
            const Field4 to = d4field(target, FieldNameOf(from));
            if (from && to) pairs.emplace_back(to, from);
        }
    }
    bool ok = true;
    for (int rc = d4top(source); rc == r4success && !d4eof(source); rc = d4skip(source, 1)) {
        if (d4append_blank(target) != r4success) {
            ok = false;
            break;
        }
        for (const auto& [to, from] : pairs) {
            // A value that does not fit its new width or type is left blank; only the copy itself may fail.
            if (f4assign_field(to, from) != r4success && IsFileAccessError(code4errorcode(gDbHandle))) ok = false;
        }
        // Clears what a rejected value left behind; otherwise the next d4append_blank would fail
        // and end the copy early.
        code4errorcode(gDbHandle, 0);
        if (!ok) break;
    }
    // Closing writes out rows still held in memory, so a full disk may show itself just here and
    // must count as a failed copy.
    if (d4close(target) != r4success) ok = false;
    d4close(source);
    if (IsFileAccessError(code4errorcode(gDbHandle))) ok = false;
    code4errorcode(gDbHandle, 0);
    if (!ok) forms::MsgBox("Error in Appending Data to Database File", forms::MB_ICONEXCLAMATION);
    return ok;
}

// Needs the objects and folders tables open, so SaveFile calls it before closing them. Action 1
// deletes an object; action 2 on an image field keeps it and queues a rescale. Image files are not
// touched here, because the permanent tables still name them until the commit.
void PurgePendingObjects() {
    if (!gSTU.table) return;
    // The search for image files moves through the folders table; this row number brings it back
    // at the end.
    const long folderRow = d4recno(gDBF.table);
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    bool deleted = false;
    for (int rc = d4top(gSTU.table); rc == r4success && !d4eof(gSTU.table); rc = d4skip(gSTU.table, 1)) {
        if (d4deleted(gSTU.table)) continue;
        const int kind = f4int(gSTU.dbObjType);
        const int action = f4int(gSTU.dbModAct);
        if (kind == kImageFieldKind && (action == 1 || action == 2)) {
            // An image field's file names stand in a folders column named after the object number:
            // object 12 has column P12.
            const std::string column = "P" + std::to_string(f4long(gSTU.dbObjNum));
            // Both edges belong to the object, hence the 1: X1 = 10 and X2 = 109 give a width of
            // 100.
            const int width = f4int(gSTU.dbX2) - f4int(gSTU.dbX1) + 1;
            const int height = f4int(gSTU.dbY2) - f4int(gSTU.dbY1) + 1;
            Field4 field = 0;
            {
                FieldNameErrorsOff quiet;
                // Null when the folders table has no such column. The loop below then does not
                // run, but the object's own action is still settled.
                field = d4field(gDBF.table, column);
            }
            // One image object can have a different file in each folder, so all folder rows are
            // visited.
            for (int frc = d4top(gDBF.table); field && frc == r4success && !d4eof(gDBF.table);
                 frc = d4skip(gDBF.table, 1)) {
                const std::string file = TrimBlanks(FieldText(field));
                if (file.empty() || !dosfs::FileExists(file)) continue;
                if (action == 1) {
                    // The question is asked now, while the row can be read, but a yes just queues
                    // the removal.
                    if (forms::MsgBox("Delete Image File '" + file + "' from Disk?", forms::MB_YESNO) == forms::IDYES)
                        gPendingImageActions.push_back({true, file, 0, 0});
                } else {
                    gPendingImageActions.push_back({false, file, width, height});
                }
            }
            // The action is cleared so that the next save does not queue the same rescale again.
            if (action == 2) f4assign_int(gSTU.dbModAct, 0);
            else {
                // Marks the row without moving it, so the walk through the table can go on; the
                // pack after the loop takes marked rows out.
                d4delete(gSTU.table);
                deleted = true;
            }
            gStuChanged = true;
        } else if (action == 1) {
            d4delete(gSTU.table);
            deleted = true;
            gStuChanged = true;
        } else if (f4int(gSTU.dbOwnScrn) > gScreenCount) {
            // Objects that stay can raise the screen count but not lower it: with a count of 4, an
            // object on screen 6 makes it 6.
            gScreenCount = f4int(gSTU.dbOwnScrn);
        }
    }
    // Packing renumbers the rows, so it has to wait until the walk is over. The folders table is
    // not packed, and folderRow stays valid.
    if (deleted) CheckDbError(d4pack(gSTU.table));
    if (folderRow > 0) d4go(gDBF.table, folderRow);
}

namespace {

// Rebuilds the folders and definitions work tables from the current data and image fields. The tables
// of the set are closed. False (nothing replaced) when a step failed.
bool Restructure() {
    const std::string workBase = gWorkDir + gWorkName;
    // The objects table is open just while the two field lists are built.
    if (!OpenObjectsTable(workBase)) return false;
    const std::vector<FieldDef> folderFields = FoldersFieldDefs();
    const std::vector<FieldDef> definitionFields = DefinitionsFieldDefs();
    CloseAllTables();

    // The temporary tables are created exclusively, in the folder they are deleted from.
    const int safety = code4safety(gDbHandle, 1);
    std::string temp;
    Data4 folders = 0, definitions = 0;
    // Both tables must be created under one base name. If the .DEF name is taken, the new .DBF is
    // removed and another name is tried, up to 100 times; a failure with no such file on disk ends
    // the loop at once.
    for (int attempt = 0; attempt < 100 && !(folders > 0 && definitions > 0); ++attempt) {
        temp = gWorkDir + FreeTempName(gWorkDir);
        folders = CreateTable(gDbHandle, temp + ".DBF", folderFields);
        if (folders <= 0) {
            code4errorcode(gDbHandle, 0);
            if (!dosfs::exists(temp + ".DBF")) break;  // not a name clash: the layout itself is refused
            continue;
        }
        definitions = CreateTable(gDbHandle, temp + ".DEF", definitionFields);
        if (definitions <= 0) {
            code4errorcode(gDbHandle, 0);
            d4close(folders);
            dosfs::removeFile(temp + ".DBF");
            folders = 0;
            if (!dosfs::exists(temp + ".DEF")) break;
        }
    }
    code4safety(gDbHandle, safety);
    if (folders <= 0 || definitions <= 0) {
        CheckDbError(-1);
        return false;
    }
    // AppendMatchingFields opens the tables again by path.
    d4close(folders);
    d4close(definitions);
    SaveStep("restructure-created");

    const auto dropTemps = [&] {
        dosfs::removeFile(temp + ".DBF");
        dosfs::removeFile(temp + ".DEF");
    };
    // The rows go into the temporary tables first, so a failure here leaves the work tables as
    // they were.
    if (!AppendMatchingFields(workBase + kFoldersFiles.work, temp + ".DBF") ||
        !AppendMatchingFields(workBase + kDefinitionsFiles.work, temp + ".DEF")) {
        dropTemps();
        return false;
    }
    SaveStep("restructure-appended");
    if (!ReplaceFileAtomically(temp + ".DBF", workBase + kFoldersFiles.work) ||
        !ReplaceFileAtomically(temp + ".DEF", workBase + kDefinitionsFiles.work)) {
        dropTemps();
        ReportSaveFailure();
        return false;
    }
    // ReplaceFileAtomically copies its source, so the temporary tables are still there after a
    // success.
    dropTemps();
    // The folder index is rebuilt on the new table, so that it matches it whatever the layout change.
    const Data4 table = d4open(gDbHandle, HostPath(workBase + kFoldersFiles.work));
    if (table <= 0) {
        CheckDbError(-1);
        return false;
    }
    dosfs::removeFile(workBase + kFoldersFiles.workIndex);
    const Index4 index = CreateIndexFile(table, workBase + kFoldersFiles.workIndex, FoldersTagDefs());
    const bool indexed = index != 0;
    d4close(table);
    if (!indexed) {
        CheckDbError(-1);
        return false;
    }
    // Both files are new even when no row was edited. The flags make SaveFile stage them, which is
    // why it tests these flags after calling Restructure.
    gDbfChanged = true;
    gDefChanged = true;
    SaveStep("restructured");
    return true;
}

// Reopens the work copies after a save that did not complete, so that the author goes on editing.
void ReopenAfterFailedSave(const SavedPosition& where) {
    // A save copies the work files and does not move them, so the edits are still there. The
    // change flags are not cleared, and the file still counts as modified. A partly failed open
    // leaves tables to close.
    if (!OpenFileSet(gWorkDir + gWorkName, "", where.folder, where.screen)) CloseAllTables();
    SetBusyPointer(false);
    RefreshStatusLine();
}

bool SameDirectory(const std::string& a, const std::string& b) {
    // An empty path means the current directory, so "" and ".\" compare as equal.
    return dosfs::samePath(WithoutBackslash(a.empty() ? "." : a), WithoutBackslash(b.empty() ? "." : b));
}

}  // namespace

// The order matters: settle open edits, purge while the tables are open, close them, recover and
// back up the old set, stage the new files, commit. Failures before the commit's journal leave the
// permanent tables in place and reopen the work copies.
bool SaveFile() {
    if (!gFileOpen) return false;
    // A pending move or a typed value must reach the tables before they are closed and copied.
    FinishPendingArrowMove();
    callLink(fileStoreLinks().saveDataFieldEdit);
    SetBusyPointer(true);
    forms::DoEvents();
    const SavedPosition where = RememberPosition();
    PurgePendingObjects();
    // A file without a permanent place yet needs a name first. The purge above has already been
    // done for it.
    if (!gFileSaved) {
        const bool saved = SaveFileAs();
        SetBusyPointer(false);
        return saved;
    }
    SetBusyPointer(false);
    callLink(fileStoreLinks().updateScreenIcons);
    SetBusyPointer(true);
    // Closing writes out buffered rows and index pages; the copies below are made from the files
    // on disk.
    CloseAllTables();
    SaveStep("closed");

    // Drops a text left by an earlier save, since the first one noted is the one reported.
    TakeSaveFailure();
    // Must come before anything is staged, because recovery empties the staging folder this save
    // is about to use.
    RecoverInterruptedSave(gFileDir, gFileName);
    if (!BackupFileSet()) {
        ReportSaveFailure();
        ReopenAfterFailedSave(where);
        return false;
    }
    const std::string base = gFileDir + gFileName, work = gWorkDir + gWorkName;
    SaveGeneration generation(gFileDir, gFileName);
    // The settings are staged whatever the change flags say, so a commit has at least this file.
    bool ok = StageSettings(generation, base + ".FIN");
    // A table and its index go into the same generation; renamed in separate saves, they could
    // stop matching.
    if (ok && gStuChanged)
        ok = generation.stageCopy(work + kObjectsFiles.work, kObjectsFiles.permanent) &&
             generation.stageCopy(work + kObjectsFiles.workIndex, kObjectsFiles.index);
    if (ok && gScrChanged)
        ok = generation.stageCopy(work + kScreensFiles.work, kScreensFiles.permanent) &&
             generation.stageCopy(work + kScreensFiles.workIndex, kScreensFiles.index);
    // Has to come before the folders and definitions tables are staged, because it replaces both
    // work tables.
    if (ok && gRestructure && !Restructure()) {
        ReopenAfterFailedSave(where);
        return false;
    }
    if (ok && gDbfChanged)
        ok = generation.stageCopy(work + kFoldersFiles.work, kFoldersFiles.permanent) &&
             generation.stageCopy(work + kFoldersFiles.workIndex, kFoldersFiles.index);
    if (ok && gDefChanged) ok = generation.stageCopy(work + kDefinitionsFiles.work, kDefinitionsFiles.permanent);
    if (ok) ok = generation.commit();
    if (!ok) {
        ReportSaveFailure();
        ReopenAfterFailedSave(where);
        return false;
    }
    ApplyPendingImageActions();
    ClearChangeFlags();
    // During an exit the set stays closed. The flag is then cleared, so that a later save reopens
    // its file as usual.
    if (!gExitSaving) OpenFileSet(gWorkDir + gWorkName, where.file, where.folder, where.screen);
    gExitSaving = false;
    SetBusyPointer(false);
    return true;
}

void TakeSaveAsName(const std::string& chosenPath) {
    // Either kind of slash ends the directory part. "D:\WORK\PLAN.V2.STU" gives the directory
    // "D:\WORK\" and the name "PLAN", because the name is cut at its first dot.
    const std::size_t slash = chosenPath.find_last_of("\\/");
    const std::string title = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    gFileName = title.substr(0, title.find('.'));
    gFileDir = WithBackslash(slash == std::string::npos ? std::string() : chosenPath.substr(0, slash));
}

bool SaveFileAs() {
    if (!gFileOpen) return false;
    FinishPendingArrowMove();
    callLink(fileStoreLinks().saveDataFieldEdit);
    SetBusyPointer(true);
    const SavedPosition where = RememberPosition();

    forms::CommonDialog& dialog = frmTools().Dialog;
    dialog.filter = "CR Files (*.STU)|*.STU";
    if (gFileDir.empty()) dialog.initDir = gProgramDir;
    else if (UpperCase(gFileDir) != "C:\\") dialog.initDir = WithoutBackslash(gFileDir);
    else dialog.initDir = "c:\\";
    dialog.defaultExt = "STU";
    dialog.dialogTitle = "Save As";
    dialog.flags = forms::OFN_OVERWRITEPROMPT;
    dialog.fileName = gFileName + ".STU";
    // Nothing has been closed or renamed yet, so a cancel just puts back the pointer and the
    // current directory.
    if (dialog.ShowSave() != forms::kDialogOk) {
        SetBusyPointer(false);
        ChangeToFileDirectory();
        return false;
    }
    // From TakeSaveAsName on, the globals name the new set, because BackupFileSet and
    // StageSettings read them; these copies let a failure go back.
    const std::string oldDir = gFileDir, oldName = gFileName;
    const bool oldSaved = gFileSaved;
    TakeSaveAsName(dialog.fileName);
    const std::string newDir = gFileDir, newName = gFileName;

    callLink(fileStoreLinks().updateScreenIcons);
    CloseAllTables();
    SaveStep("closed");
    TakeSaveFailure();
    // The work copies are still at the old place, as gWorkDir and gWorkName change after the
    // commit, so they can be reopened from there. Returns false so that callers can return its
    // result directly.
    const auto fail = [&] {
        gFileDir = oldDir;
        gFileName = oldName;
        gFileSaved = oldSaved;
        ReopenAfterFailedSave(where);
        ChangeToFileDirectory();
        return false;
    };
    // The set saved into is locked first (unless it is the open one), and stays locked as the open set.
    dosfs::FileLock targetLock;
    if (!OpenSetLock().covers(FileSetLockPath(newDir, newName)) && !LockFileSet(targetLock, newDir, newName))
        return fail();
    if (WorkCopiesInUse(newDir + newName)) return fail();
    RecoverInterruptedSave(newDir, newName);
    if (!BackupFileSet()) {
        ReportSaveFailure();
        return fail();
    }
    // Runs before the loop below, which copies the work tables it rebuilds.
    if (gRestructure && !Restructure()) return fail();

    const std::string work = gWorkDir + gWorkName, target = newDir + newName;
    SaveGeneration generation(newDir, newName);
    bool ok = StageSettings(generation, target + ".FIN");
    // All tables are staged whatever the change flags say, since the new place may have none of
    // them.
    for (const FileSetTable* t : kFileSetTables) {
        if (!ok) break;
        ok = generation.stageCopy(work + t->work, t->permanent);
        // An empty extension marks a table without an index file.
        if (ok && *t->index) ok = generation.stageCopy(work + t->workIndex, t->index);
    }
    if (ok) ok = generation.commit();
    if (!ok) {
        ReportSaveFailure();
        return fail();
    }
    gFileSaved = true;
    // The work copies move with the file unless the new place is where they already are.
    const bool sameWorkFiles = SameDirectory(gWorkDir, newDir) && UpperCase(gWorkName) == UpperCase(newName);
    if (!sameWorkFiles) {
        for (const FileSetTable* t : kFileSetTables) {
            dosfs::copyFile(work + t->work, target + t->work, true);
            if (*t->workIndex) dosfs::copyFile(work + t->workIndex, target + t->workIndex, true);
        }
        // gWorkDir and gWorkName still name the old place here; they are switched further down.
        DeleteWorkCopies();
    }
    // When the target is the set already open, no second lock was taken and the present one stays.
    if (targetLock.held()) OpenSetLock() = std::move(targetLock);
    ApplyPendingImageActions();
    ClearChangeFlags();
    gWorkDir = gFileDir;
    gWorkName = gFileName;
    SetMainCaption(FullPathCaption());
    OpenFileSet(gWorkDir + gWorkName, "", where.folder, where.screen);
    SetBusyPointer(false);
    RefreshStatusLine();
    return true;
}

void DeleteFolderImages() {
    if (!gDBF.table) return;
    bool yesToAll = false;
    const int fields = d4num_fields(gDBF.table);
    for (int rc = d4top(gDBF.table); rc == r4success && !d4eof(gDBF.table); rc = d4skip(gDBF.table, 1)) {
        // The first three columns are passed over; from the fourth on, a name starting with P
        // marks an image column.
        for (int j = 4; j <= fields; ++j) {
            const Field4 field = d4field_j(gDBF.table, j);
            const std::string name = FieldNameOf(field);
            if (name.empty() || (name[0] != 'P' && name[0] != 'p')) continue;
            const std::string file = TrimBlanks(FieldText(field));
            // This also passes over a file that several folders name once it has been removed, so
            // it is not offered twice.
            if (file.empty() || !dosfs::FileExists(file)) continue;
            // After one "yes to all" this starting value stands and the dialog is no longer shown.
            // Any answer but No removes the file.
            int answer = kDelImageYesToAll;
            if (!yesToAll) answer = ShowDelImageFile(file);
            if (answer == kDelImageYesToAll) yesToAll = true;
            if (answer != kDelImageNo) dosfs::removeFile(file);
        }
    }
}

void DeleteFile() {
    // Callers read the outcome here: true after a No to the warning, false when the deletion went
    // through or no file was open.
    gCancelled = false;
    CancelPendingArrowMove();
    if (!gFileOpen) return;
    const int answer = forms::MsgBox("Warning:  All Folders, Screens and Images Defined In '" + gFileName +
                                         "' Will Be Deleted.  Do You Wish to Continue?",
                                     forms::MB_YESNO | forms::MB_ICONEXCLAMATION);
    if (answer != forms::IDYES) {
        gCancelled = true;
        return;
    }
    // Has to run before CloseFile, because the file names are read from the open folders table.
    DeleteFolderImages();
    // Copied because the globals are reset before this routine is done with the set.
    const std::string dir = gFileDir, name = gFileName;
    const bool saved = gFileSaved;
    // The set stays locked until its last file is gone.
    dosfs::FileLock keep = std::move(OpenSetLock());
    callLink(fileStoreLinks().saveDataFieldEdit);  // closed here, so that Close finds nothing to ask about
    // Comes after the data-field edit is written back, since that can set a change flag again.
    ClearChangeFlags();
    CloseFile();
    // A file that was never saved has work copies but no permanent files.
    if (saved) {
        const std::string base = dir + name;
        for (const char* ext : {".STU", ".SCR", ".DBF", ".DEF", ".IST", ".ISC", ".IDB", ".BST", ".BSC", ".BDB",
                                ".BDE", ".FIN"})
            KillIfExists(base + ext);
        RecoverInterruptedSave(dir, name);  // a left-over staged generation goes too
        KillIfExists(base + ".commit");
    }
    DeleteWorkCopies();
    keep.release();
    ResetFileState();
    SetMainCaption(gAppTitle);
    callLink(fileStoreLinks().hideToolbox);
    forms::DoEvents();
    callLink(fileStoreLinks().displayScreen);
    callLink(fileStoreLinks().setFileMenus, false);
    RefreshStatusLine();
}

void DosShell() {
    FinishPendingArrowMove();
    callLink(fileStoreLinks().saveDataFieldEdit);  // a typed value counts as a change
    if (gFileOpen && FileChanged()) {
        const int answer =
            forms::MsgBox("Current File has been Modified.  Do You Want to Save it Before Shelling to DOS?",
                          forms::MB_YESNOCANCEL | forms::MB_ICONQUESTION);
        // No goes on to the shell with the changes unsaved; Cancel, or a save that did not
        // complete, stays in the program.
        if (answer == forms::IDCANCEL) return;
        if (answer == forms::IDYES && !SaveFile()) return;
    }
    process::StartRequest request;
    request.argv = process::programCounterpart("Terminal");
    request.state = process::WindowState::Maximized;
    request.takeFocus = true;
    // With no terminal found, the id is 0 as for a failed start, and both end in the same error
    // message.
    const process::ProcessId id = request.argv.empty() ? 0 : process::startProgram(request);
    if (id == 0) {
        FileErrorAction(53, process::lastError().empty() ? "File not found" : process::lastError());
        return;
    }
    // Events keep running during the wait, so the program's windows can still redraw.
    process::waitForExit(id, [] { forms::DoEvents(); });
    ChangeToFileDirectory();
    callLink(fileStoreLinks().displayScreen);
}
