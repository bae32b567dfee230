// Reading and writing the device rows of serial.ob through the open table gSerialTable.
#include "devprep/devices.h"

#include <unordered_map>
#include <unordered_set>

#include "devprep/devprep.h"
#include "platform/xbase/kit.h"

// Turns the rows of the serial table into lists and entries for editing and writes the edited
// entries back. A row with a blank action holds a device's settings; a row with an action is a
// command row. ReadDeviceEntries sets stored on the entry it takes from a command row, and
// WriteDeviceEntries relies on that to append no settings row for it. The functions scan the one
// shared table, so its current record is different after a call.
const std::vector<std::string> kCaptureBoards = {"None", "Video Clipper/Prime Time"};
const std::vector<std::string> kDigitalVideoBoards = {"None", "Optibase"};

namespace {

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can have.
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

int number(Field4 f) { return f4int(f); }

}  // namespace

int MatchBoardEntry(const std::vector<std::string>& entries, const std::string& value) {
    const std::string v = upper(Trimmed(value));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string e = upper(entries[i]);
        // The value may go on after the entry: "optibase 2" selects 1 in the digital video list. A
        // value shorter than the entry does not match.
        if (!e.empty() && v.compare(0, e.size(), e) == 0) return int(i);
    }
    return 0;
}

std::vector<std::string> ListVideoDevices(int* selected) {
    std::vector<std::string> list = {"None"};
    if (selected) *selected = 0;
    if (!gSerialTable) return list;
    std::string last;
    for (d4top(gSerialTable); !d4eof(gSerialTable); d4skip(gSerialTable, 1)) {
        if (Trimmed(FieldText(gSerial.action)).empty()) continue;
        const std::string name = FieldText(gSerial.device);
        // Only neighbouring rows are compared, so command rows named A, A, B, A list A, B, A.
        if (name == last) continue;
        list.push_back(Trimmed(name));
        last = name;
        // Later rows of the same run were skipped above, so the mark is read from the first row of
        // each run.
        if (selected && f4char(gSerial.selected) == 'T') *selected = int(list.size()) - 1;
    }
    return list;
}

std::vector<SerialDeviceEntry> ReadDeviceEntries(const std::string& videoDevice) {
    std::vector<SerialDeviceEntry> entries;
    if (!gSerialTable) return entries;
    const std::string video = Trimmed(videoDevice);
    bool videoFound = false;
    for (d4top(gSerialTable); !d4eof(gSerialTable); d4skip(gSerialTable, 1)) {
        const std::string name = Trimmed(FieldText(gSerial.device));
        const bool settingsRow = Trimmed(FieldText(gSerial.action)).empty();
        // A video device can have many command rows; videoFound lets only the first one become an
        // entry.
        const bool videoRow = !settingsRow && !videoFound && name == video;
        if (!settingsRow && !videoRow) continue;
        SerialDeviceEntry e;
        e.name = name;
        e.port = Trimmed(FieldText(gSerial.comport));
        e.baud = number(gSerial.baud);
        e.parity = Trimmed(FieldText(gSerial.parity));
        e.dataBits = number(gSerial.data);
        e.stopBits = number(gSerial.stop);
        e.video = e.stored = videoRow;
        videoFound = videoFound || videoRow;
        entries.push_back(std::move(e));
    }
    return entries;
}

bool WriteDeviceEntries(std::vector<SerialDeviceEntry>& entries, const std::vector<std::string>& removed) {
    if (!gSerialTable) return false;
    // The first entry of each name is the one its rows receive.
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < entries.size(); ++i) byName.emplace(entries[i].name, i);
    const std::unordered_set<std::string> gone(removed.begin(), removed.end());
    bool deleted = false;
    for (d4top(gSerialTable); !d4eof(gSerialTable); d4skip(gSerialTable, 1)) {
        const std::string name = Trimmed(FieldText(gSerial.device));
        // This test comes before the one for removed names, so a name that is in both lists is
        // updated and not deleted.
        if (const auto found = byName.find(name); found != byName.end()) {
            SerialDeviceEntry& e = entries[found->second];
            f4assign(gSerial.comport, e.port);
            f4assign_long(gSerial.baud, e.baud);
            f4assign_int(gSerial.stop, e.stopBits);
            f4assign_int(gSerial.data, e.dataBits);
            f4assign(gSerial.parity, e.parity);
            e.written = true;
        } else if (gone.count(name)) {
            // Marked now, removed by one pack after the scan: every row is still visited once.
            d4delete(gSerialTable);
            deleted = true;
        }
    }
    if (deleted && d4pack(gSerialTable) != 0) return false;
    for (SerialDeviceEntry& e : entries) {
        // A second entry with the same name was not marked written by the scan, so it gets a row
        // of its own here unless it is stored.
        if (e.written || e.stored) continue;
        // The action is not assigned and stays blank, which is what makes ReadDeviceEntries take
        // the new row as a settings row.
        if (d4append_blank(gSerialTable) != 0) return false;
        f4assign(gSerial.device, e.name);
        f4assign(gSerial.comport, e.port);
        f4assign_long(gSerial.baud, e.baud);
        f4assign_int(gSerial.stop, e.stopBits);
        f4assign_int(gSerial.data, e.dataBits);
        f4assign(gSerial.parity, e.parity);
        e.written = true;
    }
    const bool ok = d4flush(gSerialTable) == 0;
    // CodeBase calls can refuse to work while an error code is set, so it is reset here; ok
    // already holds the outcome of the flush.
    code4errorcode(gDbHandle, 0);
    return ok;
}

bool MarkSelectedDevice(const std::string& videoDevice) {
    if (!gSerialTable) return false;
    const std::string video = Trimmed(videoDevice);
    for (d4top(gSerialTable); !d4eof(gSerialTable); d4skip(gSerialTable, 1)) {
        // The action is not looked at, so a settings row of the same name is marked too. If no row
        // has the name, as normally with "None", the old marks are just cleared and
        // ListVideoDevices then selects 0.
        if (Trimmed(FieldText(gSerial.device)) == video) f4assign(gSerial.selected, "T");
        else if (f4char(gSerial.selected) == 'T') f4assign(gSerial.selected, "F");
    }
    const bool ok = d4flush(gSerialTable) == 0;
    code4errorcode(gDbHandle, 0);
    return ok;
}
