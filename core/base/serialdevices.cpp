// Loading serial.ob: the rows without an action name are device settings rows; each fills one entry of
// gSerialDevices from its columns' full-width texts, cut or padded to the entry's lengths. The selected
// rows fill the video command table.
#include "core/base/serialdevices.h"

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/xbase/kit.h"

// Both loaders walk the same serial.ob in record order but pick rows by different tests: a blank
// DB_ACTION for the device table, a true DB_SELECTE for the video commands. One row can therefore
// land in both. The device table is rebuilt on each call, the video commands once until they are
// forgotten. gProgramDir and gDbHandle must be set before either runs.
std::vector<SerialDevice> gSerialDevices;
int gSerialDeviceCount = 0;
std::array<VideoDeviceCommand, kVideoCommandCount> gVideoCommands;

namespace {

bool gVideoCommandsLoaded = false;

std::string fixed(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
}

// Numeric columns are right-aligned: their digits without the blanks.
std::string numberText(Field4 field) { return TrimBlanks(FieldText(field)); }

}  // namespace

void LoadSerialDevices() {
    gSerialDevices.clear();
    // Emptied before the file is looked for, so a failed load leaves no rows of an earlier one.
    gSerialDeviceCount = 0;
    std::string file = gProgramDir + "\\serial.ob";
    if (!FileExists(file)) {
        forms::MsgBox("SERIAL.OB not found", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        return;
    }
    Data4 table = d4open(gDbHandle, dosfs::hostPath(file));
    if (!table) {
        // The error code belongs to the shared context; left set, it would still be there for
        // later database calls and CheckDbError.
        code4errorcode(gDbHandle, 0);
        forms::MsgBox("File SERIAL.OB Not Found", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        return;
    }
    d4top(table);
    Field4 device = d4field(table, "DB_DEVICE");
    Field4 action = d4field(table, "DB_ACTION");
    Field4 port = d4field(table, "DB_COMPORT");
    Field4 baud = d4field(table, "DB_BAUD");
    Field4 parity = d4field(table, "DB_PARITY");
    Field4 data = d4field(table, "DB_DATA");
    Field4 stop = d4field(table, "DB_STOP");
    for (; !d4eof(table); d4skip(table, 1)) {
        if (!TrimBlanks(FieldText(action)).empty()) continue;
        SerialDevice d;
        d.name = fixed(FieldText(device), 20);
        d.port = fixed(FieldText(port), 4);
        d.baud = numberText(baud);
        d.parity = fixed(FieldText(parity), 1);
        // Blanks go before the cut: a right-aligned " 8" cut first to one character would give " "
        // instead of "8".
        d.dataBits = fixed(numberText(data), 1);
        d.stopBits = fixed(numberText(stop), 1);
        gSerialDevices.push_back(std::move(d));
    }
    d4close(table);
    gSerialDeviceCount = int(gSerialDevices.size());
}

void ForgetVideoDeviceCommands() { gVideoCommandsLoaded = false; }

void LoadVideoDeviceCommands() {
    if (gVideoCommandsLoaded) return;
    // Set before the file is tried, so a missing or unreadable table shows its message once and is
    // not tried again on each call.
    gVideoCommandsLoaded = true;
    gVideoCommands.fill(VideoDeviceCommand{});
    std::string file = gProgramDir + "\\serial.ob";
    if (!FileExists(file)) {
        forms::MsgBox("SERIAL.OB not found", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        return;
    }
    Data4 table = d4open(gDbHandle, dosfs::hostPath(file));
    if (table <= 0) {
        code4errorcode(gDbHandle, 0);
        forms::MsgBox("File SERIAL.OB Not Found", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        return;
    }
    // A table without some of the columns reads them as blank.
    const int reporting = code4fieldNameError(gDbHandle, 0);
    // A column the table lacks gives a null field here without an error message, because reporting
    // is off until the lookups are done.
    const Field4 selected = d4field(table, "DB_SELECTE"), action = d4field(table, "DB_ACTION"),
                 command = d4field(table, "DB_COMMAND"), port = d4field(table, "DB_COMPORT"),
                 baud = d4field(table, "DB_BAUD"), parity = d4field(table, "DB_PARITY"),
                 data = d4field(table, "DB_DATA"), stop = d4field(table, "DB_STOP");
    code4fieldNameError(gDbHandle, reporting);
    std::size_t next = 0;
    for (int rc = d4top(table); rc == r4success && !d4eof(table) && next < gVideoCommands.size();
         rc = d4skip(table, 1)) {
        // Without a DB_SELECTE column no row counts as selected, and all entries stay "NONE".
        if (!selected || !f4true(selected)) continue;
        // Entries are packed: if only records 2 and 5 are selected, they fill entries 0 and 1. A
        // selected settings row stores its blank action, which differs from the "NONE" of an
        // unused entry.
        gVideoCommands[next++] = VideoDeviceCommand{FieldText(action), FieldText(command), FieldText(port),
                                                    FieldText(baud),   FieldText(parity),  FieldText(data),
                                                    FieldText(stop)};
    }
    d4close(table);
    code4errorcode(gDbHandle, 0);
}
