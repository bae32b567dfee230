// Command strings as the actions send them (runs of blanks included) against what the parser makes of
// them, and the strings it refuses with their error numbers.
#include <gtest/gtest.h>

#include "platform/mci/command.h"
#include "platform/mci/errors.h"

namespace {

using mci::ParsedCommand;
using mci::Verb;

// Feeds command text straight to mci::parseCommand and checks the returned error number and the
// ParsedCommand it fills; no device is opened. The first test reuses one ParsedCommand for its
// whole sequence, so values of an earlier command must not show up in a later one. The second
// gives each refused string a fresh one and also asks errorText for a text.
TEST(CommandStrings, TheActionsStrings) {
    ParsedCommand c;
    ASSERT_EQ(mci::parseCommand("open C:\\CLIPS\\A.MPG  style overlapped type MCIMPEG alias clip", c), 0);
    EXPECT_EQ(c.verb, Verb::Open);
    EXPECT_EQ(c.target, "C:\\CLIPS\\A.MPG");
    EXPECT_EQ(c.style, "overlapped");
    EXPECT_EQ(c.type, "MCIMPEG");
    EXPECT_EQ(c.alias, "clip");

    ASSERT_EQ(mci::parseCommand("open B.MPG  style child type reelmagic alias clip", c), 0);
    EXPECT_EQ(c.style, "child");
    EXPECT_EQ(c.type, "reelmagic");

    // A negative position is accepted, a negative size is not: y = -4 parses here, while width -3
    // in Refusals gives kErrOutOfRange. Zero is a valid size.
    ASSERT_EQ(mci::parseCommand("put clip destination at 311 -4 0 0", c), 0);
    EXPECT_EQ(c.verb, Verb::Put);
    ASSERT_TRUE(c.destination);
    EXPECT_EQ(c.destination->x, 311);
    EXPECT_EQ(c.destination->y, -4);
    EXPECT_EQ(c.destination->width, 0);

    ASSERT_EQ(mci::parseCommand("put clip destination at 0 0 320 240", c), 0);
    EXPECT_EQ(c.destination->width, 320);
    EXPECT_EQ(c.destination->height, 240);

    // c still holds 320 x 240 from the command before, so this passes only if the parser clears
    // the old rectangle.
    ASSERT_EQ(mci::parseCommand("put clip destination", c), 0);
    EXPECT_TRUE(c.destinationGiven);
    EXPECT_FALSE(c.destination);  // the default rectangle

    ASSERT_EQ(mci::parseCommand("window clip handle 4711", c), 0);
    EXPECT_EQ(c.handle, 4711);
    // Keywords match in any case and the state is stored in lower case, but the alias keeps its
    // spelling.
    ASSERT_EQ(mci::parseCommand("WINDOW Clip STATE Show", c), 0);
    EXPECT_EQ(c.state, "show");
    EXPECT_EQ(c.target, "Clip");

    ASSERT_EQ(mci::parseCommand("step clip by 1", c), 0);
    EXPECT_EQ(c.by, 1);
    ASSERT_EQ(mci::parseCommand("status clip length", c), 0);
    EXPECT_EQ(c.item, "length");
    ASSERT_EQ(mci::parseCommand("  status   clip   mode  ", c), 0);
    EXPECT_EQ(c.item, "mode");
    // The quotes hold a path with blanks together as one word and are not part of the target.
    ASSERT_EQ(mci::parseCommand("open \"/home/me/my clips/a.wav\" alias sound", c), 0);
    EXPECT_EQ(c.target, "/home/me/my clips/a.wav");
    ASSERT_EQ(mci::parseCommand("play clip from 3 to 9 notify", c), 0);
    EXPECT_EQ(c.from, 3);
    EXPECT_EQ(c.to, 9);
    EXPECT_TRUE(c.notify);
    ASSERT_EQ(mci::parseCommand("seek clip to start", c), 0);
    EXPECT_TRUE(c.toStart);
    // The short unit name is stored under its long form.
    ASSERT_EQ(mci::parseCommand("set clip time format ms", c), 0);
    EXPECT_EQ(c.timeFormat, "milliseconds");
}

TEST(CommandStrings, Refusals) {
    // For "step clip by", a missing number, a word and a zero give three different errors. A
    // handle of twenty nines does not fit in 64 bits and counts as a bad integer, as does -5.
    struct Case {
        const char* text;
        int error;
    } cases[] = {
        {"", mci::kErrMissingParameter},
        {"   ", mci::kErrMissingParameter},
        {"rewind clip", mci::kErrUnknownCommand},
        {"play", mci::kErrMissingParameter},
        {"status clip", mci::kErrMissingParameter},
        {"status clip colour", mci::kErrUnknownKeyword},
        {"step clip by x", mci::kErrBadInteger},
        {"step clip by 0", mci::kErrOutOfRange},
        {"step clip by", mci::kErrMissingParameter},
        {"put clip destination at 1 2 3", mci::kErrMissingParameter},
        {"put clip destination at 1 2 -3 4", mci::kErrOutOfRange},
        {"put clip", mci::kErrMissingParameter},
        {"window clip handle -5", mci::kErrBadInteger},
        {"window clip handle 99999999999999999999", mci::kErrBadInteger},
        {"window clip state sideways", mci::kErrUnknownKeyword},
        {"window clip", mci::kErrMissingParameter},
        {"open x.wav alias", mci::kErrMissingParameter},
        {"open x.wav style wobbly", mci::kErrUnknownKeyword},
        {"close clip now", mci::kErrUnknownKeyword},
        {"seek clip to middle", mci::kErrBadInteger},
        {"set clip time format hours", mci::kErrUnknownKeyword},
    };
    for (const Case& k : cases) {
        ParsedCommand c;
        EXPECT_EQ(mci::parseCommand(k.text, c), k.error) << '"' << k.text << '"';
        EXPECT_FALSE(mci::errorText(k.error).empty());
    }
}

}  // namespace
