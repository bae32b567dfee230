// Start-up time of the real obwin: from process start to idle without a command line, the splash
// wait left out (FadeLoopDelay 0 makes its 100 delays empty), on Qt's offscreen platform; alone, and
// side by side with a trivial Qt Widgets program started the same way, with the ratio of the two.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program directory as built: obwin with the libraries, tables and help pages beside it.
struct Sandbox {
    fs::path root;
    Sandbox() {
        const auto made = Clock::now();
        char pattern[] = "/tmp/corvane-bench-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "config");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        const fs::path built = fs::path(OBWIN_PATH).parent_path();
        fs::copy_file(OBWIN_PATH, root / "prog" / "obwin");
        for (const char* companion :
             {"libobutil.so", "libcorvane_imagefile.so", "libcorvane_media.so", "libanimctl.so", "serial.ob",
              "default.pal", "help"}) {
            if (fs::exists(built / companion))
                fs::copy(built / companion, root / "prog" / companion, fs::copy_options::recursive);
        }
        writeSettings(built / "ob.ini", root / "prog" / "ob.ini");
        // The profile calls keep a file's text only once the file is 2 s old; an installed ob.ini is
        // older than that, so the runs begin when this one is too.
        std::this_thread::sleep_until(made + std::chrono::milliseconds(2500));
    }
    ~Sandbox() { fs::remove_all(root); }

    // The shipped ob.ini with FadeLoopDelay 0 (the splash's delays empty).
    static void writeSettings(const fs::path& shipped, const fs::path& target) {
        std::ifstream in(shipped, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string out, line;
        bool placed = false;
        while (std::getline(text, line)) {
            if (line.rfind("FadeLoopDelay=", 0) == 0) {
                line = "FadeLoopDelay=0\r";
                placed = true;
            }
            out += line + "\n";
        }
        if (!placed) out += "[Misc]\r\nFadeLoopDelay=0\r\n";
        std::ofstream(target, std::ios::binary) << out;
    }
};

// Runs one program to its end in the benchmark's environment; its exit code, -1 when it did not end
// by itself (a start that does not end within 20 s is a failure, not a hang of the benchmark).
int runOnce(const Sandbox& box, const std::string& program) {
    const std::string timeoutProgram = "/usr/bin/timeout";
    std::vector<std::string> env = {
        "QT_QPA_PLATFORM=offscreen", "CORVANE_TEST_EXIT=1", "HOME=" + (box.root / "config").string(),
        "XDG_CONFIG_HOME=" + (box.root / "config").string(), "XDG_RUNTIME_DIR=" + (box.root / "run").string(),
        "CORVANE_INI=" + (box.root / "none.ini").string(), "PATH=/usr/bin:/bin",
        // Messages are answered at once instead of waiting for a user.
        "CORVANE_TEST_PROMPTER=" + (box.root / "messages.txt").string()};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string limit = "20", timeoutCopy = timeoutProgram, programCopy = program;
    char* argv[] = {timeoutCopy.data(), limit.data(), programCopy.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, timeoutProgram.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

void BM_StartToIdle(benchmark::State& state) {
    Sandbox box;
    const std::string obwin = (box.root / "prog" / "obwin").string();
    for (auto _ : state) {
        if (runOnce(box, obwin) != 0) {
            state.SkipWithError("obwin did not start and end cleanly");
            break;
        }
    }
}
BENCHMARK(BM_StartToIdle)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Each iteration starts both programs, in turns that swap, so that both meet the same machine; the
// counters are the medians of each and their ratio.
void BM_StartToIdleAgainstTrivialQt(benchmark::State& state) {
    Sandbox box;
    const std::string obwin = (box.root / "prog" / "obwin").string();
    const std::string trivial = TRIVIAL_QT_PATH;
    std::vector<double> obwinMs, trivialMs;
    auto timed = [&box](const std::string& program, std::vector<double>& into) {
        const auto start = Clock::now();
        const int code = runOnce(box, program);
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return code == 0;
    };
    bool obwinFirst = true;
    for (auto _ : state) {
        const bool ok = obwinFirst ? timed(obwin, obwinMs) && timed(trivial, trivialMs)
                                   : timed(trivial, trivialMs) && timed(obwin, obwinMs);
        if (!ok) {
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
        obwinFirst = !obwinFirst;
    }
    const double o = median(obwinMs), t = median(trivialMs);
    state.counters["obwin_ms"] = o;
    state.counters["trivial_qt_ms"] = t;
    state.counters["ratio"] = t > 0 ? o / t : 0;
    std::printf("start-up to idle: obwin %.1f ms, trivial Qt Widgets program %.1f ms, ratio %.2f (medians of %zu)\n",
                o, t, t > 0 ? o / t : 0.0, obwinMs.size());
}
BENCHMARK(BM_StartToIdleAgainstTrivialQt)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
