// Build step: puts an empty serial device table into the program directory when none is there,
// as the system ships it; the device setup program fills it.
#include <cstdio>

#include "common/serialtable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s serial.ob\n", argv[0]);
        return 2;
    }
    if (std::FILE* existing = std::fopen(argv[1], "rb")) {
        std::fclose(existing);
        return 0;
    }
    const Code4 code = d4init_v();
    const Data4 table = CreateSerialTable(code, argv[1]);
    const bool ok = table > 0 && d4close(table) == 0;
    d4initUndo(code);
    if (!ok) std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return ok ? 0 : 1;
}
