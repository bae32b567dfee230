// Arbitrary report column texts: the width is never negative, a text without a comma has
// width 0, and texts of plain digits give exactly their numbers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "folderdata/report.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool digitsOnly(const std::string& s) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int order = -1, width = -1;
    ParseColumnSpec(text, order, width);
    Check(width >= 0);
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) Check(width == 0);
    if (comma != std::string::npos && digitsOnly(text.substr(0, comma)) && digitsOnly(text.substr(comma + 1))) {
        Check(order == std::stoi(text.substr(0, comma)));
        Check(width == std::stoi(text.substr(comma + 1)));
    }
    return 0;
}
