// Fuzzes the serial device table: the input is serial.ob, loaded as start-up loads it, and every row's
// command string decoded as a device button sends it. Devices keep their fixed text widths; a decoded
// string is never longer than its text, and a refused one is empty and was reported once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/fileutil.h"
#include "core/base/serialdevices.h"
#include "core/base/services.h"
#include "core/base/globals.h"
#include "fuzz/support/answering_prompter.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/xbase/kit.h"

namespace {

fuzzsupport::AnsweringPrompter gAnswers;

using fuzzsupport::require;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gProgramDir = fuzzsupport::scratchFolder("serial").string();
    gDbHandle = d4init_v();
    forms::setPrompter(&gAnswers);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzzsupport::scratchFolder("serial");
    fuzzsupport::writeFile(folder / "serial.ob", std::string_view(reinterpret_cast<const char*>(data), size));
    gAnswers.messages = 0;
    LoadSerialDevices();
    code4errorcode(gDbHandle, 0);
    require(gSerialDeviceCount == static_cast<int>(gSerialDevices.size()), "the count is the number of devices");
    for (const SerialDevice& d : gSerialDevices) {
        require(d.name.size() == 20 && d.port.size() == 4 && d.parity.size() == 1 && d.dataBits.size() == 1 &&
                    d.stopBits.size() == 1,
                "device texts have their fixed widths");
        require(d.baud == TrimBlanks(d.baud), "the baud rate has no blanks around it");
    }

    const Data4 table = d4open(gDbHandle, (folder / "serial.ob").string());
    if (table <= 0) {
        code4errorcode(gDbHandle, 0);
        return 0;
    }
    const Field4 command = d4field(table, "DB_COMMAND");
    long rows = 0;
    for (d4top(table); !d4eof(table) && rows < 1000; d4skip(table, 1), ++rows) {
        const std::string text = TrimBlanks(FieldText(command));
        bool ok = false;
        gAnswers.messages = 0;
        const std::string decoded = DecodeCommandString(text, &ok);
        require(decoded.size() <= text.size(), "a decoded string is no longer than its text");
        require(ok ? gAnswers.messages == 0 : decoded.empty() && gAnswers.messages == 1,
                "a refused string is empty and reported once, an accepted one silently");
    }
    d4close(table);
    code4errorcode(gDbHandle, 0);
    return 0;
}
