// FLI/FLC animation decoding: the file header, the frame index and the chunks of one frame
// decoded into an 8-bit picture and its palette. Every write is clipped to the picture and
// to 256 palette entries, every read to the chunk it belongs to. No Qt, no files: bytes in.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace anim {

// Chunk and file type codes of the published flic format.
enum ChunkType : std::uint16_t {
    kColor256 = 4,    // palette, 8 bits per component
    kDeltaFlc = 7,    // word-oriented delta (SS2)
    kColor64 = 11,    // palette, 6 bits per component
    kDeltaFli = 12,   // line-coded byte delta (LC)
    kBlack = 13,
    kByteRun = 15,    // BRUN
    kCopy = 16,       // uncompressed picture
    kPostage = 18,    // thumbnail, not shown
    kPrefix = 0xF100, // file-level prefix chunk before the first frame
    kFrame = 0xF1FA,
};
constexpr std::uint16_t kFliMagic = 0xAF11;
constexpr std::uint16_t kFlcMagic = 0xAF12;

// Largest picture accepted (pixels); bigger headers are refused rather than allocated.
constexpr std::size_t kMaxPixels = std::size_t(8192) * 8192;

// An 8-bit picture with its 256-entry palette (R, G, B bytes, 0..255).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;       // width * height, row 0 first
    std::array<std::uint8_t, 768> palette{};
    void reset(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * h, 0);
        palette.fill(0);
    }
};

// Where the chunks of a frame write. stride is the distance between rows in bytes.
struct FrameTarget {
    std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;
    std::uint8_t* palette = nullptr;        // 768 bytes
    const std::uint8_t* pixelMap = nullptr; // when set, every index written goes through it
    // Byte-run rows end after their packet count (a count of 0 leaves the row); otherwise
    // at the row's width with the count ignored, as wide pictures need.
    bool byteRunPacketCount = false;
    static FrameTarget of(Picture& p) {
        return FrameTarget{p.pixels.data(), p.width, p.height, p.width, p.palette.data()};
    }
};

// What the chunks of one frame changed.
struct FrameReport {
    int firstRow = -1, lastRow = -1;   // rows whose pixels were written (-1: none)
    std::bitset<256> colours;          // palette entries set
    bool colour64 = false;             // some entries came from a 6-bit colour chunk
    bool malformed = false;            // a chunk ran past its data or its frame
    void touchRows(int first, int last);
};

// Decodes one chunk (type and its data after the 6-byte header).
void decodeChunk(std::uint16_t type, const std::uint8_t* data, std::size_t size, FrameTarget& target,
                 FrameReport& report);

// Walks the chunks of a frame body (the bytes after the 16-byte frame header): at most
// chunkCount chunks, each starting where the previous one's size ends, none past the body
// (a chunk running past it is cut at the body's end). Returns false when the body was malformed.
template <class Visit>
bool forEachChunk(const std::uint8_t* body, std::size_t size, int chunkCount, Visit&& visit) {
    std::size_t pos = 0;
    for (int c = 0; c < chunkCount; ++c) {
        if (size - pos < 6) return pos >= size;
        std::uint32_t chunkSize = static_cast<std::uint32_t>(body[pos] | body[pos + 1] << 8 | body[pos + 2] << 16) |
                                  static_cast<std::uint32_t>(body[pos + 3]) << 24;
        std::uint16_t type = static_cast<std::uint16_t>(body[pos + 4] | body[pos + 5] << 8);
        if (chunkSize < 6) return false;
        std::size_t dataSize = chunkSize - 6;
        bool cut = dataSize > size - pos - 6;
        if (cut) dataSize = size - pos - 6;
        visit(type, body + pos + 6, dataSize);
        if (cut) return false;
        pos += 6 + dataSize;
    }
    return true;
}

// Decodes the chunks of a frame body, walked as forEachChunk does.
void decodeFrameBody(const std::uint8_t* body, std::size_t size, int chunkCount, FrameTarget& target,
                     FrameReport& report);

// File header fields the player uses.
struct FlicHeader {
    std::uint32_t size = 0;
    std::uint16_t magic = 0;
    int frames = 0;          // frames of the animation, the ring frame not counted
    int width = 0, height = 0;
    int depth = 8;
    int speedMs = 0;         // design time between frames
};

enum class FlicError { None, NotFlic, BadSize, NoFrames };

// An animation in memory with the offsets of its frame chunks.
class FlicFile {
public:
    // Parses the header and indexes the frames; the bytes are kept.
    FlicError parse(std::vector<std::uint8_t> bytes);

    const FlicHeader& header() const { return header_; }
    int width() const { return header_.width; }
    int height() const { return header_.height; }
    int frameCount() const { return frameCount_; }     // playable frames (not the ring frame)
    bool hasRingFrame() const { return static_cast<int>(frames_.size()) > frameCount_; }
    int storedFrames() const { return static_cast<int>(frames_.size()); }
    // Time to show frame i: its own delay when the frame header gives one, else the design speed.
    int frameDelayMs(int i) const;

    // Decodes stored frame i (frameCount() is the ring frame when present) onto the picture,
    // which holds the previous frame (or a fresh black picture for frame 0).
    FrameReport decodeFrame(int i, Picture& picture, bool byteRunPacketCount = false) const;
    // A fresh picture of the animation's size.
    void startPicture(Picture& picture) const { picture.reset(header_.width, header_.height); }

private:
    struct FrameEntry {
        std::size_t offset, size;
        int chunks;
        int delayMs;
    };
    std::vector<std::uint8_t> bytes_;
    FlicHeader header_;
    std::vector<FrameEntry> frames_;
    int frameCount_ = 0;
};

}  // namespace anim
