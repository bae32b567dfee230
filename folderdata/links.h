// Calls from folder data into the program above it: the check mark of Edit > Data, which data entry
// from a Data button sets and clears. The program fills them at start-up; an empty one does nothing.
#pragma once

#include <functional>

struct FolderDataLinks {
    std::function<void(bool on)> checkDataEntry;
};
FolderDataLinks& folderDataLinks();

// Puts the data button actions into button execution's action table.
void InstallDataButtonActions();
