// Loading of libobutil from the program directory (else the system directory) and binding of its
// functions by name
// without regard to letter case: a name is looked up as written and in capitals (the library's
// own spelling); only a name found neither way is matched case-insensitively against the names
// listed from the library's dynamic symbol table, read from its file at the first such miss.
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace obutil {

namespace {

// Finds functions in a shared library that is loaded at the first lookup and stays loaded, and
// wraps them in callers that return a fixed failure value when the library or the function is
// missing. A caller binds its name through bind and lookUp; lookUp gets the library from library()
// and has ownFunction check each candidate address. A path override must be set before the first
// lookup, since loading is tried once and its outcome kept. The last error text is shared by
// loading and binding and is written without a lock.
std::string& libraryPathOverride() {
    static std::string path;
    return path;
}

std::string& errorText() {
    static std::string text;
    return text;
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string programDirectory() {
    std::vector<char> buffer(4096);
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return ".";
    std::string exe(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    // For a program in the root, such as /prog, this gives an empty string, and the caller's added
    // slash still makes a correct path.
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

// Names of the defined global functions in the dynamic symbol table of a 64-bit ELF file.
std::vector<std::string> exportedFunctions(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return names;
    const std::streamoff size = in.tellg();
    if (size <= 0) return names;
    std::vector<char> file(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(file.data(), size)) return names;
    // Subtracting instead of adding off and len avoids wraparound: with off 100 and len 2^64 - 50
    // the sum would wrap to 50 and seem to fit.
    auto fits = [&](std::uint64_t off, std::uint64_t len) { return off <= file.size() && len <= file.size() - off; };
    if (!fits(0, sizeof(Elf64_Ehdr))) return names;
    Elf64_Ehdr eh;
    std::memcpy(&eh, file.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return names;
    // The entry size must match the struct because the whole section table is copied as an array
    // of it.
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || !fits(eh.e_shoff, std::uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr)))
        return names;
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    std::memcpy(sections.data(), file.data() + eh.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& sh : sections) {
        // For a dynamic symbol table, sh_link is the index of the section holding its names, so it
        // is checked before it is used.
        if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= sections.size() || sh.sh_entsize != sizeof(Elf64_Sym)) continue;
        const Elf64_Shdr& strings = sections[sh.sh_link];
        if (!fits(sh.sh_offset, sh.sh_size) || !fits(strings.sh_offset, strings.sh_size)) continue;
        // A partial entry at the end of the section is ignored.
        for (std::uint64_t at = 0; at + sizeof(Elf64_Sym) <= sh.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + sh.sh_offset + at, sizeof sym);
            // Undefined symbols are imports from other libraries, not functions this one offers.
            if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != STT_FUNC) continue;
            if (ELF64_ST_BIND(sym.st_info) != STB_GLOBAL && ELF64_ST_BIND(sym.st_info) != STB_WEAK) continue;
            if (sym.st_name >= strings.sh_size) continue;
            const char* name = file.data() + strings.sh_offset + sym.st_name;
            // The name is read no further than the end of the string section, even if its
            // terminating zero is missing.
            const std::size_t room = strings.sh_size - sym.st_name;
            names.emplace_back(name, strnlen(name, room));
        }
    }
    return names;
}

// A library beside the program, else in the system directory where the installer puts it.
std::string installedLibrary(const std::string& name) {
    const std::string beside = programDirectory() + "/" + name;
    if (access(beside.c_str(), F_OK) == 0) return beside;
    const std::string system = dosfs::hostPath(dosfs::systemDirectory() + name);
    // When neither file exists the path beside the program is returned, so the load error names
    // that one.
    return access(system.c_str(), F_OK) == 0 ? system : beside;
}

// A null handle means that loading failed. The map identifies the loaded library, so that
// ownFunction can tell its symbols from those of its dependencies.
struct Library {
    std::string path;
    void* handle = nullptr;
    const link_map* map = nullptr;
    std::once_flag listed;
    std::map<std::string, std::string> byLowerName;  // lower-case name -> name as exported
};

Library& library() {
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        lib.path = libraryPathOverride().empty() ? installedLibrary("libobutil.so") : libraryPathOverride();
        // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL
        // keeps the library's symbols from serving libraries loaded afterwards.
        lib.handle = dlopen(lib.path.c_str(), RTLD_NOW | RTLD_LOCAL);
        link_map* map = nullptr;
        if (!lib.handle || dlinfo(lib.handle, RTLD_DI_LINKMAP, &map) != 0) {
            // dlerror clears the message as it returns it, so it is called once and the result
            // kept.
            const char* why = dlerror();
            errorText() = "cannot load " + lib.path + ": " + (why ? why : "unknown error");
            std::fprintf(stderr, "%s\n", errorText().c_str());
            lib.handle = nullptr;
            return;
        }
        lib.map = map;
    });
    return lib;
}

// The function of exactly that name when the library itself defines it (dlsym also answers with
// what the library's own dependencies define).
void* ownFunction(const Library& lib, const std::string& name) {
    void* fn = dlsym(lib.handle, name.c_str());
    if (!fn) return nullptr;
    Dl_info info{};
    link_map* owner = nullptr;
    ElfW(Sym)* symbol = nullptr;
    // The address is traced back to the object that contains it; a match found in a dependency has
    // another link map and is refused.
    if (dladdr1(fn, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != lib.map) return nullptr;
    // A second query gets the symbol entry itself, so that a data object of the same name is not
    // returned as a function.
    if (dladdr1(fn, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) == 0 || !symbol ||
        ELF64_ST_TYPE(symbol->st_info) != STT_FUNC)
        return nullptr;
    return fn;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Tries the cheap exact lookups first: SetPelDepth misses as written but is found as SETPELDEPTH
// without reading the file. A null result means no library or no such function.
void* lookUp(const std::string& name) {
    Library& lib = library();
    if (!lib.handle) return nullptr;
    if (void* fn = ownFunction(lib, name)) return fn;
    if (void* fn = ownFunction(lib, upper(name))) return fn;
    std::call_once(lib.listed, [&lib] {
        // If two exports differ only in case, emplace keeps the one listed first.
        for (const std::string& exported : exportedFunctions(lib.path)) lib.byLowerName.emplace(lower(exported), exported);
    });
    if (auto it = lib.byLowerName.find(lower(name)); it != lib.byLowerName.end()) return ownFunction(lib, it->second);
    return nullptr;
}

void* bind(const char* name) {
    void* fn = lookUp(name);
    // If loading failed, the text already says why and is left alone; only a name missing from a
    // loaded library replaces it.
    if (!fn && library().handle) {
        errorText() = std::string("libobutil has no function ") + name;
        std::fprintf(stderr, "%s\n", errorText().c_str());
    }
    return fn;
}

}  // namespace

// Has no effect after the first lookup, because library() reads the override only while loading.
// An empty path selects the normal search.
void setLibraryPath(const std::string& path) { libraryPathOverride() = path; }
// Does not start a load itself, so an empty text may just mean that nothing has been looked up
// yet.
std::string loadError() { return errorText(); }
// Unlike bind, a missing name is not reported here and leaves the error text as it was; the caller
// must test for null.
void* findFunction(const std::string& name) { return lookUp(name); }

// Each caller binds its function once, at its first call.
#define OBUTIL_CALLER(Result, Name, Failure, Params, Args)                          \
    Result Name Params {                                                             \
        using Fn = Result(*) Params;                                                 \
        static const Fn fn = reinterpret_cast<Fn>(bind(#Name));                      \
        return fn ? fn Args : static_cast<Result>(Failure);                          \
    }

using S = std::int16_t;
// The name is turned into the string to look up, and the static pointer keeps a null too, so a
// missing function is reported once and its caller goes on returning the failure value. The
// parameter types must match the library's own, since a lookup by name checks no types.
OBUTIL_CALLER(S, SETPELDEPTH, -1, (S request), (request))
OBUTIL_CALLER(S, GETPELDEPTH, -1, (), ())
OBUTIL_CALLER(S, SETDLLCLIPAREA, -1, (S l, S t, S r, S b), (l, t, r, b))
OBUTIL_CALLER(S, SHOWTGA, -1, (gdi::DC * dc, S x, S y, S reserved, const char* file, S flags),
              (dc, x, y, reserved, file, flags))
OBUTIL_CALLER(S, OKTOSETPALETTE, -1, (), ())
OBUTIL_CALLER(S, SETPALETTEFLAG, -1, (S v), (v))
OBUTIL_CALLER(S, SETFADEFLAG, -1, (S v), (v))
OBUTIL_CALLER(S, SAVESYSPAL, -1, (), ())
OBUTIL_CALLER(S, SAMEPAL, -1, (), ())
OBUTIL_CALLER(S, FADECLEANUP, -1, (gdi::DC * dest, gdi::DC* source), (dest, source))
OBUTIL_CALLER(S, SETCANVASPALETTE, -1, (S v), (v))
OBUTIL_CALLER(S, CREATEICONFILE, -1, (gdi::DC * dc, const char* file), (dc, file))
OBUTIL_CALLER(S, SHADOWBEVEL, -1, (gdi::DC * dc, S l, S t, S r, S b, S w, S step), (dc, l, t, r, b, w, step))
OBUTIL_CALLER(S, DISPLAYTEXT, -1,
              (gdi::DC * dc, const char* face, S size, S style, S x, S y, std::uint32_t colour, const char* text),
              (dc, face, size, style, x, y, colour, text))
OBUTIL_CALLER(S, TEXTDIMENSIONS, -1,
              (gdi::DC * dc, const char* face, S size, S style, const char* text, S* metrics, S* extent),
              (dc, face, size, style, text, metrics, extent))
OBUTIL_CALLER(S, GETTGAPELDEPTH, -1, (const char* file), (file))
OBUTIL_CALLER(S, CUTTGAFILE, -1, (const char* s, const char* d), (s, d))
OBUTIL_CALLER(S, CREATEPALTABLE, -1, (const char* s, const char* t), (s, t))
OBUTIL_CALLER(S, SETPALTABLE, -1, (const char* t), (t))
OBUTIL_CALLER(S, TGA8TO16, -1, (const char* s, const char* d), (s, d))
OBUTIL_CALLER(S, TGA32_24TO15, -1, (const char* s, const char* d), (s, d))
OBUTIL_CALLER(S, PLAYFLI, -1, (const char* file, S x, S y, gdi::DC* dc, S command), (file, x, y, dc, command))
OBUTIL_CALLER(S, SHOWIMG, -1, (const char* file, S x, S y, gdi::DC* dc), (file, x, y, dc))
OBUTIL_CALLER(S, IMGINFO, -1, (const char* file, S* info), (file, info))
OBUTIL_CALLER(S, SCALEIMAGE, 0, (const char* s, const char* d, S w, S h), (s, d, w, h))
OBUTIL_CALLER(S, TGA2PCX, 0, (const char* s, const char* d, S depth), (s, d, depth))
OBUTIL_CALLER(S, TGATO4BIT, -1, (const char* s, const char* d), (s, d))
OBUTIL_CALLER(S, IMAGEXXXTOTGA, 0, (const char* s, const char* d), (s, d))
OBUTIL_CALLER(S, C888TO555, 0, (std::uint32_t c), (c))
OBUTIL_CALLER(std::uint32_t, C555TO888, 0, (S w), (w))
OBUTIL_CALLER(S, L2BIN, 0, (std::int32_t v, std::uint8_t* b), (v, b))
OBUTIL_CALLER(std::int32_t, BIN2L, 0, (const std::uint8_t* b), (b))

#undef OBUTIL_CALLER

}  // namespace obutil
