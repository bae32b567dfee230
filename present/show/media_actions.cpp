// Sound, Video, Document and Animation actions. Every wait polls in bounded sleeps and lets pending
// events run, so Escape and the right button (gCancelled) and the timers keep working; the button is
// the current object again on every path (ButtonRowGuard).
#include "present/show/media_actions.h"

#include <QImage>
#include <QVariant>
#include <QWidget>
#include <chrono>
#include <thread>

#include "common/fileutil.h"
#include "present/show/animate.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/boards/mpegboard.h"
#include "platform/cchost/controlwidget.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/handles.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"
#include "platform/xbase/kit.h"
#include "present/canvasmetrics.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/document.h"
#include "present/show/findobject.h"
#include "core/tools.h"


namespace {

using Clock = std::chrono::steady_clock;
// Carries out the sound, video, document and animation actions of a button. VideoAction sends
// serial bytes for analog devices and otherwise picks a player from the file's last three letters
// and gDigitalVideoBoard; AnimationAction chooses between the obutil player and the animation
// control. A successful window look-up replaces gSTU.object, so what is needed from the button is
// taken before it, and a ButtonRowGuard brings the button back. Waiting loops clear gCancelled
// just before they start and end once it is set.
constexpr int kMpegWindowKind = 2, kDocumentWindowKind = 80, kAnimationWindowKind = 83, kGotoKind = 15;
constexpr int kOptibase = 2, kReelMagic = 1;
constexpr auto kPollSlice = std::chrono::milliseconds(5);
// Longer than the slice above, so PlayAviClip can serve events every few milliseconds without
// asking the device for its mode each time.
constexpr auto kModePoll = std::chrono::milliseconds(50);
void refuse(const std::string& text) { forms::MsgBox(text, forms::MB_OK | forms::MB_ICONEXCLAMATION); }

// One pass of a wait: pending events, then a short sleep.
void yieldOnce() {
    forms::DoEvents();
    std::this_thread::sleep_for(kPollSlice);
}

std::string lastThreeLetters(const std::string& file) {
    const std::string f = UpperCase(TrimBlanks(file));
    // "clip.avi " gives "AVI"; a name of fewer than three characters comes back whole.
    return f.size() >= 3 ? f.substr(f.size() - 3) : f;
}

// The file as one word of a command string (a host path may hold blanks).
std::string commandWord(const std::string& file) {
    const std::string f = TrimBlanks(file);
    // "C:\MY CLIPS\A.AVI" gets quotes, "C:\A.AVI" stays as it is.
    return f.find(' ') == std::string::npos ? f : "\"" + f + "\"";
}

long leadingNumber(const std::string& text) {
    const std::string t = TrimBlanks(text);
    // Reads digits up to the first other character: "120 frames" gives 120, and text without a
    // leading digit gives 0. The limit on v stops the result at 999999999 at most, which still
    // fits a 32-bit long.
    std::size_t i = 0;
    long v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 100000000) v = v * 10 + (t[i++] - '0');
    return v;
}

QWidget* canvasChild(const char* name) {
    // Null without a canvas or without such a direct child; callers then play without placing a
    // window.
    return gCanvas ? gCanvas->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
}

// A device window on the canvas takes no focus and lets clicks through to the canvas.
void makePassive(QWidget* w) {
    w->setFocusPolicy(Qt::NoFocus);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace

// ---- Sound --------------------------------------------------------------------------------------

void SoundAction() {
    mci::MultimediaControl& sound = frmTools().Sound;
    const ObjectRecord& o = gSTU.object;
    // Option 1 turns the button into a stop button; no file is opened.
    if (OptionDigit(o.options, 1) == '1') {
        sound.Command("Stop");
        return;
    }
    sound.FileName = TrimBlanks(o.fileName);
    // Neither waiting nor told: the action returns while the sound plays.
    for (const char* command : {"Close", "Open", "Play"}) {
        // Set again for each command, so none of the three depends on flags left by the one
        // before.
        sound.Wait = false;
        sound.Notify = false;
        sound.Command(command);
    }
}

// ---- Video: digital players ---------------------------------------------------------------------

void PlaySoftwareMpegClip(const std::string& file) {
    const ObjectRecord& w = gSTU.object;
    // The clip gets an overlapped window, so its place is given in screen coordinates. The client
    // point lies one pixel left of and above the stored corner: x1 = 101 gives 100.
    const QPoint p = forms::clientToScreen(gCanvas, QPoint(w.x1 - 1, w.y1 - VerticalOrigin() - 1));
    SendMciCommand("open " + commandWord(file) + "  style overlapped type MCIMPEG alias clip");
    const std::string put = SendMciCommand("put clip destination at " + std::to_string(p.x()) + " " +
                                           std::to_string(p.y()) + " 0 0");
    // The reply to open isn't examined; any reply text from put is what marks the file as invalid.
    if (!put.empty()) {
        // Whatever "clip" holds is closed first, so that the next clip can open under the alias.
        SendMciCommand("close clip");
        refuse("Invalid MPEG File");
        return;
    }
    SendMciCommand("window clip state show");
    // A reply without a number gives 0 frames; the loop is skipped and the clip closes at once.
    const long frames = leadingNumber(SendMciCommand("status clip length"));
    gCancelled = false;
    for (long i = 1; i <= frames; ++i) {
        // Playback is one step command per frame. There is no sleep here, so the pace comes from
        // the command and the event handling.
        SendMciCommand("step clip by 1");
        if (gCancelled) break;
        forms::DoEvents();
    }
    SendMciCommand("close clip");
}

void PlayAviClip(const std::string& file) {
    const std::string opened = SendMciCommand("open " + commandWord(file) + " alias clip");
    // A successful open is expected to answer with a positive number; error text reads as 0.
    if (leadingNumber(opened) <= 0) {
        refuse("Invalid AVI File");
        return;
    }
    QWidget* pctAVI = canvasChild("pctAVI");
    if (pctAVI) {
        makePassive(pctAVI);
        // The clip is tied to the child window first, because the destination below is given in
        // that window's own coordinates, starting at 0 0.
        SendMciCommand("window clip handle " + std::to_string(forms::windowHandle(pctAVI)));
        const ObjectRecord& o = gSTU.object;
        // Both edges count: x1 = 20 and x2 = 339 give a width of 320.
        pctAVI->setGeometry(o.x1, o.y1 - VerticalOrigin(), o.x2 - o.x1 + 1, o.y2 - o.y1 + 1);
        SendMciCommand("put clip destination at 0 0 " + std::to_string(pctAVI->width()) + " " +
                       std::to_string(pctAVI->height()));
    }
    gCancelled = false;
    if (pctAVI) pctAVI->show();
    SendMciCommand("play clip");
    auto nextPoll = Clock::now();
    while (!gCancelled) {
        forms::DoEvents();
        if (Clock::now() >= nextPoll) {
            // The first poll comes at once, later ones at least 50 ms apart.
            nextPoll = Clock::now() + kModePoll;
            // Any other reply, an empty one included, ends the wait.
            if (UpperCase(SendMciCommand("status clip mode").substr(0, 7)) != "PLAYING") break;
        }
        std::this_thread::sleep_for(kPollSlice);
    }
    if (pctAVI) pctAVI->hide();
    // Reached after a cancel as well, which frees the alias "clip" for the next file.
    SendMciCommand("close clip");
}

void PlayReelMagicClip(int x, int y, const std::string& file) {
    SendMciCommand("open " + commandWord(file) + "  style child type reelmagic alias clip");
    QWidget* pct = canvasChild("pctReelMagic");
    if (pct) {
        makePassive(pct);
        // Only a background field that exists and is blank gives the clip window its own fill
        // colour.
        if (gSCR.dbBackGrnd && TrimBlanks(FieldText(gSCR.dbBackGrnd)).empty()) {
            QPalette pal = pct->palette();
            pal.setColor(QPalette::Window, QColor(0, 128, 128));
            pct->setPalette(pal);
            pct->setAutoFillBackground(true);
        }
        // 5250 x 3585 twips at 15 twips to the pixel.
        pct->setGeometry(x, y - VerticalOrigin(), 350, 239);
        pct->show();
        SendMciCommand("window clip handle " + std::to_string(forms::windowHandle(pct)));
    }
    SendMciCommand("play clip");
    std::string mode = SendMciCommand("status clip mode");
    forms::DoEvents();
    gCancelled = false;
    // The mode is asked once per pass, and the sleep in each pass means a cancel can wait up to
    // about 50 ms to be noticed.
    while (mode.substr(0, 7) == "playing" && !gCancelled) {
        std::this_thread::sleep_for(kModePoll);
        mode = SendMciCommand("status clip mode");
        forms::DoEvents();
    }
    SendMciCommand("close clip");
    if (pct) pct->hide();
}

// gNameInput also serves the keypad, so the word alone proves nothing. PlayMediaFile leaves it
// there after the clip ends, and the board test decides then.
bool MpegBoardPlaying() { return gNameInput == "Playing" && boards::mpegBoardOpen(); }
void CloseMpegBoard() { boards::MP_Close(); }

void PlayMediaFile(const std::string& file) {
    // A WAV is left playing when this function returns, so its alias is closed on the next call,
    // before it can be opened again.
    SendMciCommand("close sound");
    if (lastThreeLetters(file) == "WAV") {
        SendMciCommand("open " + commandWord(file) + " alias sound");
        SendMciCommand("play sound");
        return;
    }
    boards::MP_Init(boards::MpegInitBlock{});
    boards::MpegStatusBlock status;
    boards::MP_Open(TrimBlanks(file));
    // Read after opening, because the end position found here is the range handed to MP_Play.
    boards::MP_GetStatus(status);
    boards::MP_RandomAccess(0);
    boards::MP_Play(0, status.endPosition, 0);
    boards::MP_GetStatus(status);
    gNameInput = "Playing";
    gCancelled = false;
    gMiscTick = false;
    forms::Timer& tick = frmTools().tmrMisc;
    tick.setEnabled(true);
    // The loop compares the last status read, which is renewed only when gMiscTick is set. Without
    // the timer the position would stand still and only a cancel would end the wait.
    while (status.currentPosition < status.endPosition && !gCancelled) {
        if (gMiscTick) {
            boards::MP_GetStatus(status);
            gMiscTick = false;
        }
        yieldOnce();
    }
    // tmrMisc and gMiscTick are shared with AnimationAction, so the timer must not be left
    // running.
    tick.setEnabled(false);
    boards::MP_Close();
}

// ---- Video: analog devices ----------------------------------------------------------------------

std::string VideoCommandBytes(const std::string& commandTemplate, const std::string& start, const std::string& stop,
                              bool* ok) {
    // One refused part spoils the whole command, though the remaining parts are still decoded.
    bool allOk = true;
    auto decode = [&](const std::string& part) {
        bool partOk = true;
        std::string bytes = DecodeCommandString(part, &partOk);
        allOk = allOk && partOk;
        return bytes;
    };
    std::string out;
    const std::size_t first = commandTemplate.find("%s");
    // The first "%s" takes start and the second takes stop, each set between blanks and not
    // decoded. With parts that decode to themselves, "A%sB%sC" with 100 and 200 gives "A 100 B 200
    // C". A template without "%s" uses neither value, and one with a single "%s" leaves stop out.
    if (first == std::string::npos) {
        out = decode(commandTemplate);
    } else {
        out = decode(commandTemplate.substr(0, first)) + " " + start + " ";
        const std::string rest = commandTemplate.substr(first + 2);
        const std::size_t second = rest.find("%s");
        if (second == std::string::npos) {
            out += decode(rest);
        } else {
            out += decode(rest.substr(0, second)) + " " + stop + " " + decode(rest.substr(second + 2));
        }
    }
    if (ok) *ok = allOk;
    // Empty on failure, so that half a command can't be sent.
    return allOk ? out : std::string();
}

namespace {

void analogVideo(const ObjectRecord& button) {
    LoadVideoDeviceCommands();
    // The first entry whose trimmed action equals the button's wins, and case counts; with no
    // match the action ends without a message.
    const VideoDeviceCommand* entry = nullptr;
    for (const VideoDeviceCommand& c : gVideoCommands)
        if (TrimBlanks(c.action) == TrimBlanks(button.commonC[0])) {
            entry = &c;
            break;
        }
    if (!entry) return;
    bool ok = true;
    const std::string bytes = VideoCommandBytes(entry->command, TrimBlanks(button.commonC[1]),
                                                TrimBlanks(button.commonC[2]), &ok);
    if (!ok) return;  // DecodeCommandString has said which code it refused
    serial::SerialPort& port = frmTools().ComPort;
    const std::string portText = TrimBlanks(entry->port);
    // Only the last character counts: "COM2" gives 2, and a blank field gives 0.
    const int number = portText.empty() ? 0 : portText.back() - '0';
    const std::string settings = TrimBlanks(entry->baud) + "," + TrimBlanks(entry->parity) + "," +
                                 TrimBlanks(entry->dataBits) + "," + TrimBlanks(entry->stopBits);
    // The order matters: an open port is closed before its number changes, then it is opened, set
    // up and written to. The first step that fails skips the rest, and its error text is shown.
    // After success the port stays open, which is why the next call starts by closing it.
    if ((port.portOpen() && !port.setPortOpen(false)) || !port.setCommPort(number) || !port.setPortOpen(true) ||
        !port.setSettings(settings) || !port.output(bytes))
        refuse(port.ErrorText());
}

}  // namespace

void VideoAction() {
    ButtonRowGuard guard;
    // A copy, not a reference: the look-up below loads the window's record into gSTU.object.
    const ObjectRecord button = gSTU.object;
    // Anything but NONE names an analog command, and no file is played.
    if (UpperCase(TrimBlanks(button.commonC[0])) != "NONE") {
        analogVideo(button);
        return;
    }
    const bool found = FindObjectOnScreen(button.winName, kMpegWindowKind);
    // With the kOptibase board a missing window is no error, since PlayMediaFile reads no
    // rectangle.
    if (!found && gDigitalVideoBoard != kOptibase) {
        refuse("Selected MPEG/AVI Window Not Found");
        return;
    }
    const std::string kind = lastThreeLetters(button.fileName);
    if (found) {
        // gSTU.object is the window now, so this is the window's option: '1' refuses AVI files,
        // '2' refuses MPG and MPS, and other values accept both.
        const char windowKind = OptionDigit(gSTU.object.options, 1);
        if (kind == "AVI" && windowKind == '1') {
            refuse("Cannot Play an AVI File in an MPEG Window");
            return;
        }
        if ((kind == "MPG" || kind == "MPS") && windowKind == '2') {
            refuse("Cannot Play an MPEG File in an AVI Window");
            return;
        }
    }
    // Tested after the window checks, so a wrong window is reported even when nothing is to be
    // played.
    if (UpperCase(TrimBlanks(button.commonC[3])) == "NONE") return;
    const std::string file = TrimBlanks(button.fileName);
    if (kind == "AVI")
        PlayAviClip(file);
    else if (gDigitalVideoBoard == kOptibase)
        PlayMediaFile(file);
    else if (gDigitalVideoBoard == kReelMagic)
        PlayReelMagicClip(gSTU.object.x1, gSTU.object.y1, file);
    else
        PlaySoftwareMpegClip(file);
}

// ---- Document -----------------------------------------------------------------------------------

void DocumentAction() {
    ButtonRowGuard guard;
    // Must be read before the look-up, which puts the window in place of the button; Form_Load
    // then takes its rectangle from that window.
    gDocumentFile = TrimBlanks(gSTU.object.fileName);  // the field's padding is no part of the name
    if (!FindObjectOnScreen(gSTU.object.winName, kDocumentWindowKind)) {
        refuse("Selected Document Window Not Found");
        return;
    }
    ShowDocumentWindow();
}

// ---- Animation ----------------------------------------------------------------------------------

namespace {

constexpr int kInvalidFileFormat = 321;
// Limits the control's size and sets the area that is kept or redrawn after a windowed play.
constexpr int kKeptWidth = 320, kKeptHeight = 200;

bool setAnimate(const char* name, const QVariant& value) {
    return SetAnimateProperty(QString::fromLatin1(name), value) == 0;
}
int animateInt(const char* name) {
    QVariant v;
    // A property that can't be read counts as 0.
    return GetAnimateProperty(QString::fromLatin1(name), v) == 0 ? v.toInt() : 0;
}
bool animatePlaying() {
    QVariant v;
    // A failed read counts as not playing; otherwise the wait loop could run on without end.
    return GetAnimateProperty(QStringLiteral("Play"), v) == 0 && v.toBool();
}

// The control's picture (a child window over the canvas) into the window surface and the persistent
// bitmap, so that its last frame stays when the control goes.
void keepControlPicture(int left, int top, int width, int height) {
    cchost::ControlWidget* a = CanvasAnimate();
    if (!a || !gWindowDC || !gBufferDC) return;
    const QImage picture = a->grab().toImage();
    // The grabbed picture may be smaller than the area asked for, and reading pixels beyond it
    // isn't valid: a picture 300 wide fills 300 of 320 columns.
    const int w = std::min(width, picture.width()), h = std::min(height, picture.height());
    for (gdi::DC* dc : {gWindowDC, gBufferDC})
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = picture.pixel(x, y);
                dc->setPixel(left + x, top + y, gdi::rgb(qRed(p), qGreen(p), qBlue(p)));
            }
    if (gCanvas) gCanvas->refresh(gdi::Rect{left, top, left + w, top + h});
}

void setPointer(forms::Pointer p) {
    if (gCanvas) gCanvas->setMousePointer(p);
}

}  // namespace

void AnimationAction() {
    ButtonRowGuard guard;
    gResult = -1;  // drawn raised afterwards unless a full-screen play leads straight to a Goto
    const ObjectRecord button = gSTU.object;
    // The obutil player runs only when OKToSetPalette returns 0 and gPelDepth is 8; otherwise the
    // animation control plays the file.
    const bool ownPlayer = obutil::OKToSetPalette() == 0 && gPelDepth == 8;
    // Counts the repeats after the first pass: 3 in the record means 2 repeats.
    const int loopEnd = button.commonN[0] - 1;
    const int speed = button.commonN[1];
    // The obutil player gets a longer interval at speeds up to 4: speed 2 gives 60 there but 30
    // for the control. From speed 5 on both use the same formula, so 5 gives 60.
    const int interval = ownPlayer && speed <= 4 ? speed * 10 + 40 : speed * 10 + 10;
    const std::string file = TrimBlanks(button.fileName);
    const std::string windowName = TrimBlanks(button.winName);
    // Only the control can play full screen; for the obutil player a window is looked up even when
    // the name is blank.
    const bool fullScreen = !ownPlayer && windowName.empty();
    const bool leaveLast = OptionDigit(button.options, 1) == '1';
    const int top = VerticalOrigin();
    bool noRedraw = false, canvasSized = false;
    int x1 = 0, y1 = 0;
    std::int16_t frames = 0;

    if (fullScreen) {
        setAnimate("FullScreen", true);
        // A blank link is no link: it must not find a button whose name is blank.
        if (!TrimBlanks(gLinkButton).empty() && gLinkDelay <= 0 && FindObjectOnScreen(gLinkButton, -1) &&
            gSTU.object.objType == kGotoKind)
            noRedraw = true;
        // The look-up may have made the linked button current.
        guard.restore();
    } else {
        // The property may still be set from an earlier full-screen play.
        if (!ownPlayer) setAnimate("FullScreen", false);
        if (!FindObjectOnScreen(windowName, kAnimationWindowKind)) {
            refuse("Animation Window '" + windowName + "' Not Found");
            return;
        }
        // Kept in locals, because the restore below loads the button's record over the window's.
        x1 = gSTU.object.x1;
        y1 = gSTU.object.y1;
        guard.restore();
        if (ownPlayer) {
            // The last argument chooses the step. The call with 1 gives the frame count, 2 is made
            // once per frame, 4 before each repeat, and 3 when the player is finished, also after
            // a failed start.
            frames = obutil::PLAYFLI(dosfs::hostPath(file).c_str(), static_cast<std::int16_t>(x1),
                                     static_cast<std::int16_t>(y1 - top), gDrawDC, 1);
            if (frames < 1) {
                obutil::PLAYFLI(dosfs::hostPath(file).c_str(), 0, 0, gDrawDC, 3);
                refuse("Animation File Specified is Invalid");
                return;
            }
            if (gCanvas) gCanvas->refresh();
        } else {
            setAnimate("Left", x1);
            setAnimate("Top", y1 - top);
        }
    }

    if (!ownPlayer) {
        setAnimate("HideAnimation", false);
        if (SetAnimateProperty(QStringLiteral("Animation"), QString::fromStdString(dosfs::hostPath(file))) ==
            kInvalidFileFormat) {
            refuse("Animation File Specified is Invalid");
            setAnimate("Visible", false);
            return;
        }
        setAnimate("EndLoop", loopEnd);
        setAnimate("Speed", interval);
        // Frames count from 0, so 50 frames end at 49. The count belongs to the loaded file, so
        // Animation has to be set first.
        setAnimate("EndFrame", animateInt("FrameCount") - 1);
        setAnimate("Height", std::min(animateInt("AnimHeight"), kKeptHeight));
        setAnimate("Width", std::min(animateInt("AnimWidth"), kKeptWidth));
        // To keep the last frame it must be grabbed from the control, so full screen is replaced
        // by a control as large as the canvas.
        if (leaveLast && fullScreen) {
            setAnimate("FullScreen", false);
            setAnimate("Left", 0);
            setAnimate("Top", 0);
            setAnimate("Width", CanvasWidth());
            setAnimate("Height", CanvasHeight());
            canvasSized = true;
        }
        if (!fullScreen || canvasSized) setAnimate("Visible", true);
        setAnimate("Play", true);
    }
    setPointer(forms::Pointer::Hourglass);

    gCancelled = false;
    if (!ownPlayer) {
        while (animatePlaying()) {
            yieldOnce();
            // A cancel only stops the control; the loop ends when Play reads false.
            if (gCancelled) setAnimate("Play", false);
        }
    } else {
        const std::string host = dosfs::hostPath(file);
        forms::Timer& tick = frmTools().tmrMisc;
        gMiscTick = false;
        tick.setInterval(interval);
        tick.setEnabled(true);
        // With 10 frames and loopEnd 2, ten ticks show frames and the eleventh starts a repeat.
        // That makes 30 frames in all, and the tick after the last one breaks out. A loopEnd of 0
        // or less plays once.
        int shown = 0, loops = 0;
        while (!gCancelled) {
            if (gMiscTick) {
                gMiscTick = false;
                if (shown < frames) {
                    obutil::PLAYFLI(host.c_str(), static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1 - top), gDrawDC, 2);
                    ++shown;
                    if (gCanvas) gCanvas->refresh();
                } else if (loops < loopEnd) {
                    ++loops;
                    shown = 0;
                    obutil::PLAYFLI(host.c_str(), static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1 - top), gDrawDC, 4);
                } else {
                    break;
                }
            }
            yieldOnce();
        }
        tick.setEnabled(false);
    }
    guard.restore();
    setPointer(forms::Pointer::Default);

    // Has to come before the clean-up below, which hides the control whose picture is being
    // grabbed.
    if (leaveLast) {
        if (canvasSized) {
            if (!ownPlayer) keepControlPicture(0, 0, CanvasWidth(), CanvasHeight());
            CopyRegionToBuffer(0, 0, CanvasWidth() - 1, CanvasHeight() - 1);
        } else if (!fullScreen) {
            if (!ownPlayer) keepControlPicture(x1, y1 - top, kKeptWidth, kKeptHeight);
            // Record positions include the vertical origin and canvas positions don't, hence the
            // subtraction of top.
            CopyRegionToBuffer(x1, y1 - top, x1 + kKeptWidth, y1 - top + kKeptHeight);
        }
    }
    if (!ownPlayer) {
        setAnimate("Left", -800);
        setAnimate("Visible", false);
        setAnimate("Animation", QString());
    } else {
        obutil::PLAYFLI(dosfs::hostPath(file).c_str(), static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1 - top), gDrawDC, 3);
    }
    // Without a kept frame, the area the animation covered is drawn again; a full-screen play
    // skips this.
    if (!leaveLast && !fullScreen) RefreshRegion(x1, y1, x1 + kKeptWidth, y1 + kKeptHeight, true);
    guard.restore();
    // 0 only when the full-screen play leads to a Goto button through a link with no delay.
    gResult = noRedraw ? 0 : -1;
}
