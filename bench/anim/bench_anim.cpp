// One FLI frame: the decoder on a 320 x 200 line-delta and byte-run frame, and on a 300-frame
// 640 x 480 byte-run stream larger than the caches (FFmpeg's flic decoder on the same frames, for
// the ratio), and PLAYFLI's next frame command (read, decode through the index map, show the
// changed rows) on 8 and 16 bits.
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

// The index of the closing frame: animation() writes frames 0 to 30, thirty-one in all, and the
// last one leads back to the first picture.
constexpr int kFrames = 30;

// Builds a small 320 x 200 animation in memory. With byteRuns each frame is complete in itself;
// without it only frame 0 is, and each later frame holds the changes from the one before, so those
// can only be decoded in order.
fliwriter::Bytes animation(bool byteRuns) {
    fliwriter::Writer w(320, 200, false, 5);
    fliwriter::Image prev(320, 200);
    for (int f = 0; f <= kFrames; ++f) {
        // The last frame shows picture 0 again. A player that has reached it can go on with frame
        // 1 without decoding frame 0.
        fliwriter::Image cur = fliwriter::testPicture(320, 200, f == kFrames ? 0 : f);
        w.beginFrame();
        // The palette is written once, in frame 0; the later frames carry pixels only.
        if (f == 0) w.chunk(anim::kColor64, fliwriter::colourChunk(fliwriter::testPalette(true)));
        // Frame 0 has no predecessor worth comparing with, so it is a byte-run frame in both
        // kinds.
        if (f == 0 || byteRuns) w.chunk(anim::kByteRun, fliwriter::byteRunChunk(cur));
        else w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(prev, cur));
        w.endFrame();
        // The next delta is made against this picture, so it must be kept up to date even for the
        // frames stored whole.
        prev = cur;
    }
    return w.finish(kFrames);
}

// Pictures of random bytes: literal packets of 127 all along.
fliwriter::Image noisePicture(int width, int height, std::uint32_t seed) {
    // The same seed gives the same picture, which keeps runs comparable.
    fliwriter::Image img(width, height);
    std::uint32_t s = seed * 2246822519u + 7;
    for (auto& p : img.pixels) {
        // A linear congruential step; the unsigned arithmetic wraps at 2^32 by definition.
        s = s * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods, which would put patterns into the noise.
        p = static_cast<std::uint8_t>(s >> 24);
    }
    return img;
}

// 300 byte-run frames of 640 x 480, far beyond the caches, built once per kind: busy pictures,
// the gradient of the other benchmarks (runs of four), noise.
constexpr int kStreamFrames = 300, kStreamWidth = 640, kStreamHeight = 480;
// Indexed by the benchmark's kind argument, in the order of the choice made in stream().
const char* const kStreamNames[] = {"busy", "gradient", "noise"};
// Returns a reference into a static array, so the file is built at the first request for its kind
// and stays valid for the whole run. Both decoders thereby get the very same bytes.
const fliwriter::Bytes& stream(int kind) {
    static fliwriter::Bytes files[3];
    fliwriter::Bytes& file = files[kind];
    if (file.empty()) {
        fliwriter::Writer w(kStreamWidth, kStreamHeight, true, 40);
        for (int f = 0; f < kStreamFrames; ++f) {
            const auto seed = static_cast<std::uint32_t>(f);
            const fliwriter::Image picture = kind == 0   ? fliwriter::busyPicture(kStreamWidth, kStreamHeight, seed)
                                             : kind == 1 ? fliwriter::testPicture(kStreamWidth, kStreamHeight, f)
                                                         : noisePicture(kStreamWidth, kStreamHeight, seed);
            w.beginFrame();
            if (f == 0) w.chunk(anim::kColor256, fliwriter::colourChunk(fliwriter::testPalette(false)));
            w.chunk(anim::kByteRun, fliwriter::byteRunChunk(picture));
            w.endFrame();
        }
        file = w.finish(kStreamFrames);
    }
    return file;
}

// Parsing and building the stream happen before the loop; only decodeFrame is timed. Stepping
// through 300 frames of 307,200 pixels keeps the input from staying in the caches.
void DecodeStream(benchmark::State& state) {
    state.SetLabel(kStreamNames[state.range(0)]);
    anim::FlicFile file;
    file.parse(stream(static_cast<int>(state.range(0))));
    anim::Picture pic;
    file.startPicture(pic);
    int i = 0;
    for (auto _ : state) {
        file.decodeFrame(i, pic);
        benchmark::DoNotOptimize(pic.pixels.data());
        // Each frame of a stream is whole, so the round can start again at 0.
        i = i + 1 < file.storedFrames() ? i + 1 : 0;
    }
    // Counts decoded pixels, 640 * 480 = 307,200 bytes a frame, not the packed bytes read; the
    // three kinds can so be compared although their files differ in size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kStreamWidth * kStreamHeight);
}
BENCHMARK(DecodeStream)->DenseRange(0, 2)->ArgNames({"kind"})->Unit(benchmark::kMicrosecond);

// Argument 0 measures line deltas, 1 byte runs.
void DecodeFrame(benchmark::State& state) {
    anim::FlicFile file;
    file.parse(animation(state.range(0) != 0));
    anim::Picture pic;
    file.startPicture(pic);
    int i = 0;
    for (auto _ : state) {
        file.decodeFrame(i, pic);
        benchmark::DoNotOptimize(pic.pixels.data());
        // Goes back to 1, not 0: the closing frame has left picture 0 in pic, which is the base
        // the delta of frame 1 was made from. It also keeps the single whole frame out of the
        // delta timing after the first round.
        i = i + 1 < file.storedFrames() ? i + 1 : 1;
    }
}
BENCHMARK(DecodeFrame)->Arg(0)->Arg(1)->ArgNames({"byterun"});

#ifdef BENCH_FFMPEG
// The same frames through FFmpeg's decoder: header as extradata, one frame chunk a packet; after
// the last packet the frames go round again from first (every frame of a stream is whole) or from
// the second (the first is the only whole one).
void ffmpegDecode(benchmark::State& state, const fliwriter::Bytes& file, int width, int height, std::size_t first) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLIC);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = width;
    ctx->height = height;
    // Has to come from FFmpeg's allocator, since avcodec_free_context frees it, and needs the
    // zeroed padding because decoders may read past the end.
    ctx->extradata = static_cast<std::uint8_t*>(av_mallocz(128 + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy_n(file.data(), 128, ctx->extradata);
    ctx->extradata_size = 128;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        state.SkipWithError("no flic decoder");
        return;
    }
    std::vector<std::vector<std::uint8_t>> packets;
    // Cuts the file into frame chunks from behind the 128-byte header. Each chunk starts with its
    // own length, lowest byte first, which counts the header of the chunk as well, so adding it to
    // pos leads to the next one.
    for (std::size_t pos = 128; pos + 6 <= file.size();) {
        std::size_t size = file[pos] | file[pos + 1] << 8 | file[pos + 2] << 16;
        std::vector<std::uint8_t> p(file.begin() + static_cast<long>(pos), file.begin() + static_cast<long>(pos + size));
        // Every packet gets zeroed padding behind its data. The vector is then longer than the
        // chunk, and the loop below takes the padding off again to state the true size.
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
        // One packet in gives one picture out, so the two calls together are the work of one
        // frame.
        if (avcodec_send_packet(ctx, pkt) < 0 || avcodec_receive_frame(ctx, frame) < 0) {
            state.SkipWithError("FFmpeg refused a frame");
            break;
        }
        benchmark::DoNotOptimize(frame->data[0]);
        av_frame_unref(frame);
        i = i + 1 < packets.size() ? i + 1 : first;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
}

// Starts again at packet 1, as the closing frame has restored the first picture.
void FfmpegDecodeFrame(benchmark::State& state) { ffmpegDecode(state, animation(state.range(0) != 0), 320, 200, 1); }
void FfmpegDecodeStream(benchmark::State& state) {
    state.SetLabel(kStreamNames[state.range(0)]);
    ffmpegDecode(state, stream(static_cast<int>(state.range(0))), kStreamWidth, kStreamHeight, 0);
}
BENCHMARK(FfmpegDecodeStream)->DenseRange(0, 2)->ArgNames({"kind"})->Unit(benchmark::kMicrosecond);
BENCHMARK(FfmpegDecodeFrame)->Arg(0)->Arg(1)->ArgNames({"byterun"});
#endif

#ifdef BENCH_PLAYFLI
// Measures the whole command on a real file and a surface of the given colour depth. Opening and
// closing lie outside the loop.
void PlayFliNextFrame(benchmark::State& state) {
    setenv("CORVANE_OBUTIL_SHM", "private", 1);
    obutil::initialiseState(obutil::obutilState());
    gdi::Display::instance().configure(640, 480, static_cast<int>(state.range(0)));
    gdi::DC dc(gdi::Display::instance().createSurface(640, 480));
    // The process id in the name keeps two runs at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("bench-playfli-" + std::to_string(::getpid()) + ".fli");
    auto bytes = animation(state.range(1) != 0);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before PLAYFLI opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string file = path.string();
    PLAYFLI(file.c_str(), 100, 100, &dc, obutil::kFliOpen);
    int shown = 0;
    for (auto _ : state) {
        // After 30 frames the 31st pass rewinds and then shows frame 1 of the new round, so the
        // cost of a rewind is spread over 30 timed passes.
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
