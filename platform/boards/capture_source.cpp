// The capture board's source over the capture module: which input a device name opens, pacing by the
// pictures' times where the input does not pace itself, and the worker that keeps the newest picture.
#include "platform/boards/capture_source.h"

#include <filesystem>
#include <mutex>

#include "platform/boards/capture_decoder.h"
#include "platform/dosfs/dosfs.h"
#include "platform/module/module.h"
#include "platform/profile/profile.h"

namespace boards {

namespace detail {

// The load is tried once and its outcome kept, so after a failure each later call returns nullptr
// again without another try.
const CaptureOperations* captureOperations() {
    static const CaptureOperations* ops = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        ops = module::loadTable<CaptureOperations>(kCaptureModuleFile, kCaptureEntryName, kCaptureOperationsVersion,
                                                   "the capture module");
    });
    return ops;
}

}  // namespace detail

namespace {

// Both the /dev/ prefix and a character device are required. The error_code overload makes a
// missing path answer false instead of throwing.
bool isCameraName(const std::string& path) {
    std::error_code ec;
    return path.rfind("/dev/", 0) == 0 && std::filesystem::is_character_file(path, ec);
}

}  // namespace

std::string configuredCaptureDevice() {
    return profile::GetPrivateProfileString("Capture", "Device", "", 1024, dosfs::configFile());
}

// A camera delivers pictures at its own rate, while files and bars decode as fast as they are
// asked, so only those are paced.
CaptureSource::CaptureSource(std::unique_ptr<detail::CaptureDecoder> decoder, CaptureKind kind, std::string name)
    : decoder_(std::move(decoder)), paced_(kind != CaptureKind::Camera), kind_(kind), name_(std::move(name)) {}

// The worker uses this object's members and must be joined before they go.
CaptureSource::~CaptureSource() { stop(); }

std::unique_ptr<CaptureSource> CaptureSource::openBars(int width, int height) {
    const detail::CaptureOperations* ops = detail::captureOperations();
    auto decoder = ops ? ops->openBars(width, height) : nullptr;
    if (!decoder) return nullptr;
    return std::unique_ptr<CaptureSource>(new CaptureSource(std::move(decoder), CaptureKind::Bars, "smptebars"));
}

// An empty name, a path that is neither camera nor file, or an input that fails to open all end at
// the bars; the result is null only when those fail too.
std::unique_ptr<CaptureSource> CaptureSource::open(const std::string& device) {
    const detail::CaptureOperations* ops = detail::captureOperations();
    if (!device.empty() && ops) {
        const std::string host = dosfs::hostPath(device);
        std::unique_ptr<detail::CaptureDecoder> decoder;
        CaptureKind kind = CaptureKind::File;
        if (isCameraName(host)) {
            decoder = ops->openCamera(host);
            kind = CaptureKind::Camera;
        } else if (dosfs::FileExists(host)) {
            decoder = ops->openFile(host);
        }
        if (decoder) return std::unique_ptr<CaptureSource>(new CaptureSource(std::move(decoder), kind, host));
    }
    return openBars(640, 480);
}

// Decoding and waiting happen without the lock, so latest, called from another thread, is held up
// only for the moment of the swap.
bool CaptureSource::decodeNext() {
    QImage image;
    std::int64_t at = -1;
    if (!decoder_->next(image, at)) return false;
    if (paced_ && at >= 0) {
        if (!clockStarted_) {
            // The clock starts at the first timed picture, so time spent opening the input does
            // not count as lateness.
            clockStart_ = std::chrono::steady_clock::now();
            clockStarted_ = true;
        }
        // A picture at 33367 is due 33.367 ms after the clock's start; one already late is stored
        // without waiting.
        const auto due = clockStart_ + std::chrono::microseconds(at);
        // Waits in short steps so that stop is heard at once.
        while (!stopping_ && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                due - std::chrono::steady_clock::now(), std::chrono::milliseconds(5)));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        latest_ = std::move(image);
        // Raised under the same lock as the picture, so a reader gets a matching pair.
        ++serial_;
    }
    arrived_.notify_all();
    return true;
}

void CaptureSource::setPaced(bool paced) {
    if (kind_ != CaptureKind::Camera) paced_ = paced;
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
    // Cleared before the thread exists; a flag left set by an earlier stop would end run at once.
    stopping_ = false;
    worker_ = std::thread([this] { run(); });
}

// Returns once the worker has finished its current decodeNext, so a blocking read delays it. The
// last picture stays available, and start may be called again.
void CaptureSource::stop() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

QImage CaptureSource::latest(std::uint64_t* serial) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (serial) *serial = serial_;
    return latest_;
}

// True at once if a picture newer than serial is already there, false when the time runs out. The
// wait gives up the lock, which lets the worker store its picture.
bool CaptureSource::waitForFrame(std::uint64_t serial, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return serial_ > serial; });
}

}  // namespace boards
