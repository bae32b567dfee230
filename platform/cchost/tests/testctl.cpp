// A small control library for the host tests: one model with host-stored, message-read and
// bit properties, a text property, one own event and Click; it logs the messages it receives.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cchost/ccapi.h"

namespace {

const CCHost* gHost = nullptr;
std::string gLog;
int gInits = 0, gTerms = 0;

struct Record {
    std::int16_t stored;     // host-stored int
    std::int32_t viaMessage; // long read and set by message
    std::uint16_t bits;      // bool in bit 2
    std::uint32_t text;      // host string
    std::int32_t lastBool;   // raw value the last bool set carried
};

void log(const std::string& s) { gLog += s + ";"; }

LPARAM proc(HCTL ctl, HWND wnd, std::uint16_t msg, std::uint16_t wp, LPARAM lp) {
    auto* rec = static_cast<Record*>(gHost->derefControl(ctl));
    switch (msg) {
        case CCM_CREATE: log("create"); break;
        case CCM_CREATED: log("created"); break;
        case CCM_LOADED: log("loaded"); return 0;
        case CCM_DESTROY: log("destroy"); break;
        case CCM_MOVE: log("move"); break;
        case CCM_SIZE: log("size"); break;
        case CCM_ERASEBKGND: {
            log("erase");
            CCRect box;
            if (gHost->clipBox(reinterpret_cast<HDC>(lp), &box)) gHost->fillWithParentBrush(wnd, reinterpret_cast<HDC>(lp), &box);
            return 1;
        }
        case CCM_PAINT: log("paint"); return 0;
        case 0x0400: log("posted " + std::to_string(lp)); return 0;
        case CCM_CHECKPROPERTY: return wp == 8 && lp == 13 ? 380 : 0;   // Stored refuses 13 at design time
        case CCM_SAVEPROPERTY: return wp == 17 ? 1 : 0;                 // Flag is never written
        case CCM_GETPROPERTY:
            if (wp == 16) {
                *reinterpret_cast<std::int32_t*>(lp) = rec->viaMessage;
                return 0;
            }
            break;
        case CCM_SETPROPERTY:
            switch (wp) {
                case 16:
                    if (static_cast<std::int32_t>(lp) < 0) return 380;
                    rec->viaMessage = static_cast<std::int32_t>(lp);
                    gHost->fireEvent(ctl, 0, &rec->viaMessage);
                    gHost->postMessage(wnd, 0x0400, 0, lp);
                    return 0;
                case 17:
                    rec->lastBool = static_cast<std::int32_t>(lp);
                    rec->bits = static_cast<std::uint16_t>(lp ? rec->bits | 4 : rec->bits & ~4);
                    return 0;
                case 18: {
                    if (rec->text) gHost->destroyHsz(rec->text);
                    const char* t = reinterpret_cast<const char*>(lp);
                    rec->text = t && *t ? gHost->createHsz(t) : 0;
                    return 0;
                }
                case 19: {
                    CCFrame f{};
                    static std::uint8_t pixels[4 * 2] = {1, 1, 1, 1, 1, 1, 1, 1};
                    static std::uint8_t palette[768] = {0, 0, 0, 250, 10, 20};
                    f.pixels = pixels;
                    f.width = 4;
                    f.height = 2;
                    f.stride = 4;
                    f.palette = palette;
                    f.originX = static_cast<std::int32_t>(lp);
                    gHost->present(wnd, &f);
                    return 0;
                }
                default: break;
            }
            break;
        default: break;
    }
    return gHost->defControlProc(ctl, wnd, msg, wp, lp);
}

const CCPropInfo kName{nullptr, CCP_STANDARD | CCT_TEXT, CCSP_NAME, 0, 0, nullptr, 0};
const CCPropInfo kLeft{nullptr, CCP_STANDARD | CCT_INT, CCSP_LEFT, 0, 0, nullptr, 0};
const CCPropInfo kTop{nullptr, CCP_STANDARD | CCT_INT, CCSP_TOP, 0, 0, nullptr, 0};
const CCPropInfo kWidth{nullptr, CCP_STANDARD | CCT_INT, CCSP_WIDTH, 0, 0, nullptr, 0};
const CCPropInfo kHeight{nullptr, CCP_STANDARD | CCT_INT, CCSP_HEIGHT, 0, 0, nullptr, 0};
const CCPropInfo kVisible{nullptr, CCP_STANDARD | CCT_BOOL, CCSP_VISIBLE, 0, 0, nullptr, 0};
const CCPropInfo kParent{nullptr, CCP_STANDARD | CCT_TEXT, CCSP_PARENT, 0, 0, nullptr, 0};
const CCPropInfo kTag{nullptr, CCP_STANDARD | CCT_TEXT, CCSP_TAG, 0, 0, nullptr, 0};
const CCPropInfo kStored{"Stored", CCT_INT | CCP_GET_DATA | CCP_SAVE, offsetof(Record, stored), 0, 0, nullptr, 0};
const CCPropInfo kViaMessage{"ViaMessage", CCT_LONG | CCP_GET_MSG | CCP_SET_MSG, 0, 0, 0, nullptr, 0};
const CCPropInfo kFlag{"Flag", CCT_BOOL | CCP_GET_DATA | CCP_SET_MSG | CCP_SAVE, offsetof(Record, bits), 16 + 2, 0, nullptr, 0};
const CCPropInfo kText{"Caption", CCT_TEXT | CCP_GET_DATA | CCP_SET_MSG | CCP_SAVE, offsetof(Record, text), 0, 0, nullptr, 0};
const CCPropInfo kPicture{"Picture", CCT_INT | CCP_GET_DATA | CCP_SET_MSG | CCP_NO_RUNTIME_WRITE, 0, 0, 0, nullptr, 0};
const CCPropInfo* const kProps[] = {&kName, &kLeft, &kTop, &kWidth, &kHeight, &kVisible, &kParent, &kTag,
                                    &kStored, nullptr, nullptr};
// Indexes 16.. as the test uses them: the list is padded so the own properties sit at 16..19.
const CCPropInfo kPad{"Pad", CCT_INT | CCP_GET_DATA, offsetof(Record, stored), 0, 0, nullptr, 0};
const CCPropInfo* kList[24];

const CCEventInfo kPing{"Ping", 1, "Value As Long", 0};
const CCEventInfo kClick{nullptr, 0, nullptr, CCSE_CLICK};
const CCEventInfo kMouseDown{nullptr, 0, nullptr, CCSE_MOUSEDOWN};
const CCEventInfo* const kEvents[] = {&kPing, &kClick, &kMouseDown, nullptr};

CCModel gModel;

}  // namespace

extern "C" __attribute__((visibility("default"))) int VBINITCC(std::uint16_t, int, const CCHost* host, void* module) {
    if (std::getenv("TESTCTL_REFUSE")) return 0;
    gHost = host;
    ++gInits;
    int n = 0;
    for (const CCPropInfo* p : kProps)
        if (p) kList[n++] = p;
    while (n < 16) kList[n++] = &kPad;
    kList[16] = &kViaMessage;
    kList[17] = &kFlag;
    kList[18] = &kText;
    kList[19] = &kPicture;
    kList[20] = nullptr;
    gModel = CCModel{};
    gModel.version = 0x0100;
    gModel.proc = proc;
    gModel.extraBytes = sizeof(Record);
    gModel.defaultName = "Tester";
    gModel.className = "TestControl";
    gModel.properties = kList;
    gModel.events = kEvents;
    return host->registerModel(module, &gModel);
}

extern "C" __attribute__((visibility("default"))) void VBTERMCC() { ++gTerms; }

// For the tests: what the library saw.
extern "C" __attribute__((visibility("default"))) const char* TESTCTL_LOG() { return gLog.c_str(); }
extern "C" __attribute__((visibility("default"))) void TESTCTL_CLEAR() { gLog.clear(); }
extern "C" __attribute__((visibility("default"))) int TESTCTL_COUNT(int which) { return which ? gTerms : gInits; }
extern "C" __attribute__((visibility("default"))) std::int32_t TESTCTL_LASTBOOL(void* data) {
    return static_cast<Record*>(data)->lastBool;
}
