// Mapping and initialisation of the library's shared state, the built-in icon palette and the
// nearest-colour search that thumbnails, bevels, palette tables and the FLI player share.
#include "imagelib/state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace obutil {

void initialiseState(ObutilState& s) {
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.magic = kStateMagic;
    s.layoutBytes = sizeof(ObutilState);
    s.DisplayDepth = 16;
    s.PixelBytes = 2;
    s.Layout = {11, 6, 0, 31, 31, 31, 31, 31, 31};
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    s.ClipArea[0] = 0;
    s.ClipArea[1] = 0;
    s.ClipArea[2] = 640;
    s.ClipArea[3] = 480;
    s.PaletteFlag = 1;
    s.FadeFlag = 0;
}

namespace {

bool needsInitialising(const ObutilState& s) {
    return s.magic != kStateMagic || s.layoutBytes != sizeof(ObutilState);
}

ObutilState* privateState() {
    auto* s = new ObutilState;
    initialiseState(*s);
    return s;
}

}  // namespace

namespace {
// Byte-range locks on the segment: byte 0 serialises attaching, byte 1 is read-locked by every
// process that has the state mapped (the locks go with the process, also when it crashes).
bool lockByte(int fd, short type, off_t byte, bool wait) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return fcntl(fd, wait ? F_SETLKW : F_SETLK, &l) == 0;
}
}  // namespace

ObutilState* mapSharedState(const std::string& name) {
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return nullptr;
    ObutilState* s = nullptr;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_uid == getuid() && lockByte(fd, F_WRLCK, 0, true)) {
        // No other process holds the state: this one starts it from the initial values.
        const bool alone = lockByte(fd, F_WRLCK, 1, false);
        bool sized = st.st_size == static_cast<off_t>(sizeof(ObutilState));
        if (!sized && alone) sized = ftruncate(fd, sizeof(ObutilState)) == 0;
        if (!sized && !alone) sized = st.st_size >= static_cast<off_t>(sizeof(ObutilState));
        if (sized) {
            void* p = mmap(nullptr, sizeof(ObutilState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                s = static_cast<ObutilState*>(p);
                if (alone || needsInitialising(*s)) initialiseState(*s);
            }
        }
        lockByte(fd, F_RDLCK, 1, false);  // a user from now on (turns the write lock into a read lock)
        lockByte(fd, F_UNLCK, 0, false);
    }
    if (!s) close(fd);
    // Otherwise the descriptor stays open: closing it would drop this process's locks.
    return s;
}

namespace {

ObutilState* attachState() {
    std::string name;
    if (const char* env = std::getenv("CORVANE_OBUTIL_SHM"); env && *env) {
        if (std::strcmp(env, "private") == 0) return privateState();
        name = env[0] == '/' ? env : std::string("/") + env;
    } else {
        name = "/corvane-obutil-" + std::to_string(getuid());
    }
    if (ObutilState* s = mapSharedState(name)) return s;
    return privateState();  // no shared memory: the process keeps a state of its own
}

// Entries 20..235 form a 6 x 6 x 6 cube and 236..255 a grey ramp; the rows the stored icons rely
// on are set over it. Every component is a multiple of 4 in 0..252.
struct IconPaletteTable {
    std::uint8_t rgb[768] = {};
    IconPaletteTable() {
        static const std::uint8_t levels[6] = {0, 52, 100, 152, 200, 252};
        int i = 20;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b, ++i) set(i, levels[r], levels[g], levels[b]);
        for (int k = 0; i < 256; ++i, ++k) set(i, 12 + 12 * k, 12 + 12 * k, 12 + 12 * k);
        static const std::uint8_t fixed[][4] = {
            {20, 0x18, 0x28, 0x00},  {21, 0x4C, 0x14, 0x08},  {22, 0x7C, 0x04, 0x1C},  {23, 0xAC, 0x00, 0x30},
            {32, 0x50, 0x4C, 0x00},  {64, 0x5C, 0x74, 0x00},  {128, 0x78, 0xC0, 0x20}, {192, 0x94, 0xFC, 0x54},
            {239, 0xB0, 0xCC, 0xFC}, {254, 0x84, 0xF4, 0xFC}, {255, 0xB4, 0xE0, 0xFC},
        };
        for (const auto& f : fixed) set(f[0], f[1], f[2], f[3]);
    }
    void set(int i, int r, int g, int b) {
        rgb[3 * i] = static_cast<std::uint8_t>(r);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(g);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(b);
    }
};

}  // namespace

ObutilState& obutilState() {
    static ObutilState* s = attachState();
    return *s;
}

ProcessState& obutilProcessState() {
    static ProcessState p;
    return p;
}

const std::uint8_t* IconPalette() {
    static const IconPaletteTable table;
    return table.rgb;
}

int NearestPaletteIndex(int red, int green, int blue, const PaletteQuad* palette) {
    int best = 0;
    std::uint32_t bestDistance = 0xFFFFFFFFu;
    for (int i = 0; i < 255; ++i) {
        const int dr = red - palette[i].red, dg = green - palette[i].green, db = blue - palette[i].blue;
        const std::uint32_t d = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace obutil
