// Folder data on a file set of 10,000 folders: a search set on the view and counted (target under
// 20 ms), a two-key sort (under 30 ms), the rows of a 200-page report (under 0.2 s), one table-view
// scroll (under 2 ms) and one number picture (under 1 us); python3-dbf filters the same rows from the
// same table, and the ratio of its time to the search's is printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/bench_files.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "folderdata/folderdata.h"
#include "folderdata/report.h"
#include "folderdata/search.h"
#include "folderdata/tableview.h"
#include "present/pictures.h"
#include "present/render.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 10000;
// Ann and Joanne contain ANN once put in upper case and Dana does not, so two rows in ten pass the
// name half of the search.
const char* kNames[] = {"Ann", "Joanne", "O'Brien", "Smith", "Smithers", "Bob", "Zed", "Mary", "Carl", "Dana"};

struct Scene {
    fs::path dir;
    // Record number of the TABLE definition row, which the report benchmark makes current again
    // before loading its columns.
    long definition = 0;
    std::unique_ptr<frmTableView> table;
};

void addField(int num, const char* name, const char* options, int width, const char* picture) {
    d4append_blank(gSTU.table);
    f4assign_int(gSTU.dbObjType, kDataFieldKind);
    f4assign_long(gSTU.dbObjNum, num);
    f4assign(gSTU.dbObjName, name);
    f4assign(gSTU.dbOptions, options);
    f4assign_long(gSTU.dbCommon2N, width);
    f4assign(gSTU.dbCommon1C, picture);
    f4assign_int(gSTU.dbOwnScrn, 1);
    d4flush(gSTU.table);
}

Scene& scene() {
    // Built on the first call and shared by all the benchmarks here, so one that sets a query or a
    // sort has to clear it when done.
    static Scene s = [] {
        Scene n;
        benchsupport::StartApplication("bench_folderdata");
        n.dir = benchsupport::ScratchFolder("corvane-bench-folderdata");
        gFileDir = n.dir.string() + "/";
        gFileName = "B";
        benchsupport::OpenWorkObjects(n.dir, "B");
        addField(1, "Name", "2", 20, "");
        addField(2, "Amount", "1", 10, "0.00");
        addField(3, "Born", "3", 8, "mm/dd/yy");
        // The folders table is opened after the three data fields are in the objects table,
        // because its columns F1 to F3 go by their numbers.
        OpenFoldersTable(gWorkDir + gWorkName);
        OpenScreensTable(gWorkDir + gWorkName);
        OpenDefinitionsTable(gWorkDir + gWorkName);
        const Field4 f1 = d4field(gDBF.table, "F1"), f2 = d4field(gDBF.table, "F2"), f3 = d4field(gDBF.table, "F3");
        for (int i = 1; i <= kFolders; ++i) {
            // The table opens with one row in it. Filling that row first instead of appending
            // keeps the total at 10,000 and makes record number, folder id and i agree.
            if (i > 1) d4append_blank(gDBF.table);
            else d4go(gDBF.table, 1);
            f4assign_long(gDBF.dbOwnFID, i);
            f4assign(gDBF.dbGotoFID, "FOLDER" + std::to_string(i));
            f4assign(f1, std::string(kNames[i % 10]) + " " + std::to_string(i % 97));
            // Amounts run from 0.0 to 999.9. As 37 and 10,000 share no factor, each tenth occurs
            // once over the 10,000 rows, scattered through the table: row 1 gets 3.7 and row 300
            // gets 110.0.
            f4assign_double(f2, (i * 37 % 10000) / 10.0);
            char date[16];
            // Dates are stored as eight digits, year first, so month and day need their leading
            // zeros: row 1 gives 19510202. Days stop at 28 so that they exist in each month.
            std::snprintf(date, sizeof date, "%04d%02d%02d", 1950 + i % 50, 1 + i % 12, 1 + i % 28);
            f4assign(f3, date);
        }
        d4flush(gDBF.table);
        gFileOpen = true;
        gFolderCount = kFolders;
        gScreenNo = gScreenCount = 1;
        d4append_blank(gDEF.table);
        f4assign(gDEF.dbType, "TABLE");
        f4assign(gDEF.dbName, "T");
        f4assign(DefinitionColumn(1), "1,12");
        f4assign(DefinitionColumn(2), "2");
        f4assign(DefinitionColumn(3), "3");
        d4flush(gDEF.table);
        n.definition = d4recno(gDEF.table);
        gDefinitionType = "TABLE";
        // The table view is built last, with its definition row current and the folders in place.
        n.table = std::make_unique<frmTableView>();
        d4flush(gDBF.table);
        return n;
    }();
    return s;
}

// The search of the benchmark: names containing ANN with an amount of at least 500.
const std::string kSearch = "'ANN'$UPPER(F1) .AND. F2>=500";

void BM_SearchWithCount(benchmark::State& state) {
    scene();
    long count = 0;
    for (auto _ : state) {
        // The query is set afresh on each pass, so the time covers setting it, counting the
        // matches and returning to the first one.
        SetViewQuery(kSearch);
        count = relate4count(gFolderView);
        relate4top(gFolderView);
    }
    state.counters["matches"] = static_cast<double>(count);
    SetViewQuery("");
}
BENCHMARK(BM_SearchWithCount)->Unit(benchmark::kMillisecond);

void BM_TwoKeySort(benchmark::State& state) {
    scene();
    for (auto _ : state) {
        // DTOS turns the date into year, month and day digits, so comparing text also compares
        // dates. LTRIM leaves the trailing blanks of the name, which keeps the date at the same
        // position in each key.
        relate4sort_set(gFolderView, "LTRIM(F1) + DTOS(F3)");
        relate4top(gFolderView);
    }
    relate4sort_set(gFolderView, "");
}
BENCHMARK(BM_TwoKeySort)->Unit(benchmark::kMillisecond);

void BM_Report200Pages(benchmark::State& state) {
    scene();
    d4go(gDEF.table, scene().definition);
    bool reported = false;
    LoadReportColumns(reported);
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        // A result of 1 means that more rows follow, so the last page ends the loop uncounted and
        // is added after it: 199 + 1 pages for 10,000 rows at 50 a page.
        for (long printed = 0; FormatReportRows(printed, 50, 70) == 1; printed += 50) ++pages;
        ++pages;
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Report200Pages)->Unit(benchmark::kMillisecond);

void BM_TableViewScroll(benchmark::State& state) {
    frmTableView& t = *scene().table;
    long skip = 0;
    for (auto _ : state) {
        // Offsets jump by about half the view, 4999, 11, 5010, 22, so successive passes show no
        // common rows. The modulus keeps the offset at 9986 or less, with at least 14 rows left to
        // show.
        skip = (skip + 4999) % (kFolders - 13);
        t.FillTableRows(skip);
        t.ShowRows();
    }
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond);

void BM_NumberPicture(benchmark::State& state) {
    double v = 1234.567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumberPicture(v, "$#,##0.00"));
        // The value changes on each pass so that the same number is not formatted over and over.
        v += 0.001;
    }
}
BENCHMARK(BM_NumberPicture);

// python3-dbf filtering the same rows of the same table: its time per filter, in ms.
double PeerFilterMilliseconds(long& matches) {
    // The rows must be on disk before the file is copied, since the other program reads the copy
    // and not this process's buffers.
    d4flush(gDBF.table);
    const fs::path copy = scene().dir / "peer.dbf", script = scene().dir / "peer.py";
    fs::copy_file(gWorkDir + gWorkName + ".WDB", copy, fs::copy_options::overwrite_existing);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete before python3 starts.
    std::ofstream(script) << R"PY(
import sys, time, dbf
t = dbf.Table(sys.argv[1]); t.open()
best = None
for _ in range(3):
    start = time.perf_counter()
    n = sum(1 for r in t if "ANN" in r.f1.upper() and r.f2 >= 500)
    took = time.perf_counter() - start
    best = took if best is None or took < best else best
print(n, best * 1000.0)
)PY";
    const std::string command = "/usr/bin/python3 " + script.string() + " " + copy.string();
    FILE* p = ::popen(command.c_str(), "r");
    // -1 stands for a peer that did not start or did not print both numbers; the caller then
    // prints a ratio of 0.0.
    double ms = -1;
    if (p) {
        if (std::fscanf(p, "%ld %lf", &matches, &ms) != 2) ms = -1;
        ::pclose(p);
    }
    return ms;
}

// The ratio: the engine's search with its count against python3-dbf's filter of the same rows.
void PrintRatioToPeer() {
    scene();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRuns = 20;
    long ours = 0;
    // This side is the mean of 20 runs, while the script reports the best of its three passes,
    // timed inside python and so without the interpreter's start.
    for (int i = 0; i < kRuns; ++i) {
        SetViewQuery(kSearch);
        ours = relate4count(gFolderView);
    }
    const double oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
    SetViewQuery("");
    long theirs = 0;
    const double peerMs = PeerFilterMilliseconds(theirs);
    std::printf("search of %d folders: %.3f ms (%ld matches); python3-dbf filter: %.3f ms (%ld matches); ratio %.1fx\n",
                kFolders, oursMs, ours, peerMs, theirs, peerMs > 0 ? peerMs / oursMs : 0.0);
}

}  // namespace

int main(int argc, char** argv) { benchsupport::RunBenchmarks(argc, argv, PrintRatioToPeer); }
