// The animation control's per-control record, its library state and the calls shared by the
// control's window procedure and its property code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/player.h"
#include "platform/cchost/ccapi.h"

namespace animctl {

#pragma pack(push, 1)
struct ANIM {
    std::uint16_t vbid;        // player handle, 0 when nothing is loaded
    std::uint32_t vbanim;      // host string of the animation file name, 0 when empty
    std::uint32_t vbsound;     // host string of the sound file name
    std::uint32_t vbdevice;    // host string of the sound device name
    std::uint16_t vbflags;     // bit 0 AutoPlay, bit 1 loaded
    std::uint16_t vbstopmsg;   // nonzero once AnimStop was raised for the current play
    anim::AnimParms vbparms;
};
#pragma pack(pop)
static_assert(sizeof(ANIM) == 74, "the control record is 74 bytes");

constexpr std::uint16_t kFlagAutoPlay = 0x01;
constexpr std::uint16_t kFlagLoaded = 0x02;

// Offset of a field of the parameter block within the record.
#define ANIM_PARM(field) static_cast<std::uint16_t>(offsetof(animctl::ANIM, vbparms) + offsetof(anim::AnimParms, field))

// Property indexes the code refers to by name.
enum PropIndex : int {
    kPropVisible = 9, kPropAnimation = 15, kPropPlay = 17, kPropHideAnimation = 22, kPropSpeed = 31,
    kPropSound = 41, kPropDevice = 42, kPropAnimSettings = 50, kPropHelp = 51, kPropCount = 53,
};
enum EventIndex : int { kEventAnimFrame = 0, kEventAnimStop = 1 };

// Library state.
extern void* vbInst;
extern const CCHost* gHost;
extern bool bSound;
extern bool bFSDelay;
extern std::uint16_t StopMsg;
extern std::uint16_t FrameMsg;
extern std::string HelpFile;
extern HWND HelpWnd;

bool designMode();
// The host error of the player's last error (first matching error-table row), else dflt.
int GetAnimError(anim::Handle h, int dflt);
int LoadAnimation(ANIM* rec, HCTL ctl, HWND wnd);
int LoadSound(ANIM* rec, HWND wnd);

// Property code (properties.cpp).
const CCPropInfo* const* buildPropertyList();   // adjusted to the player's capabilities
int SetAnimProperty(ANIM* rec, HCTL ctl, HWND wnd, int index, LPARAM value);
int GetAnimProperty(ANIM* rec, int index, std::int32_t* value);
int GetAnimHsz(ANIM* rec, int index, HSZ* out);
void ApplySetArray(HCTL ctl, anim::Handle h);
void InitRecord(ANIM* rec);

}  // namespace animctl
