// Opening and closing another file's table for the dialogs' lists, with every failure silent.
#include "editor/dialogs/othertable.h"

#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/destination.h"
#include "platform/dosfs/dosfs.h"

// Both constructors check that the file exists before open is tried, the destructor closes what
// was opened, and fields looks up columns through the same handle; a zero table_ stands for no
// table throughout.
OtherTable::OtherTable(const std::string& path) {
    if (dosfs::FileExists(path) && !dosfs::hasWildcards(path)) open(path);
}

OtherTable::OtherTable(const std::string& file, const char* extension) {
    if (OtherFileExists(file, extension)) open(gFileDir + file + extension);
}

void OtherTable::open(const std::string& path) {
    table_ = d4open(gDbHandle, HostPath(path));
    if (table_ <= 0) {
        table_ = 0;
        code4errorcode(gDbHandle, 0);
    }
}

OtherTable::~OtherTable() {
    if (table_) d4close(table_);
    code4errorcode(gDbHandle, 0);
}

bool OtherTable::fields(std::initializer_list<std::pair<const char*, Field4*>> wanted) const {
    if (!table_) return false;
    FieldNameErrorsOff quiet;
    // Handles are filled in list order, so after a false return the earlier ones are already set
    // and the failing one holds zero or less.
    for (const auto& [name, handle] : wanted)
        if ((*handle = d4field(table_, name)) <= 0) return false;
    return true;
}
