// FFmpeg behind MediaSource, inside the media module: the demuxer, one picture and one sound decoder,
// swscale to 32-bit RGB at the target size and swresample to interleaved 16-bit sound at the source's
// rate; and the module's entry.
#include "platform/mci/media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/mci/errors.h"
#include "platform/mci/mediamodule.h"

namespace mci::detail {
namespace {

// Opens a file with FFmpeg, picks at most one picture and one sound stream, and hands out
// converted pictures and sound piece by piece. open fills the contexts and the media info; next
// takes what a decoder has ready, or else reads a packet, feeds its decoder and tries again, until
// the file has ended and the decoders in use are flushed. The steps share one packet, one frame,
// the counters and the end flags, so calls on one source must not overlap. rewind resets this
// state for another pass. Counting pictures uses a demuxer of its own.
struct Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1, audioStream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    int targetWidth = 0, targetHeight = 0;
    std::int64_t videoIndex = 0;
    std::int64_t audioSamples = 0;  // sound frames given out, for the times of chunks without a stamp
    bool draining = false;          // the demuxer reached the end: flushing the decoders
    bool videoFlushed = false, audioFlushed = false;

    // Also runs on a half-filled object when open gives up early; the FFmpeg free functions used
    // here accept null pointers. The decoders go before the demuxer.
    ~Impl() {
        sws_freeContext(sws);
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

// The caller owns the context returned. Null covers a missing decoder as well as a failed setup,
// and in the latter case the half-made context is freed first.
AVCodecContext* openDecoder(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    ctx->thread_count = 1;  // one decoding thread per clip; the player runs it on a worker of its own
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// Example: 180000 in a base of 1/90000 gives 2000. The "no timestamp" mark is passed through
// unscaled, since rescaling would turn it into an ordinary-looking number; callers test for it.
std::int64_t toMs(std::int64_t ts, AVRational base) {
    if (ts == AV_NOPTS_VALUE) return AV_NOPTS_VALUE;
    return av_rescale_q(ts, base, AVRational{1, 1000});
}

class FfmpegSource : public MediaSource {
public:
    static std::unique_ptr<MediaSource> open(const std::string& hostPath, int& error);
    void setTargetSize(int width, int height) override;
    Next next(VideoFrame& video, AudioChunk& audio, bool wantAudio) override;
    bool rewind() override;

private:
    bool receiveVideo(VideoFrame& video);
    bool receiveAudio(AudioChunk& audio);
    Impl m_;
};

std::unique_ptr<MediaSource> FfmpegSource::open(const std::string& hostPath, int& error) {
    error = 0;
    std::error_code ec;
    if (hostPath.empty() || !std::filesystem::is_regular_file(hostPath, ec)) {
        error = kErrFileNotFound;
        return nullptr;
    }
    // From here on the source owns whatever is allocated, so each early return frees it through
    // the destructor.
    std::unique_ptr<FfmpegSource> source(new FfmpegSource);
    source->path_ = hostPath;
    Impl& m = source->m_;
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_open_input(&m.format, hostPath.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m.format, nullptr) < 0) {
        error = kErrInvalidFile;
        return nullptr;
    }
    m.videoStream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m.audioStream = av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m.videoStream >= 0) {
        // A cover picture is no clip.
        if (m.format->streams[m.videoStream]->disposition & AV_DISPOSITION_ATTACHED_PIC) m.videoStream = -1;
    }
    // A stream that no decoder opens for is treated as absent, so a clip with unreadable sound
    // still shows its picture. From here on, an index of 0 or more means that the matching decoder
    // exists; the file is refused only when both are missing.
    if (m.videoStream >= 0 && !(m.video = openDecoder(m.format->streams[m.videoStream]))) m.videoStream = -1;
    if (m.audioStream >= 0 && !(m.audio = openDecoder(m.format->streams[m.audioStream]))) m.audioStream = -1;
    if (m.videoStream < 0 && m.audioStream < 0) {
        error = kErrInvalidFile;
        return nullptr;
    }
    m.packet = av_packet_alloc();
    m.frame = av_frame_alloc();
    MediaInfo& info = source->info_;
    std::int64_t duration = 0;
    if (m.videoStream >= 0) {
        AVStream* s = m.format->streams[m.videoStream];
        info.hasVideo = true;
        info.width = m.video->width;
        info.height = m.video->height;
        AVRational rate = av_guess_frame_rate(m.format, s, nullptr);
        // The rate is divided by when a picture has no timestamp, so it must not be 0; 25 stands
        // in when FFmpeg cannot guess one.
        info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
        if (s->duration != AV_NOPTS_VALUE) duration = std::max(duration, toMs(s->duration, s->time_base));
    }
    if (m.audioStream >= 0) {
        AVStream* s = m.format->streams[m.audioStream];
        info.hasAudio = true;
        info.sampleRate = m.audio->sample_rate;
        // Clamped to one or two channels: six-channel sound is mixed down to two by the resampler
        // set up below. The rate stays that of the source, so only layout and sample format
        // change.
        info.channels = std::min(2, std::max(1, m.audio->ch_layout.nb_channels));
        if (s->duration != AV_NOPTS_VALUE) duration = std::max(duration, toMs(s->duration, s->time_base));
        AVChannelLayout out{};
        av_channel_layout_default(&out, info.channels);
        if (swr_alloc_set_opts2(&m.swr, &out, AV_SAMPLE_FMT_S16, info.sampleRate, &m.audio->ch_layout,
                                m.audio->sample_fmt, m.audio->sample_rate, 0, nullptr) < 0 ||
            swr_init(m.swr) < 0) {
            error = kErrInvalidFile;
            return nullptr;
        }
    }
    // Used only when neither stream states a length. The container's duration is in microseconds:
    // 2500000 becomes 2500 ms.
    if (duration <= 0 && m.format->duration != AV_NOPTS_VALUE) duration = m.format->duration / 1000;
    info.durationMs = duration;
    return source;
}

// Nothing is converted here; receiveVideo reads the size for each picture, so the next one decoded
// has it. A width or height of 0 falls back to the frame's own, each by itself.
void FfmpegSource::setTargetSize(int width, int height) {
    m_.targetWidth = width;
    m_.targetHeight = height;
}

// Seeks to time 0, with a second, wider request if the first fails. On false the decoders and
// counters are left as they were.
bool FfmpegSource::rewind() {
    Impl& m = m_;
    if (av_seek_frame(m.format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(m.format, -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    // Drops pictures held from before the seek, and also lets a decoder take packets again after
    // it was flushed at the end of the file.
    if (m.video) avcodec_flush_buffers(m.video);
    if (m.audio) avcodec_flush_buffers(m.audio);
    // Times are derived from these counters, so they must go back together with the file position.
    m.videoIndex = 0;
    m.audioSamples = 0;
    m.draining = m.videoFlushed = m.audioFlushed = false;
    return true;
}

// False mostly means that the decoder needs another packet, which next then supplies; a clip
// without picture gets false at once.
bool FfmpegSource::receiveVideo(VideoFrame& out) {
    Impl& m = m_;
    if (!m.video || avcodec_receive_frame(m.video, m.frame) < 0) return false;
    const int w = m.targetWidth > 0 ? m.targetWidth : m.frame->width;
    const int h = m.targetHeight > 0 ? m.targetHeight : m.frame->height;
    // Gives back the same scaler while sizes and format stay equal and replaces it otherwise, so a
    // new target size or a change within the stream needs no extra handling.
    m.sws = sws_getCachedContext(m.sws, m.frame->width, m.frame->height, AVPixelFormat(m.frame->format), w, h,
                                 AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.sws) {
        av_frame_unref(m.frame);
        return false;
    }
    out.image = QImage(w, h, QImage::Format_RGB32);
    std::uint8_t* planes[4] = {out.image.bits(), nullptr, nullptr, nullptr};
    // The image's own line length is passed on, as the scaler writes straight into the QImage's
    // memory.
    int strides[4] = {int(out.image.bytesPerLine()), 0, 0, 0};
    sws_scale(m.sws, m.frame->data, m.frame->linesize, 0, m.frame->height, planes, strides);
    AVStream* s = m.format->streams[m.videoStream];
    std::int64_t pts = toMs(m.frame->best_effort_timestamp, s->time_base);
    // Some streams do not start at 0. With a start of 1000 ms, a picture stamped 1040 is given out
    // as 40.
    const std::int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : toMs(s->start_time, s->time_base);
    out.index = m.videoIndex++;
    // Without a stamp the time comes from the picture number: number 50 at 25 pictures a second
    // gives 2000 ms. Times before the start are raised to 0.
    out.ptsMs = pts == AV_NOPTS_VALUE ? std::int64_t(std::llround(out.index * 1000.0 / info_.frameRate))
                                      : std::max<std::int64_t>(0, pts - start);
    av_frame_unref(m.frame);
    return true;
}

bool FfmpegSource::receiveAudio(AudioChunk& out) {
    Impl& m = m_;
    if (!m.audio || avcodec_receive_frame(m.audio, m.frame) < 0) return false;
    // An upper bound for what the resampler may give out; the buffer is made that large first and
    // cut to the real count after the conversion.
    const int maxOut = swr_get_out_samples(m.swr, m.frame->nb_samples);
    out.samples.resize(std::size_t(std::max(0, maxOut)) * std::size_t(info_.channels));
    std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.samples.data())};
    const int got = swr_convert(m.swr, dst, maxOut, const_cast<const std::uint8_t**>(m.frame->extended_data),
                                m.frame->nb_samples);
    out.samples.resize(std::size_t(std::max(0, got)) * std::size_t(info_.channels));
    // Time is counted from the sound given out so far, before this chunk is added: after 22050
    // frames at 44100 a second the chunk starts at 500 ms.
    out.ptsMs = m.audioSamples * 1000 / std::max(1, info_.sampleRate);
    m.audioSamples += std::max(0, got);
    av_frame_unref(m.frame);
    return true;
}

// Emptying the decoders before each read keeps them ready to take the next packet, and pictures go
// ahead of sound when both are waiting. Only the output that matches the returned value is filled.
MediaSource::Next FfmpegSource::next(VideoFrame& video, AudioChunk& audio, bool wantAudio) {
    Impl& m = m_;
    for (;;) {
        // What the decoders hold comes first.
        if (receiveVideo(video)) return Next::Video;
        if (wantAudio && receiveAudio(audio)) return Next::Audio;
        if (m.draining) {
            // Decoders may hold back frames for reordering. A null packet makes them release
            // these; it is sent once per decoder, and the loop then collects the rest before End
            // is returned.
            if (m.video && !m.videoFlushed) {
                m.videoFlushed = true;
                avcodec_send_packet(m.video, nullptr);
                continue;
            }
            if (wantAudio && m.audio && !m.audioFlushed) {
                m.audioFlushed = true;
                avcodec_send_packet(m.audio, nullptr);
                continue;
            }
            return Next::End;
        }
        // A read error is treated like the end of the file: what was decoded up to there is still
        // given out.
        if (av_read_frame(m.format, m.packet) < 0) {
            m.draining = true;
            continue;
        }
        // A missing stream has index -1, which no packet carries, so a null decoder is never fed.
        // Packets of other streams are simply dropped.
        if (m.packet->stream_index == m.videoStream) avcodec_send_packet(m.video, m.packet);
        else if (wantAudio && m.packet->stream_index == m.audioStream) avcodec_send_packet(m.audio, m.packet);
        av_packet_unref(m.packet);
    }
}

}  // namespace

std::unique_ptr<MediaSource> openFfmpegSource(const std::string& hostPath, int& error) {
    return FfmpegSource::open(hostPath, error);
}

// Counts packets of the picture stream without decoding them. The result is -1 when the file
// cannot be opened or probed, and 0 when it has no picture stream.
std::int64_t countFfmpegVideoFrames(const std::string& hostPath) {
    AVFormatContext* format = nullptr;
    av_log_set_level(AV_LOG_QUIET);
    // No close is needed here: avformat_open_input frees the context itself when it fails.
    if (avformat_open_input(&format, hostPath.c_str(), nullptr, nullptr) < 0) return -1;
    std::int64_t count = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            count = 0;
            // Lets the demuxer skip the packets of other streams; the index test below still
            // guards against those that come through.
            for (unsigned i = 0; i < format->nb_streams; ++i)
                if (int(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
            AVPacket* packet = av_packet_alloc();
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream) ++count;
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        } else {
            count = 0;
        }
    }
    avformat_close_input(&format);
    return count;
}

}  // namespace mci::detail

// C linkage keeps the symbol's name unmangled, and the visibility attribute exports it even when
// the module is built with hidden symbols, so it can be looked up by name.
extern "C" __attribute__((visibility("default"))) const mci::detail::MediaOperations* corvane_media_operations() {
    // Static, so the returned pointer stays good as long as the module is loaded. The initializers
    // follow the field order of MediaOperations and must change along with it.
    static const mci::detail::MediaOperations ops{mci::detail::kMediaOperationsVersion,
                                                  &mci::detail::openFfmpegSource,
                                                  &mci::detail::countFfmpegVideoFrames,
                                                  &mci::detail::openQtSoundDevice};
    return &ops;
}
