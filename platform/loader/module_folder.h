// Where a loaded module lives: the folder of the program or shared library holding a piece of code,
// for the fronts that load their modules from beside themselves.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace loader {

// The folder, with its "/", of the module (program or shared library) that holds the code at address
// (a function of the caller's own module); empty when it cannot be told. The loader names a program as
// it was started (maybe relative, maybe empty): then its real path.
inline std::string ModuleFolderOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) return {};
    std::string path = info.dli_fname ? info.dli_fname : "";
    if (path.empty() || path.front() != '/') {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace loader
