// Start-up time of the real obwin: from process start to idle without a command line, the splash
// wait left out (FadeLoopDelay 0 makes its 100 delays empty), on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Sandbox {
    fs::path root;
    Sandbox() {
        char pattern[] = "/tmp/corvane-bench-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "config");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        fs::copy_file(OBWIN_PATH, root / "prog" / "obwin");
        std::ofstream ini(root / "prog" / "ob.ini", std::ios::binary);
        ini << "[Misc]\r\nFadeLoopDelay=0\r\n";
    }
    ~Sandbox() { fs::remove_all(root); }
};

int runOnce(const Sandbox& box) {
    // A start that does not end within 20 s is a failure, not a hang of the benchmark.
    const std::string timeoutProgram = "/usr/bin/timeout";
    std::vector<std::string> env = {
        "QT_QPA_PLATFORM=offscreen", "CORVANE_TEST_EXIT=1", "HOME=" + (box.root / "config").string(),
        "XDG_CONFIG_HOME=" + (box.root / "config").string(), "XDG_RUNTIME_DIR=" + (box.root / "run").string(),
        "CORVANE_INI=" + (box.root / "none.ini").string(), "PATH=/usr/bin:/bin",
        // Messages (a missing serial device table) are answered at once instead of waiting for a user.
        "CORVANE_TEST_PROMPTER=" + (box.root / "messages.txt").string()};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = (box.root / "prog" / "obwin").string();
    std::string limit = "20";
    std::string timeoutCopy = timeoutProgram;
    char* argv[] = {timeoutCopy.data(), limit.data(), program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, timeoutProgram.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartToIdle(benchmark::State& state) {
    Sandbox box;
    for (auto _ : state) {
        if (runOnce(box) != 0) {
            state.SkipWithError("obwin did not start and end cleanly");
            break;
        }
    }
}
BENCHMARK(BM_StartToIdle)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
