// The host side of the custom-control interface: loading libraries by path, the services
// table handed to them (models, control data, events, property sets, string handles, mode,
// windows, posting, popups, drawing, the file chooser through the prompter, the media command
// strings), and delivery of posted messages.
#include <dlfcn.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <filesystem>
#include <map>
#include <set>

#include "platform/cchost/host_internal.h"
#include "platform/forms/commondialog.h"
#include "platform/process/mci.h"

namespace cchost {

namespace {

// svcGetMode reads this on each call, but acquireLibrary passes it to a library's init only when
// the user count leaves zero, so a later change is not announced to libraries already in use.
bool gDesign = false;
std::function<int(const QString&, int)> gHelp;

// Keyed by the resolved path from acquireLibrary. Entries stay after their last user is gone, so a
// Library pointer handed out as a module handle remains valid.
std::map<std::string, std::unique_ptr<Library>>& libraries() {
    static std::map<std::string, std::unique_ptr<Library>> table;
    return table;
}
// Handles are plain pointers, so membership here decides whether one may be dereferenced. The set
// is ordered by address, not by age or stacking.
std::set<HWND>& liveWindows() {
    static std::set<HWND> live;
    return live;
}

// Host strings: numbered, owned by the host until destroyed.
std::map<HSZ, std::string>& strings() {
    static std::map<HSZ, std::string> table;
    return table;
}
HSZ gNextHsz = 0;

ControlState* stateOf(HCTL ctl) { return ctl ? ctl->state : nullptr; }

// The module is the Library pointer that acquireLibrary gave to init, which is how a model finds
// its library. A model without a procedure or class name is turned down with 0.
int svcRegisterModel(void* module, const CCModel* model) {
    auto* lib = static_cast<Library*>(module);
    if (!lib || !model || !model->proc || !model->className) return 0;
    lib->models.push_back(model);
    return 1;
}

void* svcDerefControl(HCTL ctl) {
    ControlState* s = stateOf(ctl);
    return s && !s->data.empty() ? s->data.data() : nullptr;
}

// Default processing acts only on CCM_SETPROPERTY for a property flagged standard, with wp as its
// index. Anything else is ignored and answered with 0.
LPARAM svcDefControlProc(HCTL ctl, HWND, std::uint16_t msg, std::uint16_t wp, LPARAM lp) {
    ControlState* s = stateOf(ctl);
    if (!s) return 0;
    if (msg == CCM_SETPROPERTY && wp < s->props.size() && (s->props[wp]->flags & CCP_STANDARD))
        s->applyStandard(wp, lp);
    return 0;
}

int svcFireEvent(HCTL ctl, std::uint16_t event, const std::int32_t* args) {
    ControlState* s = stateOf(ctl);
    if (!s || event >= s->events.size()) return kHostCannotSet;
    QVector<qint32> values;
    // The event's declared paramCount sets how many values are read, so the control must supply at
    // least that many. Null args with a count of 2 gives two zeros.
    for (int i = 0; i < s->events[event]->paramCount; ++i) values.push_back(args ? args[i] : 0);
    s->fire(event, values);
    return 0;
}

int svcSetControlProperty(HCTL ctl, std::uint16_t index, LPARAM value) {
    ControlState* s = stateOf(ctl);
    return s ? s->setProp(index, value) : kHostCannotSet;
}

// Numbers start at 1. The loop skips 0 and, once the counter has wrapped, numbers still held, so a
// new string cannot replace a live one.
HSZ svcCreateHsz(const char* text) {
    do {
        ++gNextHsz;
    } while (gNextHsz == 0 || strings().count(gNextHsz));
    strings()[gNextHsz] = text ? text : "";
    return gNextHsz;
}
void svcDestroyHsz(HSZ h) { strings().erase(h); }
// The pointer goes straight into the table entry. Map nodes do not move, so it survives the
// creation of other strings and ends when this one is destroyed.
const char* svcLockHsz(HSZ h) {
    auto it = strings().find(h);
    return it == strings().end() ? nullptr : it->second.c_str();
}
void svcUnlockHsz(HSZ) {}

int svcGetMode() { return gDesign ? CC_MODE_DESIGN : CC_MODE_RUN; }

std::uint16_t svcRegisterWindowMessage(const char* name) {
    static std::map<std::string, std::uint16_t> numbers;
    auto it = numbers.find(name ? name : "");
    if (it != numbers.end()) return it->second;
    // Taken before the insertion below, which enlarges the map: the first name gets 0xC000, the
    // second 0xC001. A null name shares the entry of the empty one.
    std::uint16_t n = static_cast<std::uint16_t>(0xC000 + numbers.size());
    numbers[name ? name : ""] = n;
    return n;
}

void deliver(HWND wnd, std::uint16_t msg, std::uint16_t wp, LPARAM lp) {
    // Time has passed since posting and the window may be gone, so it is checked again before
    // being dereferenced.
    if (!windowAlive(wnd)) return;
    if (wnd->control) wnd->control->send(msg, wp, lp);
    else if (wnd->popup) wnd->popup(wnd, msg, wp, lp);
}

int svcPostMessage(HWND wnd, std::uint16_t msg, std::uint16_t wp, LPARAM lp) {
    if (!windowAlive(wnd) || !QCoreApplication::instance()) return 0;
    // Queued even on the same thread, so the sender returns before the message is handled. Only
    // the values are captured: whatever lp points to must still exist at delivery.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [=] { deliver(wnd, msg, wp, lp); }, Qt::QueuedConnection);
    return 1;
}

void svcInvalidate(HWND wnd) {
    if (windowAlive(wnd) && wnd->control && wnd->control->widget) wnd->control->widget->update();
}

int svcIsWindow(HWND wnd) { return windowAlive(wnd) ? 1 : 0; }

// Popups are passed over. With several controls in the active top-level window, the first in set
// order is returned, which need not be the focused one.
HWND svcActiveWindow() {
    for (HWND w : liveWindows())
        if (w->control && w->control->widget && w->control->widget->window()->isActiveWindow()) return w;
    return nullptr;
}

HWND svcCreatePopup(void* module, CCPopupProc proc, std::uint16_t extraBytes) {
    auto* w = new CCWindowTag;
    w->popup = proc;
    w->module = module;
    w->extra.assign(extraBytes, 0);
    // Until it is registered here, the other services treat the handle as dead. The popup is freed
    // through svcDestroyWindow.
    windowCreated(w);
    return w;
}

std::uint8_t* svcWindowExtra(HWND wnd) {
    return windowAlive(wnd) && !wnd->extra.empty() ? wnd->extra.data() : nullptr;
}

void svcDestroyWindow(HWND wnd) {
    if (!windowAlive(wnd) || wnd->control) return;   // control windows belong to their widget
    // Unregistering comes first, so messages still queued for this popup are dropped by deliver.
    windowDestroyed(wnd);
    delete wnd;
}

// Right and bottom are converted from inclusive to exclusive: a clip from 10 with width 5 has
// right() 14 and is reported as 15. An empty clip is still written out, but returns 0.
int svcClipBox(HDC dc, CCRect* out) {
    auto* ctx = static_cast<PaintContext*>(dc);
    if (!ctx || !out) return 0;
    *out = CCRect{ctx->clip.left(), ctx->clip.top(), ctx->clip.right() + 1, ctx->clip.bottom() + 1};
    return ctx->clip.isEmpty() ? 0 : 1;
}

void svcFillWithParentBrush(HWND wnd, HDC dc, const CCRect* area) {
    auto* ctx = static_cast<PaintContext*>(dc);
    if (!ctx || !area || !ctx->painter) return;
    QWidget* from = ctx->widget->parentWidget() ? ctx->widget->parentWidget() : ctx->widget;
    // The reverse conversion, from exclusive edges to QRect's inclusive corners: 10 to 15 fills
    // pixels 10 to 14.
    ctx->painter->fillRect(QRect(QPoint(area->left, area->top), QPoint(area->right - 1, area->bottom - 1)),
                           from->palette().brush(from->backgroundRole()));
}

void svcPresent(HWND wnd, const CCFrame* frame) {
    if (windowAlive(wnd) && wnd->control && frame) wnd->control->present(*frame);
}
void svcClearPicture(HWND wnd) {
    if (windowAlive(wnd) && wnd->control) wnd->control->clearPicture();
}
void svcSetFullScreen(HWND wnd, int on) {
    if (windowAlive(wnd) && wnd->control) wnd->control->setFullScreen(on != 0);
}

// Returns the bytes copied, without the terminator. A 20-byte path in a buffer of 8 is cut to 7
// bytes and returns 7.
int svcModuleFileName(void* module, char* buffer, int size) {
    auto* lib = static_cast<Library*>(module);
    if (!lib || !buffer || size <= 0) return 0;
    std::string path = std::filesystem::absolute(lib->path).string();
    int n = std::min<int>(static_cast<int>(path.size()), size - 1);
    path.copy(buffer, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

int svcFileExists(const char* path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing through the
    // library's call. Directories also give 0.
    return path && std::filesystem::is_regular_file(path, ec) ? 1 : 0;
}

int svcHelp(HWND, const char* file, int command) {
    return gHelp ? gHelp(QString::fromUtf8(file ? file : ""), command) : 0;
}

int svcChooseFile(const char* title, const char* filter, char* file, int size) {
    if (!file || size <= 0) return 0;
    forms::CommonDialog dialog;
    dialog.dialogTitle = title ? title : "";
    dialog.filter = filter ? filter : "";
    dialog.flags = forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY;
    // The buffer works both ways: its content is the starting name, and it is left untouched
    // unless the dialog ends with OK.
    dialog.fileName = file;
    if (dialog.ShowOpen() != forms::kDialogOk) return 0;
    const std::size_t n = std::min<std::size_t>(dialog.fileName.size(), static_cast<std::size_t>(size - 1));
    dialog.fileName.copy(file, n);
    file[n] = 0;
    return 1;
}

int svcMediaCommand(const char* command, char* reply, int replySize) {
    std::string answer;
    // The command runs even when the caller wants no reply; the returned code is then the only
    // result.
    const int e = mci::mciSendString(command ? command : "", answer, replySize > 0 ? replySize : 1, nullptr);
    if (reply && replySize > 0) {
        const std::size_t n = std::min<std::size_t>(answer.size(), static_cast<std::size_t>(replySize - 1));
        answer.copy(reply, n);
        reply[n] = 0;
    }
    return e;
}

// Filled by position, so the order must match CCHost's members. Entries with the same signature,
// such as svcInvalidate and svcClearPicture, could be swapped without the compiler objecting.
const CCHost kServices = {
    sizeof(CCHost), CC_HOST_VERSION, svcRegisterModel, svcDerefControl, svcDefControlProc, svcFireEvent,
    svcSetControlProperty, svcCreateHsz, svcDestroyHsz, svcLockHsz, svcUnlockHsz, svcGetMode,
    svcRegisterWindowMessage, svcPostMessage, svcInvalidate, svcIsWindow, svcActiveWindow, svcCreatePopup,
    svcWindowExtra, svcDestroyWindow, svcClipBox, svcFillWithParentBrush, svcPresent, svcClearPicture,
    svcSetFullScreen, svcModuleFileName, svcFileExists, svcHelp, svcChooseFile, svcMediaCommand,
};

}  // namespace

void setDesignMode(bool design) { gDesign = design; }
bool designMode() { return gDesign; }
void setHelpHandler(std::function<int(const QString&, int)> handler) { gHelp = std::move(handler); }

const CCHost* hostServices() { return &kServices; }

void windowCreated(HWND wnd) { liveWindows().insert(wnd); }
void windowDestroyed(HWND wnd) { liveWindows().erase(wnd); }
// Compares the address only, so it can be asked about a handle whose window has already been
// deleted.
bool windowAlive(HWND wnd) { return wnd && liveWindows().count(wnd); }

Library* acquireLibrary(const std::string& path, std::string& error) {
    std::error_code ec;
    // Different spellings of one file, such as /opt/x/../a.so and /opt/a.so, resolve to one key
    // and share one Library.
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || key.empty()) key = path;
    auto& table = libraries();
    auto it = table.find(key);
    Library* lib;
    if (it == table.end()) {
        // RTLD_NOW makes unresolved symbols fail here rather than in a later call. RTLD_LOCAL
        // keeps each library's symbols, including the identically named entry points, apart.
        void* handle = dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = "cannot load control library " + path + ": " + (why ? why : "unknown error");
            return nullptr;
        }
        auto init = reinterpret_cast<CCInitEntry>(dlsym(handle, CC_INIT_ENTRY));
        auto term = reinterpret_cast<CCTermEntry>(dlsym(handle, CC_TERM_ENTRY));
        if (!init || !term) {
            error = "not a control library (no initialisation entry): " + path;
            return nullptr;   // the library stays mapped: unmapping code Qt may still reference is unsafe
        }
        auto owned = std::make_unique<Library>();
        owned->path = key;
        owned->handle = handle;
        owned->init = init;
        owned->term = term;
        lib = owned.get();
        table[key] = std::move(owned);
    } else {
        lib = it->second.get();
    }
    // True on first load and again after the last release. The models are emptied first because
    // init registers them anew through svcRegisterModel.
    if (lib->users == 0) {
        lib->models.clear();
        int ok = lib->init(CC_HOST_VERSION, gDesign ? 0 : 1, &kServices, lib);
        if (!ok) {
            error = "the control library refused to start: " + path;
            return nullptr;
        }
    }
    // Counted only after init succeeds, so a library that refused stays at zero and is asked again
    // next time.
    ++lib->users;
    return lib;
}

// Pairs with one successful acquireLibrary. The last release runs term but keeps the mapping and
// table entry, so the next acquire calls init without another dlopen.
void releaseLibrary(Library* lib) {
    if (!lib || lib->users == 0) return;
    if (--lib->users == 0) {
        lib->term();
        lib->models.clear();
    }
}

}  // namespace cchost
