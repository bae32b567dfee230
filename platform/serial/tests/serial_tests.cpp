// The serial control: the strict settings text, port paths from the settings file, and a socat pty
// pair as the device: exact bytes out, the line settings as stty reads them, a timed read that needs no
// event loop, and the run-time errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dosfs/dosfs.h"
#include "platform/serial/serialport.h"
#include "pty_pair.h"
#include "testsupport/scoped_env.h"

namespace fs = std::filesystem;

namespace {

TEST(SerialSettings, StrictText) {
    struct Case {
        const char* text;
        bool ok;
        int baud;
        char parity;
        int data, stop;
    } cases[] = {
        {"9600,N,8,1", true, 9600, 'N', 8, 1},
        {"19200,e,7,2", true, 19200, 'E', 7, 2},
        {"300,O,5,1.5", true, 300, 'O', 5, 3},
        {"1200,M,6,1", true, 1200, 'M', 6, 1},
        {"9600, N,8,1", false},   // blanks are the caller's to remove
        {"9600,N,8,1 ", false},
        {"9600,N,8", false},
        {"9600,N,8,1,1", false},
        {"0,N,8,1", false},
        {"96OO,N,8,1", false},
        {"9600,X,8,1", false},
        {"9600,NN,8,1", false},
        {"9600,N,9,1", false},
        {"9600,N,4,1", false},
        {"9600,N,8,3", false},
        {"9600,N,8,0", false},
        {"", false},
        {",,,", false},
    };
    for (const Case& k : cases) {
        serial::PortSettings s;
        EXPECT_EQ(serial::parseSettings(k.text, s), k.ok) << '"' << k.text << '"';
        if (!k.ok) continue;
        EXPECT_EQ(s.baud, k.baud) << k.text;
        EXPECT_EQ(s.parity, k.parity) << k.text;
        EXPECT_EQ(s.dataBits, k.data) << k.text;
        EXPECT_EQ(s.stopBits, k.stop) << k.text;
    }
}

class SerialPty : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvane-serial-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ini = (dir / "corvane.ini").string();
        env = std::make_unique<ScopedEnv>("CORVANE_INI", ini);
    }
    void TearDown() override {
        env.reset();
        dosfs::reloadConfiguration();
        fs::remove_all(dir);
    }
    void writeIni(const std::string& text) {
        std::ofstream(ini) << text;
        dosfs::reloadConfiguration();
    }
    fs::path dir;
    std::string ini;
    std::unique_ptr<ScopedEnv> env;
};

TEST_F(SerialPty, PortPathsComeFromTheSettingsFile) {
    writeIni("[SerialPorts]\r\nCOM3 = /dev/ttyUSB7\r\n");
    EXPECT_EQ(serial::devicePath(1), "/dev/ttyS0");
    EXPECT_EQ(serial::devicePath(3), "/dev/ttyUSB7");
    EXPECT_EQ(serial::devicePath(4), "/dev/ttyS3");
    EXPECT_EQ(serial::devicePath(5), "");
}

TEST_F(SerialPty, BytesAndLineSettingsReachThePeer) {
    if (!PtyPair::haveSocat()) GTEST_SKIP() << "socat is not installed";
    PtyPair pty(dir.string());
    ASSERT_TRUE(pty.ok());
    writeIni("[SerialPorts]\r\nCOM2=" + pty.ours() + "\r\n");
    serial::SerialPort port;
    EXPECT_EQ(port.commPort(), 2);  // as the control is placed on the form
    ASSERT_TRUE(port.setPortOpen(true)) << port.ErrorText();
    // A pseudo-terminal keeps 8 data bits and no parity (the kernel's pty driver), so those two stay at
    // their defaults here; speed and stop bits reach the line.
    ASSERT_TRUE(port.setSettings("19200,N,8,2")) << port.ErrorText();
    const std::string bytes("ATZ\r\0\xff S", 8);
    ASSERT_TRUE(port.output(bytes)) << port.ErrorText();
    EXPECT_EQ(pty.readPeer(200), bytes);
    const std::string stty = pty.stty();
    EXPECT_NE(stty.find("speed 19200 baud"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" cs8"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" cstopb"), std::string::npos) << stty;
    EXPECT_NE(stty.find("-parenb"), std::string::npos) << stty;

    // A timed read: what the device answers within the time, on the monotonic clock, no event loop.
    std::thread device([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        pty.writePeer("OK\r\n");
    });
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = port.inputFor(250);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    device.join();
    EXPECT_EQ(answer, "OK\r\n");
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 400);
    EXPECT_TRUE(port.setPortOpen(false));
}

TEST_F(SerialPty, RunTimeErrorsHaveTexts) {
    writeIni("[SerialPorts]\r\nCOM1=" + (dir / "no-such-tty").string() + "\r\n");
    serial::SerialPort port;
    EXPECT_FALSE(port.setCommPort(5));
    EXPECT_EQ(port.ErrorText(), "Invalid Port Number");
    ASSERT_TRUE(port.setCommPort(1));
    EXPECT_FALSE(port.setPortOpen(true));
    EXPECT_NE(port.ErrorText().find("no-such-tty"), std::string::npos) << port.ErrorText();
    EXPECT_FALSE(port.output("x"));
    EXPECT_EQ(port.ErrorText(), "Port Not Open");
    EXPECT_FALSE(port.setSettings("9600,N,8"));
    EXPECT_EQ(port.ErrorText(), "Invalid Port Settings: '9600,N,8'");
    EXPECT_EQ(port.settings(), "9600,N,8,1");  // the refused text is not kept
}

}  // namespace
