// Fuzzes the application-file reader: the input is an .APP file, read as Application > Open reads it
// (its name matched without regard to case) and parsed. A file that parses gives start values without
// line ends, and the same values again once they are written back under their labels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/application.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/dosfs/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzsupport::fs::path folder = fuzzsupport::scratchFolder("appfile");
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzzsupport::writeFile(folder / "DEMO.APP", input);
    const std::optional<std::string> text = dosfs::readFile(folder.string() + "\\demo.app");
    if (!text || *text != input) std::abort();

    std::string file, folderName, screen;
    if (!ParseApplicationFile(*text, file, folderName, screen)) return 0;
    for (const std::string* value : {&file, &folderName, &screen})
        if (value->find('\n') != std::string::npos) std::abort();
    const std::string again = std::string(kApplicationFileHeader) + "\r\nFile:  " + file + "\r\nFolder:  " +
                              folderName + "\r\nScreen:  " + screen + "\r\n";
    std::string file2, folder2, screen2;
    if (!ParseApplicationFile(again, file2, folder2, screen2)) std::abort();
    if (file2 != file || folder2 != folderName || screen2 != screen) std::abort();
    return 0;
}
