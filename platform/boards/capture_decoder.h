// The table through which the capture source (capture_source.cpp) reaches FFmpeg's devices, demuxers
// and filters, which live in a module of their own (libcorvane_capture.so) loaded when the board is
// first set up, so that a program linking the board pays nothing for them until then. Private to boards.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

namespace boards::detail {

// Raised whenever the table changes shape; the front refuses a module of another version.
constexpr int kCaptureOperationsVersion = 1;
constexpr const char* kCaptureModuleFile = "libcorvane_capture.so";
constexpr const char* kCaptureEntryName = "corvane_capture_operations";

// One opened input with its picture decoder.
class CaptureDecoder {
public:
    virtual ~CaptureDecoder() = default;
    // Decodes the next picture (Format_RGB32) and its time in microseconds from the first picture, -1
    // when the input gives none; a file rounds again from its start with its time going on. False at
    // a read error that looping cannot mend.
    virtual bool next(QImage& picture, std::int64_t& atUs) = 0;
};

struct CaptureOperations {
    int version;
    // A V4L2 camera by its device path; nullptr when it cannot be opened.
    std::unique_ptr<CaptureDecoder> (*openCamera)(const std::string& hostPath);
    // A video file, played in a loop; nullptr when it cannot be opened.
    std::unique_ptr<CaptureDecoder> (*openFile)(const std::string& hostPath);
    // Colour bars of this size at 30 pictures a second; nullptr when they cannot be made.
    std::unique_ptr<CaptureDecoder> (*openBars)(int width, int height);
};

// The module's table, the module loaded at the first call; nullptr when it cannot be loaded (said
// once on the standard error).
const CaptureOperations* captureOperations();

}  // namespace boards::detail

// The module's one export.
extern "C" const boards::detail::CaptureOperations* corvane_capture_operations();
