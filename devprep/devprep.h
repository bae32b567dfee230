// The device setup program's state: the settings file it reads and writes, the program path from it,
// the serial device table serial.ob held open from start to end, and the colour depth test's choice.
#pragma once

#include <string>

#include "platform/xbase/kit.h"

// ob.ini in the program's own directory when it exists, else "ob.ini" (the Windows directory's).
std::string SettingsFile();

extern std::string gProgramPath;  // [PathInfo] OBPath, default the current directory
extern int gTestDepth;            // 16 or 15 from the video mode test; 0 when none was made

// The serial table and the handles of its columns.
struct SerialColumns {
    Field4 device = 0, selected = 0, action = 0, comport = 0, baud = 0, parity = 0, data = 0, stop = 0;
};
extern Code4 gDbHandle;
extern Data4 gSerialTable;  // 0 while the table is missing
extern SerialColumns gSerial;

// gProgramPath + "\serial.ob".
std::string SerialTablePath();
// Opens serial.ob (exclusive opening on) with its column handles. A file that is missing, cannot be
// opened or lacks one of the eight columns counts as missing: false, and nothing stays open.
bool OpenSerialTable();
void CloseSerialTable();
// The message for a missing table: Could Not Find "Serial.OB".
void ShowSerialTableMissing();
extern const char* const kSerialMissingText;

// Trims blanks at both ends and compares; the serial table's names are compared so.
std::string Trimmed(const std::string& text);
