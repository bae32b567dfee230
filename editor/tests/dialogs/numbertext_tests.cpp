// The number texts of the dialogs: values read as the old Val() reads them, seconds under "0.0##",
// milliseconds from seconds texts, and the destination keywords.
#include <gtest/gtest.h>

#include <limits>

#include "editor/dialogs/numbertext.h"

namespace {

// Checks the dialogs' text conversions through tables of inputs and expected results. NumericValue
// skips blanks, takes e or d as an exponent mark and stops at the first character that does not
// fit, so "3e+" gives 3; an overflow gives the largest double. FormatSeconds and MillisecondsText
// turn numbers into text, TextToMilliseconds goes the other way, and ParseDestination separates
// the keywords from plain names.
TEST(NumberText, NumericValueReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},       {"12", 12},       {" 1 000 ", 1000}, {"1.5", 1.5},   {".25", 0.25},
        {"1.2.3", 1.2},   {"-4", -4},       {"+7x", 7},       {"2e3", 2000},     {"2E+2", 200},  {"5d-1", 0.5},
        {"3e", 3},        {"3e+", 3},       {"1e999999", std::numeric_limits<double>::max()},
        {"00012.50", 12.5}, {"-", 0},       {".", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

// Trailing zeros go, but one decimal stays: 12.10 shows as 12.1 and 2 as 2.0. A negative value
// that rounds to zero shows no minus sign.
TEST(NumberText, SecondsShowOneToThreeDecimalsRoundedHalfAway) {
    struct Case {
        double value;
        const char* shown;
    } cases[] = {
        {0, "0.0"},          {1.5, "1.5"},        {1.23456, "1.235"}, {1.2345, "1.235"}, {1.2344, "1.234"},
        {2, "2.0"},          {99999.99, "99999.99"}, {100000, "100000.0"}, {0.0004, "0.0"}, {0.0005, "0.001"},
        {-2.25, "-2.25"},    {-0.0001, "0.0"},     {12.10, "12.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSeconds(c.value), c.shown) << c.value;
    EXPECT_EQ(MillisecondsText(1500), "1.5");
    EXPECT_EQ(MillisecondsText(0), "0.0");
    EXPECT_EQ(MillisecondsText(1235), "1.235");
    EXPECT_EQ(MillisecondsText(99999990), "99999.99");
    // Past the thousandths a double holds, the value shows as it is, still under the picture.
    const std::string huge = FormatSeconds(1e300);
    EXPECT_EQ(huge.substr(huge.size() - 2), ".0");
    // Reading the text back shows that the long form lost none of the value.
    EXPECT_DOUBLE_EQ(NumericValue(huge), 1e300);
}

// Half a millisecond rounds up, so 0.0005 gives 1 and 0.0004 gives 0. Negative times become 0, and
// the cap of 99999990 keeps even 1e300 within 32 bits.
TEST(NumberText, SecondsTextsBecomeWholeMillisecondsWithinTheCap) {
    struct Case {
        const char* text;
        std::int32_t ms;
    } cases[] = {{"", 0},        {"1.235", 1235}, {"2.5", 2500},       {"0.0004", 0},      {"0.0005", 1},
                 {"99999.99", 99999990}, {"100000", 99999990}, {"-3", 0},   {"1e300", 99999990}};
    for (const Case& c : cases) EXPECT_EQ(TextToMilliseconds(c.text), c.ms) << '"' << c.text << '"';
}

// A keyword needs both brackets; case and outer blanks do not matter. Other bracketed text counts
// as a name, without its brackets and in capitals, so <Current> yields CURRENT, while an unclosed
// "<Next" stays as typed.
TEST(NumberText, DestinationKeywords) {
    struct Case {
        const char* text;
        DestinationWord word;
        const char* word_text;
    } cases[] = {
        {"<First>", DestinationWord::First, "FIRST"},    {" <last> ", DestinationWord::Last, "LAST"},
        {"<NEXT>", DestinationWord::Next, "NEXT"},       {"<Previous>", DestinationWord::Previous, "PREVIOUS"},
        {"<Current>", DestinationWord::Name, "CURRENT"}, {"  FOLDER3 ", DestinationWord::Name, "FOLDER3"},
        {"<", DestinationWord::Name, "<"},               {"<>", DestinationWord::Name, ""},
        {"<Next", DestinationWord::Name, "<Next"},       {"", DestinationWord::Name, ""},
    };
    for (const Case& c : cases) {
        const DestinationText d = ParseDestination(c.text);
        EXPECT_EQ(d.word, c.word) << c.text;
        EXPECT_EQ(d.text, c.word_text) << c.text;
    }
}

}  // namespace
