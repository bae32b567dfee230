// The serial communications control: a port number 1..4 (COM1..COM4, each a device path from the
// platform settings file, [SerialPorts] COM1..COM4, default /dev/ttyS0../dev/ttyS3), a settings text
// "baud,parity,data bits,stop bits", opening and closing, output that is on the line when the call
// returns, and input read for a time without the window system's events. Failures are run-time errors:
// the call returns false and ErrorText tells why.
#pragma once

#include <memory>
#include <string>

namespace serial {

struct PortSettings {
    int baud = 9600;
    char parity = 'N';  // N, E, O, M or S
    int dataBits = 8;   // 5..8
    int stopBits = 1;   // 1 or 2 (3: one and a half)
};

// Reads "9600,N,8,1" strictly: four fields separated by commas, no blanks, a whole baud rate above 0,
// parity one of N E O M S (any case), data bits 5 to 8, stop bits 1, 1.5 or 2. False when it is not so.
bool parseSettings(const std::string& text, PortSettings& out);

// The device path of port n (1..4) from the settings file; empty for another n.
std::string devicePath(int port);

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // CommPort: 1..4; refused while the port is open.
    bool setCommPort(int port);
    int commPort() const { return port_; }
    // Settings: checked and kept; applied at once when the port is open.
    bool setSettings(const std::string& text);
    const std::string& settings() const { return settingsText_; }
    // PortOpen.
    bool setPortOpen(bool open);
    bool portOpen() const;
    // Output: writes the bytes and waits until they have left (at most a second per 100 bytes at the
    // slowest rates, plus a second).
    bool output(const std::string& bytes);
    // Everything received so far, without waiting.
    std::string input();
    // Everything received within the next ms milliseconds, counted on the monotonic clock, read in
    // slices of at most 20 ms; no window events run meanwhile.
    std::string inputFor(int ms);

    const std::string& ErrorText() const { return error_; }

private:
    bool fail(const std::string& text);
    bool apply();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 2;
    std::string settingsText_ = "9600,N,8,1";
    PortSettings settings_;
    std::string error_;
};

}  // namespace serial
