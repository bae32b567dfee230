// Clip making and probing through the ffmpeg command-line tools.
#include "clips.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace cliptest {
namespace {

// Runs the tools through the shell to make clips and to read facts about them from their printed
// output, with a folder per process to hold the clips. A command that cannot start or prints
// nothing yields an empty string, which the probes turn into -1.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 256> buf;
    while (std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    ::pclose(p);
    return out;
}

}  // namespace

bool havePeers() {
    return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0;
}

// Success needs both a zero exit status and the file itself. The arguments reach the shell as they
// stand, so the caller quotes them.
bool makeClip(const std::string& arguments, const std::string& path) {
    const std::string command = "ffmpeg -nostdin -v error -y " + arguments + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

// Counts by decoding the whole first video stream, so it does not rely on a count stored in the
// file.
std::int64_t probeFrames(const std::string& path) {
    const std::string out = run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames -of csv=p=0 '" + path + "'");
    return out.empty() ? -1 : std::atoll(out.c_str());
}

std::int64_t probeDurationMs(const std::string& path) {
    const std::string out = run("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'");
    // Seconds become rounded milliseconds: "2.04" gives 2040.
    return out.empty() ? -1 : std::llround(std::atof(out.c_str()) * 1000.0);
}

const std::string& clipFolder() {
    static const std::string dir = [] {
        // The process number keeps test programs running side by side out of each other's clips.
        const auto d = std::filesystem::temp_directory_path() / ("corvane-clips-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

}  // namespace cliptest
