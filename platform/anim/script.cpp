// Animation script parsing: header check, comments, blank lines, one file name a line.
#include "platform/anim/script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace anim {

namespace {

// An all-blank string makes the two bounds meet, so the result is empty rather than a negative
// length. The whitespace removed includes the '\r' that getline leaves at the end of a CRLF line.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool isHeader(const std::string& line) {
    std::string t = trim(line);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
    return t == "ANIMSCRIPT";
}

}  // namespace

bool looksLikeScript(const std::string& text) {
    // A UTF-8 byte order mark is stepped over before the header is compared. parseScript needs no
    // such step, because the mark goes away with the header line it discards.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::size_t end = text.find('\n', start);
    return isHeader(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::vector<std::string> parseScript(const std::string& text) {
    std::vector<std::string> files;
    if (!looksLikeScript(text)) return files;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);   // header
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        files.push_back(t);
    }
    return files;
}

}  // namespace anim
