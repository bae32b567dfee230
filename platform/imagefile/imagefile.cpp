// The image-file front: every call goes through the operations of the image-file module, which is
// loaded (with ImageMagick's libraries) at the first call, so that programs pay for it only when
// they touch an image file. Without the module every call fails as for a file that is not an image.
// Built with CORVANE_IMAGEFILE_IN_PROCESS, the operations are those linked into the program.
#include "platform/imagefile/imagefile.h"

#include <cstdio>
#include <mutex>

#include "platform/imagefile/operations.h"
#include "platform/module/module.h"

namespace imagefile {

namespace {

#ifndef CORVANE_IMAGEFILE_IN_PROCESS
const detail::Operations* loadOperations() {
    return module::loadTable<detail::Operations>(detail::kModuleFile, detail::kEntryName, detail::kOperationsVersion,
                                                 "the image-file module");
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
