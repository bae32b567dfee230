// The picture source of the capture board: a V4L2 camera, a video file played in a loop, or colour bars
// when neither is named or the named one cannot be opened, decoded by the capture module. A worker
// thread decodes; the newest picture is handed over under a lock.
#pragma once

#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace boards {

namespace detail {
class CaptureDecoder;
}

enum class CaptureKind { Bars, Camera, File };

class CaptureSource {
public:
    ~CaptureSource();
    CaptureSource(const CaptureSource&) = delete;
    CaptureSource& operator=(const CaptureSource&) = delete;

    // Opens the device or file named (a host or DOS path; "" = the bars). A name that cannot be opened
    // falls back to the bars; nullptr only when the bars cannot be made either (or the capture module
    // is missing).
    static std::unique_ptr<CaptureSource> open(const std::string& device);
    // The bars alone, at this size (the board's own test pattern).
    static std::unique_ptr<CaptureSource> openBars(int width, int height);

    CaptureKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    // Starts or stops the decoding thread (stop waits for it).
    void start();
    void stop();

    // The newest picture (Format_RGB32) and its sequence number (0: none yet).
    QImage latest(std::uint64_t* serial = nullptr) const;
    // Waits until a picture newer than serial is there, at most timeoutMs; false on time-out.
    bool waitForFrame(std::uint64_t serial, int timeoutMs) const;

    // Files and bars are shown at their own times; unpaced, they come as fast as they decode (benchmarks).
    void setPaced(bool paced);
    // Decodes the next picture on the caller's thread (the worker's step; benchmarks call it directly).
    // False at a read error that looping cannot mend.
    bool decodeNext();

private:
    CaptureSource(std::unique_ptr<detail::CaptureDecoder> decoder, CaptureKind kind, std::string name);
    void run();
    std::unique_ptr<detail::CaptureDecoder> decoder_;
    bool paced_;  // files and bars come as fast as they are read: shown at their own times
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point clockStart_;
    CaptureKind kind_ = CaptureKind::Bars;
    std::string name_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    QImage latest_;
    std::uint64_t serial_ = 0;
};

// The [Capture] Device setting of the platform settings file ("" when not set).
std::string configuredCaptureDevice();

}  // namespace boards
