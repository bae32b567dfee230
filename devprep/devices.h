// The rows of serial.ob as the device setup program sees them: the video devices offered by the start
// form, the device entries of the serial device editor, and writing both back into the open table.
#pragma once

#include <string>
#include <vector>

// One device of the editor: its port settings, whether the table already holds its row (the video
// device) and whether OK has written it.
struct SerialDeviceEntry {
    std::string name;
    std::string port = "COM2";
    int baud = 9600;
    std::string parity = "N";
    int dataBits = 8;
    int stopBits = 1;
    bool video = false;    // listed as "* " + name; its command rows are in the table
    bool stored = false;
    bool written = false;
};

// Board lists and the entry a settings value selects: the first entry whose text equals the beginning
// of the trimmed value without regard to case, else 0 ("None").
extern const std::vector<std::string> kCaptureBoards;
extern const std::vector<std::string> kDigitalVideoBoards;
int MatchBoardEntry(const std::vector<std::string>& entries, const std::string& value);

// The video devices of the open table: "None", then each device of a command row whose name differs
// from the device added last, in table order. selected: the index of the last device added from a row
// marked selected (0: "None").
std::vector<std::string> ListVideoDevices(int* selected);

// The editor's entries from the open table: one per settings row, and the video device's entry from
// the first of its command rows.
std::vector<SerialDeviceEntry> ReadDeviceEntries(const std::string& videoDevice);

// Writes the entries into the open table: every row of an entry's name gets its settings, the rows of
// removed devices are deleted (the table packed), rows of other names stay; then one settings row is
// appended for each entry that is neither written nor stored. Each row is visited once.
bool WriteDeviceEntries(std::vector<SerialDeviceEntry>& entries, const std::vector<std::string>& removed);

// Marks every row of the chosen video device selected and unmarks every other selected row.
bool MarkSelectedDevice(const std::string& videoDevice);
