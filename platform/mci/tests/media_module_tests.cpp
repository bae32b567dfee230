// The media module loaded at the first clip, not before: a program that links the interpreter starts
// without FFmpeg's libraries, a missing file is refused without them, and the first real clip brings
// them in and is read through them. A program of its own, so that no other case has loaded them first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/mci/errors.h"
#include "platform/mci/media.h"
#include "testsupport/loaded_module.h"

namespace {

using testsupport::ModuleLoaded;

void put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// A PCM WAV file written by hand: mono, 16-bit, at this rate, of this many samples of silence.
void writeWav(const std::string& path, std::uint32_t rate, std::uint32_t samples) {
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // channels
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) put16(out, 0);
}

TEST(MediaModule, FfmpegIsLoadedByTheFirstClipOnly) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("media_module_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "half.wav").string();
    writeWav(wav, 8000, 4000);
    EXPECT_FALSE(ModuleLoaded("libcorvane_media"));
    EXPECT_FALSE(ModuleLoaded("libavformat"));

    int error = 0;
    EXPECT_EQ(mci::MediaSource::open((dir / "missing.wav").string(), error), nullptr);
    EXPECT_EQ(error, mci::kErrFileNotFound);
    EXPECT_FALSE(ModuleLoaded("libavformat")) << "a missing file loaded FFmpeg";

    std::unique_ptr<mci::MediaSource> source = mci::MediaSource::open(wav, error);
    ASSERT_NE(source, nullptr) << "error " << error;
    EXPECT_TRUE(ModuleLoaded("libcorvane_media"));
    EXPECT_TRUE(ModuleLoaded("libavformat"));
    EXPECT_TRUE(source->info().hasAudio);
    EXPECT_FALSE(source->info().hasVideo);
    EXPECT_EQ(source->info().sampleRate, 8000);
    EXPECT_EQ(source->info().channels, 1);
    EXPECT_EQ(source->info().durationMs, 500);
    // Every sample comes out of the module's decoder.
    mci::VideoFrame video;
    mci::AudioChunk audio;
    std::size_t samples = 0;
    while (source->next(video, audio, true) == mci::MediaSource::Next::Audio) samples += audio.samples.size();
    EXPECT_EQ(samples, 4000u);
    EXPECT_EQ(mci::countVideoFrames(wav), 0);
    source.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
