// A small FLI/FLC encoder for tests, benchmarks and fuzz seeds: builds files frame by frame
// from 8-bit pictures with a chosen chunk encoding (byte run, line delta, word delta, copy,
// black, 64- and 256-level colour), plus prefix chunks and the ring frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fliwriter {

using Bytes = std::vector<std::uint8_t>;

// An 8-bit picture stored row by row without padding, so the pixel index is y * width + x. The
// encoders here and the decoder tests compare or copy these rows directly. at() does no bounds
// check.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Image() = default;
    Image(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
};

// Low byte first, as FLIC and BMP files store numbers. Bits above 16 are dropped, which lets
// callers pass a wrapped negative number.
inline void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Overwrites bytes already in the buffer, for fields known only later, such as sizes and counts.
// Both positions must exist, since nothing is appended.
inline void set16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}

// One colour packet: skip, then colours (R, G, B triples in the chunk's own scale).
struct ColourPacket {
    int skip;
    std::vector<std::uint8_t> rgb;   // 3 bytes a colour; 256 colours are written as count 0
};

inline Bytes colourChunk(const std::vector<ColourPacket>& packets) {
    Bytes b;
    put16(b, static_cast<unsigned>(packets.size()));
    for (const auto& p : packets) {
        b.push_back(static_cast<std::uint8_t>(p.skip));
        // The count is a single byte, so a full palette of 256 colours is written as 0.
        b.push_back(static_cast<std::uint8_t>(p.rgb.size() / 3 == 256 ? 0 : p.rgb.size() / 3));
        b.insert(b.end(), p.rgb.begin(), p.rgb.end());
    }
    return b;
}

// Run-length packets of one row segment for byte-run: positive = repeat, negative = literal.
inline int byteRunRow(const std::uint8_t* row, int width, Bytes& out) {
    int packets = 0, x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 127 && row[x + run] == row[x]) ++run;
        // A repeat costs two bytes, so it is used from three equal pixels on, or when it finishes
        // the row. The row 5 5 5 1 2 2 becomes 3, 5 and then 0xFD, 1, 2, 2: one run and one
        // literal of three.
        if (run >= 3 || x + run == width) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
        } else {
            int lit = 0;
            // The literal stops just before the next three equal pixels, so that they can go out
            // as a run. Two equal pixels stay in the literal.
            while (x + lit < width && lit < 127) {
                int r = 1;
                while (x + lit + r < width && r < 3 && row[x + lit + r] == row[x + lit]) ++r;
                if (r >= 3) break;
                ++lit;
            }
            if (lit == 0) lit = 1;
            out.push_back(static_cast<std::uint8_t>(-lit));
            out.insert(out.end(), row + x, row + x + lit);
            x += lit;
        }
        ++packets;
    }
    return packets;
}

inline Bytes byteRunChunk(const Image& img) {
    Bytes b;
    for (int y = 0; y < img.height; ++y) {
        Bytes row;
        int packets = byteRunRow(&img.pixels[static_cast<std::size_t>(y) * img.width], img.width, row);
        // The count has to fit a byte, so a row with more packets is written as 255. A decoder
        // must therefore fill such rows by width, as the busy wide test case demands.
        b.push_back(static_cast<std::uint8_t>(std::min(packets, 255)));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

inline Bytes copyChunk(const Image& img) { return Bytes(img.pixels.begin(), img.pixels.end()); }

// Line-coded byte delta from prev to cur. Empty when nothing changed.
inline Bytes lineDeltaChunk(const Image& prev, const Image& cur) {
    int first = -1, last = -1;
    for (int y = 0; y < cur.height; ++y)
        if (std::memcmp(&prev.pixels[static_cast<std::size_t>(y) * cur.width], &cur.pixels[static_cast<std::size_t>(y) * cur.width], cur.width)) {
            if (first < 0) first = y;
            last = y;
        }
    Bytes b;
    // Identical pictures still give a complete chunk of four bytes: first row 0 and row count 0.
    if (first < 0) {
        put16(b, 0);
        put16(b, 0);
        return b;
    }
    put16(b, first);
    put16(b, last - first + 1);
    // Unchanged rows between the first and last changed ones cannot be left out. They are written
    // with a packet count of 0.
    for (int y = first; y <= last; ++y) {
        Bytes row;
        int packets = 0, x = 0, pos = 0;
        while (true) {
            while (x < cur.width && prev.at(x, y) == cur.at(x, y)) ++x;
            if (x >= cur.width) break;
            // A skip is one byte. A gap of 600 pixels becomes two empty packets of 255 and a final
            // skip of 90.
            while (x - pos > 255) {   // long gaps: empty packets that only skip
                row.push_back(255);
                row.push_back(0);
                pos += 255;
                ++packets;
            }
            row.push_back(static_cast<std::uint8_t>(x - pos));
            int end = x;
            while (end < cur.width && end - x < 127 && prev.at(end, y) != cur.at(end, y)) ++end;
            int run = 1;
            while (x + run < end && cur.at(x + run, y) == cur.at(x, y)) ++run;
            // A run is used only when the whole changed stretch is one colour. The sign is the
            // reverse of byte run's: here a negative count repeats and a positive one is literal.
            if (run == end - x && run >= 2) {
                row.push_back(static_cast<std::uint8_t>(-run));
                row.push_back(cur.at(x, y));
            } else {
                row.push_back(static_cast<std::uint8_t>(end - x));
                for (int i = x; i < end; ++i) row.push_back(cur.at(i, y));
            }
            ++packets;
            // The next skip is measured from the end of this packet, not from the start of the
            // row.
            x = pos = end;
        }
        // The row's packet count is a single byte and the decoder relies on it, so a larger number
        // cannot be capped as in byteRunChunk.
        if (packets > 255) throw std::runtime_error("row needs more than 255 packets");
        b.push_back(static_cast<std::uint8_t>(packets));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Word delta (SS2) from prev to cur; an odd width's last pixel uses the last-byte opcode.
inline Bytes wordDeltaChunk(const Image& prev, const Image& cur) {
    Bytes b;
    // Holds the place of the row count, which is filled in at the end because skipped rows are not
    // counted.
    put16(b, 0);
    int lines = 0, skip = 0;
    int even = cur.width & ~1;
    for (int y = 0; y < cur.height; ++y) {
        bool changed = std::memcmp(&prev.pixels[static_cast<std::size_t>(y) * cur.width],
                                   &cur.pixels[static_cast<std::size_t>(y) * cur.width], cur.width) != 0;
        if (!changed) {
            ++skip;
            continue;
        }
        if (skip) {
            // Skipped rows are written as a negative number: 3 rows give 0xFFFD, whose two top
            // bits mark it as a skip. Unchanged rows at the bottom need no skip and are never
            // written.
            put16(b, static_cast<unsigned>(0x10000 - skip));
            skip = 0;
        }
        // Packets move whole pairs and cannot reach the last pixel of an odd width. That pixel
        // travels in the low byte of its own word, ahead of the row's packet count.
        if ((cur.width & 1) && prev.at(cur.width - 1, y) != cur.at(cur.width - 1, y))
            put16(b, 0x8000 | cur.at(cur.width - 1, y));
        Bytes row;
        int packets = 0, x = 0, pos = 0;
        auto wordSame = [&](int px) { return prev.at(px, y) == cur.at(px, y) && prev.at(px + 1, y) == cur.at(px + 1, y); };
        while (true) {
            while (x < even && wordSame(x)) x += 2;
            if (x >= even) break;
            // Positions here are even, so the filler skip is 254 and not 255. A gap of 300 becomes
            // 254 and then 46, which keeps each packet on a pair boundary.
            while (x - pos > 255) {
                int step = 254;   // skips stay even
                row.push_back(static_cast<std::uint8_t>(step));
                row.push_back(0);
                pos += step;
                ++packets;
            }
            row.push_back(static_cast<std::uint8_t>(x - pos));
            int end = x;
            while (end < even && (end - x) / 2 < 127 && !wordSame(end)) end += 2;
            int words = (end - x) / 2;
            // A repeat needs at least two pairs, all equal to the first. Its count is negative and
            // in pairs, so four pixels 1 2 1 2 become 0xFE, 1, 2.
            bool repeat = words >= 2;
            for (int i = x + 2; i < end && repeat; i += 2)
                repeat = cur.at(i, y) == cur.at(x, y) && cur.at(i + 1, y) == cur.at(x + 1, y);
            if (repeat) {
                row.push_back(static_cast<std::uint8_t>(-words));
                row.push_back(cur.at(x, y));
                row.push_back(cur.at(x + 1, y));
            } else {
                row.push_back(static_cast<std::uint8_t>(words));
                for (int i = x; i < end; ++i) row.push_back(cur.at(i, y));
            }
            ++packets;
            x = pos = end;
        }
        // The count is 0 when only the odd last pixel changed. The row still counts as a line,
        // since its last-pixel word was written.
        put16(b, static_cast<unsigned>(packets));
        b.insert(b.end(), row.begin(), row.end());
        ++lines;
    }
    set16(b, 0, static_cast<unsigned>(lines));
    return b;
}

// Builds a file in memory. Call prefix first if wanted, then beginFrame, chunk and endFrame for
// each frame, and finish last, since the file size and frame offsets in the header are written
// there.
class Writer {
public:
    Writer(int width, int height, bool flc, int speed) : width_(width), height_(height), flc_(flc) {
        file_.assign(128, 0);
        set16(file_, 4, flc ? 0xAF12 : 0xAF11);
        set16(file_, 8, static_cast<unsigned>(width));
        set16(file_, 10, static_cast<unsigned>(height));
        set16(file_, 12, 8);
        set16(file_, 14, 3);
        // FLC keeps its speed as 32-bit milliseconds, FLI as a 16-bit count of 1/70 s.
        if (flc) set32(file_, 16, static_cast<std::uint32_t>(speed));
        else set16(file_, 16, static_cast<unsigned>(speed));
        if (flc) {
            set16(file_, 26, 1);   // aspect x
            set16(file_, 28, 1);   // aspect y
        }
    }

    // A prefix chunk before the first frame, holding one settings sub-chunk.
    void prefix() {
        Bytes body;
        put16(body, 1);
        Bytes padding(8, 0);
        body.insert(body.end(), padding.begin(), padding.end());
        put32(body, 6 + 4);
        put16(body, 3);   // a sub-chunk the player does not use
        put32(body, 0);
        put32(file_, static_cast<std::uint32_t>(6 + body.size()));
        put16(file_, 0xF100);
        file_.insert(file_.end(), body.begin(), body.end());
    }

    void beginFrame(int delayMs = 0) {
        frame_.clear();
        chunks_ = 0;
        delay_ = delayMs;
    }
    void chunk(unsigned type, const Bytes& data) {
        // The size covers the 6-byte header and the padding byte: 9 data bytes give a chunk of 16.
        put32(frame_, static_cast<std::uint32_t>(6 + data.size() + (data.size() & 1)));
        put16(frame_, type);
        frame_.insert(frame_.end(), data.begin(), data.end());
        if (data.size() & 1) frame_.push_back(0);   // chunks stay even-sized
        ++chunks_;
    }
    void endFrame() {
        std::size_t at = file_.size();
        // These offsets are taken here, after any prefix chunk, so they point at real frames.
        // finish puts them in the FLC header, where the second one lets a looping player go on
        // from the ring frame without showing frame 0 twice.
        if (frames_ == 0) firstFrame_ = at;
        if (frames_ == 1) secondFrame_ = at;
        // The frame header takes 16 bytes: size, type, chunk count, delay and six zero bytes.
        put32(file_, static_cast<std::uint32_t>(16 + frame_.size()));
        put16(file_, 0xF1FA);
        put16(file_, static_cast<unsigned>(chunks_));
        put16(file_, flc_ ? static_cast<unsigned>(delay_) : 0);
        Bytes zero(6, 0);
        file_.insert(file_.end(), zero.begin(), zero.end());
        file_.insert(file_.end(), frame_.begin(), frame_.end());
        ++frames_;
    }
    // Finishes the file; frames counted in the header exclude a ring frame.
    Bytes finish(int headerFrames) {
        set32(file_, 0, static_cast<std::uint32_t>(file_.size()));
        set16(file_, 6, static_cast<unsigned>(headerFrames));
        if (flc_) {
            set32(file_, 80, static_cast<std::uint32_t>(firstFrame_));
            set32(file_, 84, static_cast<std::uint32_t>(secondFrame_));
        }
        return file_;
    }

private:
    int width_, height_;
    bool flc_;
    Bytes file_, frame_;
    int chunks_ = 0, frames_ = 0, delay_ = 0;
    std::size_t firstFrame_ = 0, secondFrame_ = 0;
};

// Test pictures: a diagonal gradient with a box that moves with the frame number.
inline Image testPicture(int width, int height, int frame) {
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.at(x, y) = static_cast<std::uint8_t>((x / 4 + y / 4) & 0x3F);
    // The box moves 7 pixels right and 5 down a frame, wrapping round. The lower limit of 1 avoids
    // a modulo by zero when the picture is no larger than the box.
    int bx = (frame * 7) % std::max(width - 8, 1), by = (frame * 5) % std::max(height - 6, 1);
    for (int y = by; y < std::min(by + 6, height); ++y)
        for (int x = bx; x < std::min(bx + 8, width); ++x) img.at(x, y) = static_cast<std::uint8_t>(200 + frame % 40);
    // Changes every third pixel of the bottom row in some frames, which gives the delta encoders
    // many short packets with small gaps.
    if (frame % 3 == 1 && height > 2)
        for (int x = 0; x < width; x += 3) img.at(x, height - 1) = static_cast<std::uint8_t>(100 + frame);
    return img;
}

// A picture of short literals and runs, as drawn and dithered animations give: segments of 1 to 8
// different pixels between runs of 3 to 20 (now and then up to 120) of one colour.
inline Image busyPicture(int width, int height, std::uint32_t seed) {
    Image img(width, height);
    // The picture depends only on the seed, so failures can be repeated. Adding or reordering
    // calls to next changes every picture made here.
    std::uint32_t s = seed * 2654435761u + 1;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after short periods, so they are dropped
        // before next() & 1 and the modulos use the value.
        return s >> 8;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            const bool run = (next() & 1) != 0;
            int n = run ? 3 + static_cast<int>(next() % 18) : 1 + static_cast<int>(next() % 8);
            if (run && next() % 16 == 0) n = 20 + static_cast<int>(next() % 100);
            const auto v = static_cast<std::uint8_t>(next());
            // A run or literal that would pass the right edge is cut there, and the next row
            // starts a new one.
            for (int i = 0; i < n && x < width; ++i, ++x) img.at(x, y) = run ? v : static_cast<std::uint8_t>(next());
        }
    return img;
}

// A 256-colour palette in 6-bit (scale64) or 8-bit components.
inline std::vector<ColourPacket> testPalette(bool scale64, int shift = 0) {
    ColourPacket p{0, {}};
    for (int i = 0; i < 256; ++i) {
        // The three components follow different patterns, so swapped channels show. Entry 100 is
        // 44, 155, 188, or 11, 38, 47 on the 64-level scale.
        int r = (i * 3 + shift) & 0xFF, g = (255 - i + shift * 2) & 0xFF, b = (i * 7) & 0xFF;
        if (scale64) {
            r >>= 2;
            g >>= 2;
            b >>= 2;
        }
        p.rgb.push_back(static_cast<std::uint8_t>(r));
        p.rgb.push_back(static_cast<std::uint8_t>(g));
        p.rgb.push_back(static_cast<std::uint8_t>(b));
    }
    return {p};
}

// A one-frame picture: a 2 x 1 8-bit BMP, white then black.
inline Bytes tinyBmp() {
    Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    put32(bmp, 14 + 40 + 8);
    put32(bmp, 40);
    put32(bmp, 2);
    put32(bmp, 1);
    put16(bmp, 1);
    put16(bmp, 8);
    // The fifth of these fields is the number of palette colours. Its value of 2 keeps the palette
    // to 8 bytes, matching the data offset of 62 above.
    for (int i = 0; i < 6; ++i) put32(bmp, i == 4 ? 2 : 0);
    // Two palette entries come first, black and white, then the pixels 1 and 0 with two bytes that
    // pad the row to four.
    for (std::uint8_t v : {0, 0, 0, 0, 255, 255, 255, 0, 1, 0, 0, 0}) bmp.push_back(v);
    return bmp;
}

}  // namespace fliwriter
