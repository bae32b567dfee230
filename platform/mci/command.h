// The media command strings as the interpreter reads them: words separated by blanks (a run of blanks
// counts as one; "double quotes" keep blanks in a word), the command, the device or alias, then the
// command's own keywords in any order, without regard to case. Parsing alone: nothing is carried out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mci {

enum class Verb { Open, Close, Play, Stop, Pause, Resume, Step, Seek, Status, Put, Window, Set };

struct Rectangle {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
};

struct ParsedCommand {
    Verb verb = Verb::Open;
    std::string target;  // open: a file or a device type; otherwise an alias, a device type or "all"
    bool wait = false, notify = false;
    // open
    std::string type, alias, style;
    // play, seek
    std::optional<std::int64_t> from, to;
    bool toStart = false, toEnd = false;
    // step
    std::int64_t by = 1;
    // status: "mode", "length", "position", "ready"
    std::string item;
    // put destination [at x y w h]
    std::optional<Rectangle> destination;  // "at x y w h" given; w 0 h 0: the clip's size
    bool destinationGiven = false;
    // window handle n | handle default, state show | hide, text caption
    std::optional<std::int64_t> handle;
    bool handleDefault = false;
    std::string state;
    std::optional<std::string> caption;
    // set time format frames | milliseconds | ms
    std::string timeFormat;
};

// The text with its ASCII capitals made small, as command words are compared.
std::string lowerWord(std::string s);

// The words of a command string (quotes removed).
std::vector<std::string> splitCommandWords(const std::string& text);

// Parses one command string; 0 or an error number of errors.h.
int parseCommand(const std::string& text, ParsedCommand& out);

}  // namespace mci
