// The layout of the serial device table serial.ob: the columns that the main program and the device
// setup program read and write, and the creation of an empty table.
#pragma once

#include <string_view>

#include "platform/xbase/kit.h"

// Creates an empty serial.ob at path (replacing a file there); the open table, or 0 or less on failure.
Data4 CreateSerialTable(Code4 code, std::string_view path);
