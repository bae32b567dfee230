// The media front: loads the media module (FFmpeg and the sound device) at the first call that needs
// it, and opens and counts clips through it. Without the module a clip that exists is refused as for
// a device that is not installed, and sound plays on the silent sink.
#include "platform/mci/mediamodule.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/mci/errors.h"
#include "platform/module/module.h"

namespace mci {
namespace detail {
namespace {

const MediaOperations* loadOperations() {
    return module::loadTable<MediaOperations>(kMediaModuleFile, kMediaEntryName, kMediaOperationsVersion,
                                              "the media module");
}

}  // namespace

const MediaOperations* mediaOperations() {
    static const MediaOperations* ops = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { ops = loadOperations(); });
    return ops;
}

}  // namespace detail

std::unique_ptr<MediaSource> MediaSource::open(const std::string& hostPath, int& error) {
    error = 0;
    std::error_code ec;
    if (hostPath.empty() || !std::filesystem::is_regular_file(hostPath, ec)) {
        error = kErrFileNotFound;
        return nullptr;
    }
    const detail::MediaOperations* ops = detail::mediaOperations();
    if (!ops) {
        error = kErrUnknownDeviceType;
        return nullptr;
    }
    return ops->open(hostPath, error);
}

std::int64_t countVideoFrames(const std::string& hostPath) {
    const detail::MediaOperations* ops = detail::mediaOperations();
    return ops ? ops->countVideoFrames(hostPath) : -1;
}

}  // namespace mci
