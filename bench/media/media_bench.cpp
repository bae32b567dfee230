// Media benchmarks (run by hand; needs ffmpeg): per-frame decode, scale to the destination and draw for
// a 640x480 MPEG-1 and AVI clip beside ffmpeg's own single-threaded decode of the same file in the same
// run; the time from "play" to the first picture; how late the end of a clip is seen; the silent sink's
// drift from the monotonic clock over a long play (CORVANE_DRIFT_SECONDS, default 60).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "clips.h"
#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "platform/mci/media.h"
#include "platform/mci/player.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each clip is encoded at most once per run: its path sits in a function static, so later calls
// return the same file. Any kind but "mpg" uses the second slot, and the kind doubles as the file
// extension. 8 s at 25 pictures a second gives 200 frames.
const std::string& clip(const char* kind) {
    static std::string mpg, avi;
    std::string& path = std::string(kind) == "mpg" ? mpg : avi;
    if (path.empty()) {
        path = cliptest::clipFolder() + "/bench." + kind;
        const std::string codec = std::string(kind) == "mpg" ? "-c:v mpeg1video -b:v 4M -f mpeg" : "-c:v mjpeg -q:v 3";
        cliptest::makeClip("-f lavfi -i testsrc=size=640x480:rate=25:duration=8 " + codec, path);
    }
    return path;
}

// ffmpeg decoding the whole file on one thread, per frame.
double ffmpegDecodeMs(const std::string& path) {
    // Counted before the clock starts, so that probing the file adds nothing to the decode time.
    const std::int64_t frames = cliptest::probeFrames(path);
    const auto start = Clock::now();
    const std::string command = "ffmpeg -nostdin -v error -threads 1 -i '" + path + "' -f null - 2>/dev/null";
    // 0 stands for no measurement. The check on the frame count also keeps the division below from
    // dividing by zero.
    if (std::system(command.c_str()) != 0 || frames <= 0) return 0;
    // The time covers the whole ffmpeg process, its start included, spread over the frames: 500 ms
    // for 200 frames gives 2.5 ms.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(frames);
}

void DecodeScaleDraw(benchmark::State& state, const char* kind) {
    const std::string& path = clip(kind);
    int error = 0;
    auto source = mci::MediaSource::open(path, error);
    if (!source) {
        state.SkipWithError("no clip (is ffmpeg installed?)");
        return;
    }
    QImage screen(640, 480, QImage::Format_RGB32);
    mci::VideoFrame video;
    mci::AudioChunk audio;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Without a picture to draw, the iteration rewinds and draws nothing, so the short clip
        // can serve any number of iterations. Such an iteration still counts for the benchmark but
        // not in the frames counter.
        if (source->next(video, audio, false) != mci::MediaSource::Next::Video) {
            source->rewind();
            continue;
        }
        QPainter p(&screen);
        p.drawImage(QRect(0, 0, 640, 480), video.image);
        ++frames;
    }
    // Run after the timed loop, so ffmpeg's own time stays out of the benchmark's.
    const double ffmpeg = ffmpegDecodeMs(path);
    state.counters["ffmpeg_ms_per_frame"] = ffmpeg;
    state.counters["frames"] = double(frames);
}

void PlayToFirstFrame(benchmark::State& state) {
    const std::string& path = clip("avi");
    mci::setPathResolver([](const std::string& n) { return n; });
    double worst = 0;
    for (auto _ : state) {
        std::string reply;
        // The clock starts before the open command, so the result holds opening the clip as well
        // as starting it.
        const auto start = Clock::now();
        mci::executeCommand("open \"" + path + "\" alias first", reply);
        mci::executeCommand("play first", reply);
        mci::Player* p = mci::playerOfAlias("first");
        // Events have to be processed here because this thread is also the Qt thread. The sleep
        // makes the result about 1 ms coarse, and a missing player or view ends the wait at once.
        while (p && p->view() && p->view()->framesShown() == 0) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, ms);
        // Manual time is given in seconds, so 25 ms is passed as 0.025. Closing comes after this
        // and is not measured; it frees the alias for the next iteration.
        state.SetIterationTime(ms / 1000.0);
        mci::executeCommand("close first", reply);
    }
    state.counters["worst_ms"] = worst;
}

void ClipEndSeen(benchmark::State& state) {
    const std::string path = cliptest::clipFolder() + "/end.avi";
    cliptest::makeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=0.4 -c:v mjpeg", path);
    // Read back from the finished file, so lateness is measured against the length the container
    // really has, nominally 400 ms for 10 frames.
    const std::int64_t duration = cliptest::probeDurationMs(path);
    mci::setPathResolver([](const std::string& n) { return n; });
    double worst = 0;
    for (auto _ : state) {
        std::string reply;
        mci::executeCommand("open \"" + path + "\" alias end", reply);
        const auto start = Clock::now();
        mci::executeCommand("play end", reply);
        // The Video action's poll: every 50 ms.
        for (;;) {
            QApplication::processEvents();
            mci::executeCommand("status end mode", reply);
            if (reply != "playing") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // If the mode leaves "playing" 450 ms after the start of a 400 ms clip, the end is seen 50
        // ms late. The polling step alone can account for about that much.
        const double late = std::chrono::duration<double, std::milli>(Clock::now() - start).count() - double(duration);
        worst = std::max(worst, late);
        // An end seen before the probed duration gives a negative value, which is reported as 0
        // because a time cannot be negative.
        state.SetIterationTime(std::max(0.0, late) / 1000.0);
        mci::executeCommand("close end", reply);
    }
    state.counters["worst_late_ms"] = worst;
}

void SilentSinkDrift(benchmark::State& state) {
    const char* env = std::getenv("CORVANE_DRIFT_SECONDS");
    const int seconds = env ? std::atoi(env) : 60;
    const int rate = 44100;
    for (auto _ : state) {
        // The size is 22050, a quarter of the 88200 samples that two channels take each second.
        mci::AudioRing ring(rate * 2 / 4);
        std::atomic<bool> stop{false};
        // The producer keeps the ring supplied with silence while the sink plays. It uses the
        // ring, the flag and its block by reference, so it must be joined before they go out of
        // scope.
        std::thread producer([&] {
            std::vector<std::int16_t> block(2048, 0);
            while (!stop) ring.push(block.data(), block.size(), stop);
        });
        auto sink = mci::makeSilentOutput(ring, rate, 2);
        const auto start = Clock::now();
        sink->start();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        // Frames become milliseconds through the rate: 2646000 frames at 44100 a second are 60000
        // ms.
        const double played = double(sink->playedFrames()) * 1000.0 / rate;
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The flag is set before the wake, so that a producer woken inside push finds it already
        // set and can leave; only then can the join return.
        stop = true;
        ring.wake();
        producer.join();
        // Positive when the sink has played less than the clock says, negative when it runs ahead.
        state.counters["drift_ms"] = elapsed - played;
        state.counters["seconds"] = seconds;
    }
}

}  // namespace

BENCHMARK_CAPTURE(DecodeScaleDraw, mpeg1_640x480, "mpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeScaleDraw, avi_mjpeg_640x480, "avi")->Unit(benchmark::kMillisecond);
BENCHMARK(PlayToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ClipEndSeen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// One iteration, since a single pass already lasts the whole drift time.
BENCHMARK(SilentSinkDrift)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mci::setAudioMode(mci::AudioMode::Silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Devices are closed while the QApplication still exists, as it is destroyed when main
    // returns.
    mci::closeAllDevices();
    return 0;
}
