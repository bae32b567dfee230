// The serial device table: the settings rows of serial.ob in the program directory, read once at
// start-up into gSerialDevices (device name, port and the four port settings of each device).
#pragma once

#include <string>
#include <vector>

// One device. Texts are blank-padded or cut to their lengths: name 20, port 4, parity, data bits and stop
// bits 1. The baud rate is kept whole, without blanks ("19200").
struct SerialDevice {
    std::string name;
    std::string port;
    std::string baud;
    std::string parity;
    std::string dataBits;
    std::string stopBits;
};

// Every settings row of serial.ob, in record order (0-based; as many as the file has).
extern std::vector<SerialDevice> gSerialDevices;
extern int gSerialDeviceCount;

// Reads gProgramDir + "\serial.ob" ("SERIAL.OB not found" when it is missing, "File SERIAL.OB Not Found"
// when it cannot be opened; the table is then empty). Needs the database context gDbHandle.
void LoadSerialDevices();
