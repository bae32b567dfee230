// Mastering: the command with its directory checks, the collection of the application's files, and the
// run: run-time set, tables, backgrounds, media and button images copied with their references
// rewritten, the DOS step, and the open file's tables closed and opened again around it.
#include "apps/master.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "apps/application.h"
#include "apps/dosconvert.h"
#include "apps/doslayout.h"
#include "apps/frmAppMaster.h"
#include "apps/frmSelectDir.h"
#include "apps/outsideprogram.h"
#include "common/delay.h"
#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/profile/profile.h"

std::string gMasterDir;
std::vector<std::string> FailedCopies;

const std::vector<const char*> kWindowsRuntimeFiles = {
    "libobutil.so", "libcorvane_imagefile.so", "libanimctl.so", "libcorvane_media.so", "libcorvane_capture.so", "obwin", "devprep", "serial.ob"};
const std::vector<const char*> kFileSetExtensions = {".STU", ".IST", ".SCR", ".ISC", ".DBF", ".IDB", ".DEF", ".FIN"};

namespace {

constexpr int kGotoKind = 15, kAnswerKind = 20, kKeypadKind = 115;

// The subdirectory of a kind's medium (the reference in dbFileName).
struct MediaKind {
    int kind;
    const char* subdirectory;
};
constexpr MediaKind kMediaKinds[] = {{51, "SOUND"}, {60, "MPEG"},  {55, "ANIMATE"}, {48, "EXEC"},  {75, "TEXT"},
                                     {150, "TEXT"}, {170, "TEXT"}, {54, "TEXT"},    {53, "IMAGES"}};

// How the subdirectories are made on disk (the references name them in capitals).
std::string SpelledSubdirectory(const std::string& name) {
    if (name == "IMAGES") return "Images";
    if (name == "BACKGRND") return "BackGrnd";
    return name;
}

// The state of one mastering run.
struct MasteringRun {
    int format = kMasterWindows;
    std::set<std::string> madeSubdirectories;
    std::set<std::string> copiedBackgrounds;
    // The media copied into the master in this run, by "SUB\NAME" in capitals: the name as first spelled.
    // The master started empty, so a name is there exactly when this run copied it.
    std::map<std::string, std::string> copiedMedia;
};
MasteringRun gRun;

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

bool Reported(const std::string& what) {
    return std::any_of(FailedCopies.begin(), FailedCopies.end(),
                       [&](const std::string& f) { return SameText(f, what); });
}

// The question after a failed copy: true to go on.
bool AskContinue(const std::string& what) {
    return forms::MsgBox("Could Not Copy File '" + UpperCase(what) + "'.  Continue?",
                         forms::MB_ICONQUESTION | forms::MB_YESNO) == forms::IDYES;
}

// A failure of source, asked about once per run: false when the user stops.
bool FailedCopyGoesOn(const std::string& source, const std::string& shown) {
    if (TrimBlanks(source).empty() || Reported(source)) return true;
    FailedCopies.push_back(source);
    return AskContinue(shown);
}

void EnsureSubdirectory(const std::string& name) {
    if (!gRun.madeSubdirectories.insert(name).second) return;
    const std::string dir = gMasterDir + "\\" + SpelledSubdirectory(name);
    if (!dosfs::directoryExists(dir)) dosfs::makeDirectory(dir);
}

bool UsableName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

// What the question names: the file name, or the whole reference when it has no usable one.
std::string AskedName(const std::string& reference) {
    const std::string name = FileNameOnly(reference);
    return UsableName(name) ? name : reference;
}

// Whether two files hold the same bytes.
bool SameContents(const std::string& a, const std::string& b) {
    const std::int64_t size = dosfs::fileSize(a);
    if (size < 0 || size != dosfs::fileSize(b)) return false;
    std::ifstream fa(dosfs::hostPath(a), std::ios::binary), fb(dosfs::hostPath(b), std::ios::binary);
    if (!fa || !fb) return false;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (fa && fb) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
    }
    return true;
}

Data4 OpenMasterTable(const std::string& file, const char* extension) {
    const Data4 table = d4open(gDbHandle, HostPath(gMasterDir + "\\" + file + extension));
    if (table <= 0) code4errorcode(gDbHandle, 0);
    return table > 0 ? table : 0;
}

// ---- The run's steps ----------------------------------------------------------------------------------------

// Where a file of the Windows run-time set is taken from: the libraries, like the program loads them,
// beside the program, else from the system directory where the installer puts them; the rest from the
// program directory.
std::string RuntimeSource(const std::string& name) {
    const std::string beside = gProgramDir + "\\" + name;
    const bool library = name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
    if (!library || dosfs::FileExists(beside)) return beside;
    const std::string system = dosfs::systemDirectory() + name;
    return dosfs::FileExists(system) ? system : beside;
}

bool CopyRuntimeFiles(int format) {
    if (format == kMasterWindows) {
        for (const char* name : kWindowsRuntimeFiles)
            if (!CopyFileOrAsk(RuntimeSource(name), gMasterDir + "\\" + name)) return false;
        const std::string programIni = gProgramDir + "\\ob.ini";
        const std::string ini = dosfs::FileExists(programIni) ? programIni : WindowsDirectory() + "ob.ini";
        if (!CopyFileOrAsk(ini, gMasterDir + "\\ob.ini")) return false;
        // The master presents from its own directory: backgrounds below it, no program path.
        profile::WritePrivateProfileString("PathInfo", "BackGroundPath", "Backgrnd", gMasterDir + "\\ob.ini");
        profile::WritePrivateProfileString("PathInfo", "OBPath", "", gMasterDir + "\\ob.ini");
        return true;
    }
    if (!CopyDirectoryFiles(gProgramDir + "\\DOSRT", gMasterDir)) {
        forms::MsgBox("Could Not Copy the DOS Run-Time Files of '" + gProgramDir + "\\DOSRT'",
                      forms::MB_ICONEXCLAMATION);
        return false;
    }
    return CopyFileOrAsk(gProgramDir + "\\serial.ob", gMasterDir + "\\serial.ob");
}

// The application file (Windows output) and the tables of every file; a table the file does not have is
// left out.
bool CopyApplicationTables(const std::vector<std::string>& files, int format) {
    if (format == kMasterWindows && dosfs::FileExists(gAppFile) &&
        !CopyFileOrAsk(gAppFile, gMasterDir + "\\" + FileNameOnly(gAppFile)))
        return false;
    for (const std::string& f : files)
        for (const char* ext : kFileSetExtensions) {
            const std::string source = gFileDir + f + ext;
            if (dosfs::FileExists(source) && !CopyFileOrAsk(source, gMasterDir + "\\" + f + ext)) return false;
        }
    return true;
}

// One background into the destination directory: a name with "." is that file, a name without stands for
// its pre-converted variants. False when nothing could be copied.
bool CopyBackground(const std::string& background, const std::string& destination) {
    const bool hasDirectory = background.find_first_of("\\/") != std::string::npos;
    const std::string source = hasDirectory ? ReferenceSource(background) : gBackgroundPath + "\\" + background;
    const std::string name = FileNameOnly(background);
    if (!UsableName(name)) return false;
    if (!gRun.copiedBackgrounds.insert(UpperCase(source) + "|" + UpperCase(destination)).second) return true;
    if (name.find('.') != std::string::npos) return dosfs::copyFile(source, destination + "\\" + name);
    bool any = false;
    for (const char* ext : {".B04", ".T04", ".B16", ".T16"}) {
        if (!dosfs::FileExists(source + ext)) continue;
        any = dosfs::copyFile(source + ext, destination + "\\" + name + ext) || any;
    }
    return any;
}

bool CopyBackgrounds(const std::vector<std::string>& files, int format) {
    for (const std::string& f : files) {
        const Data4 table = OpenMasterTable(f, ".SCR");
        if (!table) continue;
        const Field4 field = d4field(table, "dbBackGrnd");
        bool go = true;
        for (int rc = d4top(table); go && rc == r4success && !d4eof(table); rc = d4skip(table, 1)) {
            const std::string background = TrimBlanks(FieldText(field));
            if (background.empty() || UpperCase(background.substr(0, 5)) == "COLOR") continue;
            std::string destination = gMasterDir;
            if (format == kMasterWindows) {
                EnsureSubdirectory("BACKGRND");
                destination += "\\" + SpelledSubdirectory("BACKGRND");
            }
            if (CopyBackground(background, destination)) {
                // In the master a background is found by its name alone.
                if (background.find_first_of("\\/") != std::string::npos) f4assign(field, FileNameOnly(background));
            } else {
                go = FailedCopyGoesOn(background, AskedName(background));
            }
        }
        d4close(table);
        if (!go) return false;
    }
    return true;
}

// The images of an image field in every folder of the file, each failed one asked about by name.
bool CopyFolderImages(const std::string& file, long fieldNumber) {
    const Data4 table = OpenMasterTable(file, ".DBF");
    if (!table) return true;
    Field4 column = 0;
    {
        FieldNameErrorsOff quiet;
        column = d4field(table, "P" + std::to_string(fieldNumber));
    }
    bool go = true;
    for (int rc = column ? d4top(table) : r4eof; go && rc == r4success && !d4eof(table); rc = d4skip(table, 1)) {
        const std::string reference = TrimBlanks(FieldText(column));
        if (reference.empty()) continue;
        if (CopyMediaFile(column, ReferenceSource(reference), "IMAGES") && !AskContinue(AskedName(reference)))
            go = false;
    }
    d4close(table);
    return go;
}

// The media, folder images and button images of one file's objects.
bool CopyObjectMedia(const std::string& file) {
    const Data4 table = OpenMasterTable(file, ".STU");
    if (!table) return true;
    const Field4 type = d4field(table, "dbObjType"), fileName = d4field(table, "dbFileName"),
                 buttImg = d4field(table, "dbButtImg"), number = d4field(table, "dbObjNum");
    bool go = true;
    for (int rc = d4top(table); go && rc == r4success && !d4eof(table); rc = d4skip(table, 1)) {
        const int kind = f4int(type);
        const std::string reference = TrimBlanks(FieldText(fileName));
        for (const MediaKind& m : kMediaKinds) {
            if (m.kind != kind || reference.empty()) continue;
            if (CopyMediaFile(fileName, ReferenceSource(reference), m.subdirectory) &&
                !AskContinue(AskedName(reference)))
                go = false;
        }
        if (go && kind == kImageFieldKind) go = CopyFolderImages(file, f4long(number));
        const std::string image = TrimBlanks(FieldText(buttImg));
        if (go && IsButtonKind(kind) && !image.empty() && CopyMediaFile(buttImg, ReferenceSource(image), "IMAGES") &&
            UpperCase(FileNameOnly(image)) != "NOIMAGE.TGA")
            go = AskContinue(AskedName(image));
    }
    d4close(table);
    return go;
}

// The open file's four work tables again after the run, at the folder it showed.
void ReopenOpenFile() {
    if (!gFileOpen) return;
    const std::string base = gWorkDir + gWorkName;
    bool ok = OpenObjectsTable(base);
    ok = OpenScreensTable(base) && ok;
    ok = OpenFoldersTable(base) && ok;
    ok = OpenDefinitionsTable(base) && ok;
    if (ok && gFolderRec > 0) d4go(gDBF.table, gFolderRec);
}

// A base name of the master directory that no file carries yet: crconv, crconv1, crconv2, ...
std::string FreeConversionName() {
    for (int n = 0;; ++n) {
        const std::string name = n == 0 ? "crconv" : "crconv" + std::to_string(n);
        if (dosfs::findFiles(gMasterDir + "\\" + name + ".*").empty()) return name;
    }
}

void ReportDos(const std::string& text) { forms::MsgBox(text, forms::MB_ICONEXCLAMATION, "Downfold Conversion"); }

// A path as messages show it: its DOS form on a drive, else the host path.
std::string Shown(const std::string& path) { return dosfs::dosPath(dosfs::hostPath(path)); }

}  // namespace

std::string FileNameOnly(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ReferenceSource(const std::string& reference) {
    const std::string r = TrimBlanks(reference);
    const bool rooted = !r.empty() && (r[0] == '\\' || r[0] == '/');
    const bool drive = r.size() >= 2 && r[1] == ':';
    return rooted || drive ? r : gFileDir + r;
}

bool CopyFileOrAsk(const std::string& source, const std::string& destination) {
    if (dosfs::copyFile(source, destination)) return true;
    return FailedCopyGoesOn(source, source);
}

bool CopyMediaFile(Field4 field, const std::string& source, const std::string& subdirectory) {
    EnsureSubdirectory(subdirectory);
    std::string name = FileNameOnly(TrimBlanks(source));
    const std::string directory = gMasterDir + "\\" + SpelledSubdirectory(subdirectory);
    bool copied = false;
    if (UsableName(name)) {
        const std::string key = UpperCase(subdirectory + "\\" + name);
        if (auto earlier = gRun.copiedMedia.find(key); earlier != gRun.copiedMedia.end()) {
            name = earlier->second;
            if (dosfs::FileExists(source) && !SameContents(source, directory + "\\" + name))
                forms::MsgBox("Warning:  Mastering Two Versions of " + name + ".", forms::MB_ICONEXCLAMATION);
        }
        copied = dosfs::copyFileNamed(source, directory, name);
        if (copied) gRun.copiedMedia.emplace(key, name);
        // A reference the field cannot hold whole would name another file.
        const std::string reference = subdirectory + "\\" + name;
        if (static_cast<int>(reference.size()) <= f4len_v(field))
            f4assign(field, reference);
        else
            copied = false;
    }
    if (copied || Reported(source)) return false;
    FailedCopies.push_back(source);
    return true;
}

std::vector<std::string> CollectApplicationFiles() {
    std::vector<std::string> names;
    auto listed = [&](const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
    };
    const std::string start = TrimBlanks(gAppStartFile);
    if (!start.empty()) names.push_back(start);
    for (std::size_t scan = 0; scan < names.size(); ++scan) {
        const std::string path = gFileDir + names[scan] + ".STU";
        if (!dosfs::FileExists(path)) continue;
        const Data4 table = d4open(gDbHandle, HostPath(path));
        if (table <= 0) {
            code4errorcode(gDbHandle, 0);
            continue;
        }
        const Field4 type = d4field(table, "dbObjType"), common1C = d4field(table, "dbCommon1C"),
                     fileName = d4field(table, "dbFileName");
        for (int rc = d4top(table); rc == r4success && !d4eof(table); rc = d4skip(table, 1)) {
            const int kind = f4int(type);
            std::string adds;
            if (kind == kGotoKind) {
                adds = TrimBlanks(FieldText(common1C));
                if (adds.empty()) adds = TrimBlanks(FieldText(fileName));
            } else if (kind == kAnswerKind) {
                adds = TrimBlanks(FieldText(common1C));  // where the Answer button keeps its answer file
            } else if (kind == kKeypadKind) {
                adds = TrimBlanks(FieldText(fileName));
            }
            if (!adds.empty() && !listed(adds)) names.push_back(adds);
        }
        d4close(table);
    }
    std::vector<std::string> files;
    for (const std::string& n : names)
        if (dosfs::FileExists(gFileDir + n + ".STU")) files.push_back(UpperCase(n));
    return files;
}

bool MasterFiles(const std::vector<std::string>& files, int format) {
    FailedCopies.clear();
    gRun = MasteringRun{};
    gRun.format = format;
    if (!CopyRuntimeFiles(format)) return false;
    d4close_all(gDbHandle);
    bool go = CopyApplicationTables(files, format);
    RunPendingMessages();
    if (go) go = CopyBackgrounds(files, format);
    for (std::size_t i = 0; go && i < files.size(); ++i) go = CopyObjectMedia(files[i]);
    bool completed = go;
    if (go && format == kMasterDos) completed = ConvertMasterToDos(files);
    if (completed) forms::MsgBox("Mastering Complete", forms::MB_ICONINFORMATION);
    ReopenOpenFile();
    return completed;
}

bool ConvertMasterToDos(const std::vector<std::string>& files) {
    BeginDosSetupRun();
    std::string appPath = gAppFile, dir, app, ext;
    SplitPath(appPath, dir, app, ext);
    const std::string master = gMasterDir + "\\";
    for (const std::string& f : files) {
        const std::string temp = FreeConversionName();
        bool copied = true;
        for (const char* e : {".STU", ".SCR", ".DBF", ".DEF"})
            copied = dosfs::copyFile(master + f + e, master + temp + e) && copied;
        if (dosfs::FileExists(master + f + ".FIN"))
            copied = dosfs::copyFile(master + f + ".FIN", master + temp + ".FIN") && copied;
        bool converted = false;
        if (copied) {
            // Exactly the file's own tables go: other files of that base name (its .APP, a background) stay.
            for (const char* e : kFileSetExtensions) KillIfExists(master + f + e);
            converted = ConvertFileToDos(master + temp, master + f);
        }
        for (const char* e : {".STU", ".SCR", ".DBF", ".DEF", ".FIN"}) KillIfExists(master + temp + e);
        if (!converted) {
            ReportDos("Mastering Stopped: File '" + f + "' Could Not Be Converted to the DOS Layout");
            return false;
        }
    }
    const std::string appFile = master + app + ".APP";
    if (!dosfs::renameFile(master + "temp.app", appFile)) {
        ReportDos("Mastering Stopped: Could Not Make '" + Shown(appFile) + "' from '" + Shown(master + "temp.app") +
                  "'");
        return false;
    }
    const std::string api = master + app + ".API";
    const int rc = RunOutsideProgram("rtbind.exe", {dosfs::hostPath(api), TrimBlanks(gAppStartFile),
                                                    TrimBlanks(gAppStartFolder), TrimBlanks(gAppStartScreen)});
    ChangeToFileDirectory();
    if (rc != 0) {
        ReportDos("Mastering Stopped: The DOS Application Builder " +
                  (rc < 0 ? std::string("Could Not be Started") : "Ended with Code " + std::to_string(rc)) + ", '" +
                  Shown(api) + "' Was Not Built");
        return false;
    }
    return true;
}

void MasterApplication() {
    // File > Master reaches here also without an open application: there is nothing to master.
    if (!gAppOpen) {
        forms::Beep();
        return;
    }
    callLink(fileStoreLinks().saveDataFieldEdit);  // a typed value counts as a change
    if (FileChanged() || gRestructure) {
        forms::MsgBox("Must Save All Files Before Beginning Mastering Process", forms::MB_ICONEXCLAMATION);
        return;
    }
    const std::string start = TrimBlanks(gAppStartFile);
    if (!start.empty() && !dosfs::FileExists(gFileDir + start + ".STU")) {
        forms::MsgBox("File '" + gAppStartFile + "' Not Found", forms::MB_ICONEXCLAMATION);
        return;
    }
    std::string appPath = gAppFile, dir, app, ext;
    SplitPath(appPath, dir, app, ext);
    gNameInput = gProgramDir + "\\" + app;
    ShowSelectDir("Select Master Directory");
    if (!gCancelled) {
        gMasterDir = TrimBlanks(gNameInput);
        while (gMasterDir.size() > 1 && (gMasterDir.back() == '\\' || gMasterDir.back() == '/') &&
               !(gMasterDir.size() == 3 && gMasterDir[1] == ':'))
            gMasterDir.pop_back();
        bool created = false;
        if (!dosfs::directoryExists(gMasterDir)) {
            if (forms::MsgBox("Directory '" + UpperCase(gMasterDir) + "' Does not Exist.  Create it?",
                              forms::MB_ICONQUESTION | forms::MB_YESNO) != forms::IDYES)
                return;
            if (!MakeDirectoryPath(gMasterDir)) {
                ChangeToFileDirectory();
                return;
            }
            created = true;
        }
        // Subdirectories and hidden files do not count.
        const auto entries = dosfs::listDirectory(gMasterDir);
        const bool holdsFiles = std::any_of(entries.begin(), entries.end(), [](const dosfs::DirEntry& e) {
            return !e.isDirectory && !e.name.empty() && e.name[0] != '.';
        });
        if (holdsFiles) {
            forms::MsgBox("ERROR: Directory not Empty", forms::MB_ICONEXCLAMATION);
        } else {
            dosfs::changeDirectory(gMasterDir);
            ShowAppMaster();
            if (gCancelled && created &&
                forms::MsgBox("Delete Directory '" + UpperCase(gMasterDir) + "'",
                              forms::MB_ICONQUESTION | forms::MB_YESNO) == forms::IDYES)
                RemoveDirectoryPath(gMasterDir);
        }
    }
    ChangeToFileDirectory();
}
