// Pictures and readers: the date pictures on 2 January 1995, the rounding and sign faults of the
// number pictures, the decimals a picture calls for, typed numbers and dates read back.
#include <gtest/gtest.h>

#include <cmath>

#include "common/fileutil.h"
#include "present/pictures.h"
#include "present/show/destinationword.h"

namespace {

// Checks the conversions between stored values and text in both directions, each test running a
// table of inputs against exact results. The first tests format dates and numbers by a picture;
// the later ones read typed text back into a number or a yyyymmdd date. The tests call plain
// functions and need no fixture. An empty date picture shows the same as mm/dd/yy.
TEST(DatePictures, ShowTheSecondOfJanuary1995) {
    const struct {
        const char* picture;
        const char* shown;
    } cases[] = {{"m/d/yy", "1/2/95"},         {"d-mmm-yy", "2-Jan-95"},         {"mmm-yy", "Jan-95"},
                 {"mm/dd/yy", "01/02/95"},     {"mm-dd-yy", "01-02-95"},         {"mm-dd-yyyy", "01-02-1995"},
                 {"mm/dd/yyyy", "01/02/1995"}, {"mmmm-dd-yy", "January-02-95"},  {"mmmm-dd-yyyy", "January-02-1995"},
                 {"", "01/02/95"}};
    for (const auto& c : cases) EXPECT_EQ(FormatDatePicture("19950102", c.picture), c.shown) << c.picture;
}

// Halves round away from zero on the decimal digits as written: 1.005 is stored slightly below
// that value, so rounding the binary number would give 1.00, not 1.01. A carry may lengthen the
// result or raise the exponent, as 9.995 becoming 1.00E+01 shows. The sign is decided after
// rounding, so -0.004 has none.
TEST(NumberPictures, RoundTheDecimalValueAndShowNoMinusOnZero) {
    const struct {
        const char* picture;
        double value;
        const char* shown;
    } cases[] = {
        {"0.00", 1.005, "1.01"},          {"0.00", 2.675, "2.68"},          {"0.00", -1.005, "-1.01"},
        {"0.00", -0.004, "0.00"},         {"0", -0.4, "0"},                 {"$#,##0.00", -0.001, "$0.00"},
        {"0.00E+00", -0.0, "0.00E+00"},   {"0%", -0.004, "0%"},             {"0.00%", 0.125, "12.50%"},
        {"#,##0.00", 999999.995, "1,000,000.00"}, {"0.00E+00", 9.995, "1.00E+01"}, {"0.0E+00", 1.25e-7, "1.3E-07"},
        {"000", 5, "005"},                {"0", 1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumberPicture(c.value, c.picture), c.shown) << c.picture << " " << c.value;
}

// The expected counts match the characters after the point, not just the digits: "0.00%" has 3 and
// "0.00E+00" has 6.
TEST(NumberPictures, DecimalsAPictureCallsFor) {
    EXPECT_EQ(DecimalPlaces("0.00"), 2);
    EXPECT_EQ(DecimalPlaces("$#,##0.00"), 2);
    EXPECT_EQ(DecimalPlaces("0.00%"), 3);
    EXPECT_EQ(DecimalPlaces("0.00E+00"), 6);
    EXPECT_EQ(DecimalPlaces("#,##0"), 0);
}

// Currency signs and commas are dropped and reading stops where the number ends, so "1.2.3" gives
// 1.2 and "abc" gives 0. A percent picture divides by 100: "50%" reads as 0.5.
TEST(TypedNumbers, ReadTheLeadingNumberOfTheCleanedText) {
    const struct {
        const char* text;
        const char* picture;
        double value;
    } cases[] = {{"$1,234.50", "$#,##0.00", 1234.5}, {"12.50", "0.00", 12.5},   {"abc", "0", 0},
                 {"", "0", 0},                       {"-1.5e2x", "0", -150},    {"1.2.3", "0.00", 1.2},
                 {"12.50%", "0.00%", 0.125},         {"50%", "0%", 0.5},        {"1.23E+03", "0.00E+00", 1230},
                 {"+7", "0", 7}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadTypedNumber(c.text, c.picture), c.value) << c.text;
    // 400 nines exceed the range of a double; the result must stay infinite so a caller can tell
    // it from a number that fits.
    EXPECT_TRUE(std::isinf(ReadTypedNumber(std::string(400, '9'), "0"))) << "too large for any column";
}

// Six bare digits count as a date just when the flag allows them. A month and year without a day
// give the first, so "1/95" is 19950101. Blank text is a valid empty date, unlike text that is
// refused.
TEST(TypedDates, ReadTheFormsThePicturesWrite) {
    const struct {
        const char* text;
        bool sixDigits;
        const char* date;  // "-" for no date
    } cases[] = {
        {"010295", true, "19950102"},     {"1/2/95", false, "19950102"},     {"01-02-1995", false, "19950102"},
        {"2-Jan-95", false, "19950102"},  {"January-02-95", false, "19950102"}, {"jan-95", false, "19950101"},
        {"1/95", false, "19950101"},      {"2/29/1996", false, "19960229"},  {"", false, ""},
        {"   ", true, ""},                {"010295", false, "-"},           {"2/29/95", false, "-"},
        {"13/1/95", false, "-"},          {"1/2", false, "-"},              {"hello", false, "-"},
        {"1/2/95/7", false, "-"},         {"Janu-02-95", false, "-"},        {"0/1/95", false, "-"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> d = ReadTypedDate(c.text, c.sixDigits);
        // An empty optional means refused, while an empty string inside it means no date was
        // typed; "-" keeps the two apart in the table.
        if (std::string(c.date) == "-") EXPECT_FALSE(d) << c.text;
        else EXPECT_EQ(d.value_or("none"), c.date) << c.text;
    }
}

// Outer blanks go in each case, but capitals need both brackets: "<Half" is returned as it stands.
TEST(StripAngleBrackets, CapitalisesTheInsideOfABracketedWord) {
    EXPECT_EQ(StripAngleBrackets("  <Next> "), "NEXT");
    EXPECT_EQ(StripAngleBrackets("<first>"), "FIRST");
    EXPECT_EQ(StripAngleBrackets(" Intro "), "Intro");
    EXPECT_EQ(StripAngleBrackets("<Half"), "<Half");
    EXPECT_EQ(StripAngleBrackets("<>"), "");
}

}  // namespace
