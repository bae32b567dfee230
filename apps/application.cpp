// Applications: reading an application file and opening its start file, closing and deleting
// the application. The file is four text lines: the header, then "File:  ", "Folder:  " and
// "Screen:  " each followed by its start value.
#include "apps/application.h"

#include "common/fileutil.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "core/statusline.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "present/show/preview.h"
#include "core/tools.h"

bool gAppOpen = false;
std::string gAppFile;
std::string gAppStartFile;
std::string gAppStartFolder;
std::string gAppStartScreen;

const char* const kApplicationFileHeader = "OB Windows Application File Version 4.0";

ApplicationLinks& applicationLinks() {
    static ApplicationLinks links;
    return links;
}

namespace {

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
    return index < lines.size() && lines[index].size() > n ? lines[index].substr(n) : std::string();
}

std::string withoutTrailingBackslash(std::string dir) {
    if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
    return dir;
}

}  // namespace

bool ParseApplicationFile(const std::string& text, std::string& startFile, std::string& startFolder,
                          std::string& startScreen) {
    std::vector<std::string> lines = textLines(text);
    if (lines.empty() || TrimBlanks(lines[0]) != kApplicationFileHeader) return false;
    startFile = after(lines, 1, 7);
    startFolder = after(lines, 2, 9);
    startScreen = after(lines, 3, 9);
    return true;
}

void OpenApplication(const std::string& path) {
    gCancelled = false;
    std::string chosen = path;
    if (chosen.empty()) {
        forms::CommonDialog& d = frmTools().Dialog;
        d.filter = "Application Files (*.APP)|*.APP";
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
    if (full.find_first_of("\\/") == std::string::npos) {
        name = TrimBlanks(full.substr(0, full.find('.')));
        dir = withoutTrailingBackslash(dosfs::currentDirectory());
    } else {
        SplitPath(full, dir, name, ext);
    }
    const std::string appFile = dir + "\\" + name + ".app";
    std::string startFile, startFolder, startScreen;
    std::optional<std::string> text = dosfs::readFile(appFile);
    if (!text || !ParseApplicationFile(*text, startFile, startFolder, startScreen)) {
        forms::MsgBox("Invalid Application File", forms::MB_ICONEXCLAMATION);
        return;
    }
    gAppFile = appFile;
    gFileDir = dir + "\\";
    gWorkDir = gFileDir;
    gAppStartFile = startFile;
    gAppStartFolder = startFolder;
    gAppStartScreen = startScreen;
    gAppOpen = true;
    dosfs::changeDirectory(dir);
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
    dosfs::removeFile(gAppFile);
    gAppOpen = false;
    RefreshStatusLine();
}

void PreviewApplication() {
    if (gAppOpen) GoToFileFolderScreen(gAppStartFile, gAppStartFolder, gAppStartScreen);
    // A start file that is not there has been reported by the navigation.
    if (!TrimBlanks(gAppStartFile).empty() && !dosfs::FileExists(gFileDir + gAppStartFile + ".STU")) return;
    if (applicationLinks().selectTryIt) applicationLinks().selectTryIt();  // Try It, so that buttons act
    StartPresentation();
}
