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

// The folder list of Quick Jump for a page: the four keywords on the first page only through
// withKeywords, a previous-page entry when page > 0, up to gMaxDispFolder names, a next-page entry when
// more follow. otherFile empty: the current file's folders in view order; else that file's permanent
// folders table in record order (false when it cannot be opened).
bool QuickJumpFolderList(const std::string& otherFile, long page, std::vector<std::string>& items);
