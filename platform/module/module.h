// Modules loaded at run time: a shared library looked for beside the program or library that holds
// the caller, then through the loader's own search, and the one entry it exports.
#pragma once

namespace module {

void reportOtherVersion(const char* file, const char* what);

// The entry named entryName of the module file, the module loaded at this call (it stays loaded);
// nullptr when the module or its entry is not there, said on the standard error with what names it
// ("the media module"). Code linked into a program finds the module beside the program, code linked
// into a shared library beside that library.
void* loadEntry(const char* file, const char* entryName, const char* what);

// A module's table of operations, returned by its entry (a function without arguments); nullptr, said
// on the standard error, when the module is missing or its table is of another version than wanted.
// Table starts with its int version.
template <typename Table>
const Table* loadTable(const char* file, const char* entryName, int version, const char* what) {
    using Entry = const Table* (*)();
    auto entry = reinterpret_cast<Entry>(loadEntry(file, entryName, what));
    if (!entry) return nullptr;
    const Table* table = entry();
    if (!table || table->version != version) {
        reportOtherVersion(file, what);
        return nullptr;
    }
    return table;
}

}  // namespace module
