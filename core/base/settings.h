// Settings of the main program: the global file ob.ini and the per-file file <name>.fin. Every key is one
// row of one table (section, key, type, default, global) read and written by one routine; each setting is
// held in the global named g + its key (a few keys feed globals of another name, noted below).
#pragma once

#include <cstdint>
#include <string>

#include "common/delay.h"  // gFadeLoopDelay, which DelayLoop reads, is defined beside it

// --- Per-file keys (ob.ini, overridden by <name>.fin) -----------------------------------------------
// [PathInfo], texts of at most 49 characters; default: the current directory
extern std::string gImageSavePath, gFLIPath, gTGAPath, gWAVPath, gTXTPath, gEXEPath, gMPGPath, gIMGPath;
// [ShadesAndBevels]
extern int gFrameWidth, gShadowBevelWidth, gButtonBevelWidth, gButtonBevelShade, gFrameBevelWidth,
    gFrameBevelShade, gDataFieldBevelWidth, gDataFieldBevelShade, gButtonBezelOffset;
extern bool gUseDBBevelWidth;
// [FontInfo]; gFontStyle: bit 1 bold, bit 2 italic
extern std::string gFontName;
extern int gFontSize, gFontStyle;
// [GridInfo]
extern int gGridColWidth, gGridRowHeight;
extern bool gSnapToCol, gSnapToRow;
// [Misc]; DeskColor feeds gDeskColor (0x00BBGGRR) or, for an image name, gDeskImage (upper case)
extern bool gShowImageOutline, gImageAutoName;
extern int gUseIcons;
extern std::int32_t gDeskColor;
extern std::string gDeskImage;
// [Misc] LastScreen feeds gScreenCount (declared with the file state of the core).

// --- Global keys (ob.ini only) ----------------------------------------------------------------------
// [PathInfo], texts of at most 63 characters; OBPath has no global (the program uses gProgramDir)
extern std::string gBackgroundPath, gIconPath;
// [FileValues]: the two file-name counters, 32-bit
extern std::int32_t gLastIconFile, gLastImageFile;
// [Devices]: DigitalVideoBoard 0 none, 1 REELMAGIC, 2 OPTIBASE; VideoCapture/OverlayBoard 0 none,
// 1 VIDEO CLIPPER/PRIME TIME, 2 VIGAWINDOW, 3 BRAVADO; Scanner 0 none
extern int gDigitalVideoBoard, gOverlayBoard, gScanner;
// [Misc]; gFadeLoopDelay is in common/delay.h
extern bool gAdvDevelop;
extern int gMaxDispFolder, gSerialReadDelay, gKeyLevel;
// [Misc] PELDepth, as read; handed to the image library through the PEL depth hook.
extern int gPELDepthSetting;

// --- Operations ---------------------------------------------------------------------------------------
// Finds ob.ini (program directory, else the Windows directory; missing in both: the message and the
// program end), reads the per-file keys from it, then the global keys, and sets gProgramDir.
// Returns false when ob.ini was not found (after the program end was requested).
bool LoadGlobalSettings();
// Reads every per-file key (except LastScreen) from path; a missing key takes its built-in default.
void ReadSettingsFile(const std::string& path);
// When gFileDir + gFileName + ".fin" exists: its per-file keys and gScreenCount from LastScreen.
void LoadFileSettings();
// WriteFileSettings, then WriteFileCounters.
void SaveSettings();
// False when a key could not be written (the file's writing stops there; dosfs::lastError tells why).
bool WriteFileSettings();
void WriteFileCounters();
// "True" or "False".
std::string BoolText(bool value);
// "&H" + upper-case hexadecimal without leading zeros.
std::string ColorText(std::int32_t color);
// The value of a colour text as the settings files hold it: "&H" + hexadecimal, else decimal digits;
// reading stops at the first other character (0 when there is none).
std::int32_t ColorValue(const std::string& text);

// The ob.ini the program reads: program directory + "\ob.ini" when it exists, else "ob.ini" (the
// Windows directory's file). found is false when neither exists.
std::string GlobalSettingsFile(bool* found = nullptr);
// ob.ini [Misc] SoundRecord, default Windows directory + "SoundRec.Exe" (read where used).
std::string SoundRecordSetting();

// The image library's SetPELDepth, installed at start-up; LoadGlobalSettings calls it with PELDepth.
void SetPELDepthHook(void (*hook)(int depth));
// What ending the program means when ob.ini is missing; the default calls the core's program end.
void SetSettingsFatalHook(void (*hook)());
