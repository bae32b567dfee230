// The media front: loads the media module (FFmpeg and the sound device) at the first call that needs
// it, and opens and counts clips through it. Without the module a clip that exists is refused as for
// a device that is not installed, and sound plays on the silent sink.
#include "platform/mci/mediamodule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/loader/module_folder.h"
#include "platform/mci/errors.h"

namespace mci {
namespace detail {
namespace {

// The folder of the module (program or shared library) that holds this code, with its "/".
std::string ownFolder() { return loader::ModuleFolderOf(reinterpret_cast<const void*>(&ownFolder)); }

const MediaOperations* loadOperations() {
    std::string tried = ownFolder() + kMediaModuleFile;
    void* module = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // Where the module is installed apart, the loader's own search (run path, library path).
        tried = kMediaModuleFile;
        module = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!module) {
        const char* why = dlerror();
        std::fprintf(stderr, "cannot load the media module %s: %s\n", tried.c_str(), why ? why : "unknown error");
        return nullptr;
    }
    using Entry = const MediaOperations* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, kMediaEntryName));
    const MediaOperations* ops = entry ? entry() : nullptr;
    if (!ops || ops->version != kMediaOperationsVersion) {
        std::fprintf(stderr, "the media module %s is of another version\n", tried.c_str());
        return nullptr;  // the module stays loaded: unloading FFmpeg is not safe
    }
    return ops;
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
