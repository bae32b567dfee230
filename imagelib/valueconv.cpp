// Colour and number conversions for callers that write other programs' file layouts.
#include "imagelib/valueconv.h"

// Converts colours and numbers by shifts alone, so the results don't depend on the machine's byte
// order.
OBUTIL_EXPORT std::int16_t C888TO555(std::uint32_t colour) {
    const unsigned red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
    return static_cast<std::int16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

OBUTIL_EXPORT std::uint32_t C555TO888(std::int16_t word) {
    const unsigned w = static_cast<std::uint16_t>(word);
    // The low three bits come back as zero, so full intensity 31 returns as 248, not 255.
    const unsigned red = (w >> 10 & 31) << 3, green = (w >> 5 & 31) << 3, blue = (w & 31) << 3;
    return red | green << 8 | blue << 16;
}

OBUTIL_EXPORT std::int16_t L2BIN(std::int32_t value, std::uint8_t* bytes) {
    if (!bytes) return -1;
    const auto v = static_cast<std::uint32_t>(value);
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12, and BIN2L reads it back.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return 0;
}

OBUTIL_EXPORT std::int32_t BIN2L(const std::uint8_t* bytes) {
    if (!bytes) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}
