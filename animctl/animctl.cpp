// The animation control library: its entries (initialise, terminate), the control model,
// the window procedure with the host's messages, loading an animation into the player and
// attaching its sound, the player error table, the events from the player's notices and the
// property popups.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animctl/anim_record.h"

namespace animctl {

void* vbInst = nullptr;
const CCHost* gHost = nullptr;
// VBINITCC sets both capability flags before it calls buildPropertyList, which hides properties by
// them. InitRecord, LoadAnimation, LoadSound and the sound setters read them later, so they must
// not change once the model is registered.
bool bSound = false;
bool bFSDelay = false;
// Both numbers come from registerWindowMessage at start-up, so they are not constants. ANIMCONTROL
// therefore compares them with an if ahead of its switch, where case labels could not be used.
std::uint16_t StopMsg = 0;
std::uint16_t FrameMsg = 0;
std::string HelpFile;
// Null until the Help property's text is read: GetAnimHsz then stores the active window here. The
// Help popup and VBTERMCC both skip their help call while it is null.
HWND HelpWnd = nullptr;

namespace {

// Player error -> host error. The first row with the code wins.
struct ErrorRow {
    int player;
    int host;
};
// A code without a row yields the caller's default, 380 at the call sites here. Code 0x0105 gives
// 61, for example. The last row maps 0x0607 to 0, which callers pass on as success.
const ErrorRow errtbl[] = {
    {0x0100, 7},
    {0x0101, 51}, {0x0102, 51}, {0x0200, 51}, {0x0202, 51}, {0x0500, 51},
    {0x0105, 61},
    {0x0103, 321}, {0x0106, 321}, {0x0301, 321}, {0x0302, 321}, {0x0303, 321},
    {0x0600, 321}, {0x0601, 321}, {0x0602, 321}, {0x0603, 321}, {0x0604, 321}, {0x0605, 321}, {0x0606, 321},
    {0x0104, 380}, {0x0201, 380}, {0x0300, 380}, {0x0304, 380}, {0x0305, 380}, {0x0306, 380}, {0x0307, 380},
    {0x0400, 380}, {0x0401, 380}, {0x0402, 380}, {0x0403, 380}, {0x0404, 380}, {0x0405, 380}, {0x0406, 380},
    {0x0407, 380}, {0x0408, 380}, {0x0409, 380},
    {0x0607, 0},
};
static_assert(sizeof(errtbl) / sizeof(errtbl[0]) == 37, "37 rows");

const CCEventInfo kAnimFrame{"AnimFrame", 1, "User As Long", 0};
const CCEventInfo kAnimStop{"AnimStop", 1, "Reason As Long", 0};
const CCEventInfo kStandardEvents[12] = {
    {nullptr, 0, nullptr, CCSE_CLICK},   {nullptr, 0, nullptr, CCSE_DBLCLICK},  {nullptr, 0, nullptr, CCSE_DRAGDROP},
    {nullptr, 0, nullptr, CCSE_DRAGOVER}, {nullptr, 0, nullptr, CCSE_GOTFOCUS}, {nullptr, 0, nullptr, CCSE_KEYDOWN},
    {nullptr, 0, nullptr, CCSE_KEYPRESS}, {nullptr, 0, nullptr, CCSE_KEYUP},    {nullptr, 0, nullptr, CCSE_LOSTFOCUS},
    {nullptr, 0, nullptr, CCSE_MOUSEDOWN}, {nullptr, 0, nullptr, CCSE_MOUSEMOVE}, {nullptr, 0, nullptr, CCSE_MOUSEUP},
};
// fireEvent takes a position in this list, so the first two entries must stay in step with
// kEventAnimFrame (0) and kEventAnimStop (1). The null entry ends the list.
const CCEventInfo* const Anim_Events[] = {
    &kAnimFrame, &kAnimStop, &kStandardEvents[0], &kStandardEvents[1], &kStandardEvents[2], &kStandardEvents[3],
    &kStandardEvents[4], &kStandardEvents[5], &kStandardEvents[6], &kStandardEvents[7], &kStandardEvents[8],
    &kStandardEvents[9], &kStandardEvents[10], &kStandardEvents[11], nullptr,
};

LPARAM ANIMCONTROL(HCTL ctl, HWND wnd, std::uint16_t msg, std::uint16_t wp, LPARAM lp);
CCModel ModelAnim{};

// Shows the player's pictures in a control's window and posts its notices there.
class WindowSink : public anim::Sink {
public:
    explicit WindowSink(HWND wnd) : wnd_(wnd) {}
    void present(const anim::FrameView& f) override {
        CCFrame frame{f.pixels, f.width, f.height, f.stride, f.palette, f.originX, f.originY,
                      f.x, f.y, f.cx, f.cy, f.fullScreen ? 1 : 0};
        gHost->present(wnd_, &frame);
    }
    void clear() override { gHost->clearPicture(wnd_); }
    void setFullScreen(bool on) override { gHost->setFullScreen(wnd_, on ? 1 : 0); }
    // The notice is posted, not sent, so the event is raised later from ANIMCONTROL and not inside
    // the player's own call. The parameter travels as the message's LPARAM and becomes the event's
    // argument. A notice other than Stop goes out as FrameMsg.
    void notify(anim::Notice n, std::int32_t param) override {
        gHost->postMessage(wnd_, n == anim::Notice::Stop ? StopMsg : FrameMsg, 0, param);
    }

private:
    HWND wnd_;
};

// The table owns one sink per control window, while anim::load receives only a raw pointer to it.
// An entry must therefore outlive the animation that draws through it, which is why CCM_DESTROY
// unloads first and erases the entry afterwards.
std::map<HWND, std::unique_ptr<WindowSink>>& sinks() {
    static std::map<HWND, std::unique_ptr<WindowSink>> table;
    return table;
}
// Holds a control from CCM_CREATE to CCM_DESTROY. A popup runs from a posted message and may find
// its control already gone, so DoAnimPopup looks here before it touches the record.
std::set<HCTL>& liveControls() {
    static std::set<HCTL> live;
    return live;
}
std::vector<HWND>& popups() {
    static std::vector<HWND> list;
    return list;
}

WindowSink* sinkFor(HWND wnd) {
    auto& s = sinks()[wnd];
    if (!s) s = std::make_unique<WindowSink>(wnd);
    return s.get();
}

ANIM* recordOf(HCTL ctl) { return static_cast<ANIM*>(gHost->derefControl(ctl)); }

// Copies the text while the host string is locked, so the result stays valid after the unlock and
// after the string is destroyed. A zero handle gives an empty string.
std::string textOf(HSZ h) {
    if (!h) return std::string();
    const char* t = gHost->lockHsz(h);
    std::string s = t ? t : "";
    gHost->unlockHsz(h);
    return s;
}

// The help file: the library's own file name with its extension replaced by ".HLP".
std::string MakeHelpPathName() {
    char name[81] = {0};
    int n = gHost->moduleFileName(vbInst, name, 81);
    std::string path(name, static_cast<std::size_t>(std::max(n, 0)));
    if (path.size() > 80) path.resize(80);
    // A dot counts as the start of an extension only after the last separator. In "C:\a.b\ctl" the
    // separator at 6 lies beyond the dot at 4, so nothing is cut; "C:\a\ctl.vbx" is cut to
    // "C:\a\ctl".
    std::size_t sep = path.find_last_of("\\/:");
    std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) path.resize(dot);
    // The extension is added only while the result stays under 80 characters: a 75-character stem
    // becomes 79 long, but one of 76 gets a lone "?". buildPropertyList hides the Help property
    // when no file of the resulting name exists.
    if (path.size() + 4 < 80) path += ".HLP";
    else path += "?";
    return path;
}

// Popups: the control handle and the property index kept in the popup's extra bytes.
constexpr std::uint16_t kPopupExtra = sizeof(HCTL) + 2;
constexpr std::uint16_t kPopupRun = CCM_POPUP_PRIVATE;

// The player's file chooser, shown by the host so that it goes through the host's prompter. A
// sound's device is left empty: its file's extension chooses it.
int HostFileChooser(int, std::string& file, std::string* device) {
    // Returns 0 when the host's chooser reports no choice, -1 when it is confirmed with an empty
    // name, and 1 with the new name in file. The buffer starts zeroed and takes at most 259
    // characters of the old name, so it stays terminated.
    char name[260] = {0};
    file.copy(name, std::min<std::size_t>(file.size(), sizeof name - 1));
    // The device pointer doubles as the switch: null asks for an animation, anything else for a
    // sound.
    const bool sound = device != nullptr;
    if (!gHost->chooseFile(sound ? "Open Sound" : "Open Animation",
                           sound ? "Sounds|*.wav|All files|*" : "Animations|*.fli;*.flc;*.bmp;*.dib;*.scr|All files|*",
                           name, sizeof name))
        return 0;
    if (device) device->clear();
    if (!name[0]) return -1;
    file = name;
    return 1;
}

LPARAM DoAnimPopup(HCTL ctl, int index) {
    // The control may have been destroyed between the posting of the popup's message and its
    // arrival, and its record must not be dereferenced then.
    if (!liveControls().count(ctl)) return 0;
    ANIM* rec = recordOf(ctl);
    switch (index) {
        case kPropAnimation: {
            std::string file = textOf(rec->vbanim).substr(0, 127);
            int flags = 0x118 | (anim::getCaps(anim::kCapChooserPreview) ? 0x80 : 0);
            int r = anim::getFile(flags, file, nullptr);
            if (r == 0) return 0;
            // A negative result means an empty choice. It clears the name and still goes through
            // the property set, so the current animation is unloaded; a result of 0 leaves
            // everything as it was.
            if (r < 0) file.clear();
            file = file.substr(0, 127);
            LPARAM result = gHost->setControlProperty(ctl, kPropAnimation, reinterpret_cast<LPARAM>(file.c_str()));
            // A newly chosen file starts at its own design speed. Speed 0 stands for that, and it
            // is reset only once the file has been accepted.
            if (result == 0) gHost->setControlProperty(ctl, kPropSpeed, 0);
            return result;
        }
        case kPropSound: {
            std::string file = textOf(rec->vbsound).substr(0, 127);
            std::string device = textOf(rec->vbdevice).substr(0, 39);
            int r = anim::getFile(0x58, file, &device);
            if (r == 0) return 0;
            if (r < 0) {
                file.clear();
                device.clear();
            }
            // Device goes first because setting it only stores the name, while setting Sound calls
            // LoadSound, which reads both names. In the other order the new sound would be opened
            // with the old device.
            LPARAM result = gHost->setControlProperty(ctl, kPropDevice, reinterpret_cast<LPARAM>(device.c_str()));
            if (result == 0) result = gHost->setControlProperty(ctl, kPropSound, reinterpret_cast<LPARAM>(file.c_str()));
            return result;
        }
        case kPropAnimSettings:
            if (rec->vbid) {
                std::string file = textOf(rec->vbanim).substr(0, 127);
                if (anim::prompt(rec->vbid, file)) ApplySetArray(ctl, rec->vbid);
            }
            return 0;
        case kPropHelp:
            if (HelpWnd) gHost->help(HelpWnd, HelpFile.c_str(), CC_HELP_INDEX);
            return 0;
        default: return 422;
    }
}

LPARAM ANIMPOPUPPROC(HWND wnd, std::uint16_t msg, std::uint16_t wp, LPARAM) {
    std::uint8_t* extra = gHost->windowExtra(wnd);
    if (!extra) return 0;
    // Showing the popup only posts a private message; the dialog opens when that message arrives,
    // after the show has been handled. The layout read there, control handle first and then a
    // 16-bit index, must match what InitAnimPopups writes.
    if (msg == CCM_SHOWWINDOW && wp) {
        gHost->postMessage(wnd, kPopupRun, 0, 0);
        return 0;
    }
    if (msg == kPopupRun) {
        HCTL ctl;
        std::memcpy(&ctl, extra, sizeof(HCTL));
        std::uint16_t index;
        std::memcpy(&index, extra + sizeof(HCTL), 2);
        return DoAnimPopup(ctl, index);
    }
    return 0;
}

// Creates the window that stands for a property's popup and returns its handle as the message
// result. Properties without a dialog of their own go to the host's default handling. Each popup
// is also listed so that VBTERMCC can destroy it.
LPARAM InitAnimPopups(HCTL ctl, HWND wnd, int index) {
    if (index != kPropAnimation && index != kPropSound && index != kPropAnimSettings && index != kPropHelp)
        return gHost->defControlProc(ctl, wnd, CCM_INITPROPPOPUP, static_cast<std::uint16_t>(index), 0);
    HWND popup = gHost->createPopup(vbInst, ANIMPOPUPPROC, kPopupExtra);
    if (!popup) return 0;
    std::uint8_t* extra = gHost->windowExtra(popup);
    std::memcpy(extra, &ctl, sizeof(HCTL));
    std::uint16_t i = static_cast<std::uint16_t>(index);
    std::memcpy(extra + sizeof(HCTL), &i, 2);
    popups().push_back(popup);
    return reinterpret_cast<LPARAM>(popup);
}

LPARAM ANIMCONTROL(HCTL ctl, HWND wnd, std::uint16_t msg, std::uint16_t wp, LPARAM lp) {
    ANIM* rec = recordOf(ctl);
    if (!rec) return gHost->defControlProc(ctl, wnd, msg, wp, lp);
    auto fallThrough = [&] { return gHost->defControlProc(ctl, wnd, msg, wp, lp); };
    if (msg == StopMsg || msg == FrameMsg) {
        std::int32_t arg = static_cast<std::int32_t>(lp);
        if (msg == FrameMsg) {
            gHost->fireEvent(ctl, kEventAnimFrame, &arg);
        } else {
            // Only the first stop notice after a play raises AnimStop; later ones find vbstopmsg
            // set and are dropped. The places that start or resume play clear it again.
            if (!rec->vbstopmsg) gHost->fireEvent(ctl, kEventAnimStop, &arg);
            rec->vbstopmsg = 1;
        }
        return 0;
    }
    switch (msg) {
        case CCM_CREATE:
            InitRecord(rec);
            liveControls().insert(ctl);
            break;
        case CCM_DESTROY: {
            // The handle leaves the record before the unload, so a message handled during the
            // unload sees no animation. The strings are freed next, and the sink goes only after
            // the player has let go of it.
            anim::Handle h = rec->vbid;
            rec->vbid = 0;
            if (h) anim::unload(h);
            for (HSZ* s : {&rec->vbanim, &rec->vbsound, &rec->vbdevice})
                if (*s) {
                    gHost->destroyHsz(*s);
                    *s = 0;
                }
            sinks().erase(wnd);
            liveControls().erase(ctl);
            break;
        }
        case CCM_MOVE:
        case CCM_SIZE:
            if (rec->vbid) anim::setParm(rec->vbid, anim::kParmRefresh, 0, 0);
            break;
        case CCM_PAINT:
            return 0;   // the player draws through the host
        // The player repaints its picture, the clipped area is filled with the parent's brush, and
        // the result 1 reports the background as erased.
        case CCM_ERASEBKGND: {
            if (rec->vbid) anim::setParm(rec->vbid, anim::kParmRefresh, 0, 0);
            CCRect box;
            if (gHost->clipBox(reinterpret_cast<HDC>(lp), &box)) gHost->fillWithParentBrush(wnd, reinterpret_cast<HDC>(lp), &box);
            return 1;
        }
        // In design mode a right double click toggles HideAnimation. It goes through the host's
        // property call, with -1 for true, and not straight into the record.
        case CCM_RBUTTONDBLCLK:
            if (designMode())
                gHost->setControlProperty(ctl, kPropHideAnimation, (rec->vbparms.mode & anim::kModeHide) ? 0 : -1);
            break;
        // At design time the control loads as soon as it is created; at run time this waits for
        // CCM_LOADED. Until kFlagLoaded is set, LoadAnimation and LoadSound return 0 at once, so
        // earlier property sets only store their values.
        case CCM_CREATED:
            if (!designMode()) break;
            [[fallthrough]];
        case CCM_LOADED: {
            gHost->invalidate(wnd);
            rec->vbflags |= kFlagLoaded;
            int r = LoadAnimation(rec, ctl, wnd);
            if (r == 0 && (rec->vbflags & kFlagAutoPlay) && !designMode() && rec->vbid)
                gHost->postMessage(wnd, CCM_SETPROPERTY, kPropPlay, 1);
            return r;
        }
        case CCM_GETPROPERTY:
            // Indexes from 15 up are the control's own; lower ones fall through to the host's
            // default handling. The same split applies to the other property messages below.
            if (wp >= 15) return GetAnimProperty(rec, wp, reinterpret_cast<std::int32_t*>(lp));
            break;
        case CCM_CHECKPROPERTY:
        case CCM_SAVEPROPERTY:
            if (wp >= 15) return 0;
            break;
        case CCM_SETPROPERTY:
            if (wp >= 15) return SetAnimProperty(rec, ctl, wnd, wp, lp);
            if (wp == kPropVisible && !designMode() && rec->vbid) {
                // A stopped animation with HideAnimation set is left alone, so making the control
                // visible does not reveal it. Playing or paused ones follow the Visible value. The
                // host's default handling still runs afterwards.
                int status = anim::getParm(rec->vbid, anim::kParmStatus);
                if (status == anim::kStatusPlaying || status == anim::kStatusPaused || !(rec->vbparms.mode & anim::kModeHide))
                    anim::show(rec->vbid, lp != 0);
            }
            break;
        case CCM_GETPROPERTYHSZ:
            if (wp >= 15) return GetAnimHsz(rec, wp, reinterpret_cast<HSZ*>(lp));
            break;
        case CCM_INITPROPPOPUP:
            if (wp >= 15) return InitAnimPopups(ctl, wnd, wp);
            break;
        default: break;
    }
    return fallThrough();
}

}  // namespace

bool designMode() { return gHost->getMode() == CC_MODE_DESIGN; }

int GetAnimError(anim::Handle h, int dflt) {
    int code = anim::getParm(h, anim::kParmLastError);
    for (const ErrorRow& row : errtbl)
        if (row.player == code) return row.host;
    return dflt;
}

// Brings the player in line with the record: unloads when the name is empty, loads when there is
// no handle, and otherwise reloads in place so that the handle stays the same. It then sends the
// stored parameters, reads back the file's facts and attaches the sound.
int LoadAnimation(ANIM* rec, HCTL, HWND wnd) {
    if (!(rec->vbflags & kFlagLoaded)) return 0;
    anim::AnimParms& p = rec->vbparms;
    p.filetype = 0;
    p.designspeed = p.width = p.height = p.frames = 0;
    p.position = 0;
    if (!rec->vbanim) {
        anim::Handle h = rec->vbid;
        rec->vbid = 0;
        if (h) anim::unload(h);
        return 0;
    }
    std::string name = textOf(rec->vbanim);
    if (rec->vbid == 0) {
        rec->vbid = anim::load(name, sinkFor(wnd), p.mode, p.orgx, p.orgy);
        if (rec->vbid == 0) return GetAnimError(0, 380);
    } else if (!anim::reload(rec->vbid, name, p.mode)) {
        if (anim::getParm(rec->vbid, anim::kParmLastError) != anim::kErrBusy) return GetAnimError(rec->vbid, 380);
        // Playing: pause, load in place and go on playing.
        anim::pause(rec->vbid);
        bool ok = anim::reload(rec->vbid, name, p.mode);
        // The error is fetched before play resumes, since play is a further player call that may
        // replace the last error. Play goes on even when the reload failed, and the error is
        // returned after that.
        int error = ok ? 0 : GetAnimError(rec->vbid, 380);
        anim::play(rec->vbid);
        rec->vbstopmsg = 0;
        if (!ok) return error;
    }
    std::uint32_t mask;
    if (anim::getParm(rec->vbid, anim::kParmFileType) == anim::kTypeScript) {
        mask = 0x600;
    } else {
        // Optional bits join the base mask. With sound it becomes 0x3FE18, a nonzero speed makes
        // it 0x3FE1C, and the full-screen delay brings it to 0x13FE1C. A speed of 0 is left out of
        // the call, and script files use the short mask above.
        mask = 0x3D618;
        if (bSound) mask |= 0x2800;
        if (p.speed) mask |= 4;
        if (bFSDelay) mask |= 0x100000;
    }
    if (!anim::setParmIndirect(rec->vbid, mask, p)) return GetAnimError(rec->vbid, 380);
    // The read-back fills the whole block, so the record's status, mode and speed are set aside
    // and restored. Speed 0 thus survives as the mark for design speed instead of turning into a
    // real number.
    std::uint8_t status = p.status, mode = p.mode;
    std::uint16_t speed = p.speed;
    anim::getParmIndirect(rec->vbid, p);
    p.status = status;
    p.mode = mode;
    p.speed = speed;
    LoadSound(rec, wnd);
    return 0;
}

int LoadSound(ANIM* rec, HWND) {
    if (!bSound || !(rec->vbflags & kFlagLoaded)) return 0;
    if (!anim::sound(rec->vbid, textOf(rec->vbdevice), textOf(rec->vbsound))) return GetAnimError(rec->vbid, 380);
    return 0;
}

}  // namespace animctl

using namespace animctl;

extern "C" __attribute__((visibility("default"))) int VBINITCC(std::uint16_t, int, const CCHost* host, void* module) {
    // The structure's size is checked before any of its calls is used, so a host offering a
    // smaller table is refused.
    if (!host || host->size < sizeof(CCHost)) return 0;
    gHost = host;
    vbInst = module;
    anim::getCaps(anim::kCapSignature);
    if (!anim::open()) return 0;
    anim::setFileChooser(HostFileChooser);
    // The player's sound goes through the system's media command strings, which the host offers.
    if (host->mediaCommand)
        anim::setMediaCommands([](const std::string& command, std::string& reply) {
            char answer[256] = {0};
            const int e = gHost->mediaCommand(command.c_str(), answer, sizeof answer);
            reply = answer;
            return e;
        });
    else
        anim::setMediaCommands(nullptr);
    // From here the order matters: buildPropertyList below reads bSound, bFSDelay and HelpFile,
    // and ANIMCONTROL needs both message numbers once the model is registered.
    bSound = anim::getCaps(anim::kCapSound) != 0;
    bFSDelay = anim::getCaps(anim::kCapVersion) >= 266u;
    StopMsg = host->registerWindowMessage("AAPLAY Stop");
    FrameMsg = host->registerWindowMessage("AAPLAY Notify");
    HelpFile = MakeHelpPathName();
    ModelAnim.version = 0x0100;
    ModelAnim.flags = 0x6A;
    ModelAnim.proc = ANIMCONTROL;
    ModelAnim.classStyle = 0x0008;       // double clicks
    ModelAnim.windowStyle = 0x50000000;  // child, visible
    // The host reserves this many bytes for each control, and recordOf reaches them through
    // derefControl.
    ModelAnim.extraBytes = sizeof(ANIM);
    ModelAnim.bitmapId = 8000;
    ModelAnim.defaultName = "Animation";
    ModelAnim.className = "VBAnimation";
    ModelAnim.parentClass = nullptr;
    ModelAnim.properties = buildPropertyList();
    ModelAnim.events = Anim_Events;
    ModelAnim.defaultProperty = kPropAnimation;
    ModelAnim.defaultEvent = 0;
    if (!host->registerModel(module, &ModelAnim)) {
        anim::close();
        return 0;
    }
    return 1;
}

// Does nothing when no host was ever accepted. Help is closed first, then the popups, and the
// player last.
extern "C" __attribute__((visibility("default"))) void VBTERMCC() {
    if (!gHost) return;
    if (HelpWnd) gHost->help(HelpWnd, HelpFile.c_str(), CC_HELP_QUIT);
    HelpWnd = nullptr;
    for (HWND popup : popups()) gHost->destroyWindow(popup);
    popups().clear();
    anim::close();
}
