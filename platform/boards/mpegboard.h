// The MPEG board player library: initialised once per run, then per clip open, status (current and end
// frame), random access, play between two frames and close, all on one player at a time. The board's
// picture is a borderless window over the whole screen, with the clip's sound. Return values follow the
// board library: 0 for success, a negative number for failure (callers do not rely on them).
#pragma once

#include <cstdint>
#include <string>

namespace boards {

// The initialisation block: four fields, all 0 but the last (1) as the program fills it.
struct MpegInitBlock {
    std::int16_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    std::int16_t reserved3 = 0;
    std::int32_t mode = 1;
};

// The status block: the player fills the current and end positions (frames); the rest is unused.
struct MpegStatusBlock {
    std::int16_t state = 0;
    std::int32_t currentPosition = 0;
    std::int32_t endPosition = 0;
    std::int16_t reserved1 = 0;
    std::int32_t reserved2 = 0;
};

// Once per run; later calls do nothing.
int MP_Init(const MpegInitBlock& block);
// Opens a clip (a DOS or host path), closing one still open. A failed open leaves nothing open.
int MP_Open(const std::string& file);
// Current and end positions; 0 and 0 when nothing is open (also after a failed open).
int MP_GetStatus(MpegStatusBlock& status);
// Puts the next picture at this frame.
int MP_RandomAccess(std::int32_t frame);
// Plays from..to (frames) in the full-screen window; returns at once.
int MP_Play(std::int32_t from, std::int32_t to, std::int16_t flags);
// Closes the clip and its window; a second close does nothing.
int MP_Close();

// Observations for tests and the program: MP_Init calls that took effect, closes that closed something.
int mpegBoardInits();
int mpegBoardCloses();
bool mpegBoardOpen();

}  // namespace boards
