// The serial device editor on serial.ob tables made in code and read back by Perl's XBase: a new
// device's defaults, removing and adding before OK, removing the first row, the video device's rows
// all updated and never deleted, settings that no option shows kept, any number of devices, Cancel
// that leaves the file byte for byte, the refusals, and a table that is missing or lacks a column.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QGroupBox>
#include <QRadioButton>

#include "devprep/devices.h"
#include "devprep/frmDeviceSetup.h"
#include "devprep/tests/devprep_fixture.h"
#include "platform/forms/application.h"
#include "testsupport/scripted_prompter.h"

using namespace devprep_test;

namespace {

// Builds five records for three devices: one settings row for Player, three command rows for Laser
// Disc and one settings row for Switcher. The editor shows them as three lines, so tests on this
// table also check that neighbouring rows of one device are folded together.
std::vector<Row> playerSwitcherAndVideo() {
    std::vector<Row> rows = deviceRows("Player", {}, "COM1", 2400);
    for (const Row& r : deviceRows("Laser Disc", {"Play", "Stop", "Search"}, "COM3", 4800)) rows.push_back(r);
    for (const Row& r : deviceRows("Switcher", {}, "COM4", 1200)) rows.push_back(r);
    return rows;
}

// Returns the text as displayed, so the video device comes back with its mark in front, as "*
// Laser Disc", and comparisons have to include it.
std::vector<std::string> listLines(const frmDeviceSetup& f) {
    std::vector<std::string> lines;
    for (int i = 0; i < f.lstDevices->count(); ++i) lines.push_back(f.lstDevices->item(i)->text().toStdString());
    return lines;
}

using DeviceEditor = DevprepTest;

// The name passed to the form decides which line is marked; no selection flag is set in this
// table. The prompter has to exist before the form, so that a question asked during opening is
// recorded too.
TEST_F(DeviceEditor, ListsSettingsRowsAndTheChosenVideoDevice) {
    writeTable(playerSwitcherAndVideo());
    ASSERT_TRUE(OpenSerialTable());
    ScriptedPrompter prompter;
    frmDeviceSetup f("Laser Disc");
    EXPECT_EQ(f.windowTitle(), "Device Setup");
    EXPECT_EQ(listLines(f), (std::vector<std::string>{"Player", "* Laser Disc", "Switcher"}));
    EXPECT_EQ(f.lblNote->text(), "* For use with  Video Button Only");
    EXPECT_TRUE(prompter.asked.empty());
    // The first line is shown: 2400 baud on COM1.
    EXPECT_EQ(f.lstDevices->currentRow(), 0);
    // Option 4 stands for 2400 baud, and connector lines count from 0, so COM1 is row 0. Further
    // tests rely on option 0 for 110, 6 for 9600 and 7 for 19200.
    EXPECT_TRUE(f.optBaudRate[4]->isChecked());
    EXPECT_EQ(f.lstConnector->currentRow(), 0);
    EXPECT_TRUE(f.fraBaudRate->isEnabled());
    // Removing the video device is refused.
    f.lstDevices->setCurrentRow(1);
    // The handler is called directly, so the refusal is already recorded when it returns; the
    // count at the end shows that the list kept its three lines.
    f.cmdRemove_Click();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Cannot delete Video Device");
    EXPECT_EQ(prompter.asked[0].caption, "Hardware Setup");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
    EXPECT_EQ(f.lstDevices->count(), 3);
}

TEST_F(DeviceEditor, NewDeviceGetsTheDefaultsAndOneSettingsRow) {
    writeTable(deviceRows("Player", {}, "COM1", 2400));
    ASSERT_TRUE(OpenSerialTable());
    ScriptedPrompter prompter;
    frmDeviceSetup f("None");
    {
        // " *X" is an illegal name, "player" exists as "Player": both asked again, then "Projector".
        NamePromptAnswers answers({" *X", "player", "Projector"});
        // cmdAdd_Click stays in the modal name prompt until a name is accepted, so the answers
        // must be set up before the call: their timer fires inside the prompt's event loop.
        // Leaving the inner block stops that timer before OK is handled.
        f.cmdAdd_Click();
        // Three answers used up means that each refused name brought the prompt back within this
        // one call.
        EXPECT_EQ(answers.answered, 3);
    }
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].prompt, "Illegal Device Name");
    EXPECT_EQ(prompter.asked[0].caption, "Hardware Setup");
    EXPECT_EQ(prompter.asked[1].prompt, "Device Name Already Exists");
    EXPECT_EQ(prompter.asked[1].caption, "Device Setup");
    EXPECT_EQ(listLines(f), (std::vector<std::string>{"Player", "Projector"}));
    EXPECT_EQ(f.lstDevices->currentRow(), 1);
    EXPECT_TRUE(f.optBaudRate[6]->isChecked());  // 9600
    EXPECT_EQ(f.lstConnector->currentRow(), 1);  // COM2
    f.cmdOK_Click();
    // The last fields differ because the fixture wrote Player's selection flag as false, which
    // prints as 0, while the flag of the added row comes back without a value and perlRows prints
    // an empty field for it.
    EXPECT_EQ(perlRows(), (std::vector<std::string>{"Player||COM1|2400|N|8|1|0", "Projector||COM2|9600|N|8|1|"}));
}

TEST_F(DeviceEditor, RemovingThenAddingDeletesTheOldRowAndAppendsTheNew) {
    writeTable(playerSwitcherAndVideo());
    ASSERT_TRUE(OpenSerialTable());
    frmDeviceSetup f("Laser Disc");
    f.lstDevices->setCurrentRow(2);
    f.cmdRemove_Click();
    EXPECT_EQ(listLines(f), (std::vector<std::string>{"Player", "* Laser Disc"}));
    EXPECT_EQ(f.lstDevices->currentRow(), 0);
    {
        NamePromptAnswers answers({"Tape"});
        f.cmdAdd_Click();
    }
    f.cmdOK_Click();
    // perlRows puts "*" in front of a deleted record and no expected line has one, so Switcher's
    // record must be gone from the table and not merely marked.
    EXPECT_EQ(perlRows(), (std::vector<std::string>{
                              "Player||COM1|2400|N|8|1|0",
                              "Laser Disc|Play|COM3|4800|N|8|1|0",
                              "Laser Disc|Stop|COM3|4800|N|8|1|0",
                              "Laser Disc|Search|COM3|4800|N|8|1|0",
                              "Tape||COM2|9600|N|8|1|",
                          }));
}

// Starts with six records, the first and the last of them named Player. Removing the one selected
// line must drop both, and the shift this causes must not make OK write another row twice or skip
// it.
TEST_F(DeviceEditor, FirstRowRemovedAndEveryOtherRowWrittenOnce) {
    std::vector<Row> rows = playerSwitcherAndVideo();
    rows.push_back(deviceRows("Player", {"Eject"}, "COM1", 2400)[0]);  // another row of the removed name
    writeTable(rows);
    ASSERT_TRUE(OpenSerialTable());
    frmDeviceSetup f("Laser Disc");
    f.cmdRemove_Click();  // the first line, selected at opening
    // The video device gets 19200 baud, 7 data bits, 2 stop bits, even parity on COM2.
    f.lstDevices->setCurrentRow(0);
    ASSERT_EQ(f.lstDevices->currentItem()->text(), "* Laser Disc");
    f.optBaudRate[7]->click();
    f.optDataBits[2]->click();
    f.optStopBits[1]->click();
    f.optParity[2]->click();
    f.lstConnector->setCurrentRow(1);
    // The connector's handler is called explicitly after the row is set, whereas the option
    // buttons above are driven through click().
    f.lstConnector_Click();
    f.cmdOK_Click();
    // The single edit has to reach the three command rows of Laser Disc, while Switcher, which was
    // not touched, keeps 1200 baud on COM4.
    EXPECT_EQ(perlRows(), (std::vector<std::string>{
                              "Laser Disc|Play|COM2|19200|E|7|2|0",
                              "Laser Disc|Stop|COM2|19200|E|7|2|0",
                              "Laser Disc|Search|COM2|19200|E|7|2|0",
                              "Switcher||COM4|1200|N|8|1|0",
                          }));
}

TEST_F(DeviceEditor, OkKeepsARateOrPortThatNoOptionShows) {
    writeTable({{"Modem", "", "COM3", 300, "O", 7, 2}, {"Fast Link", "", "COM7", 38400, "E", 8, 1}});
    ASSERT_TRUE(OpenSerialTable());
    frmDeviceSetup f("None");
    // Gives the later check its meaning: a port line must be selected for the first device before
    // an empty selection for the second one proves that it was cleared.
    ASSERT_EQ(f.lstConnector->currentRow(), 2);  // COM3 for the first device
    f.lstDevices->setCurrentRow(1);
    // Neither 38400 nor COM7 is offered: no option and no port line shows, not the last device's COM3.
    for (QRadioButton* b : f.optBaudRate) EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(f.lstConnector->currentRow(), -1);
    EXPECT_TRUE(f.lstConnector->selectedItems().isEmpty());
    f.cmdOK_Click();
    // OK is pressed while Fast Link shows neither a rate nor a port, so values taken from the
    // controls at that moment would lose 38400 and COM7.
    EXPECT_EQ(perlRows(), (std::vector<std::string>{"Modem||COM3|300|O|7|2|0", "Fast Link||COM7|38400|E|8|1|0"}));
}

TEST_F(DeviceEditor, HoldsMoreThanTwoHundredDevices) {
    std::vector<Row> rows;
    // Distinct names keep neighbouring rows from being folded together, so 250 records give 250
    // lines.
    for (int i = 1; i <= 250; ++i) rows.push_back({"Device " + std::to_string(i), "", "COM1", 9600, "N", 8, 1});
    writeTable(rows);
    ASSERT_TRUE(OpenSerialTable());
    frmDeviceSetup f("None");
    ASSERT_EQ(f.lstDevices->count(), 250);
    f.lstDevices->setCurrentRow(249);
    f.optBaudRate[0]->click();
    f.cmdOK_Click();
    const std::vector<std::string> back = perlRows();
    ASSERT_EQ(back.size(), 250u);
    // Index 249 is the last device. Its change from 9600 to 110 shows that an entry past the two
    // hundredth is written as well as listed.
    EXPECT_EQ(back[249], "Device 250||COM1|110|N|8|1|0");
}

TEST_F(DeviceEditor, CancelLeavesTheFileByteForByte) {
    writeTable(playerSwitcherAndVideo());
    const std::string before = xbase_test::readFile(table());
    ASSERT_TRUE(OpenSerialTable());
    {
        frmDeviceSetup f("Laser Disc");
        // One removal, one addition and one changed rate, so that Cancel has an edit of each sort
        // to throw away.
        f.cmdRemove_Click();
        NamePromptAnswers answers({"Newcomer"});
        f.cmdAdd_Click();
        f.optBaudRate[0]->click();
        f.cmdCancel_Click();
        EXPECT_TRUE(gDeviceEntries.empty());
    }
    // Closing first lets any write that is still held back reach the file before the comparison.
    CloseSerialTable();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary contents of the
    // table.
    EXPECT_TRUE(xbase_test::readFile(table()) == before);
}

TEST_F(DeviceEditor, EmptyListDisablesTheFramesAndRemoveBeeps) {
    writeTable(deviceRows("Only", {}, "COM1", 9600));
    ASSERT_TRUE(OpenSerialTable());
    frmDeviceSetup f("None");
    f.cmdRemove_Click();
    EXPECT_EQ(f.lstDevices->count(), 0);
    for (QGroupBox* g : {f.fraBaudRate, f.fraDataBits, f.fraStopBits, f.fraParity}) EXPECT_FALSE(g->isEnabled());
    // beepCount is a running total, so the test compares with the value just before the call.
    const int beeps = forms::beepCount();
    f.cmdRemove_Click();
    EXPECT_EQ(forms::beepCount(), beeps + 1);
    {
        NamePromptAnswers answers({"<cancel>"});
        f.cmdAdd_Click();
    }
    EXPECT_EQ(f.lstDevices->count(), 0);
    f.cmdOK_Click();
    // A record that was only marked as deleted would still appear here with "*", so an empty
    // result means that no record is left.
    EXPECT_TRUE(perlRows().empty());
}

TEST_F(DeviceEditor, MissingOrIncompleteTableCountsAsMissing) {
    // No file; then a DBF without the DB_BAUD column: both refused, nothing read or written.
    EXPECT_FALSE(OpenSerialTable());
    const Code4 code = d4init_v();
    static const FieldDef fields[] = {{"DB_DEVICE", 'C', 30, 0}, {"DB_SELECTE", 'L', 1, 0}, {"DB_ACTION", 'C', 20, 0},
                                      {"DB_COMPORT", 'C', 4, 0}, {"DB_PARITY", 'C', 1, 0},  {"DB_DATA", 'N', 1, 0},
                                      {"DB_STOP", 'N', 1, 0}};
    const Data4 t = d4create(code, table(), fields);
    ASSERT_GT(t, 0);
    // One record with a name in it gives the editor something it could list, so the count of 0
    // further down shows that the refused table was not read.
    d4append_blank(t);
    f4assign(d4field(t, "DB_DEVICE"), "Player");
    d4close(t);
    d4initUndo(code);
    const std::string before = xbase_test::readFile(table());
    EXPECT_FALSE(OpenSerialTable());
    EXPECT_EQ(gSerialTable, 0);
    ScriptedPrompter prompter;
    {
        frmDeviceSetup f("None");
        EXPECT_EQ(f.lstDevices->count(), 0);
        f.cmdOK_Click();
    }
    ASSERT_EQ(prompter.asked.size(), 2u);  // at opening and at OK
    for (const Question& q : prompter.asked) {
        EXPECT_EQ(q.prompt, "Could Not Find \"Serial.OB\"");
        EXPECT_EQ(q.flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(xbase_test::readFile(table()) == before);
}

TEST_F(DeviceEditor, VideoDevicesApartInTheTableAreListedTwice) {
    std::vector<Row> rows = deviceRows("Laser Disc", {"Play", "Stop"}, "COM3", 4800);
    for (const Row& r : deviceRows("Player", {}, "COM1", 2400)) rows.push_back(r);
    for (const Row& r : deviceRows("Tape", {"Play"}, "COM2", 9600)) rows.push_back(r);
    // back() is Tape's command row at this point. The line must stay ahead of the second Laser
    // Disc block, or the mark would land on Eject.
    rows.back().selected = true;
    for (const Row& r : deviceRows("Laser Disc", {"Eject"}, "COM3", 4800)) rows.push_back(r);
    writeTable(rows);
    ASSERT_TRUE(OpenSerialTable());
    int selected = -1;
    // Rows are grouped only while they are neighbours, hence Laser Disc twice, and Player is left
    // out because it has no command row. The index counts "None" as 0, which puts Tape at 2.
    EXPECT_EQ(ListVideoDevices(&selected),
              (std::vector<std::string>{"None", "Laser Disc", "Tape", "Laser Disc"}));
    EXPECT_EQ(selected, 2);
}

}  // namespace
