// Value conversions between the colour forms and byte layouts the DOS conversion writes:
// 32-bit RGB (red in the low byte) and 15-bit words, 32-bit numbers and their four bytes.
#pragma once

#include <cstdint>

#include "imagelib/obutil_export.h"

OBUTIL_EXPORT std::int16_t C888TO555(std::uint32_t colour);
OBUTIL_EXPORT std::uint32_t C555TO888(std::int16_t word);
OBUTIL_EXPORT std::int16_t L2BIN(std::int32_t value, std::uint8_t* bytes);
OBUTIL_EXPORT std::int32_t BIN2L(const std::uint8_t* bytes);
