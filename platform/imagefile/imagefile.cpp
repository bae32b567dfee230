// The image-file front: every call goes through the operations of the image-file module, which is
// loaded (with ImageMagick's libraries) at the first call, so that programs pay for it only when
// they touch an image file. Without the module every call fails as for a file that is not an image.
// Built with CORVANE_IMAGEFILE_IN_PROCESS, the operations are those linked into the program.
#include "platform/imagefile/imagefile.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

#include "platform/imagefile/operations.h"
#include "platform/loader/module_folder.h"

namespace imagefile {

namespace {

#ifndef CORVANE_IMAGEFILE_IN_PROCESS
// The folder of the module (program or shared library) that holds this code, with its "/".
std::string ownFolder() { return loader::ModuleFolderOf(reinterpret_cast<const void*>(&ownFolder)); }

const detail::Operations* loadOperations() {
    std::string tried = ownFolder() + detail::kModuleFile;
    void* module = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // Where the module is installed apart, the loader's own search (run path, library path).
        tried = detail::kModuleFile;
        module = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!module) {
        const char* why = dlerror();
        std::fprintf(stderr, "cannot load the image-file module %s: %s\n", tried.c_str(), why ? why : "unknown error");
        return nullptr;
    }
    using Entry = const detail::Operations* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, detail::kEntryName));
    const detail::Operations* ops = entry ? entry() : nullptr;
    if (!ops || ops->version != detail::kOperationsVersion) {
        std::fprintf(stderr, "the image-file module %s is of another version\n", tried.c_str());
        return nullptr;  // the module stays loaded: unloading ImageMagick is not safe
    }
    return ops;
}
#endif

const detail::Operations* operations() {
#ifdef CORVANE_IMAGEFILE_IN_PROCESS
    return corvane_imagefile_operations();
#else
    static const detail::Operations* ops = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { ops = loadOperations(); });
    return ops;
#endif
}

}  // namespace

Handle open(const std::string& path) {
    const auto* ops = operations();
    return ops ? ops->open(path) : Handle{-1};
}

Handle openMemory(const std::vector<std::uint8_t>& bytes, const std::string& nameHint) {
    const auto* ops = operations();
    return ops ? ops->openMemory(bytes, nameHint) : Handle{-1};
}

bool information(Handle h, Info& info) {
    const auto* ops = operations();
    return ops && ops->information(h, info);
}

bool render(Handle h, int width, int height, std::vector<std::uint8_t>& rgb) {
    const auto* ops = operations();
    return ops && ops->render(h, width, height, rgb);
}

bool resize(Handle h, int width, int height) {
    const auto* ops = operations();
    return ops && ops->resize(h, width, height);
}

bool reduceTo16Colours(Handle h) {
    const auto* ops = operations();
    return ops && ops->reduceTo16Colours(h);
}

bool widenTo8Bit(Handle h) {
    const auto* ops = operations();
    return ops && ops->widenTo8Bit(h);
}

bool save(Handle h, const std::string& path) {
    const auto* ops = operations();
    return ops && ops->save(h, path);
}

bool release(Handle h) {
    const auto* ops = operations();
    return ops && ops->release(h);
}

int openCount() {
    const auto* ops = operations();
    return ops ? ops->openCount() : 0;
}

}  // namespace imagefile
