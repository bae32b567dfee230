// FFmpeg behind the recorder: the pulse, alsa and lavfi inputs of libavdevice, a decoder and swresample
// to interleaved 16-bit samples at the input's rate, the tone paced by its own clock.
#include "platform/audioin/recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <chrono>
#include <fstream>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/profile.h"

namespace audioin {

// Owns one open FFmpeg input with its decoder, converter and buffers. The destructor accepts any
// half-built state, since these free functions do nothing for a null pointer; openInput can
// therefore return at any failed step without cleaning up. The worker thread uses the object
// through a plain reference, so it has to be joined before the object goes.
struct Recorder::Input {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int channels = 1;
    bool paced = false;
    std::chrono::steady_clock::time_point start;
    std::int64_t produced = 0;  // sample frames given out

    ~Input() {
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

namespace {

// Builds the chain from device to 16-bit samples and returns null if any step fails, which lets
// start try the next kind of input.
std::unique_ptr<Recorder::Input> openInput(const char* inputName, const std::string& url) {
    static std::once_flag once;
    // The devices have to be registered before av_find_input_format can find pulse, alsa or lavfi.
    // Both settings hold for the whole process, so once is enough.
    std::call_once(once, [] {
        avdevice_register_all();
        av_log_set_level(AV_LOG_QUIET);
    });
    const AVInputFormat* input = av_find_input_format(inputName);
    if (!input) return nullptr;
    auto in = std::make_unique<Recorder::Input>();
    if (avformat_open_input(&in->format, url.c_str(), input, nullptr) < 0) return nullptr;
    if (avformat_find_stream_info(in->format, nullptr) < 0) return nullptr;
    in->stream = av_find_best_stream(in->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (in->stream < 0) return nullptr;
    const AVCodecParameters* par = in->format->streams[in->stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return nullptr;
    in->decoder = avcodec_alloc_context3(codec);
    if (!in->decoder || avcodec_parameters_to_context(in->decoder, par) < 0) return nullptr;
    if (avcodec_open2(in->decoder, codec, nullptr) < 0) return nullptr;
    // Output is mono or stereo: a count of 0 becomes 1 and six channels are mixed down to 2. The
    // rate stays that of the input, so just the sample format and the channels are converted.
    in->channels = std::min(std::max(in->decoder->ch_layout.nb_channels, 1), 2);
    AVChannelLayout out;
    av_channel_layout_default(&out, in->channels);
    if (swr_alloc_set_opts2(&in->swr, &out, AV_SAMPLE_FMT_S16, in->decoder->sample_rate, &in->decoder->ch_layout,
                            in->decoder->sample_fmt, in->decoder->sample_rate, 0, nullptr) < 0 ||
        swr_init(in->swr) < 0)
        return nullptr;
    in->packet = av_packet_alloc();
    in->frame = av_frame_alloc();
    if (!in->packet || !in->frame) return nullptr;
    return in;
}

std::unique_ptr<Recorder::Input> openTone() {
    auto in = openInput("lavfi", "sine=frequency=440:sample_rate=44100");
    if (in) in->paced = true;
    return in;
}

}  // namespace

// The value is a kind with an optional device after a colon, taken apart in start; an empty value
// leaves the choice to start.
std::string configuredSoundInput() {
    return profile::GetPrivateProfileString("Capture", "SoundInput", "", 256, dosfs::configFile());
}

Recorder::Recorder() = default;

Recorder::~Recorder() { stop(); }

// With no kind set it tries pulse, then alsa, then the tone. A named kind that fails goes straight
// to the tone, as does a name that is neither pulse nor alsa. False means that even the tone did
// not open.
bool Recorder::start() {
    // Ends a recording in progress first; assigning a new std::thread over one that is still
    // joinable would terminate the program.
    stop();
    const std::string setting = configuredSoundInput();
    // Splits at the first colon, so "alsa:hw:1,0" gives the kind "alsa" and the device "hw:1,0".
    // Without a colon the device is "default".
    const std::string kindName = setting.substr(0, setting.find(':'));
    const std::string device = setting.find(':') == std::string::npos ? "default" : setting.substr(setting.find(':') + 1);
    input_.reset();
    if (kindName.empty() || kindName == "pulse") {
        input_ = openInput("pulse", device);
        kind_ = InputKind::Pulse;
    }
    if (!input_ && (kindName.empty() || kindName == "alsa")) {
        input_ = openInput("alsa", device);
        kind_ = InputKind::Alsa;
    }
    if (!input_) {
        input_ = openTone();
        kind_ = InputKind::Tone;
    }
    if (!input_) return false;
    rate_ = input_->decoder->sample_rate;
    channels_ = input_->channels;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        samples_.clear();
    }
    input_->start = std::chrono::steady_clock::now();
    // Has to be cleared before the thread starts, as stop left it set and run would end at its
    // first check.
    stopping_ = false;
    recording_ = true;
    worker_ = std::thread([this] { run(); });
    return true;
}

// The order matters: the flag makes run leave its loop, the join waits for that, and then the
// input it was using is freed. The samples stay, so they can be read or written to a file
// afterwards. Calling it again does no harm, as there is no thread left to join.
void Recorder::stop() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
    recording_ = false;
    input_.reset();
}

void Recorder::run() {
    Input& in = *input_;
    std::vector<std::int16_t> converted;
    while (!stopping_) {
        const int read = av_read_frame(in.format, in.packet);
        if (read < 0) {
            // No data yet, so it waits a little and tries again; any other error, or the end of
            // the input, ends the loop.
            if (read == AVERROR(EAGAIN)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            break;
        }
        if (in.packet->stream_index != in.stream || avcodec_send_packet(in.decoder, in.packet) < 0) {
            av_packet_unref(in.packet);
            continue;
        }
        av_packet_unref(in.packet);
        while (avcodec_receive_frame(in.decoder, in.frame) == 0) {
            // An upper bound in sample frames, so the buffer needs that many times the channel
            // count. The conversion reports the real number in got, and just that part is stored.
            const int room = swr_get_out_samples(in.swr, in.frame->nb_samples);
            converted.resize(static_cast<std::size_t>(std::max(room, 0)) * in.channels);
            std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
            const int got = swr_convert(in.swr, out, room, const_cast<const std::uint8_t**>(in.frame->extended_data),
                                        in.frame->nb_samples);
            av_frame_unref(in.frame);
            if (got <= 0) continue;
            {
                // Held for the append alone; decoding, converting and the pacing wait run
                // unlocked, so seconds and samples are not kept waiting by them.
                std::lock_guard<std::mutex> lock(mutex_);
                samples_.insert(samples_.end(), converted.begin(), converted.begin() + std::ptrdiff_t(got) * in.channels);
            }
            in.produced += got;
            if (in.paced) {
                // The tone comes as fast as it is read: it is taken at the pace of a real input.
                const auto due = in.start + std::chrono::microseconds(in.produced * 1000000 / rate_);
                while (!stopping_ && std::chrono::steady_clock::now() < due)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
}

double Recorder::seconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The vector counts samples of all channels: 88200 of them in stereo at 44100 Hz are one
    // second.
    return rate_ > 0 ? double(samples_.size()) / channels_ / rate_ : 0.0;
}

// Returns a copy made under the lock, because the worker may grow the vector, and so move its
// contents, while the caller reads.
std::vector<std::int16_t> Recorder::samples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

// Builds a 44-byte header and the samples, low byte first whatever the byte order of the host.
std::string WavFileBytes(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
    std::string b = "RIFF";
    const auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the sample data.
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per sample frame: 44100 Hz stereo gives 176400 and 4.
    u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    b += "data";
    u32(data);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

// Takes no lock itself, since samples() does and the mutex cannot be locked twice by one thread.
// While recording goes on, the file holds what had arrived at the time of the copy.
bool Recorder::writeWav(const std::string& path) const {
    return dosfs::writeFile(dosfs::hostPath(path), WavFileBytes(samples(), rate_, channels_));
}

}  // namespace audioin
