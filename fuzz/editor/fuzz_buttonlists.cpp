// Arbitrary bytes as another file's objects table and as serial.ob, read by the button dialogs' lists:
// the answer-file field list and the video device's analog commands. Neither may crash; both give an
// empty or partial list and leave no database error behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/base/serialdevices.h"
#include "core/base/globals.h"
#include "editor/dialogs/buttonlists.h"
#include "platform/xbase/kit.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::filesystem::path gDir;

void Write(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(gDir / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gDir = std::filesystem::temp_directory_path() / ("corvane-fuzz-lists-" + std::to_string(::getpid()));
    std::filesystem::create_directories(gDir);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gDir, ignored);
    });
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    gFileDir = gDir.string() + "/";
    gFileName = "OPEN";
    gProgramDir = gDir.string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Write("OTHER.STU", data, size);
    Write("serial.ob", data, size);

    const std::vector<std::string> fields = AnswerFileDataFields("OTHER");
    Check(code4errorcode(gDbHandle) == 0);
    for (const std::string& name : fields) Check(name.empty() || (name.front() != ' ' && name.back() != ' '));

    ForgetVideoDeviceCommands();
    const std::vector<std::string> commands = AnalogCommandNames();
    Check(code4errorcode(gDbHandle) == 0);
    Check(!commands.empty() && commands.size() <= 10 && commands.front() == "None");
    for (std::size_t i = 1; i < commands.size(); ++i) Check(!commands[i].empty() && commands[i] != "NONE");
    return 0;
}
