// Modules loaded at run time: a shared library looked for beside the program or library that holds
// the caller, then through the loader's own search, and the one entry it exports.
#pragma once

namespace module {

// The entry named entryName of the module file, the module loaded at this call (it stays loaded);
// nullptr when the module or its entry is not there, said on the standard error with what names it
// ("the media module"). Code linked into a program finds the module beside the program, code linked
// into a shared library beside that library.
void* loadEntry(const char* file, const char* entryName, const char* what);

}  // namespace module
