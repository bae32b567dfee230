// Fuzz target of the application file reader: any bytes are read or refused; a file that is read has
// the header as its first line, and its start values, written again, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/application.h"
#include "common/fileutil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string file, folder, screen;
    if (!ParseApplicationFile(text, file, folder, screen)) return 0;
    const std::string first = text.substr(0, text.find('\n'));
    if (TrimBlanks(first.back() == '\r' ? first.substr(0, first.size() - 1) : first) != kApplicationFileHeader)
        std::abort();
    for (const std::string* v : {&file, &folder, &screen})
        if (v->find('\n') != std::string::npos) std::abort();
    std::string file2, folder2, screen2;
    if (!ParseApplicationFile(ApplicationFileText(file, folder, screen), file2, folder2, screen2)) std::abort();
    if (file2 != file || folder2 != folder || screen2 != screen) std::abort();
    return 0;
}
