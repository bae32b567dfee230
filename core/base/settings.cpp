// The settings table of ob.ini and <name>.fin and the routines that read and write it: one row per key
// (section, key, type, default, global, buffer, place in the .fin), one routine that reads a row and one
// that writes it; LoadGlobalSettings, LoadFileSettings and SaveSettings only choose the rows.
#include "core/base/settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <variant>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/profile/profile.h"

// Per-file keys
std::string gImageSavePath, gFLIPath, gTGAPath, gWAVPath, gTXTPath, gEXEPath, gMPGPath, gIMGPath;
int gFrameWidth = 8, gShadowBevelWidth = 7, gButtonBevelWidth = 3, gButtonBevelShade = 40, gFrameBevelWidth = 3,
    gFrameBevelShade = 32, gDataFieldBevelWidth = 3, gDataFieldBevelShade = 32, gButtonBezelOffset = 4;
bool gUseDBBevelWidth = false;
std::string gFontName = "System";
int gFontSize = 10, gFontStyle = 1;
int gGridColWidth = 40, gGridRowHeight = 40;
bool gSnapToCol = true, gSnapToRow = true;
bool gShowImageOutline = true, gImageAutoName = false;
int gUseIcons = 2;
std::int32_t gDeskColor = 0x808000;
std::string gDeskImage;
// Global keys
std::string gBackgroundPath, gIconPath;
std::int32_t gLastIconFile = 1, gLastImageFile = 1;
int gDigitalVideoBoard = 0, gOverlayBoard = 0, gScanner = 0;
bool gAdvDevelop = false;
int gMaxDispFolder = 1000, gSerialReadDelay = 500, gKeyLevel = 0;
int gPELDepthSetting = 0;

namespace {

void (*gPELDepthHook)(int) = nullptr;
void defaultFatal() { RequestProgramEnd(1); }
void (*gFatalHook)() = defaultFatal;

enum class Type {
    Text,        // texts as read, cut to the buffer
    Number,      // decimal integer, read whole
    Boolean,     // "True"/"False"; true when the trimmed, upper-cased value is "TRUE"
    BoolPrefix,  // true when the first four characters, upper-cased, are "TRUE" (AdvDevelop)
    DeskColor,   // "&H" colour, or an image name (holds a ".")
    FontStyle,   // BOLD 1, ITALIC 2, BOLDITALIC 3, anything else leaves the style
    Choice,      // one of the listed names (trimmed, upper-cased), else a message
};
enum class Group { PerFile, Global };

struct Choice {
    const char* name;
    int value;
};
struct ChoiceList {
    const Choice* items;
    int count;
    const char* unrecognized;  // message for a value outside the list
};

constexpr Choice kVideoBoards[] = {{"REELMAGIC", 1}, {"OPTIBASE", 2}, {"NONE", 0}};
constexpr Choice kOverlayBoards[] = {
    {"VIDEO CLIPPER/PRIME TIME", 1}, {"VIGAWINDOW", 2}, {"BRAVADO", 3}, {"NONE", 0}};
constexpr Choice kScanners[] = {{"NONE", 0}};
constexpr ChoiceList kVideoChoice{kVideoBoards, 3, "Unrecognized Digital Video Device in 'Ob.ini' File"};
constexpr ChoiceList kOverlayChoice{kOverlayBoards, 4, "Unrecognized Video Capture/Overlay Device in 'Ob.ini' File"};
constexpr ChoiceList kScannerChoice{kScanners, 1, "Unrecognized Scanner Device in 'Ob.ini' File"};

static_assert(sizeof(int) == sizeof(std::int32_t), "the 32-bit counters are held in int");
using Target = std::variant<std::string*, int*, bool*>;
constexpr const char* kCurrentDirectory = nullptr;  // default: the current directory at the time of reading

struct Key {
    Group group;
    const char* section;
    const char* key;
    Type type;
    const char* def;       // as the text the file would hold
    Target global;
    int buffer;            // buffer size of text reads
    int finOrder;          // place among the keys WriteFileSettings writes; 0: never written there
    const ChoiceList* choice = nullptr;
    long low = LONG_MIN, high = LONG_MAX;  // numbers outside are taken as the nearest end
};

// Reading order: the per-file rows from top to bottom (ReadSettingsFile), then the global rows.
const Key kKeys[] = {
    {Group::PerFile, "PathInfo", "ImageSavePath", Type::Text, kCurrentDirectory, &gImageSavePath, 50, 1},
    {Group::PerFile, "PathInfo", "FLIPath", Type::Text, kCurrentDirectory, &gFLIPath, 50, 2},
    {Group::PerFile, "PathInfo", "TGAPath", Type::Text, kCurrentDirectory, &gTGAPath, 50, 3},
    {Group::PerFile, "PathInfo", "WAVPath", Type::Text, kCurrentDirectory, &gWAVPath, 50, 4},
    {Group::PerFile, "PathInfo", "TXTPath", Type::Text, kCurrentDirectory, &gTXTPath, 50, 5},
    {Group::PerFile, "PathInfo", "EXEPath", Type::Text, kCurrentDirectory, &gEXEPath, 50, 6},
    {Group::PerFile, "PathInfo", "MPGPath", Type::Text, kCurrentDirectory, &gMPGPath, 50, 7},
    {Group::PerFile, "PathInfo", "IMGPath", Type::Text, kCurrentDirectory, &gIMGPath, 50, 8},
    {Group::PerFile, "ShadesAndBevels", "FrameWidth", Type::Number, "8", &gFrameWidth, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "ShadowBevelWidth", Type::Number, "7", &gShadowBevelWidth, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "ButtonBevelWidth", Type::Number, "3", &gButtonBevelWidth, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "ButtonBevelShade", Type::Number, "40", &gButtonBevelShade, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "FrameBevelWidth", Type::Number, "3", &gFrameBevelWidth, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "FrameBevelShade", Type::Number, "32", &gFrameBevelShade, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "DataFieldBevelWidth", Type::Number, "3", &gDataFieldBevelWidth, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "DataFieldBevelShade", Type::Number, "32", &gDataFieldBevelShade, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "ButtonBezelOffset", Type::Number, "4", &gButtonBezelOffset, 0, 0},
    {Group::PerFile, "ShadesAndBevels", "UseDBBevelWidth", Type::Boolean, "False", &gUseDBBevelWidth, 50, 0},
    {Group::PerFile, "FontInfo", "FontName", Type::Text, "System", &gFontName, 50, 0},
    {Group::PerFile, "FontInfo", "FontSize", Type::Number, "10", &gFontSize, 0, 0},
    {Group::PerFile, "FontInfo", "FontStyle", Type::FontStyle, "Bold", &gFontStyle, 50, 0},
    {Group::PerFile, "GridInfo", "GridColWidth", Type::Number, "40", &gGridColWidth, 0, 9},
    {Group::PerFile, "GridInfo", "GridRowHeight", Type::Number, "40", &gGridRowHeight, 0, 10},
    {Group::PerFile, "GridInfo", "SnapToCol", Type::Boolean, "True", &gSnapToCol, 50, 11},
    {Group::PerFile, "GridInfo", "SnapToRow", Type::Boolean, "True", &gSnapToRow, 50, 12},
    {Group::PerFile, "Misc", "ShowImageOutline", Type::Boolean, "True", &gShowImageOutline, 50, 14},
    {Group::PerFile, "Misc", "ImageAutoName", Type::Boolean, "False", &gImageAutoName, 50, 13},
    {Group::PerFile, "Misc", "UseIcons", Type::Number, "2", &gUseIcons, 0, 15},
    {Group::PerFile, "Misc", "DeskColor", Type::DeskColor, "&H808000", &gDeskColor, 50, 16},
    // LastScreen is read only from <name>.fin, by LoadFileSettings.
    {Group::PerFile, "Misc", "LastScreen", Type::Number, "0", &gScreenCount, 0, 17},

    {Group::Global, "PathInfo", "BackGroundPath", Type::Text, kCurrentDirectory, &gBackgroundPath, 64, 0},
    {Group::Global, "PathInfo", "IconPath", Type::Text, kCurrentDirectory, &gIconPath, 64, 0},
    // [PathInfo] OBPath is the setup program's; this program uses its own directory (gProgramDir).
    {Group::Global, "FileValues", "LastIconFile", Type::Number, "1", &gLastIconFile, 0, 0},
    {Group::Global, "FileValues", "LastImageFile", Type::Number, "1", &gLastImageFile, 0, 0},
    {Group::Global, "Devices", "DigitalVideoBoard", Type::Choice, "none", &gDigitalVideoBoard, 64, 0, &kVideoChoice},
    {Group::Global, "Devices", "VideoCapture/OverlayBoard", Type::Choice, "none", &gOverlayBoard, 64, 0,
     &kOverlayChoice},
    {Group::Global, "Devices", "Scanner", Type::Choice, "none", &gScanner, 64, 0, &kScannerChoice},
    {Group::Global, "Misc", "AdvDevelop", Type::BoolPrefix, "FALSE", &gAdvDevelop, 64, 0},
    // The device setup program's calibration writes 1..32767; anything else would stall every busy delay.
    {Group::Global, "Misc", "FadeLoopDelay", Type::Number, "1000", &gFadeLoopDelay, 0, 0, nullptr, 1, 32767},
    {Group::Global, "Misc", "MaxDispFolder", Type::Number, "1000", &gMaxDispFolder, 0, 0},
    {Group::Global, "Misc", "SerialReadDelay", Type::Number, "500", &gSerialReadDelay, 0, 0},
    {Group::Global, "Misc", "KeyLevel", Type::Number, "0", &gKeyLevel, 0, 0},
    {Group::Global, "Misc", "PELDepth", Type::Number, "0", &gPELDepthSetting, 0, 0},
};

bool isLastScreen(const Key& k) { return k.finOrder == 17; }

void setInt(const Target& t, long v) { **std::get_if<int*>(&t) = int(v); }

long getInt(const Target& t) { return **std::get_if<int*>(&t); }

// The value of an "&H" colour text, read as an unsigned hexadecimal number (0 when it is not one);
// decimal digits without "&H" are taken as a decimal colour.
std::int32_t colorValue(const std::string& text) {
    std::uint32_t v = 0;
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        for (std::size_t i = 2; i < text.size(); ++i) {
            char c = text[i];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                       : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0) break;
            v = (v << 4) | std::uint32_t(d);
        }
    } else {
        for (char c : text) {
            if (c < '0' || c > '9') break;
            v = v * 10 + std::uint32_t(c - '0');
        }
    }
    return std::int32_t(v);
}

std::string defaultText(const Key& k) { return k.def ? k.def : dosfs::currentDirectory(); }

// The one reading routine: the row's key from file into its global.
void readKey(const Key& k, const std::string& file) {
    using profile::GetPrivateProfileInt;
    using profile::GetPrivateProfileString;
    switch (k.type) {
    case Type::Text: {
        // The buffer cuts what the file holds; a missing key takes its default whole (the current
        // directory may be a long host path).
        static const char* const kMissing = "\n";
        std::string v = GetPrivateProfileString(k.section, k.key, kMissing, k.buffer, file);
        *std::get<std::string*>(k.global) = (v == kMissing) ? defaultText(k) : v;
        break;
    }
    case Type::Number:
        setInt(k.global, std::clamp(GetPrivateProfileInt(k.section, k.key, std::stol(k.def), file), k.low, k.high));
        break;
    case Type::Boolean:
        *std::get<bool*>(k.global) =
            UpperCase(TrimBlanks(GetPrivateProfileString(k.section, k.key, k.def, k.buffer, file))) == "TRUE";
        break;
    case Type::BoolPrefix:
        *std::get<bool*>(k.global) =
            UpperCase(GetPrivateProfileString(k.section, k.key, k.def, k.buffer, file)).substr(0, 4) == "TRUE";
        break;
    case Type::DeskColor: {
        std::string v = UpperCase(TrimBlanks(GetPrivateProfileString(k.section, k.key, k.def, k.buffer, file)));
        if (v.find('.') != std::string::npos)
            gDeskImage = v;
        else
            setInt(k.global, colorValue(v));
        break;
    }
    case Type::FontStyle: {
        std::string v = UpperCase(TrimBlanks(GetPrivateProfileString(k.section, k.key, k.def, k.buffer, file)));
        if (v == "BOLD") setInt(k.global, 1);
        else if (v == "ITALIC") setInt(k.global, 2);
        else if (v == "BOLDITALIC") setInt(k.global, 3);
        break;
    }
    case Type::Choice: {
        std::string v = UpperCase(TrimBlanks(GetPrivateProfileString(k.section, k.key, k.def, k.buffer, file)));
        for (int i = 0; i < k.choice->count; ++i) {
            if (v == k.choice->items[i].name) {
                setInt(k.global, k.choice->items[i].value);
                return;
            }
        }
        forms::MsgBox(k.choice->unrecognized, forms::MB_OK | forms::MB_ICONEXCLAMATION);
        break;
    }
    }
}

// The one writing routine: the row's global as the text the file holds. False when the write failed.
bool writeKey(const Key& k, const std::string& file) {
    std::string text;
    switch (k.type) {
    case Type::Text: text = *std::get<std::string*>(k.global); break;
    case Type::Number: text = std::to_string(getInt(k.global)); break;
    case Type::Boolean:
    case Type::BoolPrefix: text = BoolText(*std::get<bool*>(k.global)); break;
    case Type::DeskColor: text = gDeskImage.empty() ? ColorText(gDeskColor) : gDeskImage; break;
    case Type::FontStyle:
    case Type::Choice: return true;  // never written by the main program
    }
    // A text that would break the file's lines is never written; only a failed write counts as a failure.
    if (text.find_first_of("\r\n") != std::string::npos) return true;
    return profile::WritePrivateProfileString(k.section, k.key, text, file);
}

}  // namespace

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string ColorText(std::int32_t color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "&H%X", static_cast<unsigned>(color));
    return buf;
}

std::int32_t ColorValue(const std::string& text) { return colorValue(text); }

std::string GlobalSettingsFile(bool* found) {
    std::string candidate = dosfs::dosPath(dosfs::programDirectory()) + "\\ob.ini";
    if (FileExists(candidate)) {
        if (found) *found = true;
        return candidate;
    }
    if (found) *found = FileExists(WindowsDirectory() + "ob.ini");
    return "ob.ini";
}

void ReadSettingsFile(const std::string& path) {
    for (const Key& k : kKeys)
        if (k.group == Group::PerFile && !isLastScreen(k)) readKey(k, path);
}

bool LoadGlobalSettings() {
    bool found = false;
    std::string file = GlobalSettingsFile(&found);
    if (!found) {
        forms::MsgBox("Could not Find 'ob.ini' File", forms::MB_OK | forms::MB_ICONSTOP);
        gFatalHook();
        return false;
    }
    ReadSettingsFile(file);
    for (const Key& k : kKeys)
        if (k.group == Group::Global) readKey(k, file);
    gProgramDir = dosfs::dosPath(dosfs::programDirectory());
    if (gPELDepthHook) gPELDepthHook(gPELDepthSetting);
    return true;
}

void LoadFileSettings() {
    std::string fin = gFileDir + gFileName + ".fin";
    if (!FileExists(fin)) return;
    ReadSettingsFile(fin);
    for (const Key& k : kKeys)
        if (isLastScreen(k)) readKey(k, fin);
}

bool WriteFileSettings() {
    std::string fin = gFileDir + gFileName + ".fin";
    int order = 1;
    for (bool more = true; more; ++order) {
        more = false;
        for (const Key& k : kKeys) {
            if (k.finOrder == order) {
                if (!writeKey(k, fin)) return false;
                more = true;
            }
        }
    }
    return true;
}

void WriteFileCounters() {
    std::string ob = gProgramDir + "\\ob.ini";
    if (!FileExists(ob)) ob = "ob.ini";
    for (const Key& k : kKeys)
        if (std::string_view(k.section) == "FileValues") writeKey(k, ob);  // failures are not reported
}

void SaveSettings() {
    WriteFileSettings();
    WriteFileCounters();
}

std::string SoundRecordSetting() {
    return profile::GetPrivateProfileString("Misc", "SoundRecord", WindowsDirectory() + "SoundRec.Exe", 256,
                                            GlobalSettingsFile());
}

void SetPELDepthHook(void (*hook)(int depth)) { gPELDepthHook = hook; }
void SetSettingsFatalHook(void (*hook)()) { gFatalHook = hook ? hook : defaultFatal; }
