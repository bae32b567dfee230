// Test helper: rows of the serial device table serial.ob written straight through the database kit,
// as the device setup program leaves them.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/kit.h"

struct SerialRow {
    std::string device, action, command, port;
    long baud = 0;
    std::string parity;
    int data = 0, stop = 0;
    bool selected = false;
};

// Appends the rows to the open serial table t, in order.
inline void AppendSerialRows(Data4 t, const std::vector<SerialRow>& rows) {
    for (const SerialRow& r : rows) {
        d4append_blank(t);
        f4assign(d4field(t, "DB_DEVICE"), r.device);
        f4assign(d4field(t, "DB_SELECTE"), r.selected ? "T" : "F");
        f4assign(d4field(t, "DB_ACTION"), r.action);
        f4assign(d4field(t, "DB_COMMAND"), r.command);
        f4assign(d4field(t, "DB_COMPORT"), r.port);
        f4assign_long(d4field(t, "DB_BAUD"), r.baud);
        f4assign(d4field(t, "DB_PARITY"), r.parity);
        f4assign_int(d4field(t, "DB_DATA"), r.data);
        f4assign_int(d4field(t, "DB_STOP"), r.stop);
    }
}
