// Position, state and fixed tables of the application core, shared by every subsystem:
// the open file and its position, change flags, the canvas and its device contexts, start-up tables.
// The settings globals (g + key) are in core/base/settings.h; the open-application state in apps/application.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"

namespace gdi {
class DC;
}
namespace forms {
class Canvas;
}

// Four edges of a rectangle, all inclusive (the clip and exclude rectangles of the drawing code).
struct RectRecord {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RectRecord&) const = default;
};

// One entry of the background chooser's colour names.
struct ColorName {
    std::string name;
    gdi::ColorRef value = 0;  // 0x00BBGGRR
};

// ---- Program ---------------------------------------------------------------------------------
extern std::string gAppTitle;    // "Corvane" once start-up has set it; empty before
extern std::string gProgramDir;  // the program's own directory, DOS form, no trailing backslash
extern std::int32_t gDbHandle;   // the database library's one context (> 0 once initialised)
extern bool gTerminating;        // set on the way out after a fatal disk error
extern int gResult;              // scratch result of message boxes and database calls
extern bool gCancelled;          // the last dialog or wait was cancelled

// ---- The open file and its position ----------------------------------------------------------
extern bool gFileOpen;             // a file set is open
extern bool gFileSaved;            // the open file has permanent tables
extern std::string gFileDir;       // directory of the open file, DOS form, with trailing backslash
extern std::string gFileName;      // base name of the open file (no directory, no extension)
extern std::int32_t gFolderId;     // id (dbOwnFID) of the current folder
extern std::string gFolderName;    // name (dbGotoFID) of the current folder
extern std::int32_t gFolderRec;    // record number of the current folder in the folders table
extern std::int32_t gFolderCount;  // folders in the folders table
extern int gScreenNo;              // current screen, 1..gScreenCount (0 without a file)
extern int gScreenCount;           // screens of the file

// Change flags: whoever changes a table sets its flag; Save makes the changes permanent.
extern bool gStuChanged, gScrChanged, gDbfChanged, gDefChanged;
extern bool gRestructure;  // data or image fields were added or removed

// ---- Canvas and drawing ----------------------------------------------------------------------
extern forms::Canvas* gCanvas;  // the canvas drawn on: the main window's, or the presentation window's
extern bool gPreviewing;        // the presentation window is the canvas
extern int gEditMode;           // 1 Resize, 2 Move, 3 Delete, 4 Color, 5 Copy, 6 Attributes, 7 Display Effect, 8 Try It
constexpr int kTryItMode = 8;   // the edit mode in which buttons act
extern gdi::DC* gWindowDC;      // the canvas window's own surface
extern gdi::DC* gBufferDC;      // the canvas's persistent bitmap
extern gdi::DC* gDrawDC;        // the device context drawn into
extern RectRecord gClipRect;    // current drawing clip, canvas coordinates
extern RectRecord gExcludeRect; // left out of the drawing clip; empty when all four are 0
extern int gPelDepth;           // bits per pixel of the display
extern int gScreenWidthPx;      // width of the (virtual) screen in pixels
extern int gScreenHeightPx;     // height of the (virtual) screen in pixels
extern std::int32_t gScreenBytes;  // bytes of one full-screen bitmap at gPelDepth

// ---- Per-file view state (reset by ResetFileState) -------------------------------------------
extern bool gAutoShow;              // Image > Auto Show
extern std::int32_t gLiveVideoRec;  // objects-table record of the live video window shown, 0 none
extern int gKeyboardWindowCount;    // keyboard windows laid over place windows
extern int gScreenObjectCount;      // entries of the screen object list

// ---- Main window -----------------------------------------------------------------------------
extern bool gDataEntry;        // Edit > Data: in-place editing of data fields
extern int gDataButtonEntry;   // 0 none, 1 single field, 2 moving between fields
extern bool gToolboxShown;     // Edit > Toolbox
extern int gToolboxIndex;      // panel shown: 0 Tools, 1 Objects, 2 HyperButtons
extern bool gGridVisible;      // the grid is drawn
extern int gIconGrabX, gIconGrabY;  // mouse position inside a minimised toolbox icon being dragged

// ---- Waits, prompts and Quick Jump -----------------------------------------------------------
extern std::int32_t gTimeOutValue;      // armed Goto time-out, ms
extern std::int32_t gTimeOutRemaining;  // time still to run, ms
extern std::string gNameInput;          // text in and out of the name prompt
// Kind of the definitions rows being listed, created or applied: "QSRCH", "SORT", "PRN", "TABLE" (the
// table view: "None" lists image names). The editor's button dialogs and folder data share it.
extern std::string gDefinitionType;
extern std::string gJumpFile, gJumpFolder, gJumpScreen;  // Quick Jump result

// ---- Fixed tables filled at start-up ---------------------------------------------------------
constexpr int kButtonKindCount = 23;  // entries 1..22 buttons, 23 the Place Window
extern std::array<int, kButtonKindCount + 1> gButtonKinds;  // 1-based; [0] unused
constexpr int kColorNameCount = 16;
extern std::array<ColorName, kColorNameCount + 1> gColorNames;  // 1-based; [0] unused
constexpr int kToolboxButtonCount = 39;
extern std::array<int, kToolboxButtonCount> gToolMenuMap;  // toolbox button -> menu item, -1 none
// Fill the fixed tables above (start-up).
void InitButtonKinds();
void InitColorNames();
void InitToolMenuMap();
