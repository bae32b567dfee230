// SZDD expansion and compression against the independent tools of the mscompress package: what we
// compress msexpand expands to the original, what mscompress writes we expand to the original, on
// empty, one-byte, window-crossing and random data; damaged files are refused.
#include <gtest/gtest.h>

#include <random>

#include "platform/shell/szdd.h"
#include "platform/shell/tests/support.h"

using namespace shell_test;

namespace {

struct Payload {
    const char* name;
    std::string bytes;
};

// Matches that reach back across the 4 KB window and into the blanks it starts with, and runs longer
// than a match can be.
std::string windowCrossing() {
    std::string text = "    blanks first, like the window";
    std::mt19937 rng(7);
    std::string block;
    for (int i = 0; i < 4090; ++i) block += char('a' + rng() % 26);
    text += block + block.substr(0, 3000) + std::string(100, 'z') + block + "\x00\xff tail";
    return text;
}

std::string randomBytes(std::size_t n) {
    std::mt19937 rng(11);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

std::vector<Payload> payloads() {
    return {{"empty", ""},
            {"one byte", "x"},
            {"window crossing", windowCrossing()},
            {"random", randomBytes(70000)},
            {"text", [] {
                 std::string s;
                 for (int i = 0; i < 3000; ++i) s += "Line " + std::to_string(i % 97) + " of the readme.\r\n";
                 return s;
             }()}};
}

TEST(Szdd, OurFilesExpandWithMsexpand) {
    if (!haveProgram("msexpand")) GTEST_SKIP() << "msexpand (package mscompress) is not installed";
    TempDir dir;
    for (const Payload& p : payloads()) {
        SCOPED_TRACE(p.name);
        const std::string packed = shell::compressSzdd(p.bytes, 't');
        EXPECT_EQ(shell::expandSzdd(packed), p.bytes);
        writeBytes(dir.path / "in.tx_", packed);
        int status = 0;
        const std::string out = run("msexpand < " + shellQuote(dir.file("in.tx_")), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out.size(), p.bytes.size());
        EXPECT_TRUE(out == p.bytes);
    }
}

TEST(Szdd, MscompressFilesExpandHereAsMsexpandExpandsThem) {
    if (!haveProgram("mscompress") || !haveProgram("msexpand")) GTEST_SKIP() << "mscompress is not installed";
    TempDir dir;
    for (const Payload& p : payloads()) {
        SCOPED_TRACE(p.name);
        writeBytes(dir.path / "in.txt", p.bytes);
        int status = 0;
        run("cd " + shellQuote(dir.path.string()) + " && rm -f in.txt_ && mscompress in.txt", status);
        ASSERT_EQ(status, 0);
        const std::string packed = readBytes(dir.path / "in.txt_");
        ASSERT_TRUE(shell::isSzdd(packed));
        EXPECT_EQ(shell::szddExpandedSize(packed), p.bytes.size());
        const std::optional<std::string> out = shell::expandSzdd(packed);
        ASSERT_TRUE(out.has_value());
        std::string peer = run("msexpand < " + shellQuote(dir.file("in.txt_")), status);
        // For an empty file mscompress writes one stray literal, which msexpand puts out; the header's
        // length of 0 holds here.
        if (p.bytes.empty()) peer.clear();
        EXPECT_TRUE(*out == peer);
        // mscompress itself garbles files of a few bytes; longer ones come back whole.
        if (p.bytes.size() >= 16) {
            EXPECT_TRUE(*out == p.bytes);
        }
    }
}

TEST(Szdd, CompressesRepetitiveDataAndStoresTheMissingCharacter) {
    const std::string text = payloads()[4].bytes;
    const std::string packed = shell::compressSzdd(text, 'e');
    EXPECT_LT(packed.size(), text.size() / 4);
    EXPECT_EQ(packed[9], 'e');
    EXPECT_EQ(packed.substr(0, 9), std::string("SZDD\x88\xF0\x27\x33" "A", 9));
    // Random data grows by at most one control byte per eight literals.
    const std::string noise = randomBytes(8000);
    EXPECT_LE(shell::compressSzdd(noise).size(), shell::kSzddHeaderSize + noise.size() + noise.size() / 8 + 1);
}

TEST(Szdd, DamagedFilesAreRefused) {
    const std::string good = shell::compressSzdd(windowCrossing());
    ASSERT_TRUE(shell::expandSzdd(good).has_value());
    std::string longer = good;
    longer[10] = char((unsigned char)longer[10] + 1);  // one byte more promised than the data holds
    std::string mode = good;
    mode[8] = 'B';
    std::string signature = good;
    signature[4] = 0;
    // The last token of "abcabcabc" is a match: cutting its second byte leaves half a token.
    const std::string cutMatch = shell::compressSzdd("abcabcabcabcabc");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut before the promised length", good.substr(0, good.size() / 2)},
        {"header promises more", longer},
        {"compression mode", mode},
        {"signature", signature},
        {"header only, length 1", good.substr(0, 10) + std::string("\x01\0\0\0", 4)},
        {"4 GB promised by 3 bytes", good.substr(0, 10) + std::string("\xff\xff\xff\xff\x01xy", 7)},
        {"shorter than a header", good.substr(0, 13)},
        {"half a match token", cutMatch.substr(0, cutMatch.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(shell::expandSzdd(c.bytes).has_value());
    }
}

}  // namespace
