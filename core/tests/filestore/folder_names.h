// Test helper: the folders of the new file set that NewFile opened, made and named, for the fixtures
// that build file sets through the file store.
#pragma once

#include <string>
#include <vector>

#include "core/fileset.h"
#include "core/navigation.h"

// Adds folders until there are as many as names (the new file has one) and names them in record order.
inline void NameNewFolders(const std::vector<std::string>& names) {
    for (std::size_t i = 1; i < names.size(); ++i) AddFolder(true, false);
    d4tag_select(gDBF.table, 0);
    std::size_t i = 0;
    for (int rc = d4top(gDBF.table); rc == 0 && !d4eof(gDBF.table) && i < names.size(); rc = d4skip(gDBF.table, 1))
        f4assign(gDBF.dbGotoFID, names[i++]);
    d4flush(gDBF.table);
}
