// Benchmarks of the xBase engine on 100,000 rows of the objects-table layout: append, tag build, seek, a
// three-condition query with a count, a two-key sort, and a full read compared with python3-dbf and Perl XBase
// reading the same table in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/xbase/kit.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRows = 100000;

// The folder is created on the first call, and later calls return the same path. The random suffix
// separates runs. The benchmarks leave their files here for main to remove at the end.
const fs::path& benchDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("xbase-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::vector<FieldDef> objectsLayout() {
    // Each entry gives name, type, width and decimals. A DBF field name holds at most ten
    // characters, which is why names such as dbShadowDe stop short. fillRows finds its fields by
    // these names, so a rename must be made there too, and in the tag and query expressions.
    std::vector<FieldDef> f = {{"dbVer400", 'C', 1, 0},   {"dbObjName", 'C', 20, 0}, {"dbObjType", 'N', 4, 0},
                               {"dbObjNum", 'N', 8, 0},   {"dbX1", 'N', 4, 0},       {"dbY1", 'N', 4, 0},
                               {"dbX2", 'N', 4, 0},       {"dbY2", 'N', 4, 0},       {"dbObjAttr", 'N', 1, 0},
                               {"dbObjFGC", 'N', 8, 0},   {"dbObjBGC", 'N', 8, 0},   {"dbOwnFID", 'N', 8, 0},
                               {"dbOwnScrn", 'N', 3, 0},  {"dbOptions", 'C', 32, 0}, {"dbLevel", 'N', 1, 0},
                               {"dbFileName", 'C', 48, 0}, {"dbLinkButt", 'C', 20, 0}, {"dbLinkDel", 'N', 8, 0},
                               {"dbButtImg", 'C', 48, 0}, {"dbModAct", 'N', 1, 0},   {"dbClickOK", 'N', 1, 0},
                               {"dbShowName", 'N', 1, 0}, {"dbWinName", 'C', 20, 0}, {"dbFldName", 'C', 20, 0},
                               {"dbFntName", 'C', 30, 0}, {"dbFntSize", 'N', 3, 0},  {"dbBevelWid", 'N', 2, 0},
                               {"dbShadowDe", 'N', 2, 0}, {"dbFntStyle", 'N', 1, 0}, {"dbDrawFade", 'N', 3, 0},
                               {"dbDrawDel", 'N', 8, 0},  {"dbDrawSpee", 'N', 8, 0}, {"dbEraseFad", 'N', 3, 0},
                               {"dbEraseDel", 'N', 8, 0}, {"dbEraseSpe", 'N', 8, 0}, {"dbCommon1C", 'C', 50, 0},
                               {"dbCommon2C", 'C', 20, 0}, {"dbCommon3C", 'C', 20, 0}, {"dbCommon4C", 'C', 20, 0},
                               {"dbCommon5C", 'C', 20, 0}, {"dbCommon6C", 'C', 50, 0}, {"dbCommon1N", 'N', 8, 0},
                               {"dbCommon2N", 'N', 8, 0}, {"dbCommon3N", 'N', 8, 0}, {"dbCommon4N", 'N', 8, 0},
                               {"dbBevelSha", 'N', 3, 0}};
    return f;
}

// Both keys are fixed-width text, so text order equals numeric order for the values stored here.
// Folder 57, screen 3 gives "      57 3", ten characters; BM_Seek must build its keys in the same
// shape.
const std::vector<TagDef> kTags = {{"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false},
                                   {"ObjOrder", "str(dbObjType,4)", ".t.", false, false}};

// Appends the rows: name, kind, number, owner folder, screen, position and font, as a file store would.
void fillRows(Data4 t) {
    // The field handles are looked up once, before the loop, and reused for each row; the
    // assignments go to the record that d4append_blank has just added.
    Field4 name = d4field(t, "dbObjName"), type = d4field(t, "dbObjType"), num = d4field(t, "dbObjNum"),
           fid = d4field(t, "dbOwnFID"), scrn = d4field(t, "dbOwnScrn"), x1 = d4field(t, "dbX1"),
           font = d4field(t, "dbFntName"), size = d4field(t, "dbFntSize");
    // The fixed seed gives the append runs and the shared table the same rows, so their timings
    // and match counts can be compared.
    std::mt19937 rng(42);
    char buf[32];
    for (int r = 0; r < kRows; ++r) {
        d4append_blank(t);
        // Two capitals, a small letter, OBJ and the row number in six digits, such as
        // "QFkOBJ000042": twelve characters in a field of 20. The row number makes each name
        // unique.
        std::snprintf(buf, sizeof buf, "%c%c%cOBJ%06d", 'A' + static_cast<int>(rng() % 26),
                      'A' + static_cast<int>(rng() % 26), 'a' + static_cast<int>(rng() % 26), r);
        f4assign(name, buf);
        f4assign_int(type, static_cast<int>(rng() % 32));
        f4assign_long(num, r + 1);
        // Folders 0 to 1999 and screens 1 to 99 make 198,000 possible pairs for 100,000 rows, so
        // some pairs occur several times and others not at all. The screen stays within the two
        // digits of its key.
        f4assign_long(fid, static_cast<long>(rng() % 2000));
        f4assign_int(scrn, static_cast<int>(rng() % 99) + 1);
        f4assign_int(x1, static_cast<int>(rng() % 640));
        f4assign(font, "Arial");
        f4assign_int(size, 12);
    }
}

// The shared table of 100,000 rows with its index, built once.
const fs::path& sharedTable() {
    static fs::path path = [] {
        fs::path p = benchDir() / "SHARED.DBF";
        Code4 db = d4init_v();
        Data4 t = d4create(db, p.string(), objectsLayout());
        fillRows(t);
        // Here the index is built after the rows are in, unlike in BM_Append100k, where the tags
        // exist before the first append.
        i4create(t, (benchDir() / "SHARED.CDX").string(), kTags);
        // This engine is ended before the path is handed out; each benchmark then opens the table
        // with an engine of its own.
        d4initUndo(db);
        return p;
    }();
    return path;
}

void BM_Append100k(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        Code4 db = d4init_v();
        // A new file name for each iteration (APPEND0.DBF, APPEND1.DBF and so on) means that no
        // run meets the table of an earlier one. Creating and closing the files is part of the
        // measured time.
        fs::path p = benchDir() / ("APPEND" + std::to_string(n++) + ".DBF");
        Data4 t = d4create(db, p.string(), objectsLayout());
        i4create(t, fs::path(p).replace_extension(".CDX").string(), kTags);  // both tags kept current
        fillRows(t);
        d4close(t);
        d4initUndo(db);
    }
}
BENCHMARK(BM_Append100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TagBuild100k(benchmark::State& state) {
    // Fetched before the timed loop, so that building the shared table, if this is its first use,
    // is not measured.
    const fs::path& p = sharedTable();
    Code4 db = d4init_v();
    Data4 t = d4open(db, p.string());
    int n = 0;
    for (auto _ : state) {
        // Only ScrnOrder is built, into a new index file each time. Closing it inside the loop
        // keeps indexes from piling up on the open table, at the price of timing the close too.
        std::vector<TagDef> tag = {kTags[0]};
        Index4 i = i4create(t, (benchDir() / ("BUILD" + std::to_string(n++) + ".CDX")).string(), tag);
        benchmark::DoNotOptimize(i);
        i4close(i);
    }
    d4initUndo(db);
}
BENCHMARK(BM_TagBuild100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Seek(benchmark::State& state) {
    const fs::path& p = sharedTable();
    Code4 db = d4init_v();
    Data4 t = d4open(db, p.string());
    i4open(t, (benchDir() / "SHARED.CDX").string());
    // d4seek searches the selected tag, so this must come before the loop.
    d4tag_select(t, d4tag(t, "ScrnOrder"));
    std::mt19937 rng(1);
    char key[16];
    long found = 0;
    for (auto _ : state) {
        // The key must match the tag expression character for character: folder 57 and screen 3
        // give "      57 3". The widths 8 and 2 leave room in the 16-byte buffer.
        std::snprintf(key, sizeof key, "%8d%2d", static_cast<int>(rng() % 2000), static_cast<int>(rng() % 99) + 1);
        // Only an exact hit counts. Random pairs are often absent from the table, and about 40
        // percent of the seeks should succeed. The total grows with the number of iterations,
        // which is not fixed for this benchmark.
        found += d4seek(t, key) == r4success;
    }
    state.counters["found"] = static_cast<double>(found);
    d4initUndo(db);
}
BENCHMARK(BM_Seek)->Unit(benchmark::kMicrosecond);

void BM_QueryCount3(benchmark::State& state) {
    const fs::path& p = sharedTable();
    Code4 db = d4init_v();
    Data4 t = d4open(db, p.string());
    Relate4 r = relate4init(t);
    relate4skip_enable(r, 1);
    long count = 0;
    for (auto _ : state) {
        // $ tests whether the left text occurs in the right one, and UPPER lets the small third
        // letter of a name match as well. One kind in 32, 80 screens of 99 and an A among three
        // random letters leave roughly 280 of the 100,000 rows.
        relate4query_set(r, "dbObjType = 10 .AND. dbOwnScrn >= 20 .AND. 'A'$UPPER(dbObjName)");
        relate4top(r);
        count = relate4count(r);
    }
    state.counters["matches"] = static_cast<double>(count);
    d4initUndo(db);
}
BENCHMARK(BM_QueryCount3)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Sort2Keys(benchmark::State& state) {
    const fs::path& p = sharedTable();
    Code4 db = d4init_v();
    Data4 t = d4open(db, p.string());
    Relate4 r = relate4init(t);
    for (auto _ : state) {
        // The folder is padded to eight characters so that 57 sorts before 1999; as unpadded text
        // it would come after. The name then orders the rows within a folder.
        relate4sort_set(r, "STR(dbOwnFID,8,0) + LTRIM(dbObjName)");
        relate4top(r);
    }
    d4initUndo(db);
}
BENCHMARK(BM_Sort2Keys)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reading every field of every row: here, and by the peers on the same file.
double readAllHere(const fs::path& p) {
    // The clock starts before the engine does and stops after it is ended, so opening and closing
    // count here, as they do for the peers.
    auto start = std::chrono::steady_clock::now();
    Code4 db = d4init_v();
    Data4 t = d4open(db, p.string());
    std::size_t sum = 0;
    int n = d4num_fields(t);
    // Field numbers start at 1, so the inner loop runs up to and including n. Numeric fields are
    // converted and the others are fetched as text; both feed sum, which DoNotOptimize keeps alive
    // so the reads cannot be dropped.
    for (d4top(t); !d4eof(t); d4skip(t, 1))
        for (int j = 1; j <= n; ++j) {
            Field4 f = d4field_j(t, j);
            if (f4type(f) == 'N') sum += static_cast<std::size_t>(f4long(f));
            else sum += FieldText(f).size();
        }
    d4initUndo(db);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times a whole shell command, including the start of its interpreter. A nonzero status, as when
// the interpreter or its module is absent, gives -1, which the caller takes as no result.
double runPeer(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int rc = std::system((command + " > /dev/null 2>&1").c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return rc == 0 ? s : -1;
}

void BM_ReadAllVersusPeers(benchmark::State& state) {
    const fs::path& p = sharedTable();
    double here = 0;
    for (auto _ : state) here = readAllHere(p);
    state.counters["here_s"] = here;
    fs::path py = benchDir() / "read.py", pl = benchDir() / "read.pl";
    FILE* f = std::fopen(py.c_str(), "w");
    // The script visits each value of each record and prints the count; runPeer discards the
    // output.
    std::fputs("import sys, dbf\nt = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\nn = 0\n"
               "for r in t:\n    for v in r: n += 1\nprint(n)\n", f);
    std::fclose(f);
    f = std::fopen(pl.c_str(), "w");
    // last_record is the highest record number, counted from 0, so the range includes it.
    std::fputs("use XBase; my $t = XBase->new($ARGV[0]) or die; my $n = 0;\n"
               "for my $i (0 .. $t->last_record) { my @r = $t->get_record($i); $n += @r; } print \"$n\\n\";\n", f);
    std::fclose(f);
    // The single quotes keep a temporary path with blanks in it together as one argument.
    double python = runPeer("/usr/bin/python3 '" + py.string() + "' '" + p.string() + "'");
    double perl = runPeer("perl '" + pl.string() + "' '" + p.string() + "'");
    // A peer that failed adds no counters. The ratio is peer time over own time: 30 s against 0.5
    // s gives 60, and a value above 1 means the peer was slower.
    if (python > 0) {
        state.counters["python3_dbf_s"] = python;
        state.counters["python3_dbf_ratio"] = python / here;
    }
    if (perl > 0) {
        state.counters["perl_xbase_s"] = perl;
        state.counters["perl_xbase_ratio"] = perl / here;
    }
}
BENCHMARK(BM_ReadAllVersusPeers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// A main of its own, instead of BENCHMARK_MAIN, leaves room to delete the folder after the last
// benchmark. The error_code overload keeps a failed deletion from throwing.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(benchDir(), ec);
    return 0;
}
