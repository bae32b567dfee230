// The settings file, the program path and the serial table of the device setup program.
#include "devprep/devprep.h"

#include "common/fileutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

// Both paths are worked out afresh on each call, so gProgramPath must be set before
// SerialTablePath or OpenSerialTable runs. OpenSerialTable fills gSerialTable and gSerial only
// after all column handles are found, and CloseSerialTable resets the two together. A nonzero
// gSerialTable therefore means the handles in gSerial can be used.
std::string gProgramPath;
int gTestDepth = 0;
Code4 gDbHandle = 0;
Data4 gSerialTable = 0;
SerialColumns gSerial;
const char* const kSerialMissingText = "Could Not Find \"Serial.OB\"";

std::string SettingsFile() {
    const std::string candidate = dosfs::dosPath(dosfs::programDirectory()) + "\\ob.ini";
    if (FileExists(candidate)) return candidate;
    return "ob.ini";
}

std::string SerialTablePath() { return Trimmed(gProgramPath) + "\\serial.ob"; }

std::string Trimmed(const std::string& text) { return TrimBlanks(text); }

bool OpenSerialTable() {
    CloseSerialTable();
    if (!dosfs::FileExists(SerialTablePath())) return false;
    // The database handle is made on the first opening and kept by CloseSerialTable, so a later
    // opening reuses it.
    if (!gDbHandle) gDbHandle = d4init_v();
    if (!gDbHandle) return false;
    code4exclusive(gDbHandle, 1);
    const Data4 table = d4open(gDbHandle, dosfs::hostPath(SerialTablePath()));
    if (!table) {
        code4errorcode(gDbHandle, 0);
        return false;
    }
    SerialColumns c;
    c.device = d4field(table, "DB_DEVICE");
    c.selected = d4field(table, "DB_SELECTE");
    c.action = d4field(table, "DB_ACTION");
    c.comport = d4field(table, "DB_COMPORT");
    c.baud = d4field(table, "DB_BAUD");
    c.parity = d4field(table, "DB_PARITY");
    c.data = d4field(table, "DB_DATA");
    c.stop = d4field(table, "DB_STOP");
    // The handle outlives this call, so an error from a failed column lookup must not stay on it.
    code4errorcode(gDbHandle, 0);
    if (!c.device || !c.selected || !c.action || !c.comport || !c.baud || !c.parity || !c.data || !c.stop) {
        d4close(table);
        return false;
    }
    gSerialTable = table;
    gSerial = c;
    return true;
}

// Calling this with no table open is harmless, which lets OpenSerialTable begin with it.
void CloseSerialTable() {
    if (gSerialTable) d4close(gSerialTable);
    gSerialTable = 0;
    gSerial = {};
}

void ShowSerialTableMissing() { forms::MsgBox(kSerialMissingText, forms::MB_OK | forms::MB_ICONEXCLAMATION); }
