// The serial control on QSerialPort: the strict settings reader, the port paths from the settings file,
// and open, apply, write with drain and timed reads.
#include "platform/serial/serialport.h"

#include <QSerialPort>
#include <chrono>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/profile.h"

namespace serial {
namespace {

// Turns a settings text and a port number into an opened, configured QSerialPort and moves bytes
// through it without an event loop. A text that passes the strict parser is kept as values in
// settings_, and apply hands them to the port, either right after opening or at once when it is
// already open. Failures go through fail, which stores the reason in error_. Port number and
// settings may be chosen beforehand, but output and both reads need an open port.
bool wholeNumber(const std::string& s, int& out, int max) {
    // Nine digits give at most 999999999, so neither v nor the int can overflow, even where long
    // has 32 bits. An empty field must be refused here, as the loop would read it as 0.
    if (s.empty() || s.size() > 9) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    out = int(v);
    return true;
}

}  // namespace

bool parseSettings(const std::string& text, PortSettings& out) {
    std::string fields[4];
    int n = 0;
    for (char c : text) {
        if (c == ',') {
            // A fourth comma is refused before n could index past fields[3].
            if (++n > 3) return false;
        } else {
            fields[n] += c;
        }
    }
    if (n != 3) return false;
    // Filled locally, so that out stays untouched when a later field is refused.
    PortSettings s;
    if (!wholeNumber(fields[0], s.baud, 4000000) || s.baud <= 0) return false;
    if (fields[1].size() != 1) return false;
    s.parity = char(std::toupper(static_cast<unsigned char>(fields[1][0])));
    if (std::string("NEOMS").find(s.parity) == std::string::npos) return false;
    if (!wholeNumber(fields[2], s.dataBits, 8) || s.dataBits < 5) return false;
    // One and a half is no whole number, so it is matched as text and stored as 3. The limit of 2
    // below keeps a typed "3" from being taken for that code.
    if (fields[3] == "1.5") s.stopBits = 3;
    else if (!wholeNumber(fields[3], s.stopBits, 2) || s.stopBits < 1) return false;
    out = s;
    return true;
}

std::string devicePath(int port) {
    if (port < 1 || port > 4) return std::string();
    const std::string key = "COM" + std::to_string(port);
    // Device numbers start at 0: port 2 falls back to /dev/ttyS1.
    const std::string fallback = "/dev/ttyS" + std::to_string(port - 1);
    return profile::GetPrivateProfileString("SerialPorts", key, fallback, 1024, dosfs::configFile());
}

struct SerialPort::Impl {
    QSerialPort port;
};

SerialPort::SerialPort() : impl_(std::make_unique<Impl>()) { parseSettings(settingsText_, settings_); }

// Defined here rather than in the header because unique_ptr needs the complete Impl to destroy it.
SerialPort::~SerialPort() {
    if (impl_->port.isOpen()) impl_->port.close();
}

bool SerialPort::fail(const std::string& text) {
    error_ = text;
    return false;
}

bool SerialPort::setCommPort(int port) {
    error_.clear();
    if (portOpen()) return fail("Port Already Open");
    if (port < 1 || port > 4) return fail("Invalid Port Number");
    port_ = port;
    return true;
}

// A refused text leaves both the kept text and the parsed values as they were. On a closed port
// the new values wait for setPortOpen.
bool SerialPort::setSettings(const std::string& text) {
    error_.clear();
    PortSettings s;
    if (!parseSettings(text, s)) return fail("Invalid Port Settings: '" + text + "'");
    settings_ = s;
    settingsText_ = text;
    return !portOpen() || apply();
}

bool SerialPort::apply() {
    QSerialPort& p = impl_->port;
    const QSerialPort::Parity parity = settings_.parity == 'E'   ? QSerialPort::EvenParity
                                       : settings_.parity == 'O' ? QSerialPort::OddParity
                                       : settings_.parity == 'M' ? QSerialPort::MarkParity
                                       : settings_.parity == 'S' ? QSerialPort::SpaceParity
                                                                 : QSerialPort::NoParity;
    const QSerialPort::StopBits stop = settings_.stopBits == 2   ? QSerialPort::TwoStop
                                       : settings_.stopBits == 3 ? QSerialPort::OneAndHalfStop
                                                                 : QSerialPort::OneStop;
    // Each setting alone, so that the message names the one the port refused.
    const struct {
        const char* name;
        bool ok;
    } steps[] = {
        {"baud rate", p.setBaudRate(settings_.baud)},
        {"parity", p.setParity(parity)},
        {"data bits", p.setDataBits(QSerialPort::DataBits(settings_.dataBits))},
        {"stop bits", p.setStopBits(stop)},
    };
    // All four setters have already run when the array was filled; the loop reports the first one
    // refused, in that order.
    for (const auto& step : steps)
        if (!step.ok)
            return fail("The Port Refused the " + std::string(step.name) + " of '" + settingsText_ +
                        "': " + p.errorString().toStdString());
    return true;
}

bool SerialPort::setPortOpen(bool open) {
    error_.clear();
    QSerialPort& p = impl_->port;
    if (!open) {
        if (!p.isOpen()) return fail("Port Not Open");
        p.close();
        return true;
    }
    if (p.isOpen()) return fail("Port Already Open");
    const std::string path = devicePath(port_);
    p.setPortName(QString::fromStdString(path));
    if (!p.open(QIODevice::ReadWrite))
        return fail("Cannot Open Port COM" + std::to_string(port_) + " (" + path + "): " + p.errorString().toStdString());
    // A port that refuses the settings is closed again, so true means open and configured. The
    // error text from apply stays.
    if (!apply()) {
        p.close();
        return false;
    }
    return true;
}

bool SerialPort::portOpen() const { return impl_->port.isOpen(); }

bool SerialPort::output(const std::string& bytes) {
    error_.clear();
    QSerialPort& p = impl_->port;
    if (!p.isOpen()) return fail("Port Not Open");
    if (p.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return fail("Write to Port Failed: " + p.errorString().toStdString());
    // In milliseconds, ten for each byte on top of one second: 250 bytes get 1000 + 2500 = 3500.
    const int patience = 1000 + int(bytes.size() * 1000 / 100);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    while (p.bytesToWrite() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return fail("Write to Port Timed Out");
        // Drives the sending without an event loop. Its result can be ignored, since the loop
        // checks the remaining bytes and the deadline itself.
        p.waitForBytesWritten(20);
    }
    p.flush();
    return true;
}

std::string SerialPort::input() {
    QSerialPort& p = impl_->port;
    if (!p.isOpen()) {
        fail("Port Not Open");
        return std::string();
    }
    // A zero wait lets Qt fetch bytes already pending at the device into its buffer, which readAll
    // then empties.
    p.waitForReadyRead(0);
    return p.readAll().toStdString();
}

std::string SerialPort::inputFor(int ms) {
    error_.clear();
    QSerialPort& p = impl_->port;
    if (!p.isOpen()) {
        fail("Port Not Open");
        return std::string();
    }
    std::string got;
    using Clock = std::chrono::steady_clock;
    // A negative time counts as 0: the loop is skipped and what is already buffered is returned.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, ms));
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // The cast cuts the last fraction of a millisecond to 0; the lower bound of 1 avoids
        // spinning with zero waits until the deadline.
        p.waitForReadyRead(int(std::min<long long>(20, std::max<long long>(1, left))));
        got += p.readAll().toStdString();
    }
    got += p.readAll().toStdString();
    return got;
}

}  // namespace serial
