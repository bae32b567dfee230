// Module loading by dlopen: beside the object that holds this code, then by the loader's search path.
#include "platform/module/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace module {

namespace {

// The folder of the program or shared library that holds this code, with its "/". The loader names a
// program as it was started (maybe relative, maybe empty): then its real path.
std::string ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0) return {};
    std::string path = info.dli_fname ? info.dli_fname : "";
    if (path.empty() || path.front() != '/') {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void* loadEntry(const char* file, const char* entryName, const char* what) {
    std::string tried = ownFolder() + file;
    void* handle = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Where the module is installed apart, the loader's own search (run path, library path).
        tried = file;
        handle = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) {
        const char* why = dlerror();
        std::fprintf(stderr, "cannot load %s %s: %s\n", what, tried.c_str(), why ? why : "unknown error");
        return nullptr;
    }
    void* entry = dlsym(handle, entryName);
    if (!entry) std::fprintf(stderr, "%s %s has no entry %s\n", what, tried.c_str(), entryName);
    return entry;  // the module stays loaded: unloading the libraries behind it is not safe
}

void reportOtherVersion(const char* file, const char* what) {
    std::fprintf(stderr, "%s %s is of another version\n", what, file);
}

}  // namespace module
