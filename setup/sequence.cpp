// The twelve steps of the installation: directories and cluster size, the backdrop, [Settings], the
// destination, the description and options, the copy, the program group, the path settings and media
// folders, the device setup run, the program items, and the final message.
#include "setup/sequence.h"

#include <QApplication>
#include <QScreen>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/ddelink.h"
#include "platform/forms/msgbox.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"
#include "platform/shell/progman.h"
#include "platform/shell/setupkit.h"
#include "setup/forms.h"
#include "setup/setup.h"

namespace {

// Opens a manual DDE link on the backdrop's label, sends one command and closes the link again, so
// each command has a conversation of its own. MakeProgramGroup and AddProgramItem both go through
// here. The hourglass is shown for the whole exchange.
void sendToProgramManager(Setup& window, const std::string& command) {
    forms::setScreenPointer(forms::Pointer::Hourglass);
    forms::DdeLabel* link = window.lblDDE;
    // The topic is set before the link mode, because opening the link uses it. "ProgMan" before
    // the bar is the server name that main registers, so the label must exist and the server be
    // registered before the first command.
    link->LinkTopic = "ProgMan|Progman";
    link->setLinkMode(forms::kLinkManual);
    for (int i = 0; i < 10; ++i) forms::DoEvents();
    link->LinkTimeout = 100;
    link->LinkExecute(command);  // the program group is a convenience: its errors stop nothing
    link->LinkTimeout = 50;
    link->setLinkMode(forms::kLinkNone);
    forms::setScreenPointer(forms::Pointer::Default);
}

std::string withoutFinalBackslash(std::string dir) {
    while (!dir.empty() && dir.back() == ' ') dir.pop_back();
    while (!dir.empty() && dir.front() == ' ') dir.erase(0, 1);
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    return dir;
}

// Writes the program's folders to [PathInfo] of ob.ini. The destination loses its final backslash
// first, so "C:\CORVANE\" gives "C:\CORVANE\Icons" with a single separator.
bool writePathSettings() {
    const std::string d = withoutFinalBackslash(gDestDir);
    const std::pair<const char*, std::string> keys[] = {
        {"BackGroundPath", d + "\\Backgrnd"}, {"IconPath", d + "\\Icons"}, {"OBPath", d},
        {"ImageSavePath", d + "\\Images"},    {"FLIPath", d},              {"TGAPath", d},
        {"WAVPath", d},                       {"TXTPath", d},              {"EXEPath", d},
        {"MPGPath", d},                       {"IMGPath", d},
    };
    dosfs::makeDirectories(gWindowsDir);
    bool ok = true;
    // The write stands before "&& ok", so the remaining keys are still written after one has
    // failed; the result is false if a single write failed.
    for (const auto& [key, value] : keys) ok = profile::WritePrivateProfileString("PathInfo", key, value, "ob.ini") && ok;
    return ok;
}

// Runs devprep.exe from the destination and waits for it to end, handling events meanwhile so that
// the backdrop can repaint. An empty argument list or a failed start is passed over silently: the
// installation goes on without the device setup.
void runDeviceSetup() {
    const std::vector<std::string> argv = process::dosCommandArguments(gDestDir + "devprep.exe");
    if (argv.empty()) return;
    process::StartRequest request;
    request.argv = argv;
    request.state = process::WindowState::Normal;
    const process::ProcessId id = process::startProgram(request);
    if (id) process::waitForExit(id, [] { forms::DoEvents(); });
}

// Returns the exit code 1 after the message, so that a step of RunSetup can end with "return
// fail()".
int fail() {
    forms::DoEvents();
    forms::MsgBox(ProductTitle(gSetupTitle) +
                      " is not properly installed.  Please re-run setup at a later time to install the application "
                      "properly.",
                  forms::MB_OK | forms::MB_ICONEXCLAMATION, gSetupTitle);
    return 1;
}

}  // namespace

// "C:\OB\obwin.exe" stays as it is, while "C:\MY OB\obwin.exe" is put in quotes. Each word is
// quoted by itself; quoting a whole command line would join the program and its argument into one
// word.
std::string CommandWord(const std::string& word) {
    return word.find(' ') == std::string::npos ? word : "\"" + word + "\"";
}

void MakeProgramGroup(Setup& window, const std::string& title, const std::string& groupFile) {
    sendToProgramManager(window, "[CreateGroup(" + shell::quoteDdeArgument(title) + "," +
                                     shell::quoteDdeArgument(groupFile) + ")]");
}

// ReplaceItem goes first: in Program Manager's command language it removes an item of the same
// title, so running setup again does not add a second one. The two empty fields at the end of
// AddItem leave the icon file and icon index unset.
void AddProgramItem(Setup& window, const std::string& command, const std::string& title) {
    sendToProgramManager(window, "[ReplaceItem(" + shell::quoteDdeArgument(title) + ")]");
    sendToProgramManager(window, "[AddItem(" + shell::quoteDdeArgument(command) + "," +
                                     shell::quoteDdeArgument(title) + ",,)]");
}

int RunSetup(Setup& window, const std::string& sourceArgument) {
    // 1. Directories and the cluster size. The source is made absolute now, so that the drive and
    // directory changes of the copy never move it.
    gFiles.clear();
    gSetupCancelled = false;
    gWindowsDir = WithBackslash(dosfs::windowsDirectory());
    gSystemDir = WithBackslash(dosfs::systemDirectory());
    // The Windows directory is compared without its final backslash: "C:\WINDOWS" is found in
    // "C:\WINDOWS\SYSTEM\", which is kept. A system directory that does not contain it is replaced
    // by the Windows directory.
    if (gSystemDir.find(gWindowsDir.substr(0, gWindowsDir.size() - 1)) == std::string::npos) gSystemDir = gWindowsDir;
    gSourceDir = WithBackslash(dosfs::hostPath(sourceArgument));
    gClusterSize = shell::AllocUnit();
    if (gClusterSize <= 0) gClusterSize = 4096;

    // 2. The backdrop, shown once without its bands.
    QRect screen(0, 0, 640, 480);
    if (QScreen* s = QApplication::primaryScreen()) screen = s->geometry();
    window.setGeometry(0, 0, screen.width(), int(screen.height() * 0.85));
    window.paintBackdrop = false;
    window.show();
    // The first paint has to be handled while paintBackdrop is still false; the flag is set again
    // afterwards, and the update after [Settings] then draws the bands.
    forms::DoEvents();
    window.paintBackdrop = true;

    // 3. [Settings]: without them there is nothing to show or copy.
    if (!ReadInstallSettings(kDescriptionFile)) return 1;
    window.setWindowTitle(QString::fromStdString(gSetupTitle));
    forms::setMessageCaption(gSetupTitle);
    window.update();

    // 4. The destination.
    {
        GetDestination dialog(&window);
        dialog.exec();
        // The dialogs report a cancellation through gSetupCancelled, not through the result of
        // exec, so the flag is tested after each one.
        if (gSetupCancelled) return fail();
    }
    // 5. The description and the options.
    if (!ReadInstallDescription(gSourceDir + kDescriptionFile)) return fail();
    bool anyOptional = false;
    for (const SectionEntry& s : gSections) anyOptional = anyOptional || s.optional;
    {
        Options dialog(&window);
        // With no optional section there is nothing to choose, and the dialog is built but not
        // run.
        if (anyOptional) dialog.exec();
        if (gSetupCancelled) return fail();
    }
    // 6. The files.
    if (!CopyAllFiles()) return fail();
    // 7. The program group.
    const std::string product = ProductTitle(gSetupTitle);
    MakeProgramGroup(window, product, "obwin.grp");
    // 8. The program itself.
    if (!gSections.empty() && gSections[0].selected) {
        if (!writePathSettings()) return fail();
        // These are the folders that BackGroundPath, IconPath and ImageSavePath have just been
        // given.
        for (const char* media : {"backgrnd", "icons", "images"})
            if (!CreateDestinationDirs(gDestDir + media)) return fail();
        runDeviceSetup();
        AddProgramItem(window, CommandWord(gDestDir + "obwin.exe"), product);
        AddProgramItem(window, CommandWord(gDestDir + "devprep.exe"), "Hardware Setup");
        AddProgramItem(window, CommandWord(gWindowsDir + "write.exe") + " " + CommandWord(gDestDir + "readme.wri"),
                       "Readme");
    }
    // 9. and 10. The demo and the conversion programs.
    if (gSections.size() > 1 && gSections[1].selected)
        AddProgramItem(window, CommandWord(gDestDir + "obwin.exe") + " " + CommandWord(gDestDir + "showpiece\\showpiece"),
                       "Showpiece Demo");
    // Sections are recognised by their position in the description: 0 is the program, 1 the demo,
    // 3 the conversion programs. Reordering them there would attach these items to the wrong
    // section. The size test covers descriptions with fewer sections.
    if (gSections.size() > 3 && gSections[3].selected) {
        AddProgramItem(window, CommandWord(gDestDir + "upfold.exe"), "Convert to Windows");
        AddProgramItem(window, CommandWord(gDestDir + "downfold.exe"), "Convert to Dos");
    }
    // 11. Done.
    forms::MsgBox(product + " Installation is Complete!", forms::MB_OK | forms::MB_ICONEXCLAMATION, gSetupTitle);
    return 0;
}
