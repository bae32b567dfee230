// The serial device table: the settings rows of serial.ob in the program directory, read once at
// start-up into gSerialDevices (device name, port and the four port settings of each device), and the
// selected video device's rows, read once per run into gVideoCommands.
#pragma once

#include <array>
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

// One row of the video device chosen in the device setup program (its settings row or a command row),
// the texts of a selected row of serial.ob at full width; an unused entry has the action "NONE".
struct VideoDeviceCommand {
    std::string action = "NONE", command, port, baud, parity, dataBits, stopBits;
};
constexpr int kVideoCommandCount = 10;
extern std::array<VideoDeviceCommand, kVideoCommandCount> gVideoCommands;

// Fills gVideoCommands from the first ten rows of serial.ob whose DB_SELECTE is true, in record order,
// on its first call of the run only ("SERIAL.OB not found" when the file is missing, "File SERIAL.OB Not
// Found" when it cannot be opened; every entry then stays "NONE").
void LoadVideoDeviceCommands();
// The next call reads serial.ob again (a test's new table).
void ForgetVideoDeviceCommands();
