// The published compressed-file format of the old installers (signature "SZDD", LZSS over a 4 KB
// window that starts filled with blanks): expanding it, and compressing into it for the install disks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::size_t kSzddHeaderSize = 14;

// True when the bytes begin with the eight signature bytes and compression mode 'A'.
bool isSzdd(std::string_view bytes);

// The length the header promises (bytes 10..13); nothing when the bytes are not SZDD.
std::optional<std::uint32_t> szddExpandedSize(std::string_view bytes);

// Expands a whole SZDD file into the header's length. Nothing when the bytes are not SZDD or are damaged:
// a match token cut off by the end of the data, or data that ends before the header's length.
std::optional<std::string> expandSzdd(std::string_view bytes);

// Compresses data into an SZDD file; missingChar is the last character of the file name that the
// compressed name replaces with "_" (0 when unknown).
std::string compressSzdd(std::string_view data, char missingChar = 0);

}  // namespace shell
