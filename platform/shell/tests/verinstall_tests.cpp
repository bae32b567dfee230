// VerInstallFile in temporary folders: a missing destination folder, plain and compressed sources,
// an older source (the copy it leaves, then the forcing second call), a write-protected destination
// (also as root), damaged and missing sources that leave the destination as it was, and the notes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/shell/szdd.h"
#include "platform/shell/tests/support.h"
#include "platform/shell/verinstall.h"

using namespace shell_test;
using namespace shell;

namespace {

// Each VerInstall test writes its files into new disk1 and dest folders, calls VerInstallFile and
// compares the result bits and what is then found in dest. Where the listing of dest is compared
// too, it shows whether a temporary copy was left behind. The fixture's temp string carries the
// name of such a copy from one call to the next, which the two-call protocol needs. The last test
// works on version notes as plain strings, without files.
std::string withNote(const std::string& body, FileVersion v) { return body + versionNote(v); }

// Sorted, because directory_iterator gives entries in no fixed order and the tests compare the
// whole list.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class VerInstall : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(src);
        fs::create_directories(dst);
    }
    std::uint32_t install(unsigned flags, const std::string& sourceName, const std::string& sourceDir) {
        return VerInstallFile(flags, sourceName, "obwin", sourceDir, dst.string(), cur, temp);
    }
    // dir stands before src and dst because members are initialized in declaration order and both
    // paths are built from dir.path.
    TempDir dir;
    fs::path src = dir.path / "disk1", dst = dir.path / "dest";
    std::string cur, temp;
};

TEST_F(VerInstall, InstallsPlainAndCompressedSourcesIntoAnExistingFolder) {
    writeBytes(src / "readme.wri", "plain text\r\n");
    EXPECT_EQ(VerInstallFile(0, "readme.wri", "README.WRI", src.string(), dst.string() + "/", cur, temp), 0u);
    EXPECT_EQ(readBytes(dst / "README.WRI"), "plain text\r\n");

    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one. These four bytes are what makes VerInstallFile set the execute
    // bits.
    const std::string program = std::string("\x7f" "ELF", 4) + std::string(5000, 'p');
    writeBytes(src / "obwin._", compressSzdd(program));
    EXPECT_EQ(install(0, "obwin._", src.string()), 0u);
    EXPECT_EQ(readBytes(dst / "obwin"), program);
    EXPECT_EQ(fs::status(dst / "obwin").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(fs::status(dst / "README.WRI").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(namesIn(dst), (std::vector<std::string>{"README.WRI", "obwin"}));  // no copy left over
}

TEST_F(VerInstall, MissingDestinationFolderIsReportedAndNotMade) {
    writeBytes(src / "obwin", "x");
    EXPECT_EQ(VerInstallFile(0, "obwin", "obwin", src.string(), (dir.path / "no" / "such").string(), cur, temp),
              VIF_CANNOTCREATE);
    EXPECT_FALSE(fs::exists(dir.path / "no"));
}

TEST_F(VerInstall, OlderSourceLeavesItsCopyUntilTheForcingCall) {
    const std::string installed = withNote("new program", {4, 0, 0, 7});
    const std::string older = withNote("old program", {4, 0, 0, 3});
    writeBytes(dst / "obwin", installed);
    writeBytes(src / "obwin._", compressSzdd(older));

    EXPECT_EQ(install(0, "obwin._", src.string()), VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE);
    EXPECT_EQ(readBytes(dst / "obwin"), installed);
    ASSERT_TRUE(isInstallTempName(temp));
    EXPECT_EQ(readBytes(dst / temp), older);  // expanded beside the destination

    // temp is also an output of the next call, so the name is copied out before it is passed in as
    // the source.
    const std::string copy = temp;
    // The source folder is now dest itself and the name has the temporary form, so the call
    // renames the copy instead of reading and expanding the source again.
    EXPECT_EQ(install(VIFF_FORCEINSTALL, copy, dst.string()), 0u);
    EXPECT_EQ(readBytes(dst / "obwin"), older);
    EXPECT_EQ(namesIn(dst), std::vector<std::string>{"obwin"});
}

TEST_F(VerInstall, VersionsDecideOnlyWhenBothFilesCarryANote) {
    const struct {
        const char* name;
        std::string installed, source;
        std::uint32_t result;
    } cases[] = {
        {"newer source", withNote("a", {4, 0, 0, 1}), withNote("b", {4, 1, 0, 0}), 0},
        {"same version", withNote("a", {4, 0, 0, 1}), withNote("b", {4, 0, 0, 1}), 0},
        {"older by the first number", withNote("a", {5, 0, 0, 0}), withNote("b", {4, 9, 9, 9}),
         VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE},
        {"source without note", withNote("a", {9, 0, 0, 0}), "b", 0},
        {"installed without note", "a", withNote("b", {1, 0, 0, 0}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dst / "obwin", c.installed);
        writeBytes(src / "obwin", c.source);
        EXPECT_EQ(install(0, "obwin", src.string()), c.result);
        EXPECT_EQ(readBytes(dst / "obwin"), c.result ? c.installed : c.source);
        // After a success temp is empty and dst / temp would mean the folder itself, so a copy is
        // removed only after a refusal.
        if (c.result) fs::remove(dst / temp);
    }
    // Forcing installs the older file at once.
    writeBytes(dst / "obwin", withNote("a", {5, 0, 0, 0}));
    writeBytes(src / "obwin", withNote("b", {4, 0, 0, 0}));
    EXPECT_EQ(install(VIFF_FORCEINSTALL, "obwin", src.string()), 0u);
    EXPECT_EQ(readBytes(dst / "obwin"), withNote("b", {4, 0, 0, 0}));
}

TEST_F(VerInstall, WriteProtectedDestinationIsReportedEvenWhenForced) {
    writeBytes(dst / "obwin", "installed");
    fs::permissions(dst / "obwin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Neither file carries a note, so no version bits can mix with the write-protect result.
    writeBytes(src / "obwin", "fresh");
    for (unsigned flags : {0u, VIFF_FORCEINSTALL}) {
        SCOPED_TRACE(flags);
        const std::uint32_t r = install(flags, "obwin", src.string());
        EXPECT_EQ(r, VIF_WRITEPROT | VIF_TEMPFILE);  // root could write it; the bit decides
        EXPECT_EQ(readBytes(dst / "obwin"), "installed");
        fs::remove(dst / temp);
    }
}

TEST_F(VerInstall, DamagedOrMissingSourceLeavesTheDestination) {
    writeBytes(dst / "obwin", "installed");
    const std::string packed = compressSzdd(std::string(20000, 'q') + "end");
    // Losing the last two bytes breaks the compressed stream near its end. Expansion finishes
    // before a temporary file is made, so a failure there leaves no copy in dest.
    writeBytes(src / "cut._", packed.substr(0, packed.size() - 2));
    EXPECT_EQ(install(0, "cut._", src.string()), VIF_CANNOTREADSRC);
    EXPECT_EQ(install(VIFF_FORCEINSTALL, "cut._", src.string()), VIF_CANNOTREADSRC);
    EXPECT_EQ(install(0, "gone._", src.string()), VIF_CANNOTREADSRC);
    EXPECT_EQ(readBytes(dst / "obwin"), "installed");
    EXPECT_EQ(namesIn(dst), std::vector<std::string>{"obwin"});
}

TEST(VersionNote, ReadsOnlyAWellFormedNoteAtTheEnd) {
    EXPECT_EQ(versionNote({4, 0, 12, 65535}), "\n[corvane version 00004.00000.00012.65535]");
    EXPECT_EQ(versionNote({1, 2, 3, 4}).size(), kVersionNoteSize);
    EXPECT_EQ(readVersionNote("ELF..." + versionNote({4, 0, 12, 65535})), (FileVersion{4, 0, 12, 65535}));
    // Each text fails a different check: too short; one byte too many, so the last 42 bytes start
    // at the bracket and the head does not match; 70000 above 65535; a number that stops after
    // four digits; commas where dots belong.
    for (const std::string& bad : {std::string("no note"), versionNote({1, 2, 3, 4}) + "\n",
                                  std::string("\n[corvane version 00004.00000.00012.70000]"),
                                  std::string("\n[corvane version 0000x.00000.00012.00001]"),
                                  std::string("\n[corvane version 00004,00000,00012,00001]")})
        EXPECT_FALSE(readVersionNote(bad).has_value()) << bad;
}

}  // namespace
