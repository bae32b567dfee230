// Program-group commands: the DDE parser on well-formed and malformed commands, quoting that comes
// back whole, slugs that add no path or field, and groups and items written as menu files that
// desktop-file-validate accepts, each Exec splitting back (by the shell) into the item's arguments.
#include <gtest/gtest.h>

#include "platform/dosfs/dosfs.h"
#include "platform/shell/progman.h"
#include "platform/shell/tests/support.h"

using namespace shell_test;
using shell::DdeCommand;

namespace {

TEST(DdeParser, ReadsCommandsAndArguments) {
    const struct {
        const char* text;
        // Expected results; an empty pair of parentheses yields one empty argument, while no
        // parentheses at all yield none.
        std::vector<DdeCommand> commands;
    } cases[] = {
        {"[CreateGroup(Corvane,obwin.grp)]", {{"CreateGroup", {"Corvane", "obwin.grp"}}}},
        {"[ReplaceItem(Readme)][AddItem(C:\\OB\\obwin.exe, Corvane ,,)]",
         {{"ReplaceItem", {"Readme"}}, {"AddItem", {"C:\\OB\\obwin.exe", "Corvane", "", ""}}}},
        {" [AddItem(\"a, (b)\",\"say \"\"hi\"\"\")] ", {{"AddItem", {"a, (b)", "say \"hi\""}}}},
        {"[ShowGroup]", {{"ShowGroup", {}}}},
        {"[X()]", {{"X", {""}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = shell::parseDdeCommands(c.text);
        ASSERT_TRUE(parsed.has_value());
        // Stops the test on a count mismatch, since the loop below indexes both lists by the
        // parsed size.
        ASSERT_EQ(parsed->size(), c.commands.size());
        for (std::size_t i = 0; i < parsed->size(); ++i) {
            EXPECT_EQ((*parsed)[i].name, c.commands[i].name);
            EXPECT_EQ((*parsed)[i].args, c.commands[i].args);
        }
    }
    // Each text breaks one rule: nothing at all, no brackets, an unclosed bracket, an unclosed
    // quote, an empty name, text after a command, a quote opening inside an unquoted argument,
    // text after the parenthesis, and text after a closing quote.
    for (const char* bad : {"", "CreateGroup(A)", "[CreateGroup(A)", "[CreateGroup(\"A)]", "[(A)]",
                            "[A(B)]junk", "[A(B\"C\")]", "[A(B)C]", "[A(\"B\"C)]"})
        EXPECT_FALSE(shell::parseDdeCommands(bad).has_value()) << bad;
}

TEST(DdeParser, QuotedArgumentsComeBackWhole) {
    for (const std::string text : {"plain", "a,b", "close)]", "[open(", "\"quoted\"", "", "  padded  ",
                                   "C:\\OB\\obwin.exe C:\\OB\\showpiece\\showpiece"}) {
        // The plain second argument shows that the quoted one ends where it should: a comma
        // leaking out of "a,b" would give three arguments instead of two.
        const auto parsed = shell::parseDdeCommands("[AddItem(" + shell::quoteDdeArgument(text) + ",t)]");
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ((*parsed)[0].args, (std::vector<std::string>{text, "t"}));
    }
}

// Besides plain titles, the table holds ones that would climb folders or start a new line in the
// entry. In the last title the two bytes of the accented letter and the blank form a single run,
// so "caf-2" has one dash.
TEST(MenuSlug, KeepsLettersAndDigitsOnly) {
    const struct {
        const char* title;
        const char* slug;
    } cases[] = {{"Corvane", "corvane"},           {"Hardware Setup", "hardware-setup"},
                 {"../../etc/passwd", "etc-passwd"}, {"Convert to Dos", "convert-to-dos"},
                 {"", "item"},                      {"...", "item"},
                 {"A\nExec=rm -rf ~", "a-exec-rm-rf"}, {"Caf\xc3\xa9 2", "caf-2"}};
    for (const auto& c : cases) EXPECT_EQ(shell::menuSlug(c.title), c.slug) << c.title;
}

// The arguments a desktop launcher gets from an Exec value: the string escapes and %% undone, then
// the quoting rules, which are those of the shell's double quotes, applied by the shell itself.
std::vector<std::string> splitExec(const std::string& value) {
    // The string escapes come off first because they were put on last: the argument $HOME is
    // stored as "\\$HOME" in quotes, becomes "\$HOME" here, and the shell then reads it as a
    // literal $HOME.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char n = value[++i];
            unescaped += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n == 's' ? ' ' : n;
        } else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') {
            unescaped += '%';
            // Steps over the second "%", so that "%%%%" gives two signs and not three.
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    int status = 0;
    // The second "sh" fills $0, which makes the value $1. eval applies the quoting rules, and each
    // argument is printed with a closing NUL, a byte no argument can contain, so newlines and
    // empty arguments survive.
    const std::string out =
        run("sh -c 'eval \"set -- $1\"; for a in \"$@\"; do printf \"%s\\0\" \"$a\"; done' sh " +
                shellQuote(unescaped),
            status);
    EXPECT_EQ(status, 0);
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\0') {
            // Every NUL closes an argument, so two in a row give an empty one.
            args.push_back(out.substr(start, i - start));
            start = i + 1;
        }
    return args;
}

// Returns the raw value of the first line that starts with the key and "=", escapes still in
// place, or an empty string when there is none. Matching from the line's start keeps "Exec" from
// finding "TryExec=".
std::string keyOf(const std::string& file, const std::string& key) {
    std::istringstream in(readBytes(file));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

// Counts lines holding at least one "=", wherever it stands, so a title whose newline reached the
// file unescaped would show up as an extra line.
int countKeys(const std::string& file) {
    std::istringstream in(readBytes(file));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find('=') != std::string::npos;
    return n;
}

// Checks nothing when the validator is missing; a caller that depends on the verdict has to test
// for the program itself.
void expectValid(const std::string& file) {
    if (!haveProgram("desktop-file-validate")) return;
    int status = 0;
    // run captures standard output only, so the error stream is merged in to make the validator's
    // messages searchable.
    const std::string out = run("desktop-file-validate " + shellQuote(file) + " 2>&1", status);
    EXPECT_EQ(status, 0) << file << ":\n" << out << "\n" << readBytes(file);
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

TEST(ProgramManager, GroupsAndItemsBecomeValidMenuEntries) {
    if (!haveProgram("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (package desktop-file-utils) is not installed";
    TempDir dir;
    // The folder name gathers blanks, "%", "$", backquotes and apostrophes, characters that mean
    // something to an Exec value or to the shell.
    const fs::path drive = dir.path / "drive c", odd = drive / "odd dir %u $HOME `id` 'x'";
    fs::create_directories(odd);
    // The file has no extension although the commands name obwin.exe, which exercises the lookup
    // that drops .EXE.
    writeBytes(odd / "obwin", "#!/bin/sh\n");
    writeBytes(drive / "readme.wri", "text");
    dosfs::setDrive('C', drive.string());
    shell::ProgramManager pm({(dir.path / "data").string(), (dir.path / "config").string()});

    const std::string group = "[CreateGroup(" + shell::quoteDdeArgument("Corvane") + ",obwin.grp)]";
    ASSERT_TRUE(pm.execute(group));
    expectValid(pm.directoryFile());

    // The first command gives a host path, the second relies on write.exe becoming the opener and
    // on README.WRI finding the lower-case file, and the third mixes special characters into both
    // the program path and the arguments.
    const struct {
        std::string command, title;
        std::vector<std::string> argv;
    } items[] = {
        {"\"" + (odd / "obwin.exe").string() + "\" C:\\readme.wri", "Corvane",
         {(odd / "obwin").string(), (drive / "readme.wri").string()}},
        {"C:\\WINDOWS\\write.exe C:\\README.WRI", "Readme", {"xdg-open", (drive / "readme.wri").string()}},
        {"\"C:\\odd dir %u $HOME `id` 'x'\\obwin.exe\" 100% $PATH \"a b\" it's", "Percent \"and\" dollar $X\nExec=evil",
         {(odd / "obwin").string(), "100%", "$PATH", "a b", "it's"}},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.title);
        // ReplaceItem has to succeed even though no item of that title exists yet.
        ASSERT_TRUE(pm.execute("[ReplaceItem(" + shell::quoteDdeArgument(item.title) + ")][AddItem(" +
                               shell::quoteDdeArgument(item.command) + "," + shell::quoteDdeArgument(item.title) +
                               ",,)]"));
        // Entries keep their order of addition, so the newest is last.
        const std::string entry = pm.entryFiles().back();
        expectValid(entry);
        EXPECT_EQ(splitExec(keyOf(entry, "Exec")), item.argv);
        // The third title contains a newline followed by "Exec=evil"; written raw it would make an
        // eighth line with "=".
        EXPECT_EQ(countKeys(entry), 7) << "a title or path added a field:\n" << readBytes(entry);
        EXPECT_EQ(fs::path(entry).parent_path(), dir.path / "data" / "applications");
    }
    // The group's stem "corvane-corvane" comes first, then the title's slug, in which the quotes,
    // "$", newline and "=" have all collapsed into single dashes.
    EXPECT_EQ(fs::path(pm.entryFiles()[2]).filename(), "corvane-corvane-percent-and-dollar-x-exec-evil.desktop");

    // Replacing an item keeps one entry of that title; the merged menu lists each entry once.
    ASSERT_TRUE(pm.execute("[ReplaceItem(Readme)][AddItem(C:\\readme.wri,Readme,,)]"));
    ASSERT_EQ(pm.entryFiles().size(), 3u);
    const std::string menu = readBytes(pm.menuFile());
    EXPECT_NE(menu.find("<Directory>corvane-corvane.directory</Directory>"), std::string::npos) << menu;
    // Equal first and last positions mean that the replaced item is not listed a second time.
    EXPECT_EQ(menu.find("<Filename>corvane-corvane-readme.desktop</Filename>"),
              menu.rfind("<Filename>corvane-corvane-readme.desktop</Filename>"));
    EXPECT_EQ(fs::path(pm.menuFile()), dir.path / "config" / "menus" / "applications-merged" / "corvane-corvane.menu");

    // A second run finds the group's items again.
    shell::ProgramManager again({(dir.path / "data").string(), (dir.path / "config").string()});
    // The new object starts with no entries in memory, so running CreateGroup on the existing
    // group must recover them from disk, in the same order.
    ASSERT_TRUE(again.execute(group));
    EXPECT_EQ(again.entryFiles(), pm.entryFiles());
    // The drive mapping is shared beyond this test, so it is reset before the temporary folder
    // disappears.
    dosfs::setDrive('C', "");
}

TEST(DesktopExec, EveryArgumentSplitsBackWhole) {
    // Covers backslashes at the end of a word, an empty argument, control characters, and shell
    // operators that would split or expand if left unquoted.
    const std::vector<std::string> argv = {"/opt/my programs/obwin", "back\\slash\\", "say \"hi\"", "100%",
                                           "$HOME", "`id`", "two\nlines", "", "tab\there", "a;b|c&d", "~user"};
    EXPECT_EQ(splitExec(shell::desktopExecValue(argv)), argv);
    // Words without reserved characters stay unquoted, and "%" alone is doubled without bringing
    // quotes with it.
    EXPECT_EQ(shell::desktopExecValue({"/bin/true", "plain"}), "/bin/true plain");
    EXPECT_EQ(shell::desktopExecValue({"/bin/echo", "50%"}), "/bin/echo 50%%");
}

TEST(ProgramManager, RefusesItemsWithoutAGroupAndUnknownCommands) {
    TempDir dir;
    shell::ProgramManager pm({(dir.path / "data").string(), (dir.path / "config").string()});
    // No CreateGroup has run on this object, so the item has no group to go into.
    EXPECT_FALSE(pm.execute("[AddItem(/bin/true,True,,)]"));
    EXPECT_FALSE(pm.execute("[DeleteEverything()]"));
    EXPECT_FALSE(pm.execute("[CreateGroup(\"\")]"));
    EXPECT_FALSE(pm.execute("not a command"));
    // None of the refused commands may have created the data folder, so a failure has to be
    // detected before anything is written there.
    EXPECT_FALSE(fs::exists(dir.path / "data"));
}

}  // namespace
