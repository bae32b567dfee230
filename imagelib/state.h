// The one set of state that every function of libobutil shares: display depth and channel
// layout, clip area, palette and fade flags, the current, icon and saved palettes, the index
// map, and the palette-table and FLI-player parts kept by their own functions.
//
// The state lives in POSIX shared memory so that every process of the user that loads the
// library sees the same values (a depth set by one program applies to the others):
// - the segment is "/corvane-obutil-<uid>" (shm_open, mode 0600, refused unless owned by the user);
//   the environment variable CORVANE_OBUTIL_SHM may name another segment, and the value "private"
//   gives the process a state of its own (tests use it to run side by side);
// - it is mapped once per process at the first call of obutilState();
// - attaching is serialised by a write lock (fcntl) on byte 0 of the segment; every process that
//   has the state mapped holds a read lock on byte 1 until it ends. A process that finds no such
//   reader (the first program of a session, or the first after all others ended or crashed)
//   sizes the segment and writes the initial values, as does one that finds a segment of another
//   layout; the others only map it.
// The members hold plain data only (no pointers, no handles): process-local things such as the
// palette object SHOWTGA created live in obutilProcessState().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "imagelib/fli_state.h"
#include "imagelib/palettetable_state.h"

namespace gdi {
class Palette;
}

namespace obutil {

// A palette entry as the library's palettes store it: red, green, blue and a byte not compared.
struct PaletteQuad {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

// How a 15/16-bit display pixel holds its three 5-bit channels: value = (pixel >> shift) & mask.
struct ChannelLayout {
    std::int16_t redShift, greenShift, blueShift;
    std::int16_t redMax, greenMax, blueMax;
    std::int16_t redMask, greenMask, blueMask;
};

constexpr std::uint32_t kStateMagic = 0x4F425354;  // "OBST"

struct ObutilState {
    std::uint32_t magic;
    std::uint32_t layoutBytes;  // sizeof(ObutilState) of the build that initialised the segment

    std::int16_t DisplayDepth;  // 4, 8, 15, 16 or 24
    std::int16_t PixelBytes;    // 1, 2 or 3
    ChannelLayout Layout;
    std::int16_t ScreenWidth, ScreenHeight;
    std::int16_t ClipArea[4];  // left, top, right, bottom (inclusive)
    std::int16_t PaletteFlag;
    std::int16_t FadeFlag;
    std::int16_t IconPaletteReady;  // nonzero once SETPELDEPTH prepared the two icon palette forms

    PaletteQuad CurrentPalette[256];
    PaletteQuad IconSearchPalette[256];  // the icon palette as red, green, blue, 0
    std::uint8_t IconColorMap[768];      // the icon palette as a TGA colour map: blue, green, red
    std::uint8_t SavedPalette[768];      // red, green, blue per entry (SAVESYSPAL)
    std::uint8_t IndexMap[256];          // colour index -> palette index (thumbnails, FLI colour chunks)

    // ---- parts kept by the conversion functions and the FLI player -----------------------
    PaletteTableState paletteTable;
    FliPlayerState fli;
};

// The shared state, mapped and initialised at the first call.
ObutilState& obutilState();

// Things of the library that cannot be shared between processes.
struct ProcessState {
    std::shared_ptr<gdi::Palette> CreatedPalette;  // palette SHOWTGA created and still owns
};
ProcessState& obutilProcessState();

// The library's built-in 256-colour icon palette: red, green, blue per entry.
const std::uint8_t* IconPalette();

// Index 0..254 of the entry of palette (256 entries) nearest to (red, green, blue); entry 255 is
// never chosen, ties go to the lowest index.
int NearestPaletteIndex(int red, int green, int blue, const PaletteQuad* palette);

// Writes the initial values into s (used when a segment is created, and by tests).
void initialiseState(ObutilState& s);
// Maps the shared segment of that name (creating and initialising it as above); nullptr when it
// cannot be opened, is not the user's or cannot be sized. obutilState() uses it at the first call.
ObutilState* mapSharedState(const std::string& name);

}  // namespace obutil
