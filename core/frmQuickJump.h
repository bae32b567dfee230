// Quick Jump (frmQJump): jump to any file of the directory, folder of the view and screen, with the
// folder list paged by MaxDispFolder.
#pragma once

#include <string>
#include <vector>

// Shows Quick Jump modally (a file must be open); unless cancelled, goes to gJumpFile, gJumpFolder,
// gJumpScreen.
void QuickJump();

// The folder list's paging entries.
extern const char* const kNextPageEntry;      // "[more »]"
extern const char* const kPreviousPageEntry;  // "[more «]"

// The folder list of Quick Jump for a page: up to gMaxDispFolder names and a next-page entry when more
// follow, headed by the four keywords on page 0 and by the previous-page entry on a later page; a page
// reached through the previous-page entry (pagedBack) has neither heading. otherFile empty: the current
// file's folders in view order; else that file's permanent folders table in record order (false when it
// cannot be opened).
bool QuickJumpFolderList(const std::string& otherFile, long page, std::vector<std::string>& items,
                         bool pagedBack = false);
