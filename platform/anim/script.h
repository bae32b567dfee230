// Animation scripts: a small text format listing animation files to play one after another
// (format described in the README). Parsing only; the player loads the files.
#pragma once

#include <string>
#include <vector>

namespace anim {

constexpr int kMaxScriptEntries = 256;

// True when the text starts with the script's header line.
bool looksLikeScript(const std::string& text);

// The file names of a script, in order, as written (trimmed, comments and blanks dropped).
// Empty when the text is not a script.
std::vector<std::string> parseScript(const std::string& text);

}  // namespace anim
