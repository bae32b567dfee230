// Tests of loading serial.ob: settings rows become devices in record order, command rows do not, texts
// are cut to the entry lengths, the baud rate stays whole, any number of devices is kept; the table is
// written once with our own engine and once by an independent DBF writer (python3-dbf).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/base/serialdevices.h"
#include "common/serialtable.h"
#include "testsupport/scripted_prompter.h"
#include "testsupport/serial_rows.h"
#include "testsupport/test_folder.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/xbase/kit.h"

namespace fs = std::filesystem;

namespace {

using Row = SerialRow;

// Loads a serial table from a fresh folder and checks the device entries it produces. The fixture
// makes that folder gProgramDir and opens a database handle in gDbHandle, through which the kit
// writer creates its table. A test first puts a file in place, then calls LoadSerialDevices, which
// takes no arguments, and reads gSerialDevices and gSerialDeviceCount, two globals that have to
// agree. The same eight rows are written by two unrelated writers, so that the reader is not
// measured against its own engine alone.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::FreshTestFolder("serial");
        gProgramDir = root.string();
        gDbHandle = d4init_v();
        ASSERT_GT(gDbHandle, 0);
    }
    void TearDown() override {
        // The database engine is shut down before the folder with its tables is deleted, and the
        // global is zeroed so that no stale handle stays behind.
        d4initUndo(gDbHandle);
        gDbHandle = 0;
        fs::remove_all(root);
    }
    // Writes serial.ob through the kit.
    void writeWithKit(const std::vector<Row>& rows) {
        Data4 t = CreateSerialTable(gDbHandle, (root / "serial.ob").string());
        ASSERT_GT(t, 0);
        AppendSerialRows(t, rows);
        // Closed here so that the rows are on disk before LoadSerialDevices opens the file for
        // itself.
        ASSERT_EQ(d4close(t), 0);
    }
    fs::path root;
};

// A row with empty action and command carries a device's settings and makes the entry; rows with
// an action add none, so these eight rows give two devices. The second name has 27 characters,
// more than the 20 an entry holds, and its line settings differ from the first device's in every
// field, so mixed-up entries would show.
const std::vector<Row> kTwoDevices = {
    {"Laser Disc Player", "", "", "COM2", 19200, "N", 8, 1},
    {"Laser Disc Player", "Play", "'PL' 0DH", "COM2", 19200, "N", 8, 1},
    {"Laser Disc Player", "Stop", "'ST' 0DH", "COM2", 19200, "N", 8, 1},
    {"Laser Disc Player", "Search", "53H %s 0DH", "COM2", 19200, "N", 8, 1},
    {"A Switcher With A Long Name", "", "", "COM1", 9600, "E", 7, 2},
    {"A Switcher With A Long Name", "In 1", "'1'", "COM1", 9600, "E", 7, 2},
    {"A Switcher With A Long Name", "In 2", "'2'", "COM1", 9600, "E", 7, 2},
    {"A Switcher With A Long Name", "In 3", "'3'", "COM1", 9600, "E", 7, 2},
};

// Names come out exactly 20 characters long: "Laser Disc Player" has 17 and is padded with three
// blanks. A failed assertion leaves this helper but not the calling test, so callers put it last.
void expectTwoDevices() {
    ASSERT_EQ(gSerialDeviceCount, 2);
    ASSERT_EQ(gSerialDevices.size(), 2u);
    const SerialDevice& a = gSerialDevices[0];
    EXPECT_EQ(a.name, "Laser Disc Player   ");
    EXPECT_EQ(a.port, "COM2");
    EXPECT_EQ(a.baud, "19200");  // whole, not cut to four characters
    EXPECT_EQ(a.parity, "N");
    EXPECT_EQ(a.dataBits, "8");
    EXPECT_EQ(a.stopBits, "1");
    const SerialDevice& b = gSerialDevices[1];
    EXPECT_EQ(b.name, "A Switcher With A Lo");  // the first 20 characters
    EXPECT_EQ(b.port + "," + b.baud + "," + b.parity + "," + b.dataBits + "," + b.stopBits, "COM1,9600,E,7,2");
}

TEST_F(SerialTest, SettingsRowsBecomeDevicesInRecordOrder) {
    writeWithKit(kTwoDevices);
    ScriptedPrompter prompter;
    LoadSerialDevices();
    EXPECT_TRUE(prompter.asked.empty());
    expectTwoDevices();
}

TEST_F(SerialTest, ReadsATableWrittenByAnIndependentWriter) {
    std::string script =
        "import dbf, sys\n"
        "t = dbf.Table(sys.argv[1], 'DB_DEVICE C(30); DB_SELECTE L; DB_ACTION C(20); DB_COMMAND C(60); "
        "DB_COMPORT C(4); DB_BAUD N(6,0); DB_PARITY C(1); DB_DATA N(1,0); DB_STOP N(1,0)', dbf_type='db3')\n"
        "t.open(mode=dbf.READ_WRITE)\n"
        "for d, a, c, p, b, par, da, st in [\n";
    // Each row becomes one Python tuple. The command stands in double quotes because it contains
    // single ones, as in 'PL' 0DH; a device or action name with an apostrophe would break the
    // script.
    for (const Row& r : kTwoDevices)
        script += "  ('" + r.device + "', '" + r.action + "', \"" + r.command + "\", '" + r.port + "', " +
                  std::to_string(r.baud) + ", '" + r.parity + "', " + std::to_string(r.data) + ", " +
                  std::to_string(r.stop) + "),\n";
    // The rows have no value for DB_SELECTE, so the script stores False in it.
    script += "]:\n  t.append((d, False, a, c, p, b, par, da, st))\nt.close()\n";
    fs::path py = root / "make.py";
    { std::ofstream(py) << script; }
    // The block above has already closed the script file, so Python reads it complete.
    std::string cmd = "/usr/bin/python3 " + py.string() + " " + (root / "serial.dbf").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::rename(root / "serial.dbf", root / "SERIAL.OB");  // found ignoring case
    LoadSerialDevices();
    expectTwoDevices();
}

// Each device has a settings row and a command row, so 300 records must give 150 entries. The last
// one is checked at index 149, its ten-character name padded to 20.
TEST_F(SerialTest, KeepsEveryDeviceOfTheFile) {
    std::vector<Row> rows;
    for (int i = 1; i <= 150; ++i) {
        rows.push_back({"Device " + std::to_string(i), "", "", "COM3", 2400, "O", 8, 1});
        rows.push_back({"Device " + std::to_string(i), "Play", "'P'", "COM3", 2400, "O", 8, 1});
    }
    writeWithKit(rows);
    LoadSerialDevices();
    ASSERT_EQ(gSerialDeviceCount, 150);  // past the old fixed table of 100
    EXPECT_EQ(gSerialDevices[149].name, "Device 150          ");
    EXPECT_EQ(gSerialDevices[149].baud, "2400");
}

TEST_F(SerialTest, MissingOrUnreadableTable) {
    // Old entries are planted first, so that the checks show a failed load emptying the list
    // instead of leaving the previous devices.
    gSerialDevices.resize(3);
    gSerialDeviceCount = 3;
    {
        ScriptedPrompter prompter;
        LoadSerialDevices();
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].prompt, "SERIAL.OB not found");
        EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
        EXPECT_EQ(gSerialDeviceCount, 0);
    }
    { std::ofstream(root / "serial.ob") << "this is not a table"; }
    // A second prompter, made after the first has gone out of scope, starts its count at zero. A
    // file that exists but is not a table gets a different message from a missing one.
    ScriptedPrompter prompter;
    LoadSerialDevices();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "File SERIAL.OB Not Found");
    EXPECT_EQ(gSerialDeviceCount, 0);
    EXPECT_TRUE(gSerialDevices.empty());
}

}  // namespace
