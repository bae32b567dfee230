// FFmpeg behind the capture board's source: libavdevice's video4linux2 input for cameras, the demuxer for
// files (rewound at their end), libavfilter's smptebars through the lavfi input for the bars; one
// decoder, swscale to 32-bit RGB, and pacing by the pictures' times where the input does not pace itself.
#include "platform/boards/capture_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <filesystem>
#include <mutex>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/profile.h"

namespace boards {

struct CaptureSource::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    int stream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* sws = nullptr;
    bool paced = false;  // files and bars come as fast as they are read: shown at their own times
    AVRational timeBase{1, 1};
    std::chrono::steady_clock::time_point clockStart;
    std::int64_t firstPts = AV_NOPTS_VALUE;
    std::int64_t loopOffsetUs = 0;  // files: the play time of the earlier rounds
    std::int64_t lastPtsUs = 0;

    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

namespace {

void registerDevices() {
    static std::once_flag once;
    std::call_once(once, [] {
        avdevice_register_all();
        av_log_set_level(AV_LOG_QUIET);
    });
}

bool isCameraName(const std::string& path) {
    std::error_code ec;
    return path.rfind("/dev/", 0) == 0 && std::filesystem::is_character_file(path, ec);
}

// Opens the input and its picture decoder; false (and nothing kept) when either fails.
bool openInput(CaptureSource::Impl& impl, const char* url, const AVInputFormat* input, AVDictionary* options) {
    AVFormatContext* format = nullptr;
    const int rc = avformat_open_input(&format, url, input, options ? &options : nullptr);
    av_dict_free(&options);
    if (rc < 0) return false;
    impl.format = format;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    AVStream* s = format->streams[stream];
    const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
    if (!codec) return false;
    impl.decoder = avcodec_alloc_context3(codec);
    if (!impl.decoder || avcodec_parameters_to_context(impl.decoder, s->codecpar) < 0) return false;
    impl.decoder->thread_count = 1;
    if (avcodec_open2(impl.decoder, codec, nullptr) < 0) return false;
    impl.stream = stream;
    impl.timeBase = s->time_base;
    impl.packet = av_packet_alloc();
    impl.frame = av_frame_alloc();
    return impl.packet && impl.frame;
}

std::unique_ptr<CaptureSource::Impl> tryOpen(const char* url, const char* inputName, AVDictionary* options) {
    registerDevices();
    auto impl = std::make_unique<CaptureSource::Impl>();
    const AVInputFormat* input = inputName ? av_find_input_format(inputName) : nullptr;
    if (inputName && !input) {
        av_dict_free(&options);
        return nullptr;
    }
    if (!openInput(*impl, url, input, options)) return nullptr;
    return impl;
}

std::int64_t toMicroseconds(std::int64_t pts, AVRational base) {
    return av_rescale_q(pts, base, AVRational{1, 1000000});
}

}  // namespace

std::string configuredCaptureDevice() {
    return profile::GetPrivateProfileString("Capture", "Device", "", 1024, dosfs::configFile());
}

CaptureSource::~CaptureSource() { stop(); }

std::unique_ptr<CaptureSource> CaptureSource::openBars(int width, int height) {
    const std::string graph =
        "smptebars=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=30";
    auto impl = tryOpen(graph.c_str(), "lavfi", nullptr);
    if (!impl) return nullptr;
    std::unique_ptr<CaptureSource> source(new CaptureSource);
    impl->paced = true;
    source->impl_ = std::move(impl);
    source->kind_ = CaptureKind::Bars;
    source->name_ = "smptebars";
    return source;
}

std::unique_ptr<CaptureSource> CaptureSource::open(const std::string& device) {
    if (!device.empty()) {
        const std::string host = dosfs::hostPath(device);
        std::unique_ptr<Impl> impl;
        CaptureKind kind = CaptureKind::File;
        if (isCameraName(host)) {
            impl = tryOpen(host.c_str(), "video4linux2", nullptr);
            kind = CaptureKind::Camera;
        } else if (dosfs::FileExists(host)) {
            impl = tryOpen(host.c_str(), nullptr, nullptr);
            if (impl) impl->paced = true;
        }
        if (impl) {
            std::unique_ptr<CaptureSource> source(new CaptureSource);
            source->impl_ = std::move(impl);
            source->kind_ = kind;
            source->name_ = host;
            return source;
        }
    }
    return openBars(640, 480);
}

bool CaptureSource::decodeNext() {
    Impl& d = *impl_;
    for (;;) {
        const int got = avcodec_receive_frame(d.decoder, d.frame);
        if (got == 0) break;
        if (got != AVERROR(EAGAIN) && got != AVERROR_EOF) return false;
        if (got == AVERROR_EOF) {
            // A file's end: round again from its start.
            if (kind_ != CaptureKind::File) return false;
            if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
            avcodec_flush_buffers(d.decoder);
            d.loopOffsetUs = d.lastPtsUs + 1;
            d.firstPts = AV_NOPTS_VALUE;
            continue;
        }
        const int read = av_read_frame(d.format, d.packet);
        if (read == AVERROR_EOF) {
            avcodec_send_packet(d.decoder, nullptr);
            continue;
        }
        if (read < 0) return false;
        if (d.packet->stream_index == d.stream) avcodec_send_packet(d.decoder, d.packet);
        av_packet_unref(d.packet);
    }
    AVFrame* f = d.frame;
    QImage image(f->width, f->height, QImage::Format_RGB32);
    d.sws = sws_getCachedContext(d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                 f->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.sws || image.isNull()) {
        av_frame_unref(f);
        return false;
    }
    std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(d.sws, f->data, f->linesize, 0, f->height, planes, strides);
    const std::int64_t pts = f->best_effort_timestamp;
    av_frame_unref(f);

    if (d.paced && pts != AV_NOPTS_VALUE) {
        if (d.firstPts == AV_NOPTS_VALUE) {
            d.firstPts = pts;
            if (d.loopOffsetUs == 0) d.clockStart = std::chrono::steady_clock::now();
        }
        const std::int64_t at = d.loopOffsetUs + toMicroseconds(pts - d.firstPts, d.timeBase);
        d.lastPtsUs = at;
        const auto due = d.clockStart + std::chrono::microseconds(at);
        // Waits in short steps so that stop is heard at once.
        while (!stopping_ && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                due - std::chrono::steady_clock::now(), std::chrono::milliseconds(5)));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        latest_ = std::move(image);
        ++serial_;
    }
    arrived_.notify_all();
    return true;
}

void CaptureSource::setPaced(bool paced) {
    if (kind_ != CaptureKind::Camera) impl_->paced = paced;
}

void CaptureSource::run() {
    while (!stopping_) {
        if (!decodeNext()) {
            // A camera that stopped answering: try again a little later rather than spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

void CaptureSource::start() {
    if (worker_.joinable()) return;
    stopping_ = false;
    worker_ = std::thread([this] { run(); });
}

void CaptureSource::stop() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

QImage CaptureSource::latest(std::uint64_t* serial) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (serial) *serial = serial_;
    return latest_;
}

bool CaptureSource::waitForFrame(std::uint64_t serial, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return serial_ > serial; });
}

}  // namespace boards
