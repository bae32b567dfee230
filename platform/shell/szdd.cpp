// SZDD expansion and compression. The expander is bounds-checked against the input; the compressor
// finds the longest match (3..18 bytes) in the window through hash chains over three-byte prefixes.
#include "platform/shell/szdd.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace shell {
namespace {

constexpr unsigned char kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr int kWindow = 4096;
constexpr int kStart = kWindow - 16;
constexpr int kMinMatch = 3, kMaxMatch = 18;

std::uint32_t readLe32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

bool isSzdd(std::string_view bytes) {
    return bytes.size() >= kSzddHeaderSize && std::memcmp(bytes.data(), kSignature, 8) == 0 && bytes[8] == 'A';
}

std::optional<std::uint32_t> szddExpandedSize(std::string_view bytes) {
    if (!isSzdd(bytes)) return std::nullopt;
    return readLe32(reinterpret_cast<const unsigned char*>(bytes.data()) + 10);
}

std::optional<std::string> expandSzdd(std::string_view bytes) {
    const std::optional<std::uint32_t> size = szddExpandedSize(bytes);
    if (!size) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t end = bytes.size();
    // Two bytes of data give at most 18: a header promising more than that is damaged, and is refused
    // before its length is allocated.
    if (*size > (end - kSzddHeaderSize) * 9) return std::nullopt;
    std::size_t at = kSzddHeaderSize;
    std::array<unsigned char, kWindow> window;
    window.fill(' ');
    unsigned pos = kStart;
    std::string out(*size, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::size_t written = 0;
    const std::size_t want = *size;
    // The header's length is the file's: tokens past it (some compressors write one for an empty
    // file) are ignored; the data may end after any whole token.
    while (at < end && written < want) {
        const unsigned control = in[at++];
        for (unsigned bit = 1; bit < 0x100 && at < end && written < want; bit <<= 1) {
            if (control & bit) {
                const unsigned char c = in[at++];
                window[pos] = c;
                pos = (pos + 1) & (kWindow - 1);
                o[written++] = c;
            } else {
                if (at + 1 >= end) return std::nullopt;  // a match token cut in half
                unsigned from = in[at] | ((in[at + 1] & 0xF0u) << 4);
                const int length = (in[at + 1] & 0x0F) + kMinMatch;
                at += 2;
                const std::size_t copy = std::min<std::size_t>(std::size_t(length), want - written);
                for (std::size_t k = 0; k < copy; ++k) {
                    const unsigned char c = window[from];
                    window[pos] = c;
                    pos = (pos + 1) & (kWindow - 1);
                    from = (from + 1) & (kWindow - 1);
                    o[written++] = c;
                }
            }
        }
    }
    if (written != want) return std::nullopt;
    return out;
}

std::string compressSzdd(std::string_view data, char missingChar) {
    std::string out(reinterpret_cast<const char*>(kSignature), 8);
    out.push_back('A');
    out.push_back(missingChar);
    const std::uint32_t n = std::uint32_t(data.size());
    for (int i = 0; i < 4; ++i) out.push_back(char((n >> (8 * i)) & 0xFF));

    // The window as the expander sees it: 4080 blanks of history (the part before the data's first
    // byte that a match may reach) followed by the data. Positions are offsets into this text.
    const std::size_t history = kStart;
    std::string text(history, ' ');
    text.append(data);
    const std::size_t total = text.size();

    constexpr int kHashBits = 14;
    std::vector<std::int32_t> head(1u << kHashBits, -1);
    std::vector<std::int32_t> previous(total, -1);
    auto hashAt = [&](std::size_t p) {
        const unsigned v = (unsigned char)text[p] << 16 | (unsigned char)text[p + 1] << 8 | (unsigned char)text[p + 2];
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t p) {
        if (p + kMinMatch > total) return;
        const unsigned h = hashAt(p);
        previous[p] = head[h];
        head[h] = std::int32_t(p);
    };
    // Only the last blanks of the history can be reached; seed the chains with them.
    for (std::size_t p = history >= kWindow ? history - kWindow + kMaxMatch : 0; p < history; ++p) insert(p);

    std::size_t p = history;
    std::size_t controlAt = 0;
    int bitIndex = 8;
    auto startToken = [&] {
        if (bitIndex == 8) {
            controlAt = out.size();
            out.push_back(0);
            bitIndex = 0;
        }
    };
    constexpr int kMaxChain = 256;
    while (p < total) {
        int bestLength = 0;
        std::size_t bestFrom = 0;
        if (p + kMinMatch <= total) {
            const std::size_t limit = std::min<std::size_t>(kMaxMatch, total - p);
            int chain = kMaxChain;
            for (std::int32_t c = head[hashAt(p)]; c >= 0 && chain--; c = previous[c]) {
                const std::size_t cand = std::size_t(c);
                // A match must start within the last 4096 - 18 positions, so that the expander's window
                // still holds every byte it copies (a match may overlap the bytes it writes).
                if (p - cand > std::size_t(kWindow - kMaxMatch)) break;
                std::size_t len = 0;
                while (len < limit && text[cand + len] == text[p + len]) ++len;
                if (int(len) > bestLength) {
                    bestLength = int(len);
                    bestFrom = cand;
                    if (len == limit) break;
                }
            }
        }
        startToken();
        if (bestLength >= kMinMatch) {
            const unsigned windowPos = unsigned(bestFrom) & (kWindow - 1);
            out.push_back(char(windowPos & 0xFF));
            out.push_back(char(((windowPos >> 4) & 0xF0) | unsigned(bestLength - kMinMatch)));
            for (int i = 0; i < bestLength; ++i) insert(p + i);
            p += bestLength;
        } else {
            out[controlAt] = char((unsigned char)out[controlAt] | (1u << bitIndex));
            out.push_back(text[p]);
            insert(p);
            ++p;
        }
        ++bitIndex;
    }
    return out;
}

}  // namespace shell
