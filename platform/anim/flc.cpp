// FLI/FLC decoding: header parsing, frame indexing and the chunk decoders. Reads never pass
// the end of their chunk and writes never leave the picture or the 256-entry palette.
#include "platform/anim/flc.h"

#include <algorithm>
#include <cstring>

namespace anim {

namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bounded reading of one chunk's data; running out sets exhausted and yields zeros.
struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool exhausted = false;
    std::size_t left() const { return static_cast<std::size_t>(end - p); }
    bool has(std::size_t n) {
        if (left() >= n) return true;
        exhausted = true;
        return false;
    }
    std::uint8_t u8() { return has(1) ? *p++ : 0; }
    std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16() {
        if (!has(2)) return 0;
        std::uint16_t v = le16(p);
        p += 2;
        return v;
    }
};

// One row of the target, with clipped writes.
struct Row {
    std::uint8_t* line;   // nullptr for rows outside the picture: writes are dropped
    int width;
    const std::uint8_t* map;
    void put(int x, std::uint8_t v) const {
        if (line && x >= 0 && x < width) line[x] = map ? map[v] : v;
    }
    void fill(int x, int n, std::uint8_t v) const {
        if (!line || n <= 0) return;
        int from = std::max(x, 0), to = std::min(x + n, width);
        if (from < to) std::memset(line + from, map ? map[v] : v, static_cast<std::size_t>(to - from));
    }
    void copy(int x, const std::uint8_t* src, int n) const {
        if (!line || n <= 0) return;
        int from = std::max(x, 0), to = std::min(x + n, width);
        if (from >= to) return;
        if (map) {
            for (int i = from; i < to; ++i) line[i] = map[src[i - x]];
        } else {
            std::memcpy(line + from, src + (from - x), static_cast<std::size_t>(to - from));
        }
    }
};

Row rowOf(FrameTarget& t, long y) {
    if (y < 0 || y >= t.height) return Row{nullptr, t.width, t.pixelMap};
    return Row{t.pixels + y * t.stride, t.width, t.pixelMap};
}

void decodeColour(Reader& r, bool sixBit, FrameTarget& t, FrameReport& report) {
    int packets = r.u16();
    int index = 0;
    for (int p = 0; p < packets && !r.exhausted; ++p) {
        index += r.u8();
        int count = r.u8();
        if (count == 0) count = 256;
        for (int i = 0; i < count; ++i, ++index) {
            if (!r.has(3)) return;
            std::uint8_t rgb[3] = {r.p[0], r.p[1], r.p[2]};
            r.p += 3;
            if (index >= 256) continue;   // entries past the palette are read and dropped
            for (int c = 0; c < 3; ++c) {
                std::uint8_t v = rgb[c];
                t.palette[index * 3 + c] =
                    sixBit ? static_cast<std::uint8_t>(((v << 2) & 0xFF) | ((v >> 4) & 3)) : v;
            }
            report.colours.set(static_cast<std::size_t>(index));
        }
    }
    if (sixBit) report.colour64 = true;
}

void decodeLineDelta(Reader& r, FrameTarget& t, FrameReport& report) {
    long y = r.u16();
    int lines = r.u16();
    if (r.exhausted) return;
    if (lines > 0) report.touchRows(static_cast<int>(std::min<long>(y, t.height)),
                                    static_cast<int>(std::min<long>(y + lines - 1, t.height - 1)));
    for (int n = 0; n < lines && !r.exhausted; ++n, ++y) {
        Row row = rowOf(t, y);
        int packets = r.u8();
        int x = 0;
        for (int p = 0; p < packets && !r.exhausted; ++p) {
            x += r.u8();
            int size = r.s8();
            if (size > 0) {
                std::size_t n2 = std::min<std::size_t>(static_cast<std::size_t>(size), r.left());
                row.copy(x, r.p, static_cast<int>(n2));
                r.p += n2;
                if (n2 < static_cast<std::size_t>(size)) r.exhausted = true;
                x += size;
            } else if (size < 0) {
                std::uint8_t v = r.u8();
                row.fill(x, -size, v);
                x += -size;
            }
        }
    }
}

void decodeWordDelta(Reader& r, FrameTarget& t, FrameReport& report) {
    int lines = r.u16();
    long y = 0;
    while (lines > 0 && !r.exhausted && y < t.height) {
        std::uint16_t op = r.u16();
        if (r.exhausted) break;
        if ((op & 0xC000) == 0xC000) {
            y += 0x10000 - op;   // skip that many lines
        } else if ((op & 0xC000) == 0x8000) {
            Row row = rowOf(t, y);
            row.put(t.width - 1, static_cast<std::uint8_t>(op & 0xFF));
            report.touchRows(static_cast<int>(y), static_cast<int>(y));
        } else if ((op & 0xC000) == 0x4000) {
            // undefined opcode: ignored
        } else {
            Row row = rowOf(t, y);
            int x = 0;
            for (int p = 0; p < op && !r.exhausted; ++p) {
                x += r.u8();
                int size = r.s8();
                if (size > 0) {
                    std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(size) * 2, r.left());
                    row.copy(x, r.p, static_cast<int>(bytes));
                    r.p += bytes;
                    if (bytes < static_cast<std::size_t>(size) * 2) r.exhausted = true;
                    x += size * 2;
                } else if (size < 0) {
                    std::uint8_t a = r.u8(), b = r.u8();
                    for (int i = 0; i < -size; ++i, x += 2) {
                        row.put(x, a);
                        row.put(x + 1, b);
                    }
                }
            }
            report.touchRows(static_cast<int>(y), static_cast<int>(y));
            ++y;
            --lines;
        }
    }
}

// Byte-run rows without per-packet reads checks. The caller makes sure that the chunk holds
// kByteRunRowReach(width) more bytes: a packet reads at most two bytes a pixel it advances (a
// run: two bytes for 1..127 pixels; a literal: 1 + n bytes for n pixels), the last one starts
// before the row's end and goes at most 128 past it, and whole 16-byte blocks read at most 15
// bytes further. Writes that end 16 bytes or more before the row's end go in whole 16-byte
// blocks, which the packets after them overwrite (a row always runs to its end here); the rest
// are clipped to the row. A packet of size 0 ends the fast part: it advances nothing, so the
// reach would not hold; the checked loop goes on from there (should the data then run out before
// the row's end, up to 15 pixels after the last packet keep its block's bytes: the frame is
// malformed and reported so).
constexpr std::size_t kBlock = 16;
std::size_t byteRunRowReach(int width) { return 2 * static_cast<std::size_t>(width) + 2 * 128 + 1 + kBlock; }

inline void fillBlocks(std::uint8_t* to, std::uint8_t v, int n) {
    std::uint64_t pattern = 0x0101010101010101ull * v;
    for (int i = 0; i < n; i += static_cast<int>(kBlock)) {
        std::memcpy(to + i, &pattern, 8);
        std::memcpy(to + i + 8, &pattern, 8);
    }
}

inline void copyBlocks(std::uint8_t* to, const std::uint8_t* from, int n) {
    for (int i = 0; i < n; i += static_cast<int>(kBlock)) {
        std::uint8_t block[kBlock];
        std::memcpy(block, from + i, kBlock);
        std::memcpy(to + i, block, kBlock);
    }
}

// Decodes packets of one row from x until the row is full or a size-0 packet comes; returns the
// position reached and moves p past what was read.
int byteRunRowFast(const std::uint8_t*& p, std::uint8_t* line, int width, int x) {
    const std::uint8_t* s = p;
    while (x < width) {
        const int size = static_cast<std::int8_t>(*s);
        if (size > 0) {
            const std::uint8_t v = s[1];
            s += 2;
            if (x + size + static_cast<int>(kBlock) <= width) fillBlocks(line + x, v, size);
            else std::memset(line + x, v, static_cast<std::size_t>(std::min(size, width - x)));
            x += size;
        } else if (size < 0) {
            const int n = -size;
            ++s;
            if (x + n + static_cast<int>(kBlock) <= width) copyBlocks(line + x, s, n);
            else std::memcpy(line + x, s, static_cast<std::size_t>(std::min(n, width - x)));
            s += n;
            x += n;
        } else {
            break;
        }
    }
    p = s;
    return x;
}

void decodeByteRun(Reader& r, FrameTarget& t, FrameReport& report) {
    // Rows that end at the picture's width and write indexes as they stand may take the fast road.
    const bool fastRows = !t.byteRunPacketCount && !t.pixelMap;
    const std::size_t reach = byteRunRowReach(t.width);
    for (int y = 0; y < t.height && !r.exhausted; ++y) {
        Row row = rowOf(t, y);
        int x = 0, packets = 0;
        if (fastRows && r.left() >= reach) {
            ++r.p;   // the packet count, which these rows do not use
            x = byteRunRowFast(r.p, row.line, t.width, 0);
            if (x >= t.width) continue;
        } else {
            packets = r.u8();
        }
        auto packet = [&] {
            int size = r.s8();
            if (size > 0) {
                std::uint8_t v = r.u8();
                row.fill(x, size, v);
                x += size;
            } else {
                std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(-size), r.left());
                row.copy(x, r.p, static_cast<int>(n));
                r.p += n;
                if (n < static_cast<std::size_t>(-size)) r.exhausted = true;
                x += -size;
            }
        };
        if (t.byteRunPacketCount) {
            for (int p = 0; p < packets && !r.exhausted; ++p) packet();
        } else {
            while (x < t.width && !r.exhausted) packet();
        }
    }
    report.touchRows(0, t.height - 1);
}

void decodeCopy(Reader& r, FrameTarget& t, FrameReport& report) {
    for (int y = 0; y < t.height && r.left() > 0; ++y) {
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(t.width), r.left());
        rowOf(t, y).copy(0, r.p, static_cast<int>(n));
        r.p += n;
    }
    report.touchRows(0, t.height - 1);
}

void decodeBlack(FrameTarget& t, FrameReport& report) {
    for (int y = 0; y < t.height; ++y) rowOf(t, y).fill(0, t.width, 0);
    report.touchRows(0, t.height - 1);
}

}  // namespace

void FrameReport::touchRows(int first, int last) {
    if (last < first || last < 0) return;
    first = std::max(first, 0);
    if (firstRow < 0 || first < firstRow) firstRow = first;
    if (last > lastRow) lastRow = last;
}

void decodeChunk(std::uint16_t type, const std::uint8_t* data, std::size_t size, FrameTarget& target,
                 FrameReport& report) {
    Reader r{data, data + size};
    if (target.width <= 0 || target.height <= 0) return;
    switch (type) {
        case kColor256: decodeColour(r, false, target, report); break;
        case kColor64: decodeColour(r, true, target, report); break;
        case kDeltaFli: decodeLineDelta(r, target, report); break;
        case kDeltaFlc: decodeWordDelta(r, target, report); break;
        case kByteRun: decodeByteRun(r, target, report); break;
        case kCopy: decodeCopy(r, target, report); break;
        case kBlack: decodeBlack(target, report); break;
        default: break;   // thumbnails and unknown chunks are skipped
    }
    if (r.exhausted) report.malformed = true;
}

void decodeFrameBody(const std::uint8_t* body, std::size_t size, int chunkCount, FrameTarget& target,
                     FrameReport& report) {
    bool whole = forEachChunk(body, size, chunkCount, [&](std::uint16_t type, const std::uint8_t* data, std::size_t n) {
        decodeChunk(type, data, n, target, report);
    });
    if (!whole) report.malformed = true;
}

FlicError FlicFile::parse(std::vector<std::uint8_t> bytes) {
    bytes_ = std::move(bytes);
    frames_.clear();
    frameCount_ = 0;
    header_ = FlicHeader{};
    if (bytes_.size() < 128) return FlicError::NotFlic;
    const std::uint8_t* h = bytes_.data();
    header_.size = le32(h);
    header_.magic = le16(h + 4);
    if (header_.magic != kFliMagic && header_.magic != kFlcMagic) return FlicError::NotFlic;
    header_.frames = le16(h + 6);
    header_.width = le16(h + 8);
    header_.height = le16(h + 10);
    header_.depth = le16(h + 12);
    if (header_.depth == 0) header_.depth = 8;
    if (header_.depth != 8) return FlicError::NotFlic;
    if (header_.width == 0 || header_.height == 0 ||
        static_cast<std::size_t>(header_.width) * header_.height > kMaxPixels)
        return FlicError::BadSize;
    if (header_.magic == kFliMagic) {
        header_.speedMs = static_cast<int>((le16(h + 16) * 1000L + 35) / 70);
    } else {
        std::uint32_t ms = le32(h + 16);
        header_.speedMs = static_cast<int>(std::min<std::uint32_t>(ms, 65535));
    }

    std::size_t pos = 128;
    const std::size_t total = bytes_.size();
    while (total - pos >= 6) {
        std::uint32_t chunkSize = le32(h + pos);
        std::uint16_t type = le16(h + pos + 4);
        if (chunkSize < 6) break;
        std::size_t avail = std::min<std::size_t>(chunkSize, total - pos);
        if (type == kFrame) {
            FrameEntry e{pos + 16, avail > 16 ? avail - 16 : 0, 0, 0};
            if (avail >= 8) e.chunks = le16(h + pos + 6);
            if (avail >= 10 && header_.magic == kFlcMagic) e.delayMs = le16(h + pos + 8);
            if (avail < 16) e.offset = pos + avail;
            frames_.push_back(e);
        }
        if (chunkSize > total - pos) break;
        pos += chunkSize;
    }
    if (frames_.empty()) return FlicError::NoFrames;
    int stored = static_cast<int>(frames_.size());
    frameCount_ = header_.frames > 0 ? std::min(header_.frames, stored) : stored;
    return FlicError::None;
}

int FlicFile::frameDelayMs(int i) const {
    if (i >= 0 && i < static_cast<int>(frames_.size()) && frames_[i].delayMs > 0) return frames_[i].delayMs;
    return header_.speedMs;
}

FrameReport FlicFile::decodeFrame(int i, Picture& picture, bool byteRunPacketCount) const {
    FrameReport report;
    if (i < 0 || i >= static_cast<int>(frames_.size())) return report;
    if (picture.width != header_.width || picture.height != header_.height) startPicture(picture);
    FrameTarget t = FrameTarget::of(picture);
    t.byteRunPacketCount = byteRunPacketCount;
    const FrameEntry& e = frames_[i];
    decodeFrameBody(bytes_.data() + e.offset, e.size, e.chunks, t, report);
    return report;
}

}  // namespace anim
