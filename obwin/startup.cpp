// The start-up sequence of the main program in its order (the floors wired first), the command-line
// rules, the canvas coordinate set-up, the end of the program and the end-to-end test hooks.
#include "obwin/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/application.h"
#include "common/delay.h"
#include "common/fileutil.h"
#include "present/show/animate.h"
#include "core/base/serialdevices.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/filestate.h"
#include "core/filestore.h"
#include "obwin/frmAbout.h"
#include "obwin/frmMain.h"
#include "core/base/globals.h"
#include "obwin/menus.h"
#include "obwin/wiring.h"
#include "core/statusline.h"
#include "imagelib/client/obutil.h"
#include "platform/cchost/controlwidget.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/profile/profile.h"
#include "platform/xbase/kit.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/preview.h"
#include "core/tools.h"
#include "present/transitions/transition.h"

std::string gHelpFile;
const char* const kVersionText = "4.0";

namespace {

// The settings loader ends the program when ob.ini is missing: a failed start.
void EndFromHook() { EndProgram(1); }

// The program's state after start-up, for end-to-end tests: CORVANE_TEST_STATE names the file.
std::FILE* OpenTestState(const char* path) {
    if (!path || !*path) return nullptr;
    return std::fopen(path, "wb");
}

void WriteTestState(std::FILE* f) {
    frmMain* m = MainForm();
    std::fprintf(f, "title=%s\n", m ? m->windowTitle().toStdString().c_str() : "");
    std::fprintf(f, "fileopen=%d\n", gFileOpen ? 1 : 0);
    if (m)
        for (const MenuRow& r : MenuTable()) {
            if (r.index < 0) continue;
            const forms::MenuItem& it = m->menu(r.array).item(r.index);
            std::fprintf(f, "menu %s(%d)=%s|%d|%d\n", r.array, r.index, it.caption().c_str(), it.enabled() ? 1 : 0,
                         it.checked() ? 1 : 0);
        }
}

void WriteTestState() {
    if (std::FILE* f = OpenTestState(std::getenv("CORVANE_TEST_STATE"))) {
        WriteTestState(f);
        std::fclose(f);
    }
}

// Full-width left-to-right sweeps of transition pieces, for end-to-end tests: the number of steps
// of each sweep that went from column 0 to the display's right edge, in order.
struct SweepRecorder {
    int steps = 0, nextX = -1, y = 0, h = 0;
    std::string done;
    void piece(gdi::DC& window, const gdi::Rect& r) {
        const bool continues = nextX >= 0 && r.left == nextX && r.top == y && r.bottom - r.top == h;
        if (!continues) {
            steps = 0;
            nextX = -1;
            if (r.left != 0) return;
            y = r.top;
            h = r.bottom - r.top;
        }
        ++steps;
        nextX = r.right;
        if (r.right >= window.width()) {
            done += (done.empty() ? "" : ",") + std::to_string(steps);
            nextX = -1;
        }
    }
};
SweepRecorder gSweeps;

// A surface's pixels as an 8-bit RGB image (an 8-bit surface's through the DC's colours).
QImage SurfaceImage(const gdi::DC& dc) {
    const gdi::Surface& s = dc.surface();
    const int w = s.width(), h = s.height();
    QImage image(w, h, QImage::Format_RGB32);
    if (s.format() != gdi::PixelFormat::Indexed8) {
        s.toArgb32({0, 0, w, h}, reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, nullptr);
        return image;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const gdi::ColorRef c = dc.getPixel(x, y);
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return image;
}

// Whether two device contexts show the same picture: the same bytes, or else the same colour at every pixel.
bool SamePicture(const gdi::DC& a, const gdi::DC& b) {
    const gdi::Surface &sa = a.surface(), &sb = b.surface();
    const int w = sa.width(), h = sa.height();
    if (sb.width() != w || sb.height() != h) return false;
    if (sa.format() == sb.format()) {
        const auto rowBytes = static_cast<std::size_t>(w) * gdi::bytesPerPixel(sa.format());
        bool bytesEqual = true;
        for (int y = 0; y < h && bytesEqual; ++y) bytesEqual = std::memcmp(sa.row(y), sb.row(y), rowBytes) == 0;
        if (bytesEqual) return true;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
    return true;
}

// CORVANE_TEST_STATE, on SIGUSR1: the state rewritten on the UI thread (into a new file renamed over
// the old one) with a sequence number, the screen, the presentation window and the composed bitmap
// (saved as <state file>.png), so that a test can follow the program step by step.
int gStatePipe[2] = {-1, -1};
int gStateSequence = 0;

void RequestTestState(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gStatePipe[1], &byte, 1);
}

// The canvas's animation control: the properties a play sets and whether it plays.
void WriteAnimateState(std::FILE* f) {
    cchost::ControlWidget* a = CanvasAnimate();
    if (!a) return;
    std::string line;
    for (const char* name : {"Visible", "Play", "Left", "Top", "Width", "Height", "EndLoop", "Speed", "FullScreen",
                             "HideAnimation", "Animation", "FrameCount"}) {
        QVariant v;
        const int r = a->property(QString::fromLatin1(name), v);
        line += std::string(line.empty() ? "" : " ") + name + "=" + (r ? "error" : v.toString().toStdString());
    }
    std::fprintf(f, "animate=%s\n", line.c_str());
}

// The control (or the named widget holding it) that w belongs to: the combo box of its edit line.
QWidget* NamedControl(QWidget* w) {
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))) w = w->parentWidget();
    return w;
}

// The popup on show (a menu by its name, else its class) and the modal dialog on show: its form name and caption, the control with the focus, and each named
// control's screen rectangle, shown and enabled flags and value (a combo box's entries on a line of
// their own), so that a test can click a control by name and read what it holds.
void WriteDialogState(std::FILE* f) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        const QString name = popup->objectName();
        std::fprintf(f, "popup=%s\n", (name.isEmpty() ? QString(popup->metaObject()->className()) : name).toStdString().c_str());
    }
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    std::fprintf(f, "dialog=%s|%s\n", dialog->objectName().toStdString().c_str(),
                 dialog->windowTitle().toStdString().c_str());
    QWidget* focus = NamedControl(QApplication::focusWidget());
    std::fprintf(f, "focus=%s\n", focus ? focus->objectName().toStdString().c_str() : "");
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        QString value;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            value = box->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            value = QString::number(combo->currentIndex()) + "|" + combo->currentText();
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
            std::fprintf(f, "list %s=%s\n", name.toStdString().c_str(), entries.join('|').toStdString().c_str());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            value = button->isCheckable() ? QString::number(button->isChecked() ? 1 : 0) : button->text();
        } else {
            continue;
        }
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        std::fprintf(f, "control %s=%d %d %d %d|%d|%d|%s\n", name.toStdString().c_str(), at.x(), at.y(), w->width(),
                     w->height(), w->isVisible() ? 1 : 0, w->isEnabled() ? 1 : 0, value.toStdString().c_str());
    }
}

void WriteTestStateNow() {
    const char* path = std::getenv("CORVANE_TEST_STATE");
    const std::string target = path ? path : "", temp = target + ".new";
    std::FILE* f = OpenTestState(temp.c_str());
    if (!f) return;
    WriteTestState(f);
    std::fprintf(f, "screen=%d\n", gScreenNo);
    std::fprintf(f, "editmode=%d\n", gEditMode);
    std::fprintf(f, "changed=%d\n", FileChanged() ? 1 : 0);
    // Where canvas point (x, y) is on the X screen: (left + x, top + y - origin).
    if (frmMain* m = MainForm()) {
        const QPoint at = m->canvas->mapToGlobal(QPoint(0, 0));
        std::fprintf(f, "canvasat=%d %d %d\n", at.x(), at.y(), m->canvas->scaleTop());
    }
    std::fprintf(f, "previewing=%d\n", gPreviewing ? 1 : 0);
    std::fprintf(f, "action=%d\n", gActionState);
    std::fprintf(f, "displayeffect=%d\n", frmTools().tmrDisplayEffect.running() ? 1 : 0);
    std::fprintf(f, "sweeps=%s\n", gSweeps.done.c_str());
    const frmPreview* p = PreviewForm();
    const bool shown = p && p->isVisible();
    std::fprintf(f, "presentation=%d\n", shown ? 1 : 0);
    if (shown) {
        const QRect area = p->displayArea().translated(p->mapToGlobal(QPoint(0, 0)));
        std::fprintf(f, "area=%d %d %d %d\n", area.x(), area.y(), area.width(), area.height());
        std::fprintf(f, "scale=%g\n", p->displayScale());
        std::fprintf(f, "canvas=%s\n", gCanvas == p->canvas ? "presentation" : "main");
    }
    bool same = gWindowDC && gBufferDC;
    if (same) {
        same = SamePicture(*gWindowDC, *gBufferDC);
        SurfaceImage(*gBufferDC).save(QString::fromStdString(target + ".png"));
    }
    std::fprintf(f, "windowisbuffer=%d\n", same ? 1 : 0);
    WriteAnimateState(f);
    WriteDialogState(f);
    std::fprintf(f, "seq=%d\n", ++gStateSequence);
    std::fclose(f);
    std::rename(temp.c_str(), target.c_str());
}

// A request that comes while a step of the program lets messages run halfway (a screen drawn object
// by object, a transition, a display effect) is answered once the step is done: a state written in
// the middle would show a surface half drawn as if it were the screen's last word.
bool gStateWaiting = false;

void WriteTestStateAtRest() {
    if (forms::doEventsDepth() > 0) {
        if (!gStateWaiting) {
            gStateWaiting = true;
            QTimer::singleShot(10, qApp, [] {
                gStateWaiting = false;
                WriteTestStateAtRest();
            });
        }
        return;
    }
    WriteTestStateNow();
}

void InstallTestStateRequest() {
    const char* path = std::getenv("CORVANE_TEST_STATE");
    if (!path || !*path || ::pipe2(gStatePipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    auto* notifier = new QSocketNotifier(gStatePipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        [[maybe_unused]] const ssize_t n = ::read(gStatePipe[0], bytes, sizeof bytes);
        WriteTestStateAtRest();
    });
    SetTransitionRefresh([previous = SetTransitionRefresh({})](gdi::DC& window, const gdi::Rect& r) {
        gSweeps.piece(window, r);
        if (previous) previous(window, r);
    });
    std::signal(SIGUSR1, &RequestTestState);
}

// CORVANE_TEST_ANIMATE=<file>, for end-to-end tests: once idle, plays the file with the canvas's
// Animate in a window of the canvas as the program drives it (properties by name, then Play polled
// while events run), appends what the control reports to the CORVANE_TEST_STATE file, and ends.
void RunTestAnimation(const std::string& file) {
    std::FILE* out = nullptr;
    if (const char* path = std::getenv("CORVANE_TEST_STATE"); path && *path) out = std::fopen(path, "ab");
    auto line = [&](const std::string& text) {
        if (out) std::fprintf(out, "animate %s\n", text.c_str());
    };
    auto finish = [&](int code) {
        if (out) std::fclose(out);
        EndProgram(code);
    };
    cchost::ControlWidget* a = CanvasAnimate();
    if (!a) {
        line("control=none");
        finish(2);
    }
    int stops = 0, frames = 0;
    std::string stopReasons;
    QObject::connect(a, &cchost::ControlWidget::controlEvent, a, [&](const QString& event, const QVector<qint32>& args) {
        if (event == "AnimFrame") ++frames;
        if (event == "AnimStop") {
            ++stops;
            stopReasons += (stopReasons.empty() ? "" : ",") + std::to_string(args.value(0));
        }
    });
    auto get = [&](const char* name) {
        QVariant v;
        const int r = a->property(QString::fromLatin1(name), v);
        return r ? "error " + std::to_string(r) : v.toString().toStdString();
    };
    int failures = 0;
    auto set = [&](const char* name, const QVariant& value) {
        if (int r = a->setProperty(QString::fromLatin1(name), value)) {
            ++failures;
            line(std::string("set ") + name + "=error " + std::to_string(r));
        }
    };
    set("FullScreen", false);
    set("HideAnimation", false);
    set("Animation", QString::fromStdString(file));
    set("EndLoop", 0);
    set("Speed", 40);
    set("EndFrame", a->property("FrameCount").toInt() - 1);
    set("Left", 40);
    set("Top", 30);
    set("Width", std::min(a->property("AnimWidth").toInt(), 320));
    set("Height", std::min(a->property("AnimHeight").toInt(), 200));
    set("Visible", true);
    // What the screen shows at the middle of the window, each new colour once, in order.
    std::string colours;
    QString last;
    auto sample = [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || !a->isVisible()) return;
        const QPoint at = a->mapToGlobal(QPoint(a->width() / 2, a->height() / 2)) - screen->geometry().topLeft();
        const QString c = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0).name();
        if (c != last) colours += (colours.empty() ? "" : ",") + c.toStdString();
        last = c;
    };
    QElapsedTimer clock;
    clock.start();
    set("Play", true);
    bool ended = false;
    while (!(ended = !a->property("Play").toBool()) && clock.elapsed() < 8000) {
        forms::DoEvents();
        sample();
        QThread::msleep(2);
    }
    const qint64 playedMs = clock.elapsed();
    // The stop notice is posted; let it arrive.
    QElapsedTimer wait;
    wait.start();
    while (!stops && wait.elapsed() < 1000) {
        forms::DoEvents();
        QThread::msleep(2);
    }
    sample();
    line("ended=" + std::to_string(ended ? 1 : 0));
    line("failures=" + std::to_string(failures));
    line("AnimStop=" + std::to_string(stops) + "|" + stopReasons);
    line("AnimFrame=" + std::to_string(frames));
    line("ms=" + std::to_string(playedMs));
    for (const char* name : {"FrameCount", "PositionFrame", "PositionLoop", "Left", "Top", "Width", "Height", "Visible", "Parent"})
        line(std::string(name) + "=" + get(name));
    line("colours=" + colours);
    // Put away as after a play: off the canvas, hidden, nothing loaded.
    set("Left", -800);
    set("Visible", false);
    set("Animation", QString());
    line("after=" + get("Left") + "|" + get("Visible") + "|" + get("Handle"));
    finish(0);
}

}  // namespace

[[noreturn]] void EndProgram(int exitCode) {
    forms::releaseSingleInstance();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void CheckSingleInstance() {
    if (forms::acquireSingleInstance("obwin")) return;
    forms::MsgBox("Application already running", forms::MB_ICONEXCLAMATION | forms::MB_OK, gAppTitle);
    EndProgram(1);
}

// The canvas's vertical origin is the screen row of its client area's top, so canvas points have the
// coordinates of the same points of the full screen.
void InitCanvasMetrics() {
    frmMain* m = MainForm();
    if (!m || !gCanvas) return;
    // As for the window maximised at the top of the screen: its title bar, then the menu bar.
    const int top = gCanvas->mapTo(m, QPoint(0, 0)).y() + (m->geometry().top() - m->frameGeometry().top());
    gCanvas->setScaleTop(top < 0 ? 0 : top);
    gClipRect.bottom = gCanvas->scaleHeight() + gCanvas->scaleTop() - 1;
}

CommandLineRequest ParseCommandLine(const std::string& commandLine, const std::string& currentDir,
                                    const std::function<bool(std::string&)>& appExists) {
    CommandLineRequest r;
    if (commandLine.empty()) return r;
    const std::string text = UpperCase(commandLine);
    // The extension starts at the first "." of the last path component, so a dot in a directory
    // name does not split the path. A host path's "/" separates components too.
    const size_t lastSlash = text.find_last_of("\\/");
    const size_t dot = text.find('.', lastSlash == std::string::npos ? 0 : lastSlash + 1);
    if (dot == std::string::npos) {
        r.base = text;
    } else {
        r.base = text.substr(0, dot);
        r.extension = text.substr(dot + 1);
    }
    if (r.extension == "STU" || r.extension == "DBF" || r.extension == "SCR") {
        r.action = CommandLineRequest::OpenAuthoringFile;
        return r;
    }
    const bool hasDirectory = r.base.find_first_of("\\/") != std::string::npos;
    r.appFile = hasDirectory ? r.base + ".app" : currentDir + "\\" + r.base + ".app";
    std::string probe = r.appFile;
    r.action = appExists(probe) ? CommandLineRequest::OpenApplicationFile : CommandLineRequest::OpenAuthoringFile;
    return r;
}

void OpenCommandLine(const std::string& commandLine) {
    std::string current = dosfs::currentDirectory();
    // The current directory of a drive root already ends in "\".
    if (!current.empty() && current.back() == '\\') current.pop_back();
    CommandLineRequest r = ParseCommandLine(commandLine, current, [](std::string& f) { return FileExists(f); });
    if (r.action == CommandLineRequest::Nothing) return;
    UnloadSplash();
    if (r.action == CommandLineRequest::OpenApplicationFile)
        OpenApplication(r.base);
    else
        OpenFile(r.base);
}

bool StartApplication(const std::string& commandLine) {
    // The floors of the program joined, before anything below may call up.
    WireSubsystems();
    // 1. The program's own directory.
    dosfs::changeDirectory(dosfs::programDirectory());
    // 2.
    CheckSingleInstance();
    // 3.
    if (!LoadGlobalSettings()) EndProgram(1);
    if (!TrimBlanks(gProgramDir).empty()) dosfs::changeDirectory(gProgramDir);
    // 4.
    gAppTitle = "Corvane";
    forms::setMessageCaption(gAppTitle);
    forms::setTaskTitle(gAppTitle);
    frmMain* main = LoadMainForm();
    // The screen's size first, so the window is full size also where no window manager maximises it;
    // less the frame the platform draws around the window (known once it exists), so that maximising
    // finds the window at its size: one layout and one paint.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        main->winId();
        const QMargins frame = main->windowHandle() ? main->windowHandle()->frameMargins() : QMargins();
        main->setGeometry(screen->availableGeometry().marginsRemoved(frame));
    }
    main->showMaximized();
    gCanvas = main->canvas;
    gMciCallbackWindow = main->canvas;
    // 5.
    forms::setScreenPointer(forms::Pointer::Default);
    // 6.
    ShowSplash(main);
    // 7.
    gCanvas->setMousePointer(forms::Pointer::Hourglass);
    // 8., 9.
    ResetFileState();
    InitButtonKinds();
    InitColorNames();
    // Each piece a transition copies into the window surface reaches the screen.
    SetTransitionRefresh([](gdi::DC&, const gdi::Rect& r) {
        if (gCanvas) gCanvas->refresh(r);
    });
    // 10. - 12.
    gDbHandle = d4init_v();
    LoadSerialDevices();
    code4exclusive(gDbHandle, 1);
    // 13.
    InitCanvasMetrics();
    // 14.
    main->menu("mnuHelpItem").item(4).setCaption("About " + gAppTitle + "...");
    main->menu("mnuHyperExtensionItem").item(13).setEnabled(gAdvDevelop);
    // 15.
    RefreshStatusLine();
    SetFileMenus(false);
    // 16.
    main->setWindowTitle(QString::fromStdString(gAppTitle));
    gHelpFile = gProgramDir + "\\" + "obwin.hlp";
    // 17., 18.
    InitToolMenuMap();
    gCanvas->setMousePointer(forms::Pointer::Default);
    // 19.
    OpenCommandLine(commandLine);
    // 20.
    gScreenBytes = static_cast<std::int32_t>(static_cast<long long>(gScreenWidthPx) * gScreenHeightPx * gPelDepth / 8);
    // 21.
    forms::DoEvents();
    if (!gFileOpen) {
        DisplayScreen();
        for (int i = 0; i < 100; ++i) DelayLoop(10);
        UnloadSplash();
    }
    return true;
}

// The virtual display of this machine: [Display] Width, Height, Depth of the platform's corvane.ini.
void ConfigureDisplay() {
    const std::string ini = dosfs::configFile();
    const long width = profile::GetPrivateProfileInt("Display", "Width", 640, ini);
    const long height = profile::GetPrivateProfileInt("Display", "Height", 480, ini);
    const long depth = profile::GetPrivateProfileInt("Display", "Depth", 16, ini);
    const bool sane = width >= 320 && width <= 8192 && height >= 200 && height <= 8192;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24;
    gdi::Display::instance().configure(sane ? width : 640, sane ? height : 480, knownDepth ? depth : 16);
}

int Main(int argc, char** argv) {
    forms::initApplication(argc, argv);
    ConfigureDisplay();
    SetPELDepthHook([](int depth) { obutil::SETPELDEPTH(static_cast<std::int16_t>(depth)); });
    SetPendingMessagesHook([] { forms::DoEvents(); });
    SetBeepHook(&forms::Beep);
    SetSettingsFatalHook(&EndFromHook);
    SetProgramEndHandler([] { EndProgram(0); });
    forms::setScreenPointer(forms::Pointer::Hourglass);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (!StartApplication(commandLine)) return 1;
    InstallTestStateRequest();
    WriteTestState();
    if (const char* e = std::getenv("CORVANE_TEST_EXIT"); e && *e == '1') EndProgram(0);
    if (const char* file = std::getenv("CORVANE_TEST_ANIMATE"); file && *file)
        QTimer::singleShot(0, [path = std::string(file)] { RunTestAnimation(path); });
    return forms::runEventLoop();
}
