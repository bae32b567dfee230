// Benchmarks of the device setup program and the installer, run by hand:
//   expansion of 10 MB of SZDD data (target under 50 ms, and no slower than msexpand on the same file);
//   the copy phase of the build's install disks into a temporary drive (target under 1 s);
//   the serial device editor's OK on 2,000 rows with 100 removals (target under 200 ms);
//   the delay calibration: DelayLoop(500) at 1000 takes 750 ms +- 2 % and gives 1000 +- 1 % when idle.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/delay.h"
#include "common/serialtable.h"
#include "devprep/calibrate.h"
#include "devprep/devices.h"
#include "devprep/devprep.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/shell/szdd.h"
#include "setup/setup.h"

namespace fs = std::filesystem;

namespace {

// Says OK to every box, whatever buttons it offers, so the copy runs through without anyone at the
// screen.
struct Silent : forms::Prompter {
    int messageBox(const std::string&, const std::string&, int) override { return forms::IDOK; }
};

// Deletes whatever an earlier run left under the same name, so each benchmark needs a name of its
// own.
fs::path scratch(const std::string& name) {
    const fs::path p = fs::temp_directory_path() / ("devsetup-bench-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// 10 MB that compresses like programs: runs of text, repeats at all distances, some noise.
const std::string& tenMegabytes() {
    // Built once, on first use, and shared by both expansion benchmarks. The fixed seed makes the
    // generator give the same bytes in every run.
    static const std::string data = [] {
        std::mt19937 rng(5);
        std::string s;
        s.reserve(10 << 20);
        while (s.size() < (10u << 20)) {
            switch (rng() % 3) {
                case 0: s += "mov eax, [ebp+" + std::to_string(rng() % 64) + "]\n"; break;
                case 1: {
                    // The distance lies between 1 and 4000, within the 4,096-byte window of the
                    // format, so the repeat can be found by the packer. With s still empty it is
                    // 1, and the next line then falls back to position 0.
                    const std::size_t back = 1 + rng() % std::min<std::size_t>(s.size() + 1, 4000);
                    const std::size_t from = s.size() >= back ? s.size() - back : 0;
                    // Copies up to 20 bytes; a distance of 5 gives only the 5 bytes there are.
                    s += s.substr(from, 20);
                    break;
                }
                default:
                    for (int i = 0; i < 8; ++i) s += char(rng());
            }
        }
        // The last piece may run past the goal, so the text is cut to exactly 10,485,760 bytes.
        s.resize(10 << 20);
        return s;
    }();
    return data;
}

void BM_ExpandTenMegabytes(benchmark::State& state) {
    // Packing is done once, ahead of the loop; only the expansion is timed.
    const std::string packed = shell::compressSzdd(tenMegabytes());
    for (auto _ : state) {
        auto out = shell::expandSzdd(packed);
        benchmark::DoNotOptimize(out);
    }
    // Counts the expanded bytes, so the rate says how fast output is produced.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(tenMegabytes().size()));
    state.counters["ratio"] = double(packed.size()) / double(tenMegabytes().size());
}
BENCHMARK(BM_ExpandTenMegabytes)->Unit(benchmark::kMillisecond);

// msexpand on the same file, once: the peer the expansion must not be slower than.
void BM_MsexpandTenMegabytes(benchmark::State& state) {
    // The input goes through the same packer as in the benchmark above, so both programs expand
    // identical data. The time here also includes starting a shell and the program, and the
    // reading and writing of files.
    const fs::path dir = scratch("msexpand");
    {
        std::ofstream(dir / "data.bi_", std::ios::binary) << shell::compressSzdd(tenMegabytes());
    }
    const std::string command = "msexpand < " + (dir / "data.bi_").string() + " > " + (dir / "data.bin").string();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("msexpand failed (package mscompress)");
    fs::remove_all(dir);
}
BENCHMARK(BM_MsexpandTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CopyPhaseOfTheDisks(benchmark::State& state) {
    // Static because the forms library is given its address and may still use it after this
    // function has returned.
    static Silent silent;
    forms::setPrompter(&silent);
    const fs::path disks = fs::path(CORVANE_BIN_DIR).parent_path() / "disks";
    if (!fs::exists(disks / "DISK1" / kDescriptionFile)) {
        state.SkipWithError("no install disks: build the corvane_disks target first");
        return;
    }
    // All disks in one folder: the copy then asks for none.
    const fs::path root = scratch("copy"), source = root / "source";
    // Disks that share a file name would stop a plain copy with an error, so later ones overwrite.
    for (const auto& disk : fs::directory_iterator(disks))
        if (disk.is_directory()) fs::copy(disk.path(), source, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Drive C: is mapped into the scratch folder, so the DOS paths set below end up there and not
    // on the real system.
    dosfs::setDrive('C', (root / "drive_c").string());
    gSourceDir = source.string() + "\\";
    gDestDir = "C:\\CORVANE\\";
    gWindowsDir = (root / "windows").string() + "\\";
    gSystemDir = gWindowsDir + "SYSTEM\\";
    gClusterSize = 4096;
    // Reads the sections, which the sum below and the copy both depend on.
    if (!ReadInstallDescription(gSourceDir + kDescriptionFile)) {
        state.SkipWithError("the description does not read");
        return;
    }
    gTotalBytes = 0;
    // Adds up what the sections put into the Windows folder and into the destination; the sum also
    // gives the MB counter.
    for (const SectionEntry& s : gSections) gTotalBytes += s.windowsBytes + s.destBytes;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass copies onto an empty drive. Only the drive folder is made again; the Windows
        // folder is left for the copy to create.
        fs::remove_all(root / "drive_c");
        fs::remove_all(root / "windows");
        fs::create_directories(root / "drive_c");
        state.ResumeTiming();
        if (!CopyAllFiles()) state.SkipWithError("the copy failed");
    }
    state.counters["MB"] = double(gTotalBytes) / 1e6;
    fs::remove_all(root);
}
BENCHMARK(BM_CopyPhaseOfTheDisks)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorOkTwoThousandRows(benchmark::State& state) {
    const fs::path dir = scratch("editor");
    gProgramPath = dir.string();
    for (auto _ : state) {
        state.PauseTiming();
        // The table is still open from the previous pass and has to be closed before its file is
        // deleted and written anew.
        CloseSerialTable();
        fs::remove(dir / "serial.ob");
        const Code4 code = d4init_v();
        const Data4 t = CreateSerialTable(code, (dir / "serial.ob").string());
        for (int i = 0; i < 2000; ++i) {
            d4append_blank(t);
            f4assign(d4field(t, "DB_DEVICE"), "Device " + std::to_string(i));
            f4assign(d4field(t, "DB_COMPORT"), "COM1");
            f4assign_long(d4field(t, "DB_BAUD"), 9600);
        }
        // The table and its handle are given up first, so that OpenSerialTable opens the file
        // afresh, as the program itself would.
        d4close(t);
        d4initUndo(code);
        OpenSerialTable();
        std::vector<SerialDeviceEntry> entries = ReadDeviceEntries("None");
        std::vector<std::string> removed;
        for (int i = 0; i < 100; ++i) {
            // The list shrinks by one each time, so a step of 19 removes every twentieth of the
            // original entries: index 0, then 19, which was 20, then 38, which was 40. The name is
            // saved before the entry is erased.
            removed.push_back(entries[std::size_t(i * 19)].name);
            entries.erase(entries.begin() + i * 19);
        }
        // Each remaining entry gets a speed other than the 9600 in its row, so none of them can be
        // skipped as unchanged.
        for (SerialDeviceEntry& e : entries) e.baud = 19200;
        state.ResumeTiming();
        if (!WriteDeviceEntries(entries, removed)) state.SkipWithError("the write failed");
    }
    CloseSerialTable();
    fs::remove_all(dir);
}
BENCHMARK(BM_EditorOkTwoThousandRows)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Calibration(benchmark::State& state) {
    double sumMs = 0;
    int lastResult = 0, n = 0;
    for (auto _ : state) {
        long long t0 = 0, t1 = 0;
        // The calibration is given a clock and the delay to run. The wrapper reads the clock right
        // around DelayLoop, so the sum holds the length of the delay without the calibration's own
        // work.
        lastResult = CalibrateFadeLoopDelay(SteadyMilliseconds, [&](int units) {
            t0 = SteadyMilliseconds();
            DelayLoop(units);
            t1 = SteadyMilliseconds();
        });
        sumMs += double(t1 - t0);
        ++n;
    }
    state.counters["DelayLoop500_ms"] = sumMs / n;
    state.counters["FadeLoopDelay"] = lastResult;
}
BENCHMARK(BM_Calibration)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Qt gets its own argument list, leaving argc and argv to the benchmark library. QApplication
    // keeps references to both, so they are static and outlive it.
    static int qtArgc = 1;
    static char name[] = "devsetup_bench";
    static char* qtArgv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Created after the platform variable is set, since Qt reads that at this point. The variable
    // does not replace one already in the environment.
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
