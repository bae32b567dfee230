// Applications: the application file (four text lines: the header, then "File:  ", "Folder:  " and
// "Screen:  " each followed by its start value), the commands of the Application menu but Master, and
// the directory routines of mastering.
#include "apps/application.h"

#include "apps/frmAppSetup.h"

#include "common/fileutil.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/navigation.h"
#include "core/statusline.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "present/show/preview.h"
#include "core/tools.h"

// Keeps one open application as global state and moves its start position between that state, the
// setup dialog and a four-line text file. New and Setup run the dialog on the start values, write
// them, and put the old ones back when the write fails; Open parses into locals and touches the
// globals after that has succeeded. Close and Delete clear only the open flag, so the path and
// start values outlive them. The directory routines share CreatedLevels: a creation counts it up
// and a removal uses it up, so a removal must be given the path of the creation before it.
bool gAppOpen = false;
std::string gAppFile;
std::string gAppStartFile;
std::string gAppStartFolder;
std::string gAppStartScreen;
int CreatedLevels = 0;

const char* const kApplicationFileHeader = "OB Windows Application File Version 4.0";

// The object is built on the first call, so start-up code in another file can install its links
// whatever the order in which globals are initialised.
ApplicationLinks& applicationLinks() {
    static ApplicationLinks links;
    return links;
}

namespace {

// Splits at LF and drops one CR before it. A last line without LF counts only when it is not
// empty, so "a\r\nb" gives two lines and "a\r\n" gives one.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The value after a label: everything after its first n characters.
std::string after(const std::vector<std::string>& lines, size_t index, size_t n) {
    // A line no longer than its label gives an empty value; the length test also keeps substr from
    // throwing on a short line.
    return index < lines.size() && lines[index].size() > n ? lines[index].substr(n) : std::string();
}

std::string withoutTrailingBackslash(std::string dir) {
    // A root keeps its backslash: "C:\DATA\" becomes "C:\DATA", but "C:\" stays, because "C:"
    // alone means the current directory of that drive. The size test keeps a lone "\".
    if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
    return dir;
}

}  // namespace

bool ParseApplicationFile(const std::string& text, std::string& startFile, std::string& startFolder,
                          std::string& startScreen) {
    std::vector<std::string> lines = textLines(text);
    // The outputs are assigned after this test, so a refused text leaves the caller's values
    // alone. Lines after the fourth are ignored.
    if (lines.size() < 4 || TrimBlanks(lines[0]) != kApplicationFileHeader) return false;
    // The labels are cut by length and not compared: "File:  " has 7 characters, the other two 9,
    // so "File:  SALES" gives "SALES".
    startFile = after(lines, 1, 7);
    startFolder = after(lines, 2, 9);
    startScreen = after(lines, 3, 9);
    return true;
}

std::string ApplicationFileText(const std::string& startFile, const std::string& startFolder,
                                const std::string& startScreen) {
    return std::string(kApplicationFileHeader) + "\r\nFile:  " + startFile + "\r\nFolder:  " + startFolder +
           "\r\nScreen:  " + startScreen + "\r\n";
}

bool WriteApplicationFile(const std::string& path, const std::string& startFile, const std::string& startFolder,
                          const std::string& startScreen) {
    return dosfs::writeFile(path, ApplicationFileText(startFile, startFolder, startScreen));
}

namespace {

void ReportUnwritten(const std::string& path) {
    forms::MsgBox("Could Not Write Application File '" + path + "'", forms::MB_ICONEXCLAMATION);
}

// The start values, saved before a command changes them and put back when it fails.
struct StartValues {
    // The initialisers copy the globals when the object is declared, so the declaration is the
    // save and must stand before the first change.
    std::string file = gAppStartFile, folder = gAppStartFolder, screen = gAppStartScreen;
    void restore() const {
        gAppStartFile = file;
        gAppStartFolder = folder;
        gAppStartScreen = screen;
    }
};

}  // namespace

void NewApplication() {
    gCancelled = false;
    forms::CommonDialog& d = frmTools().Dialog;
    d.filter = "Application Files (*.APP)|*.APP";
    d.initDir = dosfs::hostPath(withoutTrailingBackslash(gFileDir));
    d.defaultExt = "APP";
    d.dialogTitle = "Enter Application Name";
    d.flags = forms::OFN_OVERWRITEPROMPT;
    d.fileName = gFileName + ".APP";
    if (d.ShowSave() != forms::kDialogOk) {
        gCancelled = true;
        // Both the cancelled and the completed road end here or in the same call below, since a
        // file dialog can leave another directory current.
        ChangeToFileDirectory();
        return;
    }
    const std::string chosen = dosfs::dosPath(d.fileName);
    const StartValues before;
    gAppStartFile = gFileName;
    gAppStartFolder = gFolderName;
    gAppStartScreen = std::to_string(gScreenNo);
    if (ShowAppSetup()) {
        if (WriteApplicationFile(chosen, gAppStartFile, gAppStartFolder, gAppStartScreen)) {
            // The flag and the path change after the write has succeeded, so an application that
            // was open before stays the open one when it fails.
            gAppOpen = true;
            gAppFile = chosen;
            RefreshStatusLine();
        } else {
            ReportUnwritten(chosen);
            before.restore();
        }
    }
    ChangeToFileDirectory();
}

void SetupApplication() {
    // File > Setup reaches here also without an open application: there is no file to set up.
    if (!gAppOpen) {
        forms::Beep();
        return;
    }
    const StartValues before;
    if (!ShowAppSetup()) return;
    if (!WriteApplicationFile(gAppFile, gAppStartFile, gAppStartFolder, gAppStartScreen)) {
        ReportUnwritten(gAppFile);
        before.restore();
    }
}

void OpenApplication(const std::string& path) {
    gCancelled = false;
    std::string chosen = path;
    if (chosen.empty()) {
        forms::CommonDialog& d = frmTools().Dialog;
        d.filter = "Application Files (*.APP)|*.APP";
        // Without a file directory the dialog starts in the program directory.
        const std::string start = TrimBlanks(gFileDir).empty() ? gProgramDir : withoutTrailingBackslash(gFileDir);
        d.initDir = dosfs::hostPath(start);
        d.defaultExt = "APP";
        d.dialogTitle = "Open Application";
        d.flags = forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY;
        d.fileName = "*.APP";
        if (d.ShowOpen() != forms::kDialogOk) {
            gCancelled = true;
            return;
        }
        chosen = dosfs::dosPath(d.fileName);
    }
    // The chosen name supplies the directory and the base name only.
    std::string full = chosen, dir, name, ext;
    // A bare name is cut at its first dot and placed in the current directory; a name with a
    // separator is taken apart by SplitPath.
    if (full.find_first_of("\\/") == std::string::npos) {
        name = TrimBlanks(full.substr(0, full.find('.')));
        dir = withoutTrailingBackslash(dosfs::currentDirectory());
    } else {
        SplitPath(full, dir, name, ext);
    }
    // The extension is put on anew, so "C:\WORK\SALES.TXT" leads to SALES.app in the same
    // directory.
    const std::string appFile = dir + "\\" + name + ".app";
    std::string startFile, startFolder, startScreen;
    std::optional<std::string> text = dosfs::readFile(appFile);
    if (!text || !ParseApplicationFile(*text, startFile, startFolder, startScreen)) {
        forms::MsgBox("Invalid Application File", forms::MB_ICONEXCLAMATION);
        return;
    }
    gAppFile = appFile;
    // gFileDir carries a closing backslash because file names are joined straight onto it; the
    // dialogs take it off again.
    gFileDir = dir + "\\";
    gWorkDir = gFileDir;
    gAppStartFile = startFile;
    gAppStartFolder = startFolder;
    gAppStartScreen = startScreen;
    gAppOpen = true;
    dosfs::changeDirectory(dir);
    // Only the start file is passed on here; the start folder and screen are used by
    // PreviewApplication.
    GoToFileFolderScreen(gAppStartFile, "", "");
}

void CloseApplication() {
    gAppOpen = false;
    RefreshStatusLine();
}

void DeleteApplication() {
    if (forms::MsgBox("Delete Application '" + gAppFile + "'?", forms::MB_ICONEXCLAMATION | forms::MB_YESNO) !=
        forms::IDYES)
        return;
    if (!dosfs::removeFile(gAppFile)) {
        forms::MsgBox("Could Not Delete Application File '" + gAppFile + "'", forms::MB_ICONEXCLAMATION);
        return;
    }
    gAppOpen = false;
    RefreshStatusLine();
}

void PreviewApplication() {
    if (gAppOpen) GoToFileFolderScreen(gAppStartFile, gAppStartFolder, gAppStartScreen);
    // A start file that is not there has been reported by the navigation.
    if (!TrimBlanks(gAppStartFile).empty() && !dosfs::FileExists(gFileDir + gAppStartFile + ".STU")) return;
    // An empty std::function throws when called, hence the test before the call.
    if (applicationLinks().selectTryIt) applicationLinks().selectTryIt();  // Try It, so that buttons act
    StartPresentation();
}

namespace {

// The candidate cut at its last separator ("\\" or "/"); empty when there is none.
std::string CutAtLastSeparator(const std::string& path) {
    // Repeated cuts take "C:\A\B" to "C:\A", then "C:", then an empty text, which is what ends the
    // loops that climb a path.
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

// Removes up to levels directories, path first and then its parents; stops at the first that stays.
void RemoveLevels(std::string candidate, int& levels) {
    // A parent still holding the directory that stayed cannot be removed either, so the first
    // refusal ends the climb. The count goes down in the caller's variable with each removal.
    while (levels > 0 && !candidate.empty()) {
        if (!dosfs::removeDirectory(candidate)) break;
        --levels;
        candidate = CutAtLastSeparator(candidate);
    }
}

}  // namespace

bool MakeDirectoryPath(const std::string& path) {
    CreatedLevels = 0;
    const std::string full = TrimBlanks(path);
    std::string candidate = full;
    // Climbs until a level can be made, then tries the full path again. With only C:\A present,
    // "C:\A\B\C" fails, "C:\A\B" is made (1), and the full path is made on the second try (2).
    while (!candidate.empty()) {
        if (!dosfs::makeDirectory(candidate)) {
            candidate = CutAtLastSeparator(candidate);
            continue;
        }
        ++CreatedLevels;
        if (candidate == full) return true;
        candidate = full;
    }
    // Nothing shorter is left to try: the levels made so far go again.
    int made = CreatedLevels;
    // The levels just made are the deepest ones of the path that exist, so removal starts at the
    // first existing directory found from the bottom. The count keeps it from reaching directories
    // that were there before.
    std::string deepest = full;
    while (!deepest.empty() && !dosfs::directoryExists(deepest)) deepest = CutAtLastSeparator(deepest);
    RemoveLevels(deepest, made);
    // Set to zero so that a later RemoveDirectoryPath has nothing left to remove.
    CreatedLevels = 0;
    forms::MsgBox("Could Not Create Directory '" + full + "'", forms::MB_ICONEXCLAMATION);
    return false;
}

void RemoveDirectoryPath(const std::string& path) {
    // None of the directories to remove may be the current one.
    if (gProgramDir.size() >= 2 && gProgramDir[1] == ':') dosfs::changeDrive(gProgramDir[0]);
    dosfs::changeDirectory(gProgramDir);
    // CreatedLevels is passed by reference and reaches zero after a full removal, so a second call
    // removes nothing.
    RemoveLevels(TrimBlanks(path), CreatedLevels);
    ChangeToFileDirectory();
}
