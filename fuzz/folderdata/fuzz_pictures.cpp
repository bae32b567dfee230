// Arbitrary values under arbitrary and listed number pictures: formatting never fails, a minus sign
// appears only for negative values, and a listed fixed-point picture reads back within its rounding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/fileutil.h"
#include "present/pictures.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr const char* kListed[] = {"0", "0.00", "#,##0", "#,##0.00", "$#,##0", "$#,##0.00", "0%", "0.00%"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string picture(reinterpret_cast<const char*>(data + 9), std::min<std::size_t>(size - 9, 40));
    const std::string any = FormatNumberPicture(value, picture);
    if (std::isfinite(value) && !(value < 0) && picture.find_first_of("-Ee") == std::string::npos)
        Check(any.find('-') == std::string::npos);
    if (!std::isfinite(value) || std::fabs(value) > 1e12) return 0;
    const std::string listed = kListed[data[8] % (sizeof kListed / sizeof *kListed)];
    const std::string shown = FormatNumberPicture(value, listed);
    const double back = ReadTypedNumber(shown, listed);
    const bool percent = listed.find('%') != std::string::npos;
    const double decimals = listed.find('.') == std::string::npos ? 0 : 2;
    const double half = 0.5 * std::pow(10.0, -decimals) / (percent ? 100.0 : 1.0);
    Check(std::fabs(back - value) <= half * (1 + 1e-9) + std::fabs(value) * 1e-15);
    return 0;
}
