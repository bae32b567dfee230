// The one Qt application, the per-user single-instance lock, the busy pointers, DoEvents and Beep.
#include "platform/forms/application.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>
#include <chrono>
#include <memory>

namespace forms {
namespace {

std::unique_ptr<QLockFile> gInstanceLock;
int gBeeps = 0;
Pointer gScreenPointer = Pointer::Default;
int gDoEventsDepth = 0;

Qt::CursorShape shapeOf(Pointer p) {
    switch (p) {
    case Pointer::Default:
    case Pointer::Arrow: return Qt::ArrowCursor;
    case Pointer::Cross: return Qt::CrossCursor;
    case Pointer::IBeam: return Qt::IBeamCursor;
    case Pointer::SizeAll: return Qt::SizeAllCursor;
    case Pointer::SizeNESW: return Qt::SizeBDiagCursor;
    case Pointer::SizeNS: return Qt::SizeVerCursor;
    case Pointer::SizeNWSE: return Qt::SizeFDiagCursor;
    case Pointer::SizeWE: return Qt::SizeHorCursor;
    case Pointer::UpArrow: return Qt::UpArrowCursor;
    case Pointer::Hourglass: return Qt::WaitCursor;
    case Pointer::NoDrop: return Qt::ForbiddenCursor;
    }
    return Qt::ArrowCursor;
}

const char* kPointerProperty = "formsPointer";

}  // namespace

void initApplication(int& argc, char** argv) {
    // Lives until the process ends: destroying it among the static destructors would tear down
    // widgets and timers that statics still hold.
    if (!QApplication::instance()) new QApplication(argc, argv);
}

bool haveApplication() { return QCoreApplication::instance() != nullptr; }

int runEventLoop() { return haveApplication() ? QApplication::exec() : 0; }

void quit(int exitCode) {
    if (haveApplication()) QCoreApplication::exit(exitCode);
}

bool acquireSingleInstance(const std::string& name) {
    if (gInstanceLock) return true;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    // The config folder identifies the user's installation: a separate config home is a separate user.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QByteArray key = QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    QString path = runtime + "/" + QString::fromStdString(name) + "-" + QString::fromLatin1(key) + ".lock";
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // stale only when its process is gone, never by age
    if (!lock->tryLock(0)) return false;
    gInstanceLock = std::move(lock);
    return true;
}

void releaseSingleInstance() { gInstanceLock.reset(); }

void DoEvents() {
    if (!haveApplication()) return;
    struct Depth {
        Depth() { ++gDoEventsDepth; }
        ~Depth() { --gDoEventsDepth; }
    } depth;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int doEventsDepth() { return gDoEventsDepth; }

void Beep() {
    ++gBeeps;
    if (haveApplication()) QApplication::beep();
}

int beepCount() { return gBeeps; }

void setScreenPointer(Pointer p) {
    if (p == gScreenPointer) return;
    if (haveApplication()) {
        if (gScreenPointer != Pointer::Default) QApplication::restoreOverrideCursor();
        if (p != Pointer::Default) QApplication::setOverrideCursor(QCursor(shapeOf(p)));
    }
    gScreenPointer = p;
}

Pointer screenPointer() { return gScreenPointer; }

void setFormPointer(QWidget* w, Pointer p) {
    if (!w) return;
    w->setProperty(kPointerProperty, static_cast<int>(p));
    if (p == Pointer::Default)
        w->unsetCursor();
    else
        w->setCursor(QCursor(shapeOf(p)));
}

Pointer formPointer(const QWidget* w) {
    if (!w) return Pointer::Default;
    QVariant v = w->property(kPointerProperty);
    return v.isValid() ? static_cast<Pointer>(v.toInt()) : Pointer::Default;
}

long long tickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setTaskTitle(const std::string& title) {
    // The application's name, which the window system's class of every window carries (task bars
    // group and name windows by it). Not the display name: Qt appends that to every window's caption.
    if (haveApplication()) QCoreApplication::setApplicationName(QString::fromStdString(title));
}

}  // namespace forms
