// The program-group service of the old desktop on a freedesktop menu: DDE command strings
// ("[CreateGroup(...)]", "[ReplaceItem(...)]", "[AddItem(...)]") are parsed and carried out as a menu
// folder (a .directory file and a merged .menu file) holding one .desktop entry per program item.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One bracketed command: its name and its arguments (quotes removed, blanks around unquoted ones trimmed).
struct DdeCommand {
    std::string name;
    std::vector<std::string> args;
};

// Parses "[Name(arg,arg,...)][Name2(...)]". An argument may be enclosed in double quotes, inside which
// commas and parentheses are plain text and "" stands for one quote. Nothing when the text is malformed.
std::optional<std::vector<DdeCommand>> parseDdeCommands(std::string_view text);

// An argument quoted so that parseDdeCommands gives it back unchanged.
std::string quoteDdeArgument(std::string_view text);

// Where the menu lives: the data folder (entries, folder descriptions) and the config folder (merged
// menus). Empty members take $XDG_DATA_HOME (default ~/.local/share) and $XDG_CONFIG_HOME (~/.config).
struct MenuPlaces {
    std::string dataHome;
    std::string configHome;
};

// The file-name part made of a title: lower-case letters and digits, every other run of characters one
// "-", none at either end; "item" when nothing is left. No title can add a folder or an extension.
std::string menuSlug(std::string_view title);

// The argument vector of a program item's command line: words split as platform/process splits command
// lines; the program word is resolved through platform/dosfs (tried as spelled, then without a .EXE, .COM
// or .BAT extension), "write.exe" (any directory, any case) becomes the desktop's opener "xdg-open";
// other words holding "\" or a drive become host paths.
std::vector<std::string> itemArguments(std::string_view commandLine);

// The Exec value of a desktop entry for an argument vector: each argument that holds a reserved
// character is double-quoted with ", `, $ and \ escaped inside; "%" is written "%%"; then the value is
// escaped as a desktop-entry string (\ as \\, newline as \n, tab as \t, carriage return as \r).
std::string desktopExecValue(const std::vector<std::string>& argv);
// A desktop-entry string value (Name=): \ as \\, newline \n, tab \t, carriage return \r, a leading blank \s.
std::string desktopStringValue(std::string_view text);

class ProgramManager {
public:
    explicit ProgramManager(MenuPlaces places = {});
    // Carries out a command string. False when it is malformed or a command failed (an unknown
    // command, wrong arguments, an item without a group, a file that could not be written); commands
    // before the failing one stay done.
    bool execute(std::string_view commands);

    // The files of the last group made or chosen (empty before the first CreateGroup).
    std::string menuFile() const;
    std::string directoryFile() const;
    // The entries of the current group, in order.
    std::vector<std::string> entryFiles() const;

private:
    bool createGroup(const std::vector<std::string>& args);
    bool replaceItem(const std::vector<std::string>& args);
    bool addItem(const std::vector<std::string>& args);
    bool writeMenu();
    std::string dataHome_, configHome_;
    std::string groupSlug_, groupTitle_;
    std::vector<std::string> entries_;  // file names of the group's entries
};

}  // namespace shell
