// File sets of the Goto tests, built in the test's folder: the open file MAIN with five folders whose
// view is sorted by name, buttons global and local on its screens, a deleted one and non-buttons;
// OTHER, a saved file of three folders; NOSTU (a folders table and no objects table) and BADSTU (an
// objects file that is no table).
#pragma once

#include "dialogs_fixture.h"

class GotoTest : public DialogTest {
protected:
    void SetUp() override;

    // Folders of MAIN in record order (ids 1..5) and in view order.
    static constexpr const char* kMainFolders[] = {"C", "A", "E", "B", "D"};
    // Makes the folder of that record number current.
    void GoToFolderRow(long row);
};
