// Storage of the application core's shared globals (declared in core/base/globals.h), with the
// values they hold before start-up runs, and the fixed tables that start-up fills.
#include "core/base/globals.h"

std::string gAppTitle;
std::string gProgramDir;
std::int32_t gDbHandle = 0;
bool gTerminating = false;
int gResult = 0;
bool gCancelled = false;

bool gFileOpen = false;
bool gFileSaved = false;
std::string gFileDir;
std::string gFileName;
std::int32_t gFolderId = 0;
std::string gFolderName;
std::int32_t gFolderRec = 0;
std::int32_t gFolderCount = 0;
int gScreenNo = 0;
int gScreenCount = 0;

bool gStuChanged = false, gScrChanged = false, gDbfChanged = false, gDefChanged = false;
bool gRestructure = false;

forms::Canvas* gCanvas = nullptr;
bool gPreviewing = false;
int gEditMode = 2;
gdi::DC* gWindowDC = nullptr;
gdi::DC* gBufferDC = nullptr;
gdi::DC* gDrawDC = nullptr;
RectRecord gClipRect;
RectRecord gExcludeRect;
int gPelDepth = 16;
int gScreenWidthPx = 640;
int gScreenHeightPx = 480;
std::int32_t gScreenBytes = 0;

bool gAutoShow = true;
std::int32_t gLiveVideoRec = 0;
int gKeyboardWindowCount = 0;
int gScreenObjectCount = 0;

bool gDataEntry = false;
int gDataButtonEntry = 0;
bool gToolboxShown = false;
int gToolboxIndex = 0;
bool gGridVisible = false;
int gIconGrabX = 0, gIconGrabY = 0;

std::int32_t gTimeOutValue = 0;
std::int32_t gTimeOutRemaining = 0;
std::string gNameInput;
std::string gJumpFile, gJumpFolder, gJumpScreen;

std::array<int, kButtonKindCount + 1> gButtonKinds{};
std::array<ColorName, kColorNameCount + 1> gColorNames{};
std::array<int, kToolboxButtonCount> gToolMenuMap{};

// ---- The fixed tables ------------------------------------------------------------------------

namespace {

// Button kinds in menu order: HyperButtons 1..11, Extensions 12..23 (23 the Place Window).
constexpr int kButtonKindCodes[kButtonKindCount] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120,
                                                    100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};

struct ColorNameRow {
    const char* name;
    gdi::ColorRef value;
};
constexpr ColorNameRow kColorNameRows[kColorNameCount] = {
    {"CYAN", 0xFFFF00},  {"BLUE", 0xFF0000},   {"DK BLUE", 0x800000}, {"GREY", 0xC0C0C0},
    {"DK GREY", 0x808080}, {"TEAL", 0x808000}, {"GREEN", 0x00FF00},   {"DK GREEN", 0x008000},
    {"RED", 0x0000FF},   {"DK RED", 0x000080}, {"PURPLE", 0x800080},  {"BROWN", 0x008080},
    {"MAGENTA", 0xFF00FF}, {"YELLOW", 0x00FFFF}, {"WHITE", 0xFFFFFF}, {"BLACK", 0x000000},
};

// Toolbox button -> menu item: 0..9 Edit, 13..21 Objects, 25..35 HyperButtons; the panel switches none.
struct ToolMenuRow {
    int button, item;
};
constexpr ToolMenuRow kToolMenuRows[] = {
    {0, 2},   {1, 3},   {2, 4},   {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 14},  {8, 11},  {9, 9},
    {13, 0},  {14, 1},  {15, 2},  {16, 4},  {17, 5},  {18, 7},  {19, 8},  {20, 9},  {21, 10},
    {25, 0},  {26, 2},  {27, 3},  {28, 4},  {29, 5},  {30, 7},  {31, 8},  {32, 9},  {33, 11}, {34, 12}, {35, 13},
};

}  // namespace

void InitButtonKinds() {
    gButtonKinds[0] = 0;
    for (int i = 0; i < kButtonKindCount; ++i) gButtonKinds[i + 1] = kButtonKindCodes[i];
}

void InitColorNames() {
    gColorNames[0] = ColorName{};
    for (int i = 0; i < kColorNameCount; ++i) gColorNames[i + 1] = ColorName{kColorNameRows[i].name, kColorNameRows[i].value};
}

void InitToolMenuMap() {
    gToolMenuMap.fill(-1);
    for (const ToolMenuRow& r : kToolMenuRows) gToolMenuMap[r.button] = r.item;
}
