// Arbitrary text through the dialogs' number readers and the seconds picture: values stay finite, the
// picture always reads back within half a millisecond, milliseconds stay within the cap, and
// destination names come out trimmed with keywords only for the four words.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/dialogs/numbertext.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsSecondsPicture(const std::string& s) {
    std::size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digits || i >= s.size() || s[i] != '.') return false;
    const std::size_t decimals = s.size() - i - 1;
    for (std::size_t j = i + 1; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    return decimals >= 1 && decimals <= 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const double value = NumericValue(text);
    Check(std::isfinite(value));
    const std::string shown = FormatSeconds(value);
    Check(IsSecondsPicture(shown));
    const double back = NumericValue(shown);
    Check(std::fabs(back - value) <= 0.0005 + 1e-9 * std::fabs(value));
    // Showing what was shown changes nothing while a double still holds the thousandths.
    if (std::fabs(value) < 1e12) Check(FormatSeconds(back) == shown);

    const std::int32_t ms = TextToMilliseconds(text);
    Check(ms >= 0 && ms <= kMaxDelayMilliseconds);
    Check(MillisecondsText(ms) == FormatSeconds(ms / 1000.0));

    const DestinationText d = ParseDestination(text);
    const std::size_t first = text.find_first_not_of(' ');
    const bool bracketed = first != std::string::npos && text[first] == '<' && text.find_last_not_of(' ') > first &&
                           text[text.find_last_not_of(' ')] == '>';
    // A name is the trimmed text, or the capitals between the brackets as they stand.
    if (!bracketed) Check(d.text.empty() || (d.text.front() != ' ' && d.text.back() != ' '));
    switch (d.word) {
    case DestinationWord::First: Check(d.text == "FIRST"); break;
    case DestinationWord::Last: Check(d.text == "LAST"); break;
    case DestinationWord::Next: Check(d.text == "NEXT"); break;
    case DestinationWord::Previous: Check(d.text == "PREVIOUS"); break;
    case DestinationWord::Name: Check(d.text != "FIRST" || text.find('<') == std::string::npos); break;
    }
    return 0;
}
