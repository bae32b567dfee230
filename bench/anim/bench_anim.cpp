// One FLI frame: the decoder on a 320 x 200 line-delta and byte-run frame, and PLAYFLI's next
// frame command (read, decode through the index map, show the changed rows) on 8 and 16 bits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/anim/flc.h"
#include "platform/anim/tests/flic_writer.h"
#ifdef BENCH_PLAYFLI
#include "imagelib/fli_player.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"
#endif

namespace {

constexpr int kFrames = 30;

fliwriter::Bytes animation(bool byteRuns) {
    fliwriter::Writer w(320, 200, false, 5);
    fliwriter::Image prev(320, 200);
    for (int f = 0; f <= kFrames; ++f) {
        fliwriter::Image cur = fliwriter::testPicture(320, 200, f == kFrames ? 0 : f);
        w.beginFrame();
        if (f == 0) w.chunk(anim::kColor64, fliwriter::colourChunk(fliwriter::testPalette(true)));
        if (f == 0 || byteRuns) w.chunk(anim::kByteRun, fliwriter::byteRunChunk(cur));
        else w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(prev, cur));
        w.endFrame();
        prev = cur;
    }
    return w.finish(kFrames);
}

void DecodeFrame(benchmark::State& state) {
    anim::FlicFile file;
    file.parse(animation(state.range(0) != 0));
    anim::Picture pic;
    file.startPicture(pic);
    int i = 0;
    for (auto _ : state) {
        file.decodeFrame(i, pic);
        benchmark::DoNotOptimize(pic.pixels.data());
        i = i + 1 < file.storedFrames() ? i + 1 : 1;
    }
}
BENCHMARK(DecodeFrame)->Arg(0)->Arg(1)->ArgNames({"byterun"});

#ifdef BENCH_PLAYFLI
void PlayFliNextFrame(benchmark::State& state) {
    setenv("CORVANE_OBUTIL_SHM", "private", 1);
    obutil::initialiseState(obutil::obutilState());
    gdi::Display::instance().configure(640, 480, static_cast<int>(state.range(0)));
    gdi::DC dc(gdi::Display::instance().createSurface(640, 480));
    auto path = std::filesystem::temp_directory_path() / ("bench-playfli-" + std::to_string(::getpid()) + ".fli");
    auto bytes = animation(state.range(1) != 0);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string file = path.string();
    PLAYFLI(file.c_str(), 100, 100, &dc, obutil::kFliOpen);
    int shown = 0;
    for (auto _ : state) {
        if (++shown > kFrames) {
            PLAYFLI(file.c_str(), 100, 100, &dc, obutil::kFliRewind);
            shown = 1;
        }
        PLAYFLI(file.c_str(), 100, 100, &dc, obutil::kFliNext);
    }
    PLAYFLI(file.c_str(), 100, 100, &dc, obutil::kFliClose);
    std::filesystem::remove(path);
}
BENCHMARK(PlayFliNextFrame)->Args({8, 0})->Args({16, 0})->Args({8, 1})->Args({16, 1})->ArgNames({"depth", "byterun"})->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
