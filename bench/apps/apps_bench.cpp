// The applications' hot paths: the conversion of a file set of 20,000 objects and 5,000 folders to the
// DOS layout (its fonts present), a Windows master of 50 files with 2,000 media beside `cp -r` of the
// same files, and the lookup of a Windows font in a font conversion table of 2,000 lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/application.h"
#include "bench/support/bench_files.h"
#include "apps/dosconvert.h"
#include "apps/doslayout.h"
#include "apps/fontmap.h"
#include "apps/master.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

namespace fs = std::filesystem;

namespace {

// Answers each message box with the default its flags name, so that a question cannot halt a run.
class Silent : public forms::Prompter {
public:
    int messageBox(const std::string&, const std::string&, int flags) override { return forms::defaultAnswer(flags); }
};
Silent gSilent;
// Empty until Prepare() has run, which uses this as its sign that the work is still to do.
fs::path gDir;

// Creates the folders on the way as needed. The stream is a temporary, so the bytes are written
// out when the function returns.
void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A table at path with the rows given as field = value pairs.
void WriteTable(const std::string& path, const std::vector<FieldDef>& fields,
                const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    // Uses gDbHandle, so Prepare() must have run.
    const Data4 t = CreateTable(gDbHandle, path, fields);
    for (const auto& row : rows) {
        // The new record starts blank and only the named fields are assigned; a row need list no
        // more than what matters to it.
        d4append_blank(t);
        for (const auto& [name, value] : row) f4assign(d4field(t, name), value);
    }
    d4close(t);
}

// The scratch folder as program directory with ob.ini, the font table and the DOS run-time files.
void Prepare() {
    // Makes repeated calls harmless: each source builder calls this, whichever benchmark runs
    // first or is selected by a filter.
    if (!gDir.empty()) return;
    gDir = benchsupport::ScratchFolder("corvane-apps-bench");
    benchsupport::UseScratchSettings(gDir);
    const fs::path dosrt = fs::path(CORVANE_SOURCE_DIR) / "dosrt";
    fs::copy(dosrt, gDir, fs::copy_options::recursive);
    // The copied folder brings its build description along, which is no run-time file and must not
    // be among them.
    fs::remove(gDir / "CMakeLists.txt");
    obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
    forms::setPrompter(&gSilent);
    gProgramDir = gDir.string();
    // One database handle serves all tables of the program and is opened here, before the first
    // WriteTable.
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    InitButtonKinds();
}

// BIG: 20,000 objects of every kind on 20 screens of 255 folder ids, 5,000 folders with two data columns.
std::string MakeBigWindowsFile() {
    // The path doubles as the sign that the file set exists, so it is written once however often
    // the benchmark is entered.
    static std::string base;
    if (!base.empty()) return base;
    Prepare();
    base = (gDir / "big" / "BIG").string();
    fs::create_directories(gDir / "big");
    // The object loop takes these 24 kinds in turn, which puts each of them into the table more
    // than 800 times.
    const char* kinds[] = {"40", "25",  "35",  "15",  "51",  "60",  "75",  "55",  "85",  "90", "20", "48",
                           "70", "120", "100", "150", "115", "155", "185", "190", "170", "53", "54", "45"};
    std::vector<std::vector<std::pair<std::string, std::string>>> objects;
    // The owner ids run from 0 to 255 and the screens from 1 to 20. Object 300, for example, gets
    // number 400, id 300 % 256 = 44, screen 1 + 300 % 20 = 1 and, being even, font size 10.
    for (int i = 0; i < 20000; ++i)
        objects.push_back({{"dbObjType", kinds[i % std::size(kinds)]},
                           {"dbObjNum", std::to_string(100 + i)},
                           {"dbObjName", "OBJECT" + std::to_string(i)},
                           {"dbOwnFID", std::to_string(i % 256)},
                           {"dbOwnScrn", std::to_string(1 + i % 20)},
                           {"dbX1", "10"},
                           {"dbY1", "20"},
                           {"dbX2", "200"},
                           {"dbY2", "100"},
                           {"dbObjFGC", "16777215"},
                           {"dbObjBGC", "8421376"},
                           {"dbFileName", "SOUND\\S" + std::to_string(i) + ".WAV"},
                           {"dbCommon1C", "TOUR"},
                           {"dbCommon2C", "<NEXT>"},
                           {"dbCommon3C", "1"},
                           {"dbLinkDel", "1500"},
                           {"dbFntName", "Arial"},
                           {"dbFntSize", i % 2 ? "12" : "10"},
                           {"dbFntStyle", "1"},
                           {"dbOptions", "101"}});
    // Two more objects of type 10 bring the table to 20,002 records. Their numbers 1 and 2 cannot
    // clash with the others, which start at 100.
    objects.push_back({{"dbObjType", "10"}, {"dbObjNum", "1"}, {"dbCommon2N", "20"}, {"dbOptions", "2"}});
    objects.push_back({{"dbObjType", "10"}, {"dbObjNum", "2"}, {"dbCommon2N", "8"}, {"dbOptions", "2"}});
    WriteTable(base + ".STU", ObjectsFieldDefs(), objects);
    std::vector<std::vector<std::pair<std::string, std::string>>> screens, folders;
    for (int i = 0; i < 5000; ++i) {
        // Stays clear of 0 and of anything above 255: folder 254 gets id 255 and folder 255 starts
        // again at 1.
        const std::string id = std::to_string(1 + i % 255);  // the DOS layout holds ids up to 255
        folders.push_back(
            {{"dbOwnFID", id}, {"dbGotoFID", "FOLDER" + std::to_string(i)}, {"F1", "a value"}, {"F2", "12"}});
        // Only the first 500 folders bring a screen record with them, so ids 1 to 245 have two
        // screens and the rest one.
        if (i < 500) screens.push_back({{"dbOwnFID", id}, {"dbOwnScrn", "1"}, {"dbBackGrnd", "BACK.TGA"}});
    }
    WriteTable(base + ".SCR", ScreensFieldDefs(), screens);
    WriteTable(base + ".DBF",
               {{"dbVer400", 'C', 1, 0},
                {"dbOwnFID", 'N', 8, 0},
                {"dbGotoFID", 'C', 15, 0},
                {"F1", 'C', 20, 0},
                {"F2", 'C', 8, 0}},
               folders);
    // F1 and F2 repeat the data columns of the folder table with the same types and widths.
    std::vector<FieldDef> defs = {
        {"dbVer400", 'C', 1, 0},   {"dbType", 'C', 5, 0},     {"dbName", 'C', 20, 0},    {"dbFilter", 'C', 255, 0},
        {"dbHddr1", 'C', 70, 0},   {"dbHddr2", 'C', 70, 0},   {"dbHddr3", 'C', 70, 0},   {"dbHddr4", 'C', 70, 0},
        {"dbHddr5", 'C', 70, 0},   {"dbFtr1", 'C', 70, 0},    {"dbFtr2", 'C', 70, 0},    {"dbFtr3", 'C', 70, 0},
        {"dbTpMargin", 'N', 2, 0}, {"dbBtMargin", 'N', 2, 0}, {"dbLtMargin", 'N', 2, 0}, {"dbRtMargin", 'N', 2, 0},
        {"dbLines", 'N', 3, 0},    {"dbSpaces", 'N', 3, 0},   {"F1", 'C', 20, 0},        {"F2", 'C', 8, 0}};
    WriteTable(base + ".DEF", defs, {{{"dbType", "PRN"}, {"dbName", "R"}, {"F1", "1,10"}}});
    return base;
}

// Times the conversion alone. The source is shared by all passes and only read from here, while
// the target is cleared before each one.
void BM_ConvertFileToDos(benchmark::State& state) {
    const std::string source = MakeBigWindowsFile();
    const fs::path out = gDir / "out";
    fs::create_directories(out);
    // The font files are put in the target folder before the first pass and are not removed
    // between passes, so each pass finds them in place.
    for (const char* font : {"ALDE10B.FPK", "ALDE11B.FPK", "BIRC16N.FPK"}) Write(out / font, "font");
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass has to start without the output of the last one, or it would measure
        // overwriting instead of creating.
        for (const char* ext : {".STU", ".SCR", ".DBF", ".DEF", ".OB"}) fs::remove(out / ("DEMO" + std::string(ext)));
        fs::remove(out / "SETUP.OB");
        // Starts a new run for the setup file removed just above, so no state of the previous pass
        // is carried over.
        BeginDosSetupRun();
        state.ResumeTiming();
        if (!ConvertFileToDos(source, (out / "DEMO").string())) state.SkipWithError("the conversion failed");
    }
    // The 20,000 objects of the loop and the two of type 10.
    state.counters["objects"] = 20002;
    state.counters["folders"] = 5000;
}
BENCHMARK(BM_ConvertFileToDos)->Unit(benchmark::kMillisecond)->Iterations(5);

// 50 files of 40 media each, 2,000 media of 32 KB.
std::vector<std::string> MakeMasterSources() {
    // Holds the finished list of names; as long as it is empty the sources are still to be
    // written. The globals set at the end stay in force for the later passes.
    static std::vector<std::string> files;
    if (!files.empty()) return files;
    Prepare();
    const fs::path src = gDir / "show";
    for (const char* name :
         {"libobutil.so", "libcorvane_imagefile.so", "libanimctl.so", "obwin", "devprep", "serial.ob"})
        Write(gDir / name, std::string(1024 * 1024, 'r'));
    // Replaces the ob.ini that Prepare() left in the program folder.
    Write(gDir / "ob.ini", "[Misc]\r\nUseIcons=0\r\n");
    const std::string media(32 * 1024, 'm');
    for (int f = 0; f < 50; ++f) {
        const std::string name = "F" + std::to_string(f);
        std::vector<std::vector<std::pair<std::string, std::string>>> objects;
        for (int i = 0; i < 40; ++i) {
            // The table names the file with a backslash, as Windows does, while the file itself is
            // written under a path of the host system.
            const std::string file = "media\\" + name + "_" + std::to_string(i) + ".WAV";
            // The name and number at the end make each file's content different: F0's first is
            // 32,768 + 3 = 32,771 bytes long. Together the media come to about 62 MiB.
            Write(src / "media" / (name + "_" + std::to_string(i) + ".WAV"), media + name + std::to_string(i));
            objects.push_back({{"dbObjType", "51"}, {"dbFileName", file}});
        }
        WriteTable((src / name).string() + ".STU", ObjectsFieldDefs(), objects);
        WriteTable((src / name).string() + ".SCR", ScreensFieldDefs(), {});
        // Only the bare name is handed on; the folder is given by gFileDir, which ends in a slash.
        files.push_back(name);
    }
    WriteApplicationFile((src / "SHOW.APP").string(), "F0", "", "1");
    gAppFile = (src / "SHOW.APP").string();
    gFileDir = src.string() + "/";
    return files;
}

// Runs the master and cp one after the other in each pass. The benchmark's own time covers the
// master only; the separate clock readings are there for the ratio of the two.
void BM_WindowsMaster(benchmark::State& state) {
    const std::vector<std::string> files = MakeMasterSources();
    int run = 0;
    double masterSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each pass, so nothing is overwritten.
        const fs::path master = gDir / ("master" + std::to_string(++run));
        fs::create_directories(master);
        gMasterDir = master.string();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!MasterFiles(files, kMasterWindows)) state.SkipWithError("mastering failed");
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        // The peer: cp -r of the same sources and run-time files.
        const fs::path copy = gDir / ("copy" + std::to_string(run));
        std::string command = "cp -r " + (gDir / "show").string() + " " + copy.string() + " && cp";
        for (const char* name :
             {"libobutil.so", "libcorvane_imagefile.so", "libanimctl.so", "obwin", "devprep", "serial.ob", "ob.ini"})
            command += " " + (gDir / name).string();
        command += " " + copy.string();
        const auto c0 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
        const auto c1 = std::chrono::steady_clock::now();
        masterSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(c1 - c0).count();
        // Both copies go while the clock is stopped, so the disk never holds more than one pass.
        fs::remove_all(master);
        fs::remove_all(copy);
        state.ResumeTiming();
    }
    state.counters["media"] = 2000;
    // The mean time of one cp in milliseconds, as run has counted the passes.
    state.counters["cp_ms"] = 1000 * copySeconds / run;
    // Below 1 the master was faster than the plain copy.
    state.counters["ratio_to_cp"] = masterSeconds / copySeconds;
}
BENCHMARK(BM_WindowsMaster)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MapWindowsFont(benchmark::State& state) {
    Prepare();
    // Three heading lines come before the first entry. Entry i then reads like
    // "Face500,28,B,F500", the size being 8 + 500 % 40 = 28.
    std::string table = "head\r\nhead\r\nhead\r\n";
    for (int i = 0; i < 1000; ++i)
        table += "Face" + std::to_string(i) + "," + std::to_string(8 + i % 40) + ",B,F" + std::to_string(i) + "\r\n";
    // The second part starts with its own marker and heading line; its entries map a name prefix
    // without a size.
    table += ";Family Matches\r\nface, prefix\r\n";
    for (int i = 0; i < 1000; ++i) table += "Family" + std::to_string(i) + ",F" + std::to_string(i % 100) + "\r\n";
    ParseFontTable(table);
    // The four requests take different ways through the table: a face from the middle with its
    // exact size, a family near the end in lower case, a face in capitals with blanks around it
    // and its listed size 8 + 7 = 15, and a family near the start.
    const FontRequest requests[] = {
        {"Face500", 8 + 500 % 40, 1}, {"family999", 12, 0}, {"  FACE7 ", 15, 1}, {"Family3", 24, 3}};
    std::size_t i = 0;
    // The requests are taken in turn, so the result is the mean over all four. The table was
    // parsed before the loop and is not part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(MapWindowsFont(requests[i++ % std::size(requests)]));
    state.counters["table_lines"] = 2000;
}
BENCHMARK(BM_MapWindowsFont);

}  // namespace

BENCHMARK_MAIN();
