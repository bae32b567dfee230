// The DDE command parser and the menu writer behind it: groups become menu folders merged into the
// desktop's applications menu, items become desktop entries named by slugs of their titles.
#include "platform/shell/progman.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dosfs/dosfs.h"
#include "platform/process/process.h"

namespace shell {
namespace {

// Carries out program manager commands by writing freedesktop menu files. execute parses the whole
// text first, then runs the commands in order. CreateGroup must come before the item commands,
// because it sets the current group's slug and loads entries_, the list of desktop entry files
// that ReplaceItem and AddItem change. After such a change writeMenu rewrites the group's menu
// file from that list, and a later CreateGroup reads it back, so the menu file is what carries a
// group from one run to the next.
constexpr std::string_view kPrefix = "corvane-";

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

std::string homeFolder(const char* variable, const char* fallback) {
    // A relative or empty value is ignored and the folder under HOME is used instead.
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + fallback;
}

std::string xmlText(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Creates missing folders first. The path must contain a slash, as the part before the last one is
// taken for the folder.
bool writeText(const std::string& host, const std::string& text) {
    std::string dir = host.substr(0, host.rfind('/'));
    if (!dosfs::makeDirectories(dir)) return false;
    return dosfs::writeFile(host, text);
}

// The Name= of a desktop entry, unescaped; empty when the file has none.
std::string entryName(const std::string& host) {
    std::ifstream in(host);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Name=", 0) != 0) continue;
        std::string out;
        for (std::size_t i = 5; i < line.size(); ++i) {
            // Each escape is consumed as a pair in one pass, the reverse of desktopStringValue, so
            // an escaped backslash followed by n does not turn into a line break. replaceItem
            // relies on this to compare titles.
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char n = line[++i];
                out += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n == 's' ? ' ' : n;
            } else {
                out += line[i];
            }
        }
        return out;
    }
    return {};
}

bool isReserved(char c) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

}  // namespace

// Reads a run of [Name(arg,...)] commands, all or nothing: a syntax error anywhere gives nullopt,
// as does blank text. For example [AddItem("a ""b""", x y )] yields the arguments a "b" and x y.
// Names are not checked here; execute does that.
std::optional<std::vector<DdeCommand>> parseDdeCommands(std::string_view text) {
    std::vector<DdeCommand> commands;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    };
    skipBlanks();
    if (i == n) return std::nullopt;
    while (i < n) {
        if (text[i] != '[') return std::nullopt;
        ++i;
        DdeCommand c;
        while (i < n && (std::isalnum((unsigned char)text[i]) || text[i] == '_')) c.name += text[i++];
        if (c.name.empty()) return std::nullopt;
        skipBlanks();
        // The parentheses may be left out, which gives no arguments, while an empty pair gives one
        // empty argument.
        if (i < n && text[i] == '(') {
            ++i;
            for (;;) {
                std::string arg;
                skipBlanks();
                if (i < n && text[i] == '"') {
                    ++i;
                    for (;;) {
                        if (i >= n) return std::nullopt;
                        if (text[i] == '"') {
                            // A doubled quote stands for one quote inside the argument; a single
                            // one ends it.
                            if (i + 1 < n && text[i + 1] == '"') {
                                arg += '"';
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        arg += text[i++];
                    }
                    skipBlanks();
                } else {
                    std::size_t start = i;
                    // Stops at quotes and brackets too, not just at separators. These are then
                    // neither comma nor closing parenthesis, so the text is refused below.
                    while (i < n && text[i] != ',' && text[i] != ')' && text[i] != '"' && text[i] != '[' &&
                           text[i] != ']' && text[i] != '(')
                        ++i;
                    arg = trimmed(text.substr(start, i - start));
                }
                if (i >= n) return std::nullopt;
                c.args.push_back(std::move(arg));
                if (text[i] == ',') {
                    ++i;
                    continue;
                }
                if (text[i] == ')') {
                    ++i;
                    break;
                }
                return std::nullopt;
            }
            skipBlanks();
        }
        if (i >= n || text[i] != ']') return std::nullopt;
        ++i;
        commands.push_back(std::move(c));
        skipBlanks();
    }
    return commands;
}

// The counterpart of the quoted branch in parseDdeCommands: a"b becomes "a""b" and is read back
// unchanged.
std::string quoteDdeArgument(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Reduces a title to lower-case ASCII letters, digits and single dashes, fit for a file name. A
// dash is only remembered and written before the next kept character, so none leads or trails: "
// My Film (2)" gives my-film-2. Bytes outside ASCII count as separators, and a title with nothing
// left becomes item. Different titles can share a slug, which addItem handles by numbering.
std::string menuSlug(std::string_view title) {
    std::string slug;
    bool dash = false;
    for (unsigned char c : title) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (dash && !slug.empty()) slug += '-';
            dash = false;
            slug += char(c);
        } else if (c >= 'A' && c <= 'Z') {
            if (dash && !slug.empty()) slug += '-';
            dash = false;
            slug += char(c - 'A' + 'a');
        } else {
            dash = true;
        }
    }
    return slug.empty() ? "item" : slug;
}

// Splits a command line and turns its DOS paths into host paths. The program word gets special
// treatment, the other words just the path conversion; an empty line gives an empty list, which
// addItem refuses.
std::vector<std::string> itemArguments(std::string_view commandLine) {
    std::vector<std::string> words = process::splitCommandLine(commandLine);
    if (words.empty()) return words;
    auto isPathWord = [](const std::string& w) {
        return w.find('\\') != std::string::npos ||
               (w.size() >= 2 && w[1] == ':' && std::isalpha((unsigned char)w[0]));
    };
    // The program word.
    std::string& program = words[0];
    std::string base = program.substr(program.find_last_of("\\/:") == std::string::npos
                                          ? 0
                                          : program.find_last_of("\\/:") + 1);
    // The old word processor is replaced by the desktop's opener, whatever folder was given, so
    // the document in the next word opens in its default program.
    if (equalsNoCase(base, "write.exe") || equalsNoCase(base, "write")) {
        program = "xdg-open";
    } else if (isPathWord(program) || program.find('/') != std::string::npos) {
        std::string host = dosfs::hostPath(program);
        // When the program is missing under its DOS name, the same path without .exe, .com or .bat
        // is tried: C:\APP\PLAY.EXE may be found as PLAY. If that is missing too, the full
        // converted path stays.
        if (!dosfs::FileExists(host)) {
            const std::size_t dot = base.rfind('.');
            if (dot != std::string::npos) {
                const std::string ext = base.substr(dot);
                if (equalsNoCase(ext, ".exe") || equalsNoCase(ext, ".com") || equalsNoCase(ext, ".bat")) {
                    const std::string bare = dosfs::hostPath(program.substr(0, program.size() - ext.size()));
                    if (dosfs::FileExists(bare)) host = bare;
                }
            }
        }
        program = host;
    }
    // A forward slash alone does not make an argument a path, so switches such as /play pass
    // unchanged.
    for (std::size_t k = 1; k < words.size(); ++k)
        if (isPathWord(words[k])) words[k] = dosfs::hostPath(words[k]);
    return words;
}

std::string desktopStringValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case ' ':
                // Readers skip blanks after the equals sign, so a leading one survives only as an
                // escape.
                out += i == 0 ? "\\s" : " ";
                break;
            default: out += c;
        }
    }
    return out;
}

// Builds an Exec value in two layers: first the quoting of each argument, then the string escapes
// over the whole line. The order matters, since readers undo them in reverse. The argument a\b is
// first quoted as "a\\b" and then written as "a\\\\b", four backslashes for one.
std::string desktopExecValue(const std::vector<std::string>& argv) {
    std::string exec;
    for (std::size_t k = 0; k < argv.size(); ++k) {
        const std::string& a = argv[k];
        // An empty argument needs quotes, or it would vanish between the blanks.
        bool quote = a.empty();
        for (char c : a) quote = quote || isReserved(c);
        std::string word;
        if (quote) word += '"';
        for (char c : a) {
            if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) word += '\\';
            word += c;
            // A single percent sign would start a field code, so it is doubled.
            if (c == '%') word += '%';
        }
        if (quote) word += '"';
        if (k) exec += ' ';
        exec += word;
    }
    // The string-level escapes; a leading blank cannot occur (the first word is never empty unquoted).
    std::string out;
    for (char c : exec) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

ProgramManager::ProgramManager(MenuPlaces places)
    : dataHome_(places.dataHome.empty() ? homeFolder("XDG_DATA_HOME", "/.local/share") : places.dataHome),
      configHome_(places.configHome.empty() ? homeFolder("XDG_CONFIG_HOME", "/.config") : places.configHome) {}

std::string ProgramManager::menuFile() const {
    // No path exists before a group has been made current. Afterwards the group My Tools gives
    // corvane-my-tools.menu.
    if (groupSlug_.empty()) return {};
    return configHome_ + "/menus/applications-merged/" + std::string(kPrefix) + groupSlug_ + ".menu";
}

std::string ProgramManager::directoryFile() const {
    if (groupSlug_.empty()) return {};
    return dataHome_ + "/desktop-directories/" + std::string(kPrefix) + groupSlug_ + ".directory";
}

std::vector<std::string> ProgramManager::entryFiles() const {
    std::vector<std::string> files;
    for (const std::string& e : entries_) files.push_back(dataHome_ + "/applications/" + e);
    return files;
}

bool ProgramManager::execute(std::string_view text) {
    const std::optional<std::vector<DdeCommand>> commands = parseDdeCommands(text);
    // Nothing has run yet at this point, so a syntax error changes no file. A command that fails
    // later stops the rest but leaves the effects of the earlier ones.
    if (!commands) return false;
    for (const DdeCommand& c : *commands) {
        // Stays false for a name that matches none of the three, so an unknown command fails.
        bool ok = false;
        if (equalsNoCase(c.name, "CreateGroup")) ok = createGroup(c.args);
        else if (equalsNoCase(c.name, "ReplaceItem")) ok = replaceItem(c.args);
        else if (equalsNoCase(c.name, "AddItem")) ok = addItem(c.args);
        if (!ok) return false;
    }
    return true;
}

// CreateGroup(title[,group file]): makes the group, or makes an existing one current. The group file
// of the old desktop has no counterpart here.
bool ProgramManager::createGroup(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2 || trimmed(args[0]).empty()) return false;
    groupTitle_ = args[0];
    groupSlug_ = menuSlug(groupTitle_);
    // The list is rebuilt from the group's existing menu file, so creating a group again keeps its
    // items; for a new group the file is missing and the list stays empty.
    entries_.clear();
    std::ifstream in(menuFile());
    std::string line;
    while (std::getline(in, line)) {
        // Relies on writeMenu putting each file name on a line of its own. The 10 is the length of
        // the opening tag, and an empty name is dropped.
        const std::size_t a = line.find("<Filename>"), b = line.find("</Filename>");
        if (a != std::string::npos && b != std::string::npos && b > a + 10)
            entries_.push_back(line.substr(a + 10, b - a - 10));
    }
    const std::string directory = "[Desktop Entry]\nType=Directory\nName=" + desktopStringValue(groupTitle_) + "\n";
    return writeText(directoryFile(), directory) && writeMenu();
}

// ReplaceItem(title): removes the current group's item of that title, when there is one.
bool ProgramManager::replaceItem(const std::vector<std::string>& args) {
    if (groupSlug_.empty() || args.size() != 1) return false;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const std::string host = dataHome_ + "/applications/" + entries_[k];
        // Compares the exact title stored in the file, not the slug, because titles with the same
        // slug are different items.
        if (entryName(host) != args[0]) continue;
        dosfs::removeFile(host);
        entries_.erase(entries_.begin() + std::ptrdiff_t(k));
        return writeMenu();
    }
    // No such item counts as success, so a caller can send ReplaceItem before AddItem without
    // knowing whether the item exists.
    return true;
}

// AddItem(command line, title[, icon file, icon index, ...]): a desktop entry in the current group.
bool ProgramManager::addItem(const std::vector<std::string>& args) {
    if (groupSlug_.empty() || args.empty() || args.size() > 8) return false;
    const std::vector<std::string> argv = itemArguments(args[0]);
    if (argv.empty()) return false;
    std::string title = args.size() > 1 ? args[1] : std::string();
    // A missing or blank title falls back to the last part of the program path: /opt/app/play
    // gives play.
    if (trimmed(title).empty()) {
        const std::string& p = argv[0];
        title = p.substr(p.find_last_of('/') == std::string::npos ? 0 : p.find_last_of('/') + 1);
    }
    const std::string stem = std::string(kPrefix) + groupSlug_ + "-" + menuSlug(title);
    std::string file = stem + ".desktop";
    // Looks for a name that no item of this group holds on disk. A second item titled Play in the
    // group Tools finds corvane-tools-play.desktop taken and gets corvane-tools-play-2.desktop.
    for (int n = 2; dosfs::exists(dataHome_ + "/applications/" + file); ++n) {
        bool ours = false;
        for (const std::string& e : entries_) ours = ours || e == file;
        if (!ours) break;  // left over from an earlier run: replaced
        file = stem + "-" + std::to_string(n) + ".desktop";
    }
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Version=1.0\n"
          << "Name=" << desktopStringValue(title) << "\n"
          << "Exec=" << desktopExecValue(argv) << "\n"
          << "Terminal=false\n"
          << "Categories=AudioVideo;Video;\n"
          << "NoDisplay=false\n";
    // Written before the menu, so a failed write does not leave the menu listing a new entry that
    // has no file.
    if (!writeText(dataHome_ + "/applications/" + file, entry.str())) return false;
    bool listed = false;
    // The name can already be listed when its file was deleted from outside; it is then reused
    // without a second line in the menu.
    for (const std::string& e : entries_) listed = listed || e == file;
    if (!listed) entries_.push_back(file);
    return writeMenu();
}

// Writes the whole file anew from entries_. The outer menu is named Applications so that the
// desktop merges the group's submenu into its own applications menu.
bool ProgramManager::writeMenu() {
    std::ostringstream menu;
    const std::string name = std::string(kPrefix) + groupSlug_;
    menu << "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
         << " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
         << "<Menu>\n"
         << "  <Name>Applications</Name>\n"
         << "  <Menu>\n"
         << "    <Name>" << xmlText(name) << "</Name>\n"
         << "    <Directory>" << xmlText(name) << ".directory</Directory>\n"
         << "    <Include>\n";
    for (const std::string& e : entries_) menu << "      <Filename>" << xmlText(e) << "</Filename>\n";
    menu << "    </Include>\n"
         << "  </Menu>\n"
         << "</Menu>\n";
    return writeText(menuFile(), menu.str());
}

}  // namespace shell
