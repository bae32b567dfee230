// One FLI frame: the decoder on a 320 x 200 line-delta and byte-run frame (and FFmpeg's flic
// decoder on the same frames, for the ratio), and PLAYFLI's next frame command (read, decode
// through the index map, show the changed rows) on 8 and 16 bits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/anim/flc.h"
#include "platform/anim/tests/flic_writer.h"
#ifdef BENCH_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
}
#endif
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

#ifdef BENCH_FFMPEG
// The same frames through FFmpeg's decoder: header as extradata, one frame chunk a packet.
void FfmpegDecodeFrame(benchmark::State& state) {
    fliwriter::Bytes file = animation(state.range(0) != 0);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLIC);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = 320;
    ctx->height = 200;
    ctx->extradata = static_cast<std::uint8_t*>(av_mallocz(128 + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy_n(file.data(), 128, ctx->extradata);
    ctx->extradata_size = 128;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        state.SkipWithError("no flic decoder");
        return;
    }
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::size_t pos = 128; pos + 6 <= file.size();) {
        std::size_t size = file[pos] | file[pos + 1] << 8 | file[pos + 2] << 16;
        std::vector<std::uint8_t> p(file.begin() + static_cast<long>(pos), file.begin() + static_cast<long>(pos + size));
        p.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packets.push_back(std::move(p));
        pos += size;
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::size_t i = 0;
    for (auto _ : state) {
        pkt->data = packets[i].data();
        pkt->size = static_cast<int>(packets[i].size() - AV_INPUT_BUFFER_PADDING_SIZE);
        avcodec_send_packet(ctx, pkt);
        avcodec_receive_frame(ctx, frame);
        benchmark::DoNotOptimize(frame->data[0]);
        i = i + 1 < packets.size() ? i + 1 : 1;
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
}
BENCHMARK(FfmpegDecodeFrame)->Arg(0)->Arg(1)->ArgNames({"byterun"});
#endif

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
