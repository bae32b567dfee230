// PLAYFLI: open an FLI/FLC file, play its frames one call at a time into the caller's device
// context, rewind to the second frame, close. Frame bodies are read whole (sized from the
// frame header and checked against what the file holds) and decoded by the bounds-checked
// chunk decoder, each pixel mapped through the index map to the current palette.
#include "imagelib/fli_player.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "imagelib/libfile.h"
#include "imagelib/state.h"
#include "platform/anim/flc.h"
#include "platform/gdi/dc.h"

namespace obutil {

namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr int kDefaultWidth = 320, kDefaultHeight = 200;
constexpr int kMaxSide = 4096;
constexpr int kMaxPrefixChunks = 8;

// What the opening process keeps for itself: the open file, the picture, the chunk area and
// the display objects. Valid while generation matches the shared state's.
struct FliProcess {
    std::uint32_t generation = 0;
    std::unique_ptr<LibFile> file;
    std::uint64_t position = 0;
    std::vector<std::uint8_t> frameBuffer;   // palette indices, row 0 first
    std::vector<std::uint8_t> chunkArea;     // one frame body and the next frame's header
    std::vector<std::uint8_t> padded;        // rows padded to 4 bytes for drawing, when needed
    std::array<std::uint8_t, 768> colours{};  // the animation's own colours, as read
    std::unique_ptr<gdi::DC> memory;
    gdi::SurfacePtr bitmap;
};

FliProcess& local() {
    static FliProcess p;
    return p;
}

bool isCurrent(const FliPlayerState& st) {
    const FliProcess& p = local();
    return p.file && st.ownerPid == ::getpid() && p.generation == st.generation;
}

std::size_t readAt(FliProcess& p, std::uint64_t at, std::uint8_t* into, std::size_t n) {
    if (at != p.position) {
        if (!p.file->skip(static_cast<std::int64_t>(at) - static_cast<std::int64_t>(p.position))) return 0;
        p.position = at;
    }
    std::size_t got = p.file->read(into, n);
    p.position += got;
    return got;
}

// Largest frame accepted for a picture: a full copy and a full palette several times over.
std::size_t maxFrameBytes(const FliPlayerState& st) {
    return 4 * static_cast<std::size_t>(st.Width) * st.Height + 65536;
}

void closePlayer(FliPlayerState& st) {
    FliProcess& p = local();
    p.file.reset();
    p.frameBuffer = {};
    p.chunkArea = {};
    p.padded = {};
    p.memory.reset();
    p.bitmap.reset();
    p.generation = 0;
    if (st.ownerPid == ::getpid()) st.ownerPid = 0;
}

// Plays the frame whose header is in FliFrameHeader (ReadFliFrame).
bool readFliFrame(ObutilState& s) {
    FliPlayerState& st = s.fli;
    FliProcess& p = local();
    const std::uint8_t* h = st.FliFrameHeader;
    if (le16(h + 4) != anim::kFrame) return false;
    std::uint32_t size = le32(h);
    if (size < 16 || size > maxFrameBytes(st)) return false;
    p.chunkArea.resize(size);
    std::size_t got = readAt(p, st.NextFramePosition + 16, p.chunkArea.data(), size);
    if (got < size - 16) {
        // The file does not hold this frame: nothing is decoded and playing stops here.
        std::fill(std::begin(st.FliFrameHeader), std::end(st.FliFrameHeader), 0);
        return false;
    }
    const int chunks = le16(h + 6);
    int first = -1, last = -1;
    auto touch = [&](int a, int b) {
        if (a < 0 || b < a) return;
        first = first < 0 ? a : std::min(first, a);
        last = std::max(last, b);
    };
    anim::FrameTarget t;
    t.pixels = p.frameBuffer.data();
    t.width = st.Width;
    t.height = st.Height;
    t.stride = st.Width;
    t.palette = p.colours.data();
    t.pixelMap = s.IndexMap;
    t.byteRunPacketCount = true;
    anim::forEachChunk(p.chunkArea.data(), size - 16, chunks, [&](std::uint16_t type, const std::uint8_t* data, std::size_t n) {
        anim::FrameReport r;
        anim::decodeChunk(type, data, n, t, r);
        if (r.colours.any()) {
            // 6-bit colours are compared as value x 4; 8-bit ones as they are.
            const int mask = r.colour64 ? 0xFC : 0xFF;
            for (int i = 0; i < 256; ++i)
                if (r.colours.test(static_cast<std::size_t>(i)))
                    s.IndexMap[i] = static_cast<std::uint8_t>(NearestPaletteIndex(
                        p.colours[i * 3] & mask, p.colours[i * 3 + 1] & mask, p.colours[i * 3 + 2] & mask, s.CurrentPalette));
        }
        if (type == anim::kDeltaFli || type == anim::kDeltaFlc) touch(r.firstRow, r.lastRow);
        else if (type == anim::kBlack || type == anim::kByteRun || type == anim::kCopy) touch(0, st.Height - 1);
    });
    st.ChangedRows[0] = static_cast<std::int16_t>(first);
    st.ChangedRows[1] = static_cast<std::int16_t>(last);
    st.NextFramePosition += size;
    if (got == size) std::copy(p.chunkArea.end() - 16, p.chunkArea.end(), st.FliFrameHeader);
    else std::fill(std::begin(st.FliFrameHeader), std::end(st.FliFrameHeader), 0);
    return true;
}

// Copies rows first..last of the picture into the bitmap and from there to the caller at (x, y + first).
void showRows(ObutilState& s, gdi::DC* dc, int x, int y, int first, int last) {
    FliPlayerState& st = s.fli;
    FliProcess& p = local();
    if (!dc || first < 0 || last < first) return;
    const int w = st.Width, n = last - first + 1;
    gdi::BitmapInfo info;
    info.width = w;
    info.height = -st.Height;
    info.bitCount = 8;
    info.colors.resize(256);
    for (int i = 0; i < 256; ++i)
        info.colors[i] = static_cast<std::uint32_t>(s.CurrentPalette[i].blue) |
                         static_cast<std::uint32_t>(s.CurrentPalette[i].green) << 8 |
                         static_cast<std::uint32_t>(s.CurrentPalette[i].red) << 16;
    const std::uint8_t* bits = p.frameBuffer.data();
    if (w % 4) {
        const int stride = (w + 3) & ~3;
        p.padded.assign(static_cast<std::size_t>(stride) * st.Height, 0);
        for (int r = first; r <= last; ++r)
            std::copy_n(p.frameBuffer.data() + static_cast<std::size_t>(r) * w, w, p.padded.data() + static_cast<std::size_t>(r) * stride);
        bits = p.padded.data();
    }
    p.memory->stretchDIBits(0, first, w, n, 0, first, w, n, bits, info, gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
    dc->bitBlt(x, y + first, w, n, p.memory.get(), 0, first, gdi::SRCCOPY);
}

std::int16_t openPlayer(ObutilState& s, const char* file, int x, int y, gdi::DC* dc) {
    FliPlayerState& st = s.fli;
    if (isCurrent(st)) closePlayer(st);   // a second open closes the first
    FliProcess& p = local();
    if (!dc || !file) return -1;
    auto f = std::make_unique<LibFile>(file, LibFile::Read);
    if (!f->isOpen()) return -1;
    p.file = std::move(f);
    p.position = 0;
    std::uint8_t header[128];
    if (p.file->read(header, sizeof header) != sizeof header) {
        closePlayer(st);
        return -1;
    }
    p.position = sizeof header;
    std::copy(header, header + 128, st.FliFileHeader);
    int w = le16(header + 8), h = le16(header + 10);
    if (w == 0 || h == 0) {
        w = kDefaultWidth;
        h = kDefaultHeight;
    }
    if (w > kMaxSide || h > kMaxSide) {
        closePlayer(st);
        return -1;
    }
    st.Width = static_cast<std::uint16_t>(w);
    st.Height = static_cast<std::uint16_t>(h);

    // The first frame: prefix chunks before it are stepped over.
    std::uint64_t at = 128;
    std::uint8_t frame[16] = {0};
    for (int i = 0; i <= kMaxPrefixChunks; ++i) {
        std::fill(std::begin(frame), std::end(frame), 0);
        if (readAt(p, at, frame, 16) != 16) break;
        std::uint32_t size = le32(frame);
        if (le16(frame + 4) == anim::kFrame || size < 16 || size > maxFrameBytes(st) + (1u << 20)) break;
        at += size;
    }
    std::copy(frame, frame + 16, st.FliFrameHeader);
    st.NextFramePosition = static_cast<std::uint32_t>(at);
    st.RewindPosition = static_cast<std::uint32_t>(at + le32(frame));
    st.ChangedRows[0] = st.ChangedRows[1] = -1;

    p.frameBuffer.assign(static_cast<std::size_t>(w) * h, 0);
    p.colours.fill(0);
    p.memory = gdi::DC::createCompatible(*dc);
    p.bitmap = p.memory->createCompatibleBitmap(w, h);
    p.memory->selectBitmap(p.bitmap);
    st.ownerPid = ::getpid();
    p.generation = ++st.generation;

    readFliFrame(s);  // the first frame is played whatever the file's type (command 2 checks it)
    showRows(s, dc, x, y, 0, h - 1);
    return static_cast<std::int16_t>(le16(header + 6));
}

}  // namespace

const std::uint8_t* fliFrameBuffer() {
    return isCurrent(obutilState().fli) ? local().frameBuffer.data() : nullptr;
}

}  // namespace obutil

OBUTIL_EXPORT std::int16_t PLAYFLI(const char* file, std::int16_t x, std::int16_t y, OBHDC dc, std::int16_t command) {
    using namespace obutil;
    ObutilState& s = obutilState();
    FliPlayerState& st = s.fli;
    auto* target = static_cast<gdi::DC*>(dc);
    switch (command) {
        case kFliOpen: return openPlayer(s, file, x, y, target);
        case kFliNext: {
            if (!isCurrent(st)) return -1;
            std::uint16_t magic = le16(st.FliFileHeader + 4);
            if ((magic == anim::kFliMagic || magic == anim::kFlcMagic) && readFliFrame(s))
                showRows(s, target, x, y, st.ChangedRows[0], st.ChangedRows[1]);
            return -1;
        }
        case kFliClose:
            if (isCurrent(st)) closePlayer(st);
            return -1;
        case kFliRewind: {
            if (!isCurrent(st)) return -1;
            FliProcess& p = local();
            std::fill(std::begin(st.FliFrameHeader), std::end(st.FliFrameHeader), 0);
            readAt(p, st.RewindPosition, st.FliFrameHeader, 16);
            st.NextFramePosition = st.RewindPosition;
            return -1;
        }
        default: return -1;
    }
}
