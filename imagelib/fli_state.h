// FLI-player part of the library's shared state (kept by the animation player).
// Plain data only: it lives in shared memory that several processes map. The open file, the
// picture buffers and the display objects are the opening process's own (see fli_player.cpp);
// owner and generation say which process's open they belong to.
#pragma once

#include <cstdint>

struct FliPlayerState {
    std::int32_t ownerPid;            // process that opened the animation; 0 when none is open
    std::uint32_t generation;         // counts opens, so a process knows whether its open is current
    std::uint8_t FliFileHeader[128];  // header of the last file opened (kept after close)
    std::uint8_t FliFrameHeader[16];  // header of the frame to play next
    std::uint32_t RewindPosition;     // file offset of the second frame
    std::uint32_t NextFramePosition;  // file offset of the frame FliFrameHeader belongs to
    std::int16_t ChangedRows[2];      // first and last row changed by the last frame (-1: none)
    std::uint16_t Width, Height;      // picture size
};
