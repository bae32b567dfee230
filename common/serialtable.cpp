// The columns of serial.ob: device name, selection flag, action and command of command rows, and the
// port settings. The baud rate is numeric, wide enough for every rate the device editor offers.
#include "common/serialtable.h"

Data4 CreateSerialTable(Code4 code, std::string_view path) {
    static const FieldDef fields[] = {
        {"DB_DEVICE", 'C', 30, 0}, {"DB_SELECTE", 'L', 1, 0}, {"DB_ACTION", 'C', 20, 0},
        {"DB_COMMAND", 'C', 60, 0}, {"DB_COMPORT", 'C', 4, 0}, {"DB_BAUD", 'N', 6, 0},
        {"DB_PARITY", 'C', 1, 0},   {"DB_DATA", 'N', 1, 0},    {"DB_STOP", 'N', 1, 0},
    };
    return d4create(code, path, fields);
}
