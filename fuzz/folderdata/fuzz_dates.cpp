// Arbitrary typed dates: a text read as a date is a real calendar date, and writing it with a
// four-digit-year picture and reading it again gives the same date.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/xbase/kit.h"
#include "present/pictures.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 48) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<std::string> date = ReadTypedDate(text, data[0] & 1);
    if (!date || date->empty()) return 0;
    Check(date->size() == 8);
    Check(date4long(*date) != 0);
    for (const char* picture : {"mm/dd/yyyy", "d-mmm-yy", "mmmm-dd-yyyy"}) {
        const std::string shown = FormatDatePicture(*date, picture);
        const std::optional<std::string> back = ReadTypedDate(shown, false);
        // Two-digit years read as 19xx: only the years of the 1900s survive "yy".
        if (std::string(picture).find("yyyy") != std::string::npos || date->compare(0, 2, "19") == 0)
            Check(back && *back == *date);
    }
    return 0;
}
