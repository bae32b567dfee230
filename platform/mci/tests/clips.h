// Small clips made by ffmpeg for the media tests, and what ffprobe says of them.
#pragma once

#include <cstdint>
#include <string>

namespace cliptest {

// True when ffmpeg and ffprobe are on PATH.
bool havePeers();
// Runs ffmpeg with these arguments (after "-v error -y") writing path; true when the file was made.
bool makeClip(const std::string& arguments, const std::string& path);
// ffprobe's decoded frame count of the first picture stream; -1 on failure.
std::int64_t probeFrames(const std::string& path);
// ffprobe's duration of the file in milliseconds; -1 on failure.
std::int64_t probeDurationMs(const std::string& path);
// A folder of the test program's own, made once.
const std::string& clipFolder();

}  // namespace cliptest
