// The file store: one open file set with its work copies, locks and backups; File > New, Open, Close,
// the opening of the four tables, the save prompt, the error routine of the file commands and the exit.
// Save, Save As, the restructure and Delete are in filestore_save.cpp.
#include "core/filestore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <tuple>

#include "common/fileutil.h"
#include "core/drawservices.h"
#include "core/base/frmGetName.h"
#include "core/base/frmMessage.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore_commit.h"
#include "core/filestore_internal.h"
#include "core/filestate.h"
#include "core/filestore_links.h"
#include "core/frmFileMissing.h"
#include "core/navigation.h"
#include "core/statusline.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "core/tools.h"

// Base of the work copies. gWorkDir already ends in a backslash, so paths are made by plain
// joining: "C:\X\" + "DEMO" + ".WST". An empty gWorkName means that there are no work copies to
// delete.
std::string gWorkDir;
std::string gWorkName;

namespace {

// When set, ExitProgram calls this in place of RequestProgramEnd(0).
ProgramEndHandler gEndHandler;
// Lock on the set being opened or edited. It is taken before the work copies are touched and
// released only after they are deleted, so another program cannot start on the set in between.
dosfs::FileLock gSetLock;
// Tables repaired by PrepareTable during this open: their stale indexes are not copied.
std::set<std::string> gRepairedTables;

}  // namespace

// True only while ExitProgram runs its save prompt. ExitProgram clears it on both of its ways out,
// also when the user cancels.
bool gExitSaving = false;

FileStoreLinks DefaultFileStoreLinks() {
    FileStoreLinks links;
    links.setMainCaption = [](const std::string& caption) { ShowMainCaption(caption); };
    links.rescaleImageFile = [](const std::string& file, int width, int height) {
        return RescaleImageFile(file, width, height);
    };
    links.showMessageWindow = [](const std::string& caption, const std::string& text) {
        ShowMessageWindow(caption, text);
    };
    links.hideMessageWindow = [] { HideMessageWindow(); };
    // The prompt reports through gCancelled, so the link turns that into its own result: true when
    // a name was given, false when the user backed out.
    links.getName = [](const std::string& caption) {
        ShowNamePrompt(caption);
        return !gCancelled;
    };
    return links;
}

// The table is built on the first call and shared by reference, so a link assigned by one caller
// is the one that later calls use.
FileStoreLinks& fileStoreLinks() {
    static FileStoreLinks links = DefaultFileStoreLinks();
    return links;
}

// Hands back the handler that was set before, so that a caller can install its own for a while and
// then put the old one back.
ProgramEndHandler SetProgramEndHandler(ProgramEndHandler handler) {
    ProgramEndHandler old = std::move(gEndHandler);
    gEndHandler = std::move(handler);
    return old;
}

// ---- Small helpers ----------------------------------------------------------------------------------------

void SetBusyPointer(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

// An empty directory stays empty: adding a backslash would turn "current directory" into the root.
// "C:\X" becomes "C:\X\", and "C:\X\" is returned as it is.
std::string WithBackslash(std::string dir) {
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir;
}

std::string WithoutBackslash(std::string dir) {
    // A root keeps its backslash: "C:\" has three characters with ':' second, and "C:" alone would
    // mean the drive's current directory. A lone "\" is kept by the size test. "C:\X\" becomes
    // "C:\X".
    if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') && !(dir.size() == 3 && dir[1] == ':'))
        dir.pop_back();
    return dir;
}

void StopLinkTimer() { frmTools().tmrLink.setEnabled(false); }

void SetMainCaption(const std::string& caption) { callLink(fileStoreLinks().setMainCaption, caption); }

std::string FullPathCaption() { return gAppTitle + " - " + UpperCase(gFileDir + gFileName); }

// Opens work copies that are already in place and switches the program to editing them. On failure
// it undoes the whole open itself, lock included, so callers have only their own flags to put
// back.
bool OpenWorkCopiesForEditing(const std::string& work, const std::string& name, const std::string& folder,
                              const std::string& screen) {
    if (!OpenFileSet(work, name, folder, screen)) {
        // The order matters: the tables must be closed before their files can be deleted, and the
        // lock goes last so that no other program takes the set while old work copies still lie
        // there.
        CloseAllTables();
        DeleteWorkCopies();
        gSetLock.release();
        gFileOpen = false;
        RefreshStatusLine();
        return false;
    }
    gEditMode = kTryItMode;
    callLink(fileStoreLinks().showToolbox, kTryItMode);
    SetMainCaption(FullPathCaption());
    callLink(fileStoreLinks().setFileMenus, true);
    RefreshStatusLine();
    return true;
}

// The source is looked at only after the copy has failed, to tell a missing file (53) from a path
// or access error (75). The user has seen the message by the time false is returned.
bool CopyOrReport(const std::string& from, const std::string& to) {
    if (dosfs::copyFile(from, to, true)) return true;
    if (!dosfs::FileExists(from)) FileErrorAction(53, "File not found");
    else FileErrorAction(75, "Path/File access error: " + dosfs::lastError());
    return false;
}

void ClearChangeFlags() {
    gStuChanged = gScrChanged = gDbfChanged = gDefChanged = false;
    gRestructure = false;
}

// gRestructure is not counted here, although ClearChangeFlags resets it together with the four
// table flags.
bool FileChanged() { return gStuChanged || gScrChanged || gDbfChanged || gDefChanged; }

void CopyIfExists(const std::string& from, const std::string& to) {
    if (dosfs::FileExists(from)) dosfs::copyFile(from, to, true);
}

void KillIfExists(const std::string& path) {
    if (!path.empty() && dosfs::FileExists(path)) dosfs::removeFile(path);
}

// Removes the work tables and work indexes of the current base name; permanent files and backups
// are left alone. The tables must be closed first.
void DeleteWorkCopies() {
    const std::string base = gWorkDir + gWorkName;
    // Without a name the base would be the bare directory, and the loop would go for files such as
    // "C:\X\.WST".
    if (gWorkName.empty()) return;
    for (const FileSetTable* t : kFileSetTables) {
        KillIfExists(base + t->work);
        // The definitions table has no index. Its empty extension would make the path the base
        // name itself, so it is skipped.
        if (*t->workIndex) KillIfExists(base + t->workIndex);
    }
}

// Shows and logs an error of a file command; the result is 2 in each case. For 53 the box names
// gFileName and errorText goes only to the log; for other numbers the box shows errorText itself.
// 32755 is passed over without box or log entry.
int FileErrorAction(int errorNumber, const std::string& errorText) {
    if (errorNumber == 32755) return 2;
    if (errorNumber == 53) {
        forms::MsgBox("ERROR:  File " + gFileName + " Not Found!", forms::MB_ICONEXCLAMATION);
        LogError(errorText.empty() ? "File not found" : errorText);
    } else {
        forms::MsgBox(errorText, forms::MB_ICONEXCLAMATION);
        LogError(errorText);
    }
    return 2;
}

// The outcome is told through gCancelled, which is set here but never cleared. Answering No leaves
// it untouched, so a caller must set it to false beforehand, as CloseFile and ExitProgram do.
void AskSaveChanges() {
    const int answer = forms::MsgBox("Current File has been Modified.  Do You Want to Save it?",
                                     forms::MB_YESNOCANCEL | forms::MB_ICONQUESTION);
    if (answer == forms::IDYES) {
        // A save that failed or was cancelled is not a save: the caller keeps the file open.
        if (!SaveFile()) gCancelled = true;
    } else if (answer == forms::IDCANCEL) {
        gCancelled = true;
    }
}

// True when another program holds one of the work copies of base (which must then not be deleted).
bool WorkCopiesInUse(const std::string& base, bool report) {
    for (const FileSetTable* t : kFileSetTables) {
        const std::string path = base + t->work;
        if (!dosfs::FileExists(path)) continue;
        // Opening the copy is the test itself; a table that opens is closed again at once.
        const Data4 table = d4open(gDbHandle, HostPath(path));
        if (table > 0) {
            d4close(table);
            continue;
        }
        const int code = code4errorcode(gDbHandle);
        // The kit's error code is reset after the failed try, so that it is not taken for the
        // result of a later operation.
        code4errorcode(gDbHandle, 0);
        // Only a lock counts as "in use". A copy that fails to open for another reason, such as
        // damage, does not stop the caller from replacing it.
        if (code == r4locked) {
            // Adding 1 skips the dot of the extension: ".STU" gives "STU".
            const std::string name = t->permanent + 1;
            if (report) forms::MsgBox(name + " File Already in Use", forms::MB_ICONEXCLAMATION);
            return true;
        }
    }
    return false;
}

dosfs::FileLock& OpenSetLock() { return gSetLock; }

// The name is put in upper case so that "demo" and "DEMO" share one lock: both give
// "C:\X\.DEMO.lock" for the directory "C:\X\". The directory must already end in a backslash.
std::string FileSetLockPath(const std::string& dir, const std::string& name) {
    return dir + "." + UpperCase(name) + ".lock";
}

bool LockFileSet(dosfs::FileLock& lock, const std::string& dir, const std::string& name) {
    // Only HeldElsewhere refuses the set; any other result of take lets the caller go on.
    if (lock.take(FileSetLockPath(dir, name)) != dosfs::FileLock::Result::HeldElsewhere) return true;
    forms::MsgBox("STU File Already in Use", forms::MB_ICONEXCLAMATION);
    return false;
}

// The steps depend on their order. The use check comes first because the work copies are deleted
// later, and an interrupted save is dealt with before that deletion and before the layout of the
// permanent objects table is checked.
bool BeginOpeningFileSet() {
    if (WorkCopiesInUse(gWorkDir + gWorkName)) return false;
    RecoverInterruptedSave(gFileDir, gFileName);
    DeleteWorkCopies();
    return CheckFileFormat() == -1;
}

// Closes every table of the open set (after a failed open or before the work copies go).
void CloseAllTables() {
    // The relation runs over the folders table, so it is freed before that table is closed.
    if (gFolderView) relate4free(gFolderView);
    gFolderView = 0;
    CheckDbError(d4close_all(gDbHandle));
    // Fresh records set all table, index, tag and field handles back to 0, so no handle of a
    // closed table stays behind.
    gSTU = ObjectsTable{};
    gSCR = ScreensTable{};
    gDBF = FoldersTable{};
    gDEF = DefinitionsTable{};
}

// ---- New, Open, Close ------------------------------------------------------------------------------------

void NewFile() {
    CancelPendingArrowMove();
    if (gFileOpen) {
        CloseFile();
        if (gCancelled) return;
    }
    LoadGlobalSettings();
    // With gFileSaved false, OpenOrBuildWorkIndex writes no permanent indexes, which a set without
    // permanent tables must not get.
    gFileSaved = false;
    gFileDir.clear();
    gWorkDir = WithBackslash(dosfs::currentDirectory());
    std::string name;
    // Takes the first name with no .STU file, no lock held elsewhere and no work copy in use. If
    // FILE1.STU exists and another program holds FILE2, the new file becomes FILE3.
    for (int n = 1;; ++n) {
        name = "FILE" + std::to_string(n);
        if (dosfs::FileExists(gWorkDir + name + ".STU")) continue;
        // A name another program is working on is passed over.
        dosfs::FileLock candidate;
        if (candidate.take(FileSetLockPath(gWorkDir, name)) == dosfs::FileLock::Result::HeldElsewhere) continue;
        if (WorkCopiesInUse(gWorkDir + name, false)) continue;
        // The lock is moved out before candidate goes out of scope at the end of this turn, so the
        // name stays reserved while the set is created.
        gSetLock = std::move(candidate);
        break;
    }
    gFileName = gWorkName = name;
    SetMainCaption(gAppTitle + " - " + gFileName);
    // Leftover work copies under this name must go first: OpenWorkTable creates a table only when
    // its work file is missing and would otherwise open the old contents.
    DeleteWorkCopies();
    if (!OpenFileSet(gWorkDir + gWorkName, "", "", "")) {
        CloseAllTables();
        DeleteWorkCopies();
        gSetLock.release();
        gFileName.clear();
        SetMainCaption(gAppTitle);
        RefreshStatusLine();
        return;
    }
    // OpenFoldersTable has just added the first folder row with an ID but no name; the name is
    // given here, for new files only.
    f4assign(gDBF.dbGotoFID, "FOLDER1");
    d4flush(gDBF.table);
    gFolderName = FieldText(gDBF.dbGotoFID);
    gEditMode = 2;
    callLink(fileStoreLinks().showToolbox, 2);
    callLink(fileStoreLinks().displayScreen);
    callLink(fileStoreLinks().setFileMenus, true);
    RefreshStatusLine();
}

namespace {

// The directory (with its trailing backslash) and base name of the set whose objects table is stuPath.
std::pair<std::string, std::string> FileSetOf(const std::string& stuPath) {
    std::string full = stuPath, dir, name, ext;
    SplitPath(full, dir, name, ext);
    return {WithBackslash(dir), name};
}

// Steps 4 to 11 of an open, once the path of the objects table is known. False when the set was not opened.
bool OpenPermanentFileSetSteps(const std::string& stuPath) {
    std::tie(gFileDir, gFileName) = FileSetOf(stuPath);
    gWorkDir = gFileDir;
    gWorkName = gFileName;
    // OpenFile may already have locked the chosen set before closing the old one. The covers test
    // keeps that lock instead of taking it a second time.
    if (!gSetLock.covers(FileSetLockPath(gFileDir, gFileName)) && !LockFileSet(gSetLock, gFileDir, gFileName))
        return false;
    if (!BeginOpeningFileSet()) return false;
    const std::string base = gFileDir + gFileName;
    if (!CopyOrReport(base + kObjectsFiles.permanent, base + kObjectsFiles.work)) {
        ChangeToFileDirectory();
        RefreshStatusLine();
        return false;
    }
    // From here on the work copies count as equal to the permanent files, which allows a bad
    // permanent index to be rebuilt as well. The failure paths below set it back to false.
    gFileSaved = true;
    ChangeToFileDirectory();
    gRepairedTables.clear();
    // The order is needed: to create a missing .DBF or .DEF, PrepareTable opens the objects and
    // screens work copies, so those must be in place before.
    for (const char* ext : {".SCR", ".DBF", ".DEF"}) {
        if (PrepareTable(ext) == 0) {
            gFileSaved = false;
            DeleteWorkCopies();
            RefreshStatusLine();
            return false;
        }
    }
    for (const FileSetTable* t : {&kObjectsFiles, &kFoldersFiles, &kScreensFiles}) {
        if (gRepairedTables.count(t->permanent)) continue;  // its index is rebuilt from the repaired table
        CopyIfExists(base + t->index, base + t->workIndex);
    }
    if (OpenWorkCopiesForEditing(gWorkDir + gWorkName, "", "", "")) return true;
    gFileSaved = false;
    return false;
}

void OpenPermanentFileSet(const std::string& stuPath) {
    // A set that was not opened is let go, whoever took its lock.
    if (!OpenPermanentFileSetSteps(stuPath) && !gFileOpen) gSetLock.release();
}

}  // namespace

void OpenFile(const std::string& name) {
    // Read before CloseFile runs, since that may close the application. The old value is put back
    // once the new set has been opened.
    const bool appWasOpen = askLink(fileStoreLinks().applicationOpen, false);
    std::string path;
    if (name.empty()) {
        forms::CommonDialog& dialog = frmTools().Dialog;
        dialog.filter = "CR Files (*.STU)|*.STU";
        dialog.initDir = gFileDir.empty() ? gProgramDir : WithoutBackslash(gFileDir);
        dialog.defaultExt = "STU";
        dialog.dialogTitle = "Open File";
        dialog.flags = forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY;
        dialog.fileName = "*.STU";
        if (dialog.ShowOpen() != forms::kDialogOk) return;
        path = dialog.fileName;
        CancelPendingArrowMove();
        // The chosen set is locked before the open file is closed, so that a refusal leaves that file open.
        // The set open now is let go by Close and locked again by the open.
        const auto [dir, base] = FileSetOf(path);
        dosfs::FileLock chosen;
        // For the set that is open now nothing is taken, and chosen stays empty. The held test
        // below then keeps an empty lock from being moved over gSetLock.
        if (!gSetLock.covers(FileSetLockPath(dir, base)) && !LockFileSet(chosen, dir, base)) return;
        CloseFile();
        if (gCancelled) return;
        if (chosen.held()) gSetLock = std::move(chosen);
    } else {
        // A name without a directory is looked for in the program's directory: "DEMO" becomes
        // gProgramDir + "\DEMO.stu". If a file named this way is missing, the program ends instead
        // of going on without a file.
        path = name + ".stu";
        if (path.find('\\') == std::string::npos && path.find('/') == std::string::npos)
            path = gProgramDir + "\\" + path;
        if (!dosfs::FileExists(path)) {
            forms::MsgBox("ERROR:  File " + path + " not Found", forms::MB_ICONEXCLAMATION);
            ExitProgram();
            return;
        }
    }
    OpenPermanentFileSet(path);
    callLink(fileStoreLinks().setApplicationOpen, appWasOpen);
}

// Puts the work copy of one table in place: -1 when it is ready, 0 when the open must stop. A
// missing permanent table is restored from its backup or created empty, as the user chooses; a
// cancel also sets gCancelled.
int PrepareTable(const std::string& ext) {
    const FileSetTable& t = ext == ".SCR" ? kScreensFiles : ext == ".DBF" ? kFoldersFiles : kDefinitionsFiles;
    const std::string base = gFileDir + gFileName;
    const std::string permanent = base + t.permanent, work = gWorkDir + gWorkName + t.work,
                      backup = base + t.backup;
    if (dosfs::FileExists(permanent)) return CopyOrReport(permanent, work) ? -1 : 0;

    gCancelled = false;
    const int answer =
        ShowFileMissing("File:  " + gFileName + t.permanent + " could not be found", dosfs::FileExists(backup));
    if (answer == kFileMissingCancel) {
        gCancelled = true;
        return 0;
    }
    if (answer == kFileMissingRestore) {
        if (!CopyOrReport(backup, work)) return 0;
    } else {
        dosfs::removeFile(work);
        if (&t == &kScreensFiles) {
            if (!CreateScreensTable(work)) return 0;
        } else {
            const std::string workBase = gWorkDir + gWorkName;
            // The layouts of the folders and definitions tables are derived from the data and
            // image fields in gSTU, so the objects table must be open while either is created. The
            // screens table has a fixed layout and needs none of this.
            const bool made = OpenObjectsTable(workBase) && OpenScreensTable(workBase) &&
                              (&t == &kFoldersFiles ? CreateFoldersTable(work) : CreateDefinitionsTable(work));
            // Runs whether or not the creation worked: the tables were opened just for this step,
            // and OpenFileSet opens the work copies afresh later.
            CloseAllTables();
            if (!made) return 0;
        }
    }
    // The repaired table is written to its permanent name at once; its old index no longer matches it.
    TakeSaveFailure();
    if (!ReplaceFileAtomically(work, permanent)) {
        FileErrorAction(75, "Path/File access error: " + TakeSaveFailure());
        return 0;
    }
    // The open then skips copying the old permanent index of this table. With the work index
    // deleted as well, OpenOrBuildWorkIndex finds none and builds one from the repaired table.
    gRepairedTables.insert(t.permanent);
    if (*t.workIndex) KillIfExists(gWorkDir + gWorkName + t.workIndex);
    return -1;
}

namespace {

// What differs between the four tables when one is opened.
struct TableOpening {
    const FileSetTable& files;
    const char* alias;
    bool (*create)(const std::string& path);
    // Null means that OpenWorkTable opens no index: the definitions table has none, and the
    // folders table opens its own later.
    std::vector<TagDef> (*tags)();
    const char* lockMessage;
};

// Both ends are included. Codes in this range are reported as access errors; outside it, and apart
// from r4locked, OpenWorkTable takes a table that does not open for a damaged one.
bool IsFileAccessCode(int code) { return code <= -10 && code >= -120; }

// True when an open index holds every tag of tags, with its key expression, and agrees with its table.
bool IndexServes(Index4 index, const std::vector<TagDef>& tags) {
    // Key expressions are compared without blanks and without regard to case, so "Str(A, 4)" and
    // "STR(A,4)" count as the same key.
    const auto spelled = [](const std::string& expression) {
        std::string s;
        for (char c : expression)
            if (c != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (const TagDef& def : tags) {
        const Tag4 tag = i4tag(index, def.name);
        if (tag == 0 || spelled(t4expr(tag)) != spelled(def.expression)) return false;
    }
    // The index is checked against its table only after all tags have matched, so a wrong set of
    // tags is turned down without that check.
    return i4check(index) == 0;
}

// Step 7 of opening a table: its work index, opened when it exists and serves the table, else built anew from
// the table (with the permanent one while the work table still equals it). An index that fails its checks is
// never used. The index handle, 0 when there is none.
Index4 OpenOrBuildWorkIndex(Data4 table, const FileSetTable& files, std::vector<TagDef> (*tagDefs)()) {
    const std::string workIndex = gWorkDir + gWorkName + files.workIndex;
    const std::vector<TagDef> tags = tagDefs();
    if (dosfs::FileExists(workIndex)) {
        const Index4 index = OpenIndexFile(table, workIndex);
        if (index != 0 && IndexServes(index, tags)) return index;
        const int code = code4errorcode(gDbHandle);
        // An index that is locked or cannot be reached is not known to be wrong, so it is neither
        // deleted nor rebuilt; the table goes on without an index handle.
        if (index == 0 && (code == r4locked || IsFileAccessCode(code))) {
            if (code == r4locked)
                forms::MsgBox(std::string(files.permanent + 1) + " File Already in Use", forms::MB_ICONEXCLAMATION);
            else
                CheckDbError(-1);
            code4errorcode(gDbHandle, 0);
            return 0;
        }
        code4errorcode(gDbHandle, 0);
        // The index must be closed before its file is removed and a new one is built under the
        // same name.
        if (index != 0) i4close(index);
        LogError("Index " + UpperCase(gFileName + files.index) + " does not match its table: rebuilt");
        dosfs::removeFile(workIndex);
    }
    // The permanent index is rebuilt too (beside the old one, then renamed into place), but only while the
    // work table still equals the permanent one.
    if (gFileSaved && !FileChanged()) {
        const std::string permanentIndex = gWorkDir + gWorkName + files.index;
        // For DEMO the objects index is built as DEMO.IST.new and then renamed to DEMO.IST. A
        // failure while building leaves the old index file as it was.
        const std::string staged = permanentIndex + ".new";
        KillIfExists(staged);
        const Index4 rebuilt = CreateIndexFile(table, staged, tags);
        if (rebuilt != 0) {
            // Closed before the rename, and so that the tags of the table come from the work index
            // built below. Syncing first puts the contents on disk before the file takes its final
            // name.
            i4close(rebuilt);
            SyncPath(staged);
            dosfs::renameFile(staged, permanentIndex);
        } else {
            CheckDbError(-1);
        }
    }
    const Index4 index = CreateIndexFile(table, workIndex, tags);
    // A failed build is reported but does not fail the open: OpenWorkTable still returns the
    // table, with index 0.
    if (index == 0) CheckDbError(-1);
    return index;
}

// Steps 1 to 7 of opening one work table; returns the open table or 0, and the index handle.
Data4 OpenWorkTable(const std::string& base, const TableOpening& how, Index4& index) {
    index = 0;
    const std::string path = base + how.files.work;
    if (!dosfs::FileExists(path) && !how.create(path)) return 0;
    const Data4 table = d4open(gDbHandle, HostPath(path));
    const std::string name = how.files.permanent + 1;
    if (table <= 0) {
        const int code = code4errorcode(gDbHandle);
        if (code == r4locked) {
            forms::MsgBox(name + " File Already in Use", forms::MB_ICONEXCLAMATION);
        } else if (IsFileAccessCode(code)) {
            CheckDbError(-1);
        } else {
            // A damaged table (its work copy is a copy of the permanent one) is named and not opened.
            ReportInvalidTable(gFileName + how.files.permanent, code);
        }
        code4errorcode(gDbHandle, 0);
        return 0;
    }
    // The whole table is locked for as long as it stays open. Without the lock it is closed again,
    // so a table returned from here is always locked.
    if (d4lock_file(table) != 0) {
        forms::MsgBox(how.lockMessage, forms::MB_ICONEXCLAMATION);
        d4close(table);
        return 0;
    }
    d4alias_set(table, how.alias);
    if (how.tags != nullptr) index = OpenOrBuildWorkIndex(table, how.files, how.tags);
    return table;
}

}  // namespace

bool OpenObjectsTable(const std::string& base) {
    static const TableOpening how{kObjectsFiles, "gSTU", CreateObjectsTable, ObjectsTagDefs,
                                  "Error in Locking STU File"};
    gSTU = ObjectsTable{};
    gSTU.table = OpenWorkTable(base, how, gSTU.index);
    if (gSTU.table == 0) return false;
    callLink(fileStoreLinks().resetNextObjectNumber);
    gSTU.tagScrnOrder = d4tag(gSTU.table, "ScrnOrder");
    gSTU.tagObjOrder = d4tag(gSTU.table, "ObjOrder");
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    // Each handle is stored through its member pointer and looked up by name, so the order of the
    // columns in the file does not matter.
    for (const auto& slot : kObjectsFields) gSTU.*slot.handle = d4field(gSTU.table, slot.def.name);
    return true;
}

bool OpenScreensTable(const std::string& base) {
    static const TableOpening how{kScreensFiles, "gSCR", CreateScreensTable, ScreensTagDefs,
                                  "Error in Locking SCR file"};
    gSCR = ScreensTable{};
    gSCR.table = OpenWorkTable(base, how, gSCR.index);
    if (gSCR.table == 0) return false;
    gSCR.tagScrnOrder = d4tag(gSCR.table, "ScrnOrder");
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    BindScreensFields(gSCR);
    return true;
}

bool OpenFoldersTable(const std::string& base) {
    static const TableOpening how{kFoldersFiles, "gDBF", CreateFoldersTable, FoldersTagDefs,
                                  "Error in Locking DBF File"};
    gDBF = FoldersTable{};
    if (gFolderView) relate4free(gFolderView);
    gFolderView = 0;
    // The index is opened after the first row exists, so that the row is in its tags.
    Index4 index = 0;
    // A copy without tags makes OpenWorkTable skip the index; the one for the folders table is
    // opened further down, once a row is sure to exist.
    TableOpening noIndex = how;
    noIndex.tags = nullptr;
    gDBF.table = OpenWorkTable(base, noIndex, index);
    if (gDBF.table == 0) return false;
    gFolderView = relate4init(gDBF.table);
    // Lets the relation also step backwards, which moving to the previous folder needs.
    relate4skip_enable(gFolderView, 1);
    gDBF.dbOwnFID = d4field(gDBF.table, "dbOwnFID");
    gDBF.dbGotoFID = d4field(gDBF.table, "dbGotoFID");
    // A set always has at least one folder: an empty table gets a row with ID 1, which is flushed
    // before the index is built from the table.
    if (d4RecCount(gDBF.table) == 0) {
        CheckDbError(d4append_blank(gDBF.table));
        f4assign_long(gDBF.dbOwnFID, 1);
        d4flush(gDBF.table);
    }
    gDBF.index = OpenOrBuildWorkIndex(gDBF.table, kFoldersFiles, FoldersTagDefs);
    gDBF.tagGotoFID = d4tag(gDBF.table, "GotoFID");
    gDBF.tagOwnFID = d4tag(gDBF.table, "OwnFID");
    // No tag is selected, so the view starts in record order.
    d4tag_select(gDBF.table, 0);
    relate4top(gFolderView);
    return true;
}

bool OpenDefinitionsTable(const std::string& base) {
    static const TableOpening how{kDefinitionsFiles, "gDEF", CreateDefinitionsTable, nullptr,
                                  "Error in Locking DEF File"};
    gDEF = DefinitionsTable{};
    Index4 none = 0;
    gDEF.table = OpenWorkTable(base, how, none);
    if (gDEF.table == 0) return false;
    BindDefinitionsFields(gDEF);
    return true;
}

// Opens the four work tables under one base name, sets the position to the first folder and screen
// 1, then shows that screen or goes to the one asked for. On false some tables may still be open;
// the caller must call CloseAllTables.
bool OpenFileSet(const std::string& baseIn, const std::string& file, const std::string& folder,
                 const std::string& screen) {
    SetBusyPointer(true);
    LoadFileSettings();
    const std::string base = TrimBlanks(StripExtension(TrimBlanks(baseIn)));
    // The later tables are still opened when one fails, so that every message is shown once.
    bool ok = OpenObjectsTable(base);
    // The call stands to the left of && so that it runs even when ok is already false. The objects
    // table comes first because a missing folders or definitions table is created from its rows.
    ok = OpenScreensTable(base) && ok;
    ok = OpenFoldersTable(base) && ok;
    ok = OpenDefinitionsTable(base) && ok;
    if (!ok) {
        SetBusyPointer(false);
        return false;
    }
    d4tag_select(gDBF.table, 0);
    CheckDbError(relate4bottom(gFolderView) < 0 ? -1 : 0);
    CheckDbError(relate4top(gFolderView) < 0 ? -1 : 0);
    gFolderCount = static_cast<std::int32_t>(d4RecCount(gDBF.table));
    gViewFolderCount = gFolderCount;
    gFolderRec = static_cast<std::int32_t>(d4recno(gDBF.table));
    gFolderId = static_cast<std::int32_t>(f4long(gDBF.dbOwnFID));
    gFolderName = FieldText(gDBF.dbGotoFID);
    callLink(fileStoreLinks().resetNextObjectNumber);
    // A count of 0, as ResetFileState leaves it, is worked out from the highest screen number of
    // any object, kept within 1 to 99. Objects on screens 1, 3 and 7 give 7, an empty table gives
    // 1, and a highest number of 120 gives 99.
    if (gScreenCount == 0) {
        int highest = 1;
        d4tag_select(gSTU.table, 0);
        for (int rc = d4top(gSTU.table); rc == r4success && !d4eof(gSTU.table); rc = d4skip(gSTU.table, 1))
            highest = std::max(highest, f4int(gSTU.dbOwnScrn));
        // The scan ran in record order with no tag selected; the screen order is put back for
        // later reads.
        d4tag_select(gSTU.table, gSTU.tagScrnOrder);
        d4top(gSTU.table);
        gScreenCount = std::min(highest, 99);
    }
    gFileOpen = true;
    gScreenNo = 1;
    // An empty file or folder also counts as different, so naming only screen "1" still goes
    // through GoToFileFolderScreen. With the open file, its first folder and screen "1" all given,
    // the screen is simply displayed.
    const bool elsewhere = UpperCase(TrimBlanks(file)) != UpperCase(gFileName) ||
                           UpperCase(TrimBlanks(folder)) != UpperCase(TrimBlanks(gFolderName)) ||
                           (!TrimBlanks(screen).empty() && std::atof(screen.c_str()) != 1);
    if ((!file.empty() || !folder.empty() || !screen.empty()) && elsewhere)
        GoToFileFolderScreen(file, folder, screen);
    else
        callLink(fileStoreLinks().displayScreen);
    SetBusyPointer(false);
    return true;
}

// gCancelled is the result: true means that the file is still open and the caller must stop. With
// no file open it returns at once with gCancelled false.
void CloseFile() {
    gCancelled = false;
    if (!gFileOpen) return;
    CancelPendingArrowMove();
    // A value typed into the data-field editor counts as a change of the file.
    callLink(fileStoreLinks().saveDataFieldEdit);
    if (FileChanged()) {
        AskSaveChanges();
        if (gCancelled) return;
    }
    // Close, delete, release: the files must be closed before they are deleted, and the lock
    // covers the set until its work copies are gone.
    CloseAllTables();
    gFileOpen = false;
    DeleteWorkCopies();
    gSetLock.release();
    DropPendingImageActions();
    SetMainCaption(gAppTitle);
    callLink(fileStoreLinks().hideToolbox);
    forms::DoEvents();
    // Also clears the screen count and the change flags, so that the next OpenFileSet counts
    // afresh and no old change leads to a save prompt. gFolderName is not part of that reset and
    // is cleared separately below.
    ResetFileState();
    callLink(fileStoreLinks().displayScreen);
    callLink(fileStoreLinks().copyCanvasToBuffer);
    callLink(fileStoreLinks().setFileMenus, false);
    gFolderName.clear();
    RefreshStatusLine();
    if (askLink(fileStoreLinks().applicationOpen, false)) callLink(fileStoreLinks().closeApplication);
}

void ExitProgram() {
    SetBusyPointer(true);
    forms::DoEvents();
    gCancelled = false;
    CancelPendingArrowMove();
    if (gFileOpen) {
        callLink(fileStoreLinks().saveDataFieldEdit);
        if (FileChanged()) {
            gExitSaving = true;
            AskSaveChanges();
        }
        if (!gCancelled) {
            if (gFolderView) relate4free(gFolderView);
            gFolderView = 0;
            // Shuts down the kit as a whole, which closes the tables too, so CloseAllTables is not
            // called. The handle is then 0, and the work copies can be deleted.
            CheckDbError(d4initUndo(gDbHandle));
            gDbHandle = 0;
            DeleteWorkCopies();
            gSetLock.release();
            gFileOpen = false;
        }
    }
    if (!gCancelled) {
        gExitSaving = false;
        SetBusyPointer(false);
        if (gEndHandler) gEndHandler();
        else RequestProgramEnd(0);
        return;
    }
    // Reached only after a cancel or a failed save: the file stays open with its lock and work
    // copies, and the program runs on.
    gExitSaving = false;
    SetBusyPointer(false);
}
