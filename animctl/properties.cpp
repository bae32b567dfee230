// The animation control's 53 properties as one table (name, type, where the value lives,
// flags, default, accepted range, how a set reaches the player), and the set, read and
// property-list operations driven by it; also the rows that copy the settings dialog back.
#include <array>
#include <cstring>

#include "animctl/anim_record.h"

namespace animctl {

namespace {

using anim::AnimParms;

// How a set acts; how a read by message answers.
enum class Set {
    Standard, ReadOnly, Animation, Play, Pause, AutoPlay, Mode, ModeInverted, Hide, OriginX, OriginY, Speed,
    PositionFrame, PositionLoop, EndFrame, EndLoop, PauseAtEnd, Sound, Device, SoundRepeats, SoundDelay,
    BeginFade, EndFade, BeginFadeTime, EndFadeTime, FSDelay,
};
// Data means that the host reads the field straight from the record by its offset. The others,
// apart from Refused, are computed in GetAnimProperty when the host asks by message; Refused
// answers 422.
enum class Get { Data, Play, Pause, ModeInverted, Speed, PositionFrame, PositionLoop, PauseAtEnd, Refused };

// Accepted values: lo..hi (and also, when set); whole = the full 32-bit value, else its low 16 bits unsigned.
struct Range {
    bool checked = false;
    bool whole = false;
    std::int64_t lo = 0, hi = 0;
    bool hasAlso = false;
    std::int64_t also = 0;
    // The width matters. PauseAtEnd is checked as a full 32-bit value, so 70000 is refused,
    // although its low 16 bits, 4464, would pass. EndLoop is checked on 16 bits, so -1 becomes
    // 65535 and matches its extra value 0xFFFF.
    bool accepts(LPARAM value) const {
        if (!checked) return true;
        std::int64_t v = whole ? static_cast<std::int32_t>(value) : static_cast<std::uint16_t>(value);
        return (v >= lo && v <= hi) || (hasAlso && v == also);
    }
};
constexpr Range kAny{};
constexpr Range range16(std::int64_t lo, std::int64_t hi) { return Range{true, false, lo, hi, false, 0}; }
// Joins a range with one value outside it: Speed takes 19 to 1000 and also 0, so 1 to 18 are
// refused.
constexpr Range range16Or(std::int64_t lo, std::int64_t hi, std::int64_t also) { return Range{true, false, lo, hi, true, also}; }
constexpr Range range32(std::int64_t lo, std::int64_t hi) { return Range{true, true, lo, hi, false, 0}; }

const char* const kTypeNames[] = {"(none)", "(FLI/FLC)", "(DIB)", "(Script)"};
const char* const kFadeNames[] = {"Cut", "Fade To/From Black", "Fade To/From White"};

// These are the table's own flags. buildPropertyList translates them to the host's, and turns
// kShown and kRunWrite around: leaving one out sets the host's no-show or no-write flag.
enum Flags : std::uint16_t { kSaved = 1, kShown = 2, kRunWrite = 4, kTextMsg = 8, kPopup = 16 };

// One row drives registration, range check, set and read. The row's position is the property
// number, so rows can't be reordered without changing PropIndex, kSetArray and the numbers used in
// buildPropertyList.
struct Property {
    const char* name;
    int type;                 // CCT_...
    std::uint16_t where;      // offset in the record, or the standard property's code
    // For a boolean kept as one bit, where gives the field and bit gives 16 plus the bit number:
    // FullScreen uses 16 + 5 in the mode byte, which agrees with its modeBit 0x20.
    std::uint8_t bit;         // 16 + bit for booleans kept as one bit
    std::uint16_t flags;      // kSaved | kShown | kRunWrite | kTextMsg | kPopup
    std::int32_t dflt;
    Range range;
    Set set;
    Get get;
    int parm;                 // player parameter a set pushes
    std::uint8_t modeBit;     // aa_mode bit of mode properties
    const char* const* enumList;
    std::uint16_t enumMax;
};

// Several properties share these two fields. The loops field holds EndFrame in its low half and
// EndLoop in its high half, hence the offset of kLoopsAt + 2 for EndLoop in the table.
constexpr std::uint16_t kModeAt = ANIM_PARM(mode);
constexpr std::uint16_t kLoopsAt = ANIM_PARM(loops);

// Index = property number. Standard properties (0-14) are the host's.
const Property kProperties[kPropCount] = {
    {nullptr, CCT_TEXT, CCSP_NAME, 0, kSaved | kShown, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_INDEX, 0, kShown, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_LONG, CCSP_BACKCOLOR, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_LONG, CCSP_FORECOLOR, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_LEFT, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_TOP, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_WIDTH, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_HEIGHT, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_BOOL, CCSP_ENABLED, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_BOOL, CCSP_VISIBLE, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_TEXT, CCSP_PARENT, 0, 0, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_DRAGMODE, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_DRAGICON, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_TEXT, CCSP_TAG, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    {nullptr, CCT_INT, CCSP_BORDERSTYLE, 0, kSaved | kShown, 0, kAny, Set::Standard, Get::Data, 0, 0, nullptr, 0},
    // 15..52: the control's own.
    {"Animation", CCT_TEXT, offsetof(ANIM, vbanim), 0, kSaved | kShown | kRunWrite | kTextMsg | kPopup, 0, kAny, Set::Animation, Get::Data, 0, 0, nullptr, 0},
    {"Handle", CCT_INT, offsetof(ANIM, vbid), 0, 0, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, nullptr, 0},
    {"Play", CCT_BOOL, 0, 0, kShown | kRunWrite, 0, kAny, Set::Play, Get::Play, 0, 0, nullptr, 0},
    {"Pause", CCT_BOOL, 0, 0, kShown | kRunWrite, 0, kAny, Set::Pause, Get::Pause, 0, 0, nullptr, 0},
    {"AutoPlay", CCT_BOOL, offsetof(ANIM, vbflags), 16 + 0, kSaved | kShown | kRunWrite, 1, kAny, Set::AutoPlay, Get::Data, 0, 0, nullptr, 0},
    {"Type", CCT_ENUM, ANIM_PARM(filetype), 0, kShown, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, kTypeNames, 3},
    {"MemoryLoad", CCT_BOOL, kModeAt, 16 + 0, kSaved | kShown | kRunWrite, 0, kAny, Set::Mode, Get::Data, 3, 0x01, nullptr, 0},
    {"HideAnimation", CCT_BOOL, kModeAt, 16 + 1, kSaved | kShown | kRunWrite, 0, kAny, Set::Hide, Get::Data, 3, 0x02, nullptr, 0},
    {"ColorCycling", CCT_BOOL, 0, 0, kSaved | kShown | kRunWrite, 1, kAny, Set::ModeInverted, Get::ModeInverted, 3, 0x04, nullptr, 0},
    {"AllColors", CCT_BOOL, kModeAt, 16 + 3, kSaved | kShown | kRunWrite, 0, kAny, Set::Mode, Get::Data, 3, 0x08, nullptr, 0},
    {"LoopFrame", CCT_BOOL, kModeAt, 16 + 4, kSaved | kShown | kRunWrite, 1, kAny, Set::Mode, Get::Data, 3, 0x10, nullptr, 0},
    {"FullScreen", CCT_BOOL, kModeAt, 16 + 5, kSaved | kShown | kRunWrite, 0, kAny, Set::Mode, Get::Data, 3, 0x20, nullptr, 0},
    {"FrameEvents", CCT_BOOL, 0, 0, kSaved | kRunWrite, 1, kAny, Set::ModeInverted, Get::ModeInverted, 3, 0x40, nullptr, 0},
    {"StatusEvents", CCT_BOOL, 0, 0, kSaved | kRunWrite, 1, kAny, Set::ModeInverted, Get::ModeInverted, 3, 0x80, nullptr, 0},
    {"XOrigin", CCT_INT, ANIM_PARM(orgx), 0, kSaved | kShown | kRunWrite, 0, kAny, Set::OriginX, Get::Data, 14, 0, nullptr, 0},
    {"YOrigin", CCT_INT, ANIM_PARM(orgy), 0, kSaved | kShown | kRunWrite, 0, kAny, Set::OriginY, Get::Data, 15, 0, nullptr, 0},
    {"Speed", CCT_INT, 0, 0, kSaved | kShown | kRunWrite, 0, range16Or(19, 1000, 0), Set::Speed, Get::Speed, 5, 0, nullptr, 0},
    {"DesignSpeed", CCT_INT, ANIM_PARM(designspeed), 0, kShown, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, nullptr, 0},
    {"AnimWidth", CCT_INT, ANIM_PARM(width), 0, kShown, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, nullptr, 0},
    {"AnimHeight", CCT_INT, ANIM_PARM(height), 0, kShown, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, nullptr, 0},
    {"FrameCount", CCT_INT, ANIM_PARM(frames), 0, kShown, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, nullptr, 0},
    {"PositionFrame", CCT_INT, 0, 0, kShown | kRunWrite, 0, kAny, Set::PositionFrame, Get::PositionFrame, 8, 0, nullptr, 0},
    {"PositionLoop", CCT_INT, 0, 0, kShown | kRunWrite, 0, range16(0, 999), Set::PositionLoop, Get::PositionLoop, 8, 0, nullptr, 0},
    {"EndFrame", CCT_INT, kLoopsAt, 0, kSaved | kShown | kRunWrite, 0, kAny, Set::EndFrame, Get::Data, 9, 0, nullptr, 0},
    {"EndLoop", CCT_INT, kLoopsAt + 2, 0, kSaved | kShown | kRunWrite, 0, range16Or(0, 999, 0xFFFF), Set::EndLoop, Get::Data, 9, 0, nullptr, 0},
    {"PauseAtEnd", CCT_LONG, 0, 0, kSaved | kShown | kRunWrite, 0, range32(0, 50000), Set::PauseAtEnd, Get::PauseAtEnd, 19, 0, nullptr, 0},
    {"Sound", CCT_TEXT, offsetof(ANIM, vbsound), 0, kSaved | kShown | kRunWrite | kTextMsg | kPopup, 0, kAny, Set::Sound, Get::Data, 0, 0, nullptr, 0},
    {"Device", CCT_TEXT, offsetof(ANIM, vbdevice), 0, kSaved | kRunWrite, 0, kAny, Set::Device, Get::Data, 0, 0, nullptr, 0},
    {"SoundRepeats", CCT_INT, ANIM_PARM(rptsound), 0, kSaved | kShown | kRunWrite, 0, range16(0, 1000), Set::SoundRepeats, Get::Data, 18, 0, nullptr, 0},
    {"SoundDelay", CCT_LONG, ANIM_PARM(delaysnd), 0, kSaved | kShown | kRunWrite, 0, range32(-3000000, 3000000), Set::SoundDelay, Get::Data, 20, 0, nullptr, 0},
    {"BeginFade", CCT_ENUM, ANIM_PARM(transin), 0, kSaved | kShown | kRunWrite, 0, range16(0, 2), Set::BeginFade, Get::Data, 21, 0, kFadeNames, 2},
    {"EndFade", CCT_ENUM, ANIM_PARM(transout), 0, kSaved | kShown | kRunWrite, 0, range16(0, 2), Set::EndFade, Get::Data, 22, 0, kFadeNames, 2},
    {"BeginFadeTime", CCT_INT, ANIM_PARM(timein), 0, kSaved | kShown | kRunWrite, 500, range16(250, 10000), Set::BeginFadeTime, Get::Data, 23, 0, nullptr, 0},
    {"EndFadeTime", CCT_INT, ANIM_PARM(timeout), 0, kSaved | kShown | kRunWrite, 500, range16(250, 10000), Set::EndFadeTime, Get::Data, 24, 0, nullptr, 0},
    {"AnimWindow", CCT_INT, ANIM_PARM(animwnd), 0, 0, 0, kAny, Set::ReadOnly, Get::Data, 0, 0, nullptr, 0},
    {"AnimSettings", CCT_TEXT, 0, 0, kShown | kTextMsg | kPopup, 0, kAny, Set::ReadOnly, Get::Refused, 0, 0, nullptr, 0},
    {"Help", CCT_TEXT, 0, 0, kShown | kTextMsg | kPopup, 0, kAny, Set::ReadOnly, Get::Refused, 0, 0, nullptr, 0},
    {"FSDelay", CCT_INT, ANIM_PARM(fsdelay), 0, kSaved | kShown | kRunWrite, 1500, range16(0, 10000), Set::FSDelay, Get::Data, 28, 0, nullptr, 0},
};

// The model keeps pointers into these arrays, so they have static storage and live as long as the
// library. The list has one entry more than there are properties, for the closing null.
std::array<CCPropInfo, kPropCount> gInfos;
std::array<const CCPropInfo*, kPropCount + 1> gInfoList;

std::uint16_t low16(LPARAM v) { return static_cast<std::uint16_t>(v); }

// push n (w, l): with an animation loaded, hand the value to the player; a refusal is the
// mapped player error and leaves the record as it was.
int push(ANIM* rec, int parm, std::uint16_t w, std::uint32_t l) {
    // With nothing loaded the value counts as accepted and the caller stores it; LoadAnimation
    // sends the parameter block when a file arrives. Callers push first and write the record only
    // after a 0 result, which keeps the two in agreement.
    if (rec->vbid && !anim::setParm(rec->vbid, parm, w, l)) return GetAnimError(rec->vbid, 380);
    return 0;
}

void setBit(std::uint8_t& mode, std::uint8_t bit, bool on) {
    mode = static_cast<std::uint8_t>(on ? mode | bit : mode & ~bit);
}

// Frees the old host string before making the new one. Null or empty text leaves the slot at 0,
// which LoadAnimation takes as a request to unload.
void replaceHsz(HSZ& slot, LPARAM text) {
    if (slot) gHost->destroyHsz(slot);
    slot = 0;
    const char* t = reinterpret_cast<const char*>(text);
    if (t && *t) slot = gHost->createHsz(t);
}

// Play is posted as a property message, so it starts after the current set has returned to the
// host.
void postPlay(HWND wnd) { gHost->postMessage(wnd, CCM_SETPROPERTY, kPropPlay, 1); }

}  // namespace

// These values must agree with the defaults in kProperties, which the host is told about: AutoPlay
// and LoopFrame on, both fade times 500. The inverted mode properties default to on, so their bits
// stay clear here.
void InitRecord(ANIM* rec) {
    *rec = ANIM{};
    rec->vbparms.mode = anim::kModeLoopFrame;
    rec->vbflags = kFlagAutoPlay;
    rec->vbparms.timein = 500;
    rec->vbparms.timeout = 500;
    // The default has to match buildPropertyList, which announces 1500 with player support for the
    // delay and 500 without it.
    rec->vbparms.fsdelay = bFSDelay ? 1500 : 500;
}

const CCPropInfo* const* buildPropertyList() {
    for (int i = 0; i < kPropCount; ++i) {
        const Property& p = kProperties[i];
        CCPropInfo& info = gInfos[i];
        // Each entry is cleared before it is filled, so a second call does not inherit flags added
        // by the first.
        info = CCPropInfo{};
        if (p.set == Set::Standard) {
            // A standard property needs only its type and the host's code for it, which the table
            // keeps in the where field. Name, default and the rest stay empty.
            info.flags = CCP_STANDARD | static_cast<std::uint16_t>(p.type);
            info.offset = p.where;
        } else {
            bool byMessage = p.get != Get::Data;
            info.name = p.name;
            // Each of the control's own properties is set by message, so that SetAnimProperty can
            // check the value and inform the player. Reads take the message route only where the
            // record does not hold the answer in the form the host needs.
            info.flags = static_cast<std::uint16_t>(p.type | CCP_SET_MSG | (byMessage ? CCP_GET_MSG : CCP_GET_DATA));
            if (p.flags & kSaved) info.flags |= CCP_SAVE;
            if (!(p.flags & kShown)) info.flags |= CCP_NO_SHOW;
            if (!(p.flags & kRunWrite)) info.flags |= CCP_NO_RUNTIME_WRITE;
            if (p.flags & kTextMsg) info.flags |= CCP_TEXT_MSG;
            if (p.flags & kPopup) info.flags |= CCP_POPUP;
            info.offset = p.where;
            info.bit = p.bit;
            info.defaultValue = p.dflt;
            info.enumList = p.enumList;
            info.enumMax = p.enumMax;
        }
        gInfoList[i] = &info;
    }
    gInfoList[kPropCount] = nullptr;
    // Without player support the sound and full-screen delay properties are hidden and
    // read-only at run time; without the help file, Help is hidden.
    if (!bSound)
        for (int i : {41, 42, 43, 44}) gInfos[i].flags |= CCP_NO_SHOW | CCP_NO_RUNTIME_WRITE;
    // These changes work on the finished entries and leave the constant table alone. That is why
    // VBINITCC must know the capabilities and the help file name before it asks for the list.
    if (!bFSDelay) {
        gInfos[52].flags |= CCP_NO_SHOW | CCP_NO_RUNTIME_WRITE;
        gInfos[52].defaultValue = 500;
    }
    if (!gHost->fileExists(HelpFile.c_str())) gInfos[kPropHelp].flags |= CCP_NO_SHOW;
    return gInfoList.data();
}

// Checks come first: index and read-only give 422, a value out of range gives 380, and nothing has
// changed by then. Most cases next push the value to the player and store it only on success; the
// text properties store first and then load.
int SetAnimProperty(ANIM* rec, HCTL ctl, HWND wnd, int index, LPARAM value) {
    if (index < 15 || index >= kPropCount) return 422;
    const Property& p = kProperties[index];
    if (p.set == Set::ReadOnly) return 422;
    if (!p.range.accepts(value)) return 380;
    AnimParms& parms = rec->vbparms;
    // Both forms are taken once: v is the low 16 bits for numbers, and on is true for any nonzero
    // value, so the host's -1 and a plain 1 mean the same.
    const std::uint16_t v = low16(value);
    const bool on = value != 0;
    switch (p.set) {
        case Set::Animation: {
            // The name is stored before the load and stays stored if the load fails. Before the
            // control is marked as loaded, LoadAnimation returns 0 and leaves the file for later.
            replaceHsz(rec->vbanim, value);
            int r = LoadAnimation(rec, ctl, wnd);
            // The handle test excludes an empty name, for which the load also returns 0 but there
            // is nothing to play.
            if (r == 0 && (rec->vbflags & kFlagAutoPlay) && !designMode() && rec->vbid) postPlay(wnd);
            return r;
        }
        case Set::Play:
            if (on) {
                // Setting Play on an animation that already plays is a no-op and leaves vbstopmsg
                // alone. A successful start clears it, so the next stop notice raises AnimStop
                // again.
                if (rec->vbid && anim::getParm(rec->vbid, anim::kParmStatus) != anim::kStatusPlaying) {
                    if (!anim::play(rec->vbid)) return GetAnimError(rec->vbid, 380);
                    rec->vbstopmsg = 0;
                } else if (!rec->vbid) {
                    rec->vbstopmsg = 0;
                }
            } else if (rec->vbid && !anim::stop(rec->vbid)) {
                return GetAnimError(rec->vbid, 380);
            }
            return 0;
        case Set::Pause:
            if (on) {
                if (rec->vbid && !anim::pause(rec->vbid)) return GetAnimError(rec->vbid, 380);
            } else if (rec->vbid && anim::getParm(rec->vbid, anim::kParmStatus) == anim::kStatusPaused) {
                if (!anim::play(rec->vbid)) return GetAnimError(rec->vbid, 380);
                rec->vbstopmsg = 0;
            }
            return 0;
        case Set::AutoPlay:
            rec->vbflags = static_cast<std::uint16_t>(on ? rec->vbflags | kFlagAutoPlay : rec->vbflags & ~kFlagAutoPlay);
            if (on && !designMode() && rec->vbid) postPlay(wnd);
            return 0;
        case Set::Mode:
            // The player gets all ones or zero together with a mask of the other mode bits.
            // Turning on AllColors, bit 0x08, sends 0xFFFF with mask 0xF7. The record's own mode
            // byte changes only if the player agrees.
            if (int e = push(rec, 3, on ? 0xFFFF : 0, static_cast<std::uint8_t>(~p.modeBit))) return e;
            setBit(parms.mode, p.modeBit, on);
            return 0;
        case Set::ModeInverted:
            // The stored bit means the opposite of the property. FrameEvents set to true sends 0
            // with mask 0xBF and clears bit 0x40 in the record.
            if (int e = push(rec, 3, on ? 0 : 0xFFFF, static_cast<std::uint8_t>(~p.modeBit))) return e;
            setBit(parms.mode, p.modeBit, !on);
            return 0;
        case Set::Hide:
            // In design mode the hide bit is kept in the record without being sent as a mode, and
            // only the show call below changes what is seen. At run time a refusal by the player
            // ends the set before anything is stored.
            if (!designMode())
                if (int e = push(rec, 3, on ? 0xFFFF : 0, static_cast<std::uint8_t>(~p.modeBit))) return e;
            setBit(parms.mode, p.modeBit, on);
            if (rec->vbid) anim::show(rec->vbid, !on);
            return 0;
        case Set::OriginX:
        case Set::OriginY:
            // The origin is signed but travels as 16 unsigned bits: -5 is sent as 65531 and the
            // cast turns it back into -5 for the record.
            if (int e = push(rec, p.parm, v, 0)) return e;
            (p.set == Set::OriginX ? parms.orgx : parms.orgy) = static_cast<std::int16_t>(v);
            return 0;
        case Set::Speed:
            // Speed 0 asks for the design speed, so the player gets that number while the record
            // keeps 0. GetAnimProperty and LoadAnimation both rely on the stored 0 to tell the two
            // cases apart.
            if (int e = push(rec, 5, v ? v : parms.designspeed, 0)) return e;
            parms.speed = v;
            return 0;
        case Set::PositionFrame:
            // Frame and loop share one 32-bit position, frame in the low half. From 0x0003000C,
            // loop 3 and frame 12, setting frame 20 gives 0x00030014.
            if (int e = push(rec, 8, 0, (parms.position & 0xFFFF0000u) | v)) return e;
            parms.position = (parms.position & 0xFFFF0000u) | v;
            return 0;
        case Set::PositionLoop:
            if (int e = push(rec, 8, 0, (parms.position & 0xFFFFu) | static_cast<std::uint32_t>(v) << 16)) return e;
            parms.position = (parms.position & 0xFFFFu) | static_cast<std::uint32_t>(v) << 16;
            return 0;
        case Set::EndFrame:
            // Packed like the position: end frame 10 with end loop 2 is 0x0002000A. Each setter
            // replaces its own half and keeps the other, as the player takes both in one value.
            if (int e = push(rec, 9, 0, (parms.loops & 0xFFFF0000u) | v)) return e;
            parms.loops = (parms.loops & 0xFFFF0000u) | v;
            return 0;
        case Set::EndLoop:
            if (int e = push(rec, 9, 0, (parms.loops & 0xFFFFu) | static_cast<std::uint32_t>(v) << 16)) return e;
            parms.loops = (parms.loops & 0xFFFFu) | static_cast<std::uint32_t>(v) << 16;
            return 0;
        case Set::PauseAtEnd:
            // The range check has limited the full value to 50000, so its low 16 bits carry it
            // without loss.
            if (int e = push(rec, 19, v, 0)) return e;
            parms.pause = v;
            return 0;
        case Set::Sound:
            // The name is kept and the set returns 0 whether or not LoadSound could attach it.
            replaceHsz(rec->vbsound, value);
            LoadSound(rec, wnd);
            return 0;
        case Set::Device:
            // Only stores the name. The player sees it at the next LoadSound, that is when Sound
            // is set or an animation is loaded.
            replaceHsz(rec->vbdevice, value);
            return 0;
        case Set::SoundRepeats:
            // Without sound support the value goes into the record alone, so it is still saved
            // with the control and never refused.
            if (bSound)
                if (int e = push(rec, 18, v, 0)) return e;
            parms.rptsound = v;
            return 0;
        case Set::SoundDelay:
            // The delay may be negative and needs all 32 bits, so it travels in the long argument:
            // -1000 is sent as 0xFFFFFC18.
            if (bSound)
                if (int e = push(rec, 20, 0, static_cast<std::uint32_t>(value))) return e;
            parms.delaysnd = static_cast<std::int32_t>(value);
            return 0;
        case Set::BeginFade:
        case Set::EndFade:
            // The range check admits only 0 to 2, so narrowing to the byte field loses nothing.
            if (int e = push(rec, p.parm, v, 0)) return e;
            (p.set == Set::BeginFade ? parms.transin : parms.transout) = static_cast<std::uint8_t>(v);
            return 0;
        case Set::BeginFadeTime:
        case Set::EndFadeTime:
            if (int e = push(rec, p.parm, v, 0)) return e;
            (p.set == Set::BeginFadeTime ? parms.timein : parms.timeout) = v;
            return 0;
        case Set::FSDelay:
            if (int e = push(rec, 28, v, 0)) return e;
            parms.fsdelay = v;
            return 0;
        case Set::Standard:
        case Set::ReadOnly:
            break;
    }
    return 422;
}

// Answers the properties that are read by message. Those marked Data, which the host reads from
// the record itself, end in 422 here, as do the popup rows.
int GetAnimProperty(ANIM* rec, int index, std::int32_t* value) {
    if (index < 15 || index >= kPropCount || !value) return 422;
    const Property& p = kProperties[index];
    const AnimParms& parms = rec->vbparms;
    auto status = [&] { return rec->vbid ? anim::getParm(rec->vbid, anim::kParmStatus) : 0; };
    // While an animation is loaded the position comes from the player, because it moves during
    // play; otherwise the stored one is used.
    auto position = [&] {
        return rec->vbid ? static_cast<std::uint32_t>(anim::getParm(rec->vbid, anim::kParmPosition)) : parms.position;
    };
    switch (p.get) {
        case Get::Play: *value = status() == anim::kStatusPlaying ? 1 : 0; return 0;
        case Get::Pause: *value = status() == anim::kStatusPaused ? 1 : 0; return 0;
        case Get::ModeInverted: *value = (parms.mode & p.modeBit) ? 0 : 1; return 0;
        // At run time a stored 0 is shown as the file's design speed. Design mode shows the 0
        // itself, so that the setting is not mistaken for a fixed speed.
        case Get::Speed: *value = (parms.speed == 0 && !designMode()) ? parms.designspeed : parms.speed; return 0;
        case Get::PositionFrame: *value = static_cast<std::int32_t>(position() & 0xFFFF); return 0;
        // The value is unsigned here, so the shift brings in zeros: 0x0003000C gives loop 3.
        case Get::PositionLoop: *value = static_cast<std::int32_t>(position() >> 16); return 0;
        case Get::PauseAtEnd: *value = parms.pause; return 0;
        case Get::Data:
        case Get::Refused: break;
    }
    return 422;
}

// Each answer is a newly created host string, so the record's own handles are never given out.
// Empty names and names not set read as "(none)", which is display text and is not stored.
int GetAnimHsz(ANIM* rec, int index, HSZ* out) {
    if (!out) return 422;
    auto fileText = [&](HSZ name) {
        const char* t = name ? gHost->lockHsz(name) : nullptr;
        // The copy is made while the name is still locked, because t points into the locked
        // string.
        HSZ h = gHost->createHsz(t && *t ? t : "(none)");
        if (name) gHost->unlockHsz(name);
        return h;
    };
    switch (index) {
        case kPropAnimation: *out = fileText(rec->vbanim); return 0;
        case kPropSound: *out = fileText(rec->vbsound); return 0;
        case kPropAnimSettings: *out = gHost->createHsz("Press button at right ->"); return 0;
        case kPropHelp:
            *out = gHost->createHsz("Press button at right ->");
            // Reading this text also picks the window that owns the help session. The stored one
            // is kept while it still exists, otherwise the active window takes its place. The Help
            // popup depends on this having happened.
            if (!gHost->isWindow(HelpWnd)) HelpWnd = gHost->activeWindow();
            return 0;
        default: return 422;
    }
}

namespace {

// Says how a player value becomes a property value: a mode bit, an inverted mode bit, the whole
// number, or one half of the packed loops value.
enum class Writer { SetMode, SetIMode, SetWord, SetLoop };
struct SetRow {
    int parm;
    int property;
    Writer writer;
    // Depends on the writer: a bit mask for the two mode writers, a shift count for SetLoop, and
    // unused for SetWord.
    std::uint32_t arg;
};
// After the player's settings dialog: player parameter -> property.
const SetRow kSetArray[] = {
    {3, 21, Writer::SetMode, 0x01},  {3, 23, Writer::SetIMode, 0x04}, {3, 24, Writer::SetMode, 0x08},
    {3, 25, Writer::SetMode, 0x10},  {3, 26, Writer::SetMode, 0x20},  {5, 31, Writer::SetWord, 0},
    {9, 39, Writer::SetLoop, 16},    {9, 38, Writer::SetLoop, 0},     {19, 40, Writer::SetWord, 0},
    {18, 43, Writer::SetWord, 0},    {20, 44, Writer::SetWord, 0},    {21, 45, Writer::SetWord, 0},
    {22, 46, Writer::SetWord, 0},    {23, 47, Writer::SetWord, 0},    {24, 48, Writer::SetWord, 0},
};

}  // namespace

// Called after the settings dialog was accepted. Each row reads one player parameter and sets the
// matching property through the host instead of writing the record. Properties without a row, such
// as HideAnimation, the origins and the event switches, keep their values.
void ApplySetArray(HCTL ctl, anim::Handle h) {
    for (const SetRow& row : kSetArray) {
        std::uint32_t value = static_cast<std::uint32_t>(anim::getParm(h, row.parm));
        LPARAM v = 0;
        switch (row.writer) {
            case Writer::SetMode: v = (value & row.arg) ? -1 : 0; break;
            // True when the bit is clear. With mask 0x04, a mode of 0x10 gives -1 and 0x14 gives
            // 0, which matches ColorCycling being stored inverted.
            case Writer::SetIMode: v = (row.arg & ~value) ? -1 : 0; break;
            case Writer::SetWord: v = static_cast<std::int32_t>(value); break;
            // Splits the packed end position: 0x0002000A gives 2 for EndLoop with shift 16, and 10
            // for EndFrame with shift 0. An end loop of 0xFFFF arrives as 65535, which the range
            // check accepts.
            case Writer::SetLoop: v = static_cast<LPARAM>((value >> row.arg) & 0xFFFF); break;
        }
        gHost->setControlProperty(ctl, static_cast<std::uint16_t>(row.property), v);
    }
}

}  // namespace animctl
