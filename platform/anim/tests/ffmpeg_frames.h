// Test helper: decodes an animation file with the ffmpeg program into RGB24 frames, the
// independent reference the decoder's pictures are compared with.
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace fliwriter {

// All frames ffmpeg decodes from path, each width * height * 3 bytes; empty on failure.
inline std::vector<std::vector<std::uint8_t>> ffmpegFrames(const std::string& path, int width, int height) {
    std::string cmd = "ffmpeg -v error -nostdin -i '" + path + "' -vsync passthrough -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
    std::vector<std::vector<std::uint8_t>> frames;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return frames;
    std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
    std::vector<std::uint8_t> buf(frameBytes);
    while (std::fread(buf.data(), 1, frameBytes, pipe) == frameBytes) frames.push_back(buf);
    pclose(pipe);
    return frames;
}

}  // namespace fliwriter
