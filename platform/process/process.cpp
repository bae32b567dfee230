// Program start with posix_spawn from an argument vector (no shell anywhere), polling for the end of a
// child while the caller's events run, and the mapping of DOS command lines and outside programs to
// their Linux counterparts.
#include "platform/process/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "platform/dosfs/dosfs.h"
#include "platform/process/windows.h"
#include "platform/profile/profile.h"

// Turns a command line or argument vector into a running child and later into an exit code. A DOS
// line goes through dosCommandArguments, which picks the host program and rewrites path words;
// startProgram then spawns it and waitForExit polls isRunning until the child is reaped. Exit
// codes pass between the last two through gEnded, and failures leave their text in gLastError.
// These globals have no lock, so calls must come from one thread at a time.
extern char** environ;

namespace process {
namespace {

std::string gLastError;
std::function<void()> gFocusHook;
// Filled by isRunning when it reaps a child and emptied by waitForExit when it hands the code out,
// so an exit code can be collected once; a second wait for the same id gives -1.
std::map<ProcessId, int> gEnded;  // exit codes of children already reaped

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string lower(std::string s) {
    for (char& c : s) c = lowerAscii(c);
    return s;
}

// A child killed by signal 9 gives 128 + 9 = 137, the convention of Unix shells, so it can't be
// told from a program that exits with 137 itself.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string searchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::string();
    std::string all(path);
    std::size_t b = 0;
    // Runs while b <= size so that the piece after the last colon is handled too. With
    // "/bin::/usr/bin" (14 characters) the pieces are /bin, an empty one that is skipped, and
    // /usr/bin; then e = 14, b = 15 and the loop ends.
    while (b <= all.size()) {
        std::size_t e = all.find(':', b);
        if (e == std::string::npos) e = all.size();
        std::string dir = all.substr(b, e - b);
        if (!dir.empty() && isExecutableFile(dir + "/" + name)) return dir + "/" + name;
        b = e + 1;
    }
    return std::string();
}

bool looksLikeDosPath(const std::string& word) {
    if (word.find('\\') != std::string::npos) return true;
    return word.size() >= 2 && word[1] == ':' && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
}

// "C:\DIR\RTBIND.EXE" -> "RTBIND.EXE"
std::string lastComponent(const std::string& path) {
    std::size_t i = path.find_last_of("\\/:");
    return i == std::string::npos ? path : path.substr(i + 1);
}

// Cuts at the last dot, so "DEMO.V2.EXE" becomes "DEMO.V2". A dot in a directory name does no
// harm: for "C:\A.COM\X" the text after it is "com\x", which matches none of the three.
std::string withoutDosExtension(const std::string& name) {
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return name;
    std::string ext = lower(name.substr(dot + 1));
    if (ext == "exe" || ext == "com" || ext == "bat") return name.substr(0, dot);
    return name;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string programFile(std::string_view word) {
    const std::string program(word);
    for (const std::string& candidate : {dosfs::hostPath(program), dosfs::hostPath(withoutDosExtension(program))})
        if (isRegularFile(candidate)) return candidate;
    return std::string();
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        // A quote flips the state and isn't stored, so a"b c"d becomes the one word ab cd. Setting
        // inWord makes "" count as an empty word, and a quote left open runs to the end of the
        // line.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::vector<std::string> programCounterpart(std::string_view name) {
    std::string value = profile::GetPrivateProfileString("Programs", name, "", 4096, dosfs::configFile());
    if (value.empty()) {
        std::string n = lower(std::string(name));
        if (n == "terminal") value = "x-terminal-emulator";
        // The DOS sound recorder's counterpart is the recorder built beside the programs.
        else if (n == "soundrecorder" || n == "soundrec") value = "\"" + dosfs::programDirectory() + "/soundrec\"";
    }
    return splitCommandLine(value);
}

ProcessId startProgram(const StartRequest& request) {
    if (request.argv.empty() || request.argv[0].empty()) {
        gLastError = "No program given";
        return 0;
    }
    std::string program = request.argv[0];
    if (looksLikeDosPath(program)) program = dosfs::hostPath(program);
    if (program.find('/') == std::string::npos) {
        std::string found = searchPath(program);
        if (found.empty()) {
            gLastError = "Program " + program + " not found";
            return 0;
        }
        program = found;
    }
    // The pointers borrow the strings of request.argv, which must stay unchanged until posix_spawn
    // returns. argv[0] keeps the caller's spelling while program holds the resolved path.
    std::vector<char*> argv;
    for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Steps the child carries out in the order they are added, before it loads the program: the
    // directory change, then the redirections. A relative program path with a slash is therefore
    // resolved from the new directory. Returns from here on must come after the destroy call.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string dir;
    if (!request.workingDirectory.empty()) {
        dir = dosfs::hostPath(request.workingDirectory);
        if (dir.empty() || !dosfs::directoryExists(dir)) {
            posix_spawn_file_actions_destroy(&actions);
            gLastError = "Directory " + request.workingDirectory + " not found";
            return 0;
        }
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    }
    if (request.state == WindowState::Hidden) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        gLastError = "Cannot start " + program + ": " + std::strerror(rc);
        return 0;
    }
    gLastError.clear();
    if (request.state == WindowState::Minimized || request.state == WindowState::Maximized)
        applyFirstWindowState(ProcessId(pid), request.state);
    if (!request.takeFocus && gFocusHook) gFocusHook();
    return ProcessId(pid);
}

bool isRunning(ProcessId id) {
    if (id <= 0 || gEnded.count(id)) return false;
    int status = 0;
    // 0 means still running. An id that isn't a child of this process gives -1 and is reported as
    // ended, without an exit code.
    pid_t r = ::waitpid(pid_t(id), &status, WNOHANG);
    if (r == 0) return true;
    // The kernel gives the status of an ended child once, so it is kept for waitForExit, even when
    // a caller's own isRunning call was the one that reaped it.
    if (r == pid_t(id)) gEnded[id] = exitCodeOf(status);
    return false;
}

int waitForExit(ProcessId id, const std::function<void()>& pump) {
    if (id <= 0) return -1;
    while (isRunning(id)) {
        if (pump)
            pump();
        else if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto it = gEnded.find(id);
    if (it == gEnded.end()) return -1;
    int code = it->second;
    gEnded.erase(it);
    return code;
}

void setFocusHook(std::function<void()> hook) { gFocusHook = std::move(hook); }

std::vector<std::string> dosCommandArguments(std::string_view commandLine) {
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) return {};
    const std::string program = words[0];
    std::vector<std::string> argv;

    // The settings file may name a counterpart for the program ([Programs] rtbind=/usr/bin/...); some
    // programs have one by default.
    std::string name = withoutDosExtension(lastComponent(program));
    // The key drops directory and extension: "C:\WINDOWS\SoundRec.Exe" is looked up as "SoundRec".
    // A configured counterpart wins over an existing file at the typed path.
    std::vector<std::string> configured = programCounterpart(name);
    if (!configured.empty()) {
        argv = std::move(configured);
    } else {
        std::string candidates[] = {dosfs::hostPath(program), dosfs::hostPath(withoutDosExtension(program))};
        for (const std::string& c : candidates) {
            if (isExecutableFile(c)) {
                argv.push_back(c);
                break;
            }
        }
        // PATH is for bare names; a word with a directory or drive that matches no executable file
        // fails here instead of starting a namesake from elsewhere.
        if (argv.empty() && lastComponent(program) == program) {
            // "RTBIND.EXE" is searched as "RTBIND" and then as "rtbind", since host file names are
            // case-sensitive.
            for (const std::string& n : {withoutDosExtension(program), lower(withoutDosExtension(program))}) {
                std::string found = searchPath(n);
                if (!found.empty()) {
                    argv.push_back(found);
                    break;
                }
            }
        }
        if (argv.empty()) return {};
    }
    for (std::size_t i = 1; i < words.size(); ++i)
        argv.push_back(looksLikeDosPath(words[i]) ? dosfs::hostPath(words[i]) : words[i]);
    return argv;
}

int runDosCommandLine(std::string_view commandLine, std::string_view workingDirectory, WindowState state,
                      bool takeFocus, const std::function<void()>& pump) {
    std::vector<std::string> argv = dosCommandArguments(commandLine);
    if (argv.empty()) {
        // An empty vector stands for both a blank line and a program that wasn't found, so the
        // line is split again to tell them apart.
        std::vector<std::string> words = splitCommandLine(commandLine);
        gLastError = words.empty() ? "No program given" : "Program " + words[0] + " not found";
        return -1;
    }
    StartRequest request;
    request.argv = std::move(argv);
    request.state = state;
    request.takeFocus = takeFocus;
    request.workingDirectory = std::string(workingDirectory);
    ProcessId id = startProgram(request);
    if (!id) return -1;
    return waitForExit(id, pump);
}

const std::string& lastError() { return gLastError; }

}  // namespace process
