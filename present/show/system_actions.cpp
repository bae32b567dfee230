// Menu, Run, Keyboard, Serial Port and Task Switch actions. Run starts argument vectors (never a shell)
// and reports a program it cannot find, read or start; the keyboard boxes keep their own text and ignore
// typing, passing Escape on to the canvas; the serial answer is read on the monotonic clock.
#include "present/show/system_actions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <fstream>

#include "common/fileutil.h"
#include "core/base/serialdevices.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/process/process.h"
#include "platform/process/windows.h"
#include "present/show/findobject.h"
#include "core/tools.h"

// KeyboardAction appends an entry and raises gKeyboardWindowCount in the same step, so while both
// agree an entry's index is also its box instance. The count may be lowered from outside;
// trimTable then cuts the vector before the next use.
std::vector<KeyboardWindow> gKeyboardWindows;

namespace {

// The object kind KeyboardAction searches for, so that a button or other object with the same name
// is not taken for the window.
constexpr int kPlaceWindowKind = 3;
// Used twice: IsWindowsProgram accepts a marker only when its 1-based start is below this, and
// RunAction reads this many bytes plus the marker's length, so a marker at the last accepted start
// is in the buffer whole.
constexpr std::size_t kMarkerLimit = 10000;
const std::string kWindowsMarker = "This program requires";

void refuse(const std::string& text) { forms::MsgBox(text, forms::MB_OK | forms::MB_ICONEXCLAMATION); }

void setPointer(forms::Pointer p) {
    if (!gCanvas) return;
    forms::setFormPointer(gCanvas, p);
    gCanvas->setMousePointer(p);
}

// The open file's directory as the current one again (its drive only when it names one).
void backToFileDirectory() {
    std::string dir = TrimBlanks(gFileDir);
    if (dir.empty()) return;
    if (dir.size() >= 2 && dir[1] == ':') dosfs::changeDrive(dir[0]);
    // The closing separator goes, "C:\SHOW\" becoming "C:\SHOW", except where it means the root:
    // "C:\" has exactly three characters and a lone "\" has one, so both stay.
    if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') && !(dir.size() == 3 && dir[1] == ':')) dir.pop_back();
    dosfs::changeDirectory(dir);
}

// The keyboard boxes take no typing; Escape goes on to the canvas, whose cancel and end requests it is.
class KeyboardBoxFilter : public QObject {
public:
    // Returning true stops the event before the box sees it. Other event types return false, so
    // the box still paints and takes focus as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        if (e->type() == QEvent::FocusIn) box->setCursorPosition(static_cast<int>(box->text().size()));
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Escape && gCanvas && gCanvas->onKeyDown) gCanvas->onKeyDown(27, 0);
            return true;
        }
        // Composed text can arrive as an input method event without a key press, so blocking
        // presses alone would still let it into the box.
        return e->type() == QEvent::InputMethod || e->type() == QEvent::KeyRelease;
    }
};

// All boxes share one filter object, which holds no state and tells the boxes apart by the watched
// pointer.
KeyboardBoxFilter& boxFilter() {
    static KeyboardBoxFilter filter;
    return filter;
}

// Drops entries beyond the count and treats a negative count as zero. After a reset to 0 the next
// keyboard button starts again at instance 0 and reuses the box of that name if the canvas still
// has it.
void trimTable() {
    if (gKeyboardWindowCount < 0) gKeyboardWindowCount = 0;
    if (gKeyboardWindows.size() > static_cast<std::size_t>(gKeyboardWindowCount))
        gKeyboardWindows.resize(static_cast<std::size_t>(gKeyboardWindowCount));
}

// Latin-1 turns each byte into one character, so the box shows as many characters as the stored
// text has bytes.
QString boxText(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }

}  // namespace

MenuActionLinks& menuActionLinks() {
    static MenuActionLinks links;
    return links;
}

// ---- Menu ---------------------------------------------------------------------------------------

void MenuAction() {
    const MenuActionLinks& l = menuActionLinks();
    // The commands must run under the default pointer because the dispatchers refuse while the
    // hourglass shows. It is put back at the end, also for a number without a case.
    setPointer(forms::Pointer::Default);
    // Calling an empty std::function throws, so each link is tested before use.
    auto screen = [&](int i) {
        if (l.screenMenuCommand) l.screenMenuCommand(i);
    };
    auto image = [&](int i) {
        if (l.imageMenuCommand) l.imageMenuCommand(i);
    };
    switch (gSTU.object.commonN[0]) {
        case 0: if (l.printScreen) l.printScreen(); break;
        case 1: if (l.printReport) l.printReport(); break;
        case 2: if (l.printImage) l.printImage(); break;
        case 3: screen(8); break;
        case 4: screen(6); break;
        case 5:
            if (l.imageMenuCommand) l.imageMenuCommand(0);
            else gAutoShow = !gAutoShow;
            break;
        case 6: image(2); break;
        case 7: image(3); break;
        case 8: image(9); break;
        default: break;
    }
    setPointer(forms::Pointer::Hourglass);
}

// ---- Run ----------------------------------------------------------------------------------------

bool IsWindowsProgram(const std::string& bytes) {
    const std::size_t at = bytes.find(kWindowsMarker);
    // find counts from 0, hence the + 1: a marker at index 9998 starts at byte 9999 and passes,
    // one at 9999 starts at byte 10000 and does not. Looking at the first match is enough, since
    // later ones start higher.
    return at != std::string::npos && at + 1 < kMarkerLimit;
}

void RunAction() {
    const ObjectRecord& o = gSTU.object;
    if (gAdvDevelop) dosfs::writeFile(gProgramDir + "\\folder.txt", std::to_string(gFolderRec) + "\r\n");
    const std::string commandLine = TrimBlanks(o.fileName);
    const std::vector<std::string> words = process::splitCommandLine(commandLine);
    const std::string program = words.empty() ? std::string() : words[0];
    // The file the program start would run: a DOS name "X.EXE" is also the host program "X".
    const std::string host = program.empty() ? std::string() : process::programFile(program);
    // Every refusal below leaves through here, so the current directory is the show's again even
    // when the DOS branch has already changed it.
    auto fail = [&](const std::string& text) {
        refuse(text);
        backToFileDirectory();
    };
    if (host.empty()) return fail("ERROR:  File " + program + " Not Found!");
    std::ifstream in(host, std::ios::binary);
    if (!in) return fail("The Program File " + program + " Cannot be Read");
    // The zero-filled buffer is cut to the bytes really read, so a file shorter than the limit is
    // searched without padding.
    std::string head(kMarkerLimit + kWindowsMarker.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    in.close();
    const bool windowsProgram = IsWindowsProgram(head);
    const bool clearScreen = OptionDigit(o.options, 1) == '1';

    process::StartRequest request;
    request.argv = process::dosCommandArguments(commandLine);
    if (request.argv.empty()) return fail("The Program " + program + " Cannot be Started: not an executable file");
    std::string ownDirectory = host.substr(0, host.find_last_of('/'));
    // Clear Screen is tested first and so wins over the Windows marker. Only a program with
    // neither gets crpif.bat and the change of directory.
    if (clearScreen) {
        request.state = process::WindowState::Normal;
        request.takeFocus = true;
    } else if (windowsProgram) {
        request.state = process::WindowState::Minimized;
        request.takeFocus = false;
    } else {
        if (!dosfs::writeFile(gProgramDir + "\\crpif.bat", commandLine + "\r\n"))
            return fail("crpif.bat Cannot be Written: " + dosfs::lastError());
        dosfs::changeDirectory(ownDirectory);
        request.state = process::WindowState::Minimized;
        request.takeFocus = true;
    }
    request.workingDirectory = ownDirectory;
    if (!process::startProgram(request)) return fail("The Program " + program + " Cannot be Started: " + process::lastError());
    backToFileDirectory();
}

// ---- Keyboard -----------------------------------------------------------------------------------

std::string EditKeyboardText(const std::string& text, int action, const std::string& parameter) {
    switch (action) {
        // KeyboardAction passes the parameter trimmed, so one made of blanks arrives empty and
        // adds nothing; a blank is typed with action 2.
        case 1: return parameter.empty() ? text : text + parameter[0];
        case 2: return text + ' ';
        case 3: return text + "\r\n";
        case 4:
            if (text.empty()) return text;
            // "A\r\n" loses two characters and becomes "A". A text that is just "\n" is too short
            // for this and loses its single character on the next line.
            if (text.back() == '\n' && text.size() >= 2) return text.substr(0, text.size() - 2);
            return text.substr(0, text.size() - 1);
        default: return text;
    }
}

std::string ButtonFilePath(const std::string& name) {
    const std::string n = TrimBlanks(name);
    const bool hasDirectory = n.find('\\') != std::string::npos || (!n.empty() && n[0] == '/') ||
                              (n.size() >= 2 && n[1] == ':');
    // The two parts are joined as they stand, so gFileDir has to end in a separator.
    return hasDirectory ? n : gFileDir + n;
}

QLineEdit* KeyboardBox(int instance) {
    if (!gCanvas) return nullptr;
    const QString name = QString("txtKeyboardWin(%1)").arg(instance);
    // Boxes are looked up by object name among the canvas's own children, so each canvas form has
    // its own set. A new one belongs to the canvas and is destroyed with it.
    auto* box = gCanvas->findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
    if (!box) {
        box = new QLineEdit(gCanvas);
        box->setObjectName(name);
        box->hide();
        box->setEnabled(false);
    }
    box->removeEventFilter(&boxFilter());
    box->installEventFilter(&boxFilter());
    return box;
}

void HideKeyboardWindows() {
    trimTable();
    for (KeyboardWindow& k : gKeyboardWindows) {
        // The text is kept. Actions 1 to 4 do nothing until action 0 runs again, while the file
        // actions 5 and 6 do not look at this flag and still write the kept text.
        k.initialised = false;
        if (QLineEdit* box = KeyboardBox(k.instance)) box->hide();
    }
}

void KeyboardAction() {
    ButtonRowGuard guard;
    trimTable();
    // Parameter and action are read before the search because a successful search replaces
    // gSTU.object with the window's record, which is copied right after it.
    const std::string parameter = TrimBlanks(gSTU.object.commonC[0]);
    const int action = gSTU.object.commonN[0];
    if (!FindObjectOnScreen(gSTU.object.winName, kPlaceWindowKind)) {
        refuse("Selected Placement Window Not Found");
        return;
    }
    const ObjectRecord window = gSTU.object;
    const std::string name = TrimBlanks(window.objName);
    KeyboardWindow* entry = nullptr;
    for (KeyboardWindow& k : gKeyboardWindows)
        if (UpperCase(k.name) == UpperCase(name)) entry = &k;
    if (!entry) {
        gKeyboardWindows.push_back(KeyboardWindow{name, gKeyboardWindowCount, false, {}});
        ++gKeyboardWindowCount;
        // The pointer is taken after push_back, since growing the vector may move its entries.
        entry = &gKeyboardWindows.back();
    }
    QLineEdit* box = KeyboardBox(entry->instance);
    if (!box) return;
    if (action == 0) {
        entry->initialised = true;
        entry->text.clear();
        box->setText(QString());
        const int top = gCanvas ? gCanvas->scaleTop() : 0;
        box->setGeometry(window.x1, window.y1 - top, window.x2 - window.x1, window.y2 - window.y1);
        QPalette pal = box->palette();
        // Colours are stored with red in the lowest byte: 0x0000FF gives red and 0xFF0000 gives
        // blue.
        const auto colour = [](std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
        pal.setColor(QPalette::Text, colour(window.objFGC));
        pal.setColor(QPalette::Base, colour(window.objBGC));
        box->setPalette(pal);
        QFont font(QString::fromStdString(TrimBlanks(window.fntName)));
        font.setPointSize(window.fntSize > 0 ? window.fntSize : 10);
        // Bit 1 of the style is bold and bit 2 italic, so 3 means both.
        font.setBold(window.fntStyle & 1);
        font.setItalic(window.fntStyle & 2);
        box->setFont(font);
        box->setEnabled(true);
        box->show();
    } else if (action >= 1 && action <= 4) {
        if (!entry->initialised) return;
        entry->text = EditKeyboardText(entry->text, action, parameter);
        box->setText(boxText(entry->text));
        box->setFocus();
    } else if (action == 5 || action == 6) {
        const std::string path = ButtonFilePath(parameter);
        const bool written = action == 5 ? dosfs::writeFile(path, entry->text) : dosfs::appendFile(path, entry->text);
        if (!written) {
            refuse(dosfs::lastError().empty() ? "The File " + path + " Cannot be Written" : dosfs::lastError());
            return;
        }
    }
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

// ---- Serial Port --------------------------------------------------------------------------------

void SerialAction() {
    const ObjectRecord& o = gSTU.object;
    const std::string statusFile = TrimBlanks(o.fileName);
    const SerialDevice* device = nullptr;
    // Both names are trimmed and upper-cased, so a blank-padded "Deck" in the table matches " deck
    // " on the button. The first match wins.
    for (const SerialDevice& d : gSerialDevices)
        if (UpperCase(TrimBlanks(d.name)) == UpperCase(TrimBlanks(o.commonC[1]))) {
            device = &d;
            break;
        }
    if (!device) {
        refuse("Specified Device not Found");
        return;
    }
    serial::SerialPort& port = frmTools().ComPort;
    const std::string portText = TrimBlanks(device->port);
    const int number = portText.empty() ? 0 : portText.back() - '0';
    const std::string settings = TrimBlanks(device->baud) + "," + TrimBlanks(device->parity) + "," +
                                 TrimBlanks(device->dataBits) + "," + TrimBlanks(device->stopBits);
    // An open port is closed before its number changes, and the settings are sent once it is open.
    // The chain stops at the first step that fails, so ErrorText belongs to that step.
    if ((port.portOpen() && !port.setPortOpen(false)) || !port.setCommPort(number) || !port.setPortOpen(true) ||
        !port.setSettings(settings))
        return refuse(port.ErrorText());
    bool ok = true;
    const std::string bytes = DecodeCommandString(o.commonC[0], &ok);
    // An undecodable command ends the action before a byte is sent; the port stays open.
    if (!ok) return;
    if (!port.output(bytes)) return refuse(port.ErrorText());
    // Without a status file nobody reads the answer, so the click does not wait gSerialReadDelay
    // for it.
    if (statusFile.empty()) return;
    const std::string answer = port.inputFor(gSerialReadDelay);
    const std::string path = ButtonFilePath(statusFile);
    if (!dosfs::appendFile(path, answer + "\r\n"))
        refuse(dosfs::lastError().empty() ? "The File " + path + " Cannot be Written" : dosfs::lastError());
}

// ---- Task Switch --------------------------------------------------------------------------------

void TaskSwitchAction() {
    const std::string title = TrimBlanks(gSTU.object.commonC[0]);
    // The title is quoted in the message so that a blank one shows as ''.
    if (!process::activateWindowByTitle(title)) forms::MsgBox("Task not Found: '" + title + "'", forms::MB_OK);
}
