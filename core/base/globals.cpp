// Storage of the application core's shared globals (declared in core/base/globals.h), with the
// values they hold before start-up runs.
#include "core/base/globals.h"

// Defines the state that the core's parts share, each variable once, with a start value that
// describes a program with no file open, no canvas and no device contexts. Nothing here computes
// or checks anything, so code that runs before start-up sees exactly these values.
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
// Not derived from the three defaults above: 640 x 480 at 16 bits would be 614400 bytes, but this
// stays 0 until it is set.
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
std::string gDefinitionType;
std::string gJumpFile, gJumpFolder, gJumpScreen;

std::array<int, kButtonKindCount + 1> gButtonKinds{};
std::array<ColorName, kColorNameCount + 1> gColorNames{};
// Zero-filled until InitToolMenuMap runs, and 0 is a real menu item; the -1 for "none" exists only
// after that call.
std::array<int, kToolboxButtonCount> gToolMenuMap{};

