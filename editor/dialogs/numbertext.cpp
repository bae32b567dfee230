// Reading and showing the numbers of the dialogs' entry fields, and the destination keywords.
#include "editor/dialogs/numbertext.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/fileutil.h"

double NumericValue(const std::string& text) {
    // Blanks are dropped first, as Val() reads "1 000" as 1000.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            number += s[i];
            digits = true;
        } else if (s[i] == '.' && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        std::size_t firstDigit = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - firstDigit < 6) exponent += s[j++];
        if (j > firstDigit) number += exponent;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

std::string FormatSeconds(double value) {
    if (!std::isfinite(value)) value = 0.0;
    const bool negative = value < 0;
    // Rounded to three decimals, halves away from zero; the small bias keeps 1.2345 from reading as
    // 1.23449999.
    // Beyond 10^15 a double holds no thousandths to round.
    const double magnitude =
        std::fabs(value) < 1e15 ? std::floor(std::fabs(value) * 1000.0 + 0.5 + 1e-7) / 1000.0 : std::fabs(value);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.3f", magnitude);
    std::string out = buffer;
    while (out.size() >= 2 && out.back() == '0' && out[out.size() - 2] != '.') out.pop_back();
    if (negative && magnitude != 0.0) out.insert(out.begin(), '-');
    return out;
}

std::string MillisecondsText(std::int64_t milliseconds) { return FormatSeconds(static_cast<double>(milliseconds) / 1000.0); }

std::int32_t TextToMilliseconds(const std::string& secondsText) {
    const double ms = std::round(NumericValue(secondsText) * 1000.0);
    if (!(ms > 0)) return 0;
    if (ms >= kMaxDelayMilliseconds) return kMaxDelayMilliseconds;
    return static_cast<std::int32_t>(ms);
}

DestinationText ParseDestination(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.size() < 2 || trimmed.front() != '<' || trimmed.back() != '>') return {DestinationWord::Name, trimmed};
    const std::string word = UpperCase(trimmed.substr(1, trimmed.size() - 2));
    if (word == "FIRST") return {DestinationWord::First, word};
    if (word == "LAST") return {DestinationWord::Last, word};
    if (word == "NEXT") return {DestinationWord::Next, word};
    if (word == "PREVIOUS") return {DestinationWord::Previous, word};
    // "<Other>" is looked up as the name OTHER.
    return {DestinationWord::Name, word};
}
