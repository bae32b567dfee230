// The animation player: loads FLI/FLC animations, BMP/DIB pictures and animation scripts,
// and plays them into a window (or full screen) with speed, loops, end frame, pause at end,
// fades and a sound, posting stop and frame notifications. Handle-based calls, one UI thread.
// Sounds go through media command strings that the host hands over (setMediaCommands).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace anim {

using Handle = std::uint16_t;

// The player parameter block, byte-packed and little-endian as callers store it.
#pragma pack(push, 1)
struct AnimParms {
    std::uint8_t status = 0, filetype = 0, mode = 0, bitpix = 0;
    std::uint16_t window = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0, orgx = 0, orgy = 0;
    std::uint16_t speed = 0, designspeed = 0, width = 0, height = 0, frames = 0;
    std::uint32_t position = 0;   // frame in the low word, loop in the high word
    std::uint32_t loops = 0;      // end frame in the low word, end loop in the high word
    std::uint16_t rptsound = 0, pause = 0;
    std::int32_t delaysnd = 0;
    std::uint8_t transin = 0, transout = 0;
    std::uint16_t timein = 0, timeout = 0, callback = 0, animwnd = 0, fsdelay = 0;
};
#pragma pack(pop)
static_assert(sizeof(AnimParms) == 56, "the parameter block is 56 bytes");

// Mode bits. With kModeHide the picture shows only from the start of a play to its end.
enum ModeBits : std::uint8_t {
    kModeMemoryLoad = 0x01, kModeHide = 0x02, kModeNoCycling = 0x04, kModeAllColors = 0x08,
    kModeLoopFrame = 0x10, kModeFullScreen = 0x20, kModeNoFrameEvents = 0x40, kModeNoStatusEvents = 0x80,
};

// Player status (parameter 1).
enum Status : int { kStatusNone = 0, kStatusStopped = 1, kStatusPlaying = 3, kStatusPaused = 4 };

// File types (parameter 2).
enum FileType : int { kTypeNone = 0, kTypeFlic = 1, kTypeDib = 2, kTypeScript = 3 };

// Parameter numbers of getParm/setParm.
enum Parm : int {
    kParmStatus = 1, kParmFileType = 2, kParmMode = 3, kParmBitsPerPixel = 4, kParmSpeed = 5,
    kParmWidth = 6, kParmHeight = 7, kParmPosition = 8, kParmLoops = 9, kParmRefresh = 10,
    kParmFrames = 11, kParmDesignSpeed = 12, kParmOriginX = 14, kParmOriginY = 15,
    kParmSoundRepeats = 18, kParmPause = 19, kParmSoundDelay = 20, kParmFadeIn = 21, kParmFadeOut = 22,
    kParmFadeInTime = 23, kParmFadeOutTime = 24, kParmFullScreenDelay = 28, kParmLastError = 1001,
};

// Mask bits of setParmIndirect: which fields of the block are taken.
enum ParmMask : std::uint32_t {
    kMaskSpeed = 0x4, kMaskMode = 0x8, kMaskLoops = 0x10, kMaskFades = 0x200, kMaskFadeTimes = 0x400,
    kMaskSoundRepeats = 0x800, kMaskPause = 0x1000, kMaskSoundDelay = 0x2000, kMaskPosition = 0x4000,
    kMaskPlacement = 0x8000, kMaskOriginX = 0x10000, kMaskOriginY = 0x20000, kMaskFullScreenDelay = 0x100000,
};

// Player error codes (parameter 1001 gives the last one).
enum PlayerError : int {
    kErrNone = 0,
    kErrNoMemory = 0x0100,
    kErrBadHandle = 0x0101,
    kErrNotOpen = 0x0102,
    kErrCannotOpen = 0x0103,
    kErrBadValue = 0x0104,
    kErrNotAnimation = 0x0106,
    kErrBusy = 0x0300,           // the animation is playing
    kErrBadFormat = 0x0301,
    kErrUnsupported = 0x0302,
    kErrTruncated = 0x0303,
    kErrBadParm = 0x0400,
    kErrSound = 0x0500,          // the sound could not be opened
    kErrScriptEmpty = 0x0600,
    kErrScriptEntry = 0x0601,    // an entry of a script cannot be played
    kErrScriptNested = 0x0602,
    kErrScriptTooLong = 0x0603,
    kErrCancelled = 0x0607,
};

// Capability queries of getCaps.
enum Cap : int { kCapSignature = 0x4141, kCapSound = 2, kCapChooserPreview = 3, kCapVersion = 4 };
constexpr std::uint32_t kPlayerVersion = 0x0200;

// A frame ready to be shown: 8-bit indices and the palette to show them with (fades applied).
struct FrameView {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    const std::uint8_t* palette = nullptr;   // 768 bytes, R, G, B
    int originX = 0, originY = 0;            // offset of the picture within the window
    int x = 0, y = 0, cx = 0, cy = 0;        // display rectangle in the window; cx/cy 0: whole window
    bool fullScreen = false;                 // scale to the whole screen, keeping the aspect
};

enum class Notice { Stop, Frame };
enum StopReason : std::int32_t { kStopEnded = 0, kStopCalled = 1 };

// Where an animation is shown: implemented by the window that loads it. notify must post
// (deliver later, after the current call has returned).
class Sink {
public:
    virtual ~Sink() = default;
    virtual void present(const FrameView& frame) = 0;
    virtual void clear() = 0;                       // nothing shown: the window's background
    virtual void setFullScreen(bool on) = 0;
    virtual void notify(Notice notice, std::int32_t param) = 0;
};

// Timer service the player runs on (Qt timers by default; tests install a manual clock).
class TimerClient {
public:
    virtual ~TimerClient() = default;
    virtual void onTimer() = 0;
};
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void arm(TimerClient* client, int delayMs) = 0;   // replaces a pending arm
    virtual void disarm(TimerClient* client) = 0;
    // Milliseconds on a clock that only goes forward (the monotonic clock by default).
    virtual std::int64_t nowMs();
};
void setScheduler(Scheduler* scheduler);   // nullptr: the default Qt timers
Scheduler& scheduler();
Scheduler& qtScheduler();                  // defined in the Qt-facing part

// The player's calls.
bool open();                 // nonzero once ready; counted
void close();                // last close unloads everything
std::uint32_t getCaps(int which);
Handle load(const std::string& file, Sink* sink, std::uint8_t mode, int originX, int originY);
bool unload(Handle h);
bool reload(Handle h, const std::string& file, std::uint8_t mode);
bool play(Handle h);
bool stop(Handle h);
bool pause(Handle h);
bool show(Handle h, bool visible);
std::int32_t getParm(Handle h, int parm);
bool setParm(Handle h, int parm, std::uint16_t word, std::uint32_t value);
bool getParmIndirect(Handle h, AnimParms& out);
bool setParmIndirect(Handle h, std::uint32_t mask, const AnimParms& in);
int lastError();

// Media command strings (as the media command interpreter takes them): 0 and the reply, or an
// error number. Without them the player has no sound (getCaps(kCapSound) is 0).
using MediaCommands = std::function<int(const std::string& command, std::string& reply)>;
void setMediaCommands(MediaCommands commands);

// Attaches a sound to a loaded animation (an empty file: none; the same file and device again:
// kept as it is). device is a media device type, or empty to let the file's extension choose.
// The sound starts delaysnd ms after the first frame of each play (a negative delay: the sound
// starts first and the frames follow that much later), plays once and then rptsound times more,
// pauses with the animation and stops when the play ends. A sound attached during a play starts
// with the next play.
bool sound(Handle h, const std::string& device, const std::string& file);

// File chooser: 1 a file was chosen, 0 cancelled, negative: no file. flags are the caller's;
// a device (not nullptr) asks for a sound file and its device.
int getFile(int flags, std::string& file, std::string* device);
// The settings dialog for a loaded animation; true when the user changed the values.
bool prompt(Handle h, const std::string& file);

// Dialog hooks; the defaults are Qt dialogs of the Qt-facing part.
using FileChooser = std::function<int(int flags, std::string& file, std::string* device)>;
using SettingsPrompter = std::function<bool(const std::string& file, AnimParms& values)>;
void setFileChooser(FileChooser chooser);
void setSettingsPrompter(SettingsPrompter prompter);
int qtFileChooser(int flags, std::string& file, std::string* device);
bool qtSettingsPrompter(const std::string& file, AnimParms& values);

}  // namespace anim
