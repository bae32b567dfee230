// The capture module: libavdevice's video4linux2 input for cameras, the demuxer for files (rewound at
// their end), libavfilter's smptebars through the lavfi input for the bars; one decoder and swscale
// to 32-bit RGB.
#include "platform/boards/capture_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace boards::detail {

namespace {

// Holds one opened input and the decoder of its best video stream. openInput must have returned
// true before next is called, because next uses the decoder, packet and frame without checking
// them.
class FfmpegDecoder : public CaptureDecoder {
public:
    explicit FfmpegDecoder(bool loops) : loops_(loops) {}
    // The members start null and these calls accept null, so an object whose openInput gave up
    // halfway is released the same way as a complete one.
    ~FfmpegDecoder() override {
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&format_);
    }

    // Opens the input and its picture decoder; false when either fails.
    bool openInput(const char* url, const AVInputFormat* input) {
        // With a null input, libavformat works out the format from the file itself; a given one
        // forces that device or demuxer.
        if (avformat_open_input(&format_, url, input, nullptr) < 0) return false;
        if (avformat_find_stream_info(format_, nullptr) < 0) return false;
        const int stream = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        AVStream* s = format_->streams[stream];
        const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
        if (!codec) return false;
        decoder_ = avcodec_alloc_context3(codec);
        if (!decoder_ || avcodec_parameters_to_context(decoder_, s->codecpar) < 0) return false;
        // Decoding stays on the calling thread, without the delay of several pictures that frame
        // threading adds.
        decoder_->thread_count = 1;
        if (avcodec_open2(decoder_, codec, nullptr) < 0) return false;
        stream_ = stream;
        timeBase_ = s->time_base;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        return packet_ && frame_;
    }

    // Asks the decoder for a picture first and reads another packet only when it wants more input,
    // since one packet may yield no picture or several. The picture and its time are set only on
    // success.
    bool next(QImage& picture, std::int64_t& atUs) override {
        for (;;) {
            const int got = avcodec_receive_frame(decoder_, frame_);
            if (got == 0) break;
            if (got != AVERROR(EAGAIN) && got != AVERROR_EOF) return false;
            if (got == AVERROR_EOF) {
                // A file's end: round again from its start.
                if (!loops_) return false;
                // The backward flag lands on a key frame at or before time 0, from which decoding
                // can begin.
                if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
                // A drained decoder takes no more packets until it is flushed.
                avcodec_flush_buffers(decoder_);
                // lastAtUs_ already includes the earlier rounds, so the offset grows with each
                // one: after a last picture at 9966667 the next round begins at 9966668. Clearing
                // firstPts_ makes that round's first timestamp its new zero.
                loopOffsetUs_ = lastAtUs_ + 1;
                firstPts_ = AV_NOPTS_VALUE;
                continue;
            }
            const int read = av_read_frame(format_, packet_);
            if (read == AVERROR_EOF) {
                // The null packet starts draining: the decoder hands out the pictures it still
                // holds, then reports the end, which leads to the rewind above.
                avcodec_send_packet(decoder_, nullptr);
                continue;
            }
            if (read < 0) return false;
            // Packets of other streams, such as sound, are dropped. A packet the decoder rejects
            // is passed over too, and the loop reads on.
            if (packet_->stream_index == stream_) avcodec_send_packet(decoder_, packet_);
            av_packet_unref(packet_);
        }
        AVFrame* f = frame_;
        QImage image(f->width, f->height, QImage::Format_RGB32);
        // The context is reused until the size or pixel format changes in mid-stream. Source and
        // target sizes are equal, so only the format is converted.
        sws_ = sws_getCachedContext(sws_, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                    f->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_ || image.isNull()) {
            av_frame_unref(f);
            return false;
        }
        std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        sws_scale(sws_, f->data, f->linesize, 0, f->height, planes, strides);
        // Read before the unref, which resets the frame's fields.
        const std::int64_t pts = f->best_effort_timestamp;
        av_frame_unref(f);
        atUs = -1;
        if (pts != AV_NOPTS_VALUE) {
            if (firstPts_ == AV_NOPTS_VALUE) firstPts_ = pts;
            // Time counts from the round's first timestamp: with a time base of 1/90000, pts 93003
            // after a first pts of 90000 gives 3003 ticks, or 33367 microseconds.
            atUs = loopOffsetUs_ + av_rescale_q(pts - firstPts_, timeBase_, AVRational{1, 1000000});
            lastAtUs_ = atUs;
        }
        picture = std::move(image);
        return true;
    }

private:
    bool loops_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    int stream_ = -1;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    AVRational timeBase_{1, 1};
    std::int64_t firstPts_ = AV_NOPTS_VALUE;
    std::int64_t loopOffsetUs_ = 0;  // files: the play time of the earlier rounds
    std::int64_t lastAtUs_ = 0;
};

std::unique_ptr<CaptureDecoder> tryOpen(const char* url, const char* inputName, bool loops) {
    static std::once_flag once;
    std::call_once(once, [] {
        avdevice_register_all();
        av_log_set_level(AV_LOG_QUIET);
    });
    const AVInputFormat* input = inputName ? av_find_input_format(inputName) : nullptr;
    // A named input this libavdevice lacks fails here; going on with null would have the url
    // probed as a file.
    if (inputName && !input) return nullptr;
    auto decoder = std::make_unique<FfmpegDecoder>(loops);
    if (!decoder->openInput(url, input)) return nullptr;
    return decoder;
}

std::unique_ptr<CaptureDecoder> openCamera(const std::string& hostPath) {
    return tryOpen(hostPath.c_str(), "video4linux2", false);
}

std::unique_ptr<CaptureDecoder> openFile(const std::string& hostPath) { return tryOpen(hostPath.c_str(), nullptr, true); }

std::unique_ptr<CaptureDecoder> openBars(int width, int height) {
    // For 640 by 480 this gives smptebars=size=640x480:rate=30, which lavfi takes in place of a
    // file name.
    const std::string graph = "smptebars=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=30";
    return tryOpen(graph.c_str(), "lavfi", false);
}

}  // namespace

}  // namespace boards::detail

// C linkage keeps the name unmangled, so that it can be looked up as kCaptureEntryName, and
// default visibility keeps it exported even when the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const boards::detail::CaptureOperations* corvane_capture_operations() {
    static const boards::detail::CaptureOperations ops{boards::detail::kCaptureOperationsVersion,
                                                        boards::detail::openCamera, boards::detail::openFile,
                                                        boards::detail::openBars};
    return &ops;
}
