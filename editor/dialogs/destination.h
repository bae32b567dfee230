// What the Goto dialog reads of a destination: the folder pages of its folder list (the open file's
// folders through the view, another file's in record order), another file's screen count, and the
// buttons of the destination screen that its link list offers. Another file is only ever a base name
// in the open file's directory, and its tables are opened and read with every result checked.
#pragma once

#include <string>
#include <vector>

// The paging entries of a folder list.
extern const char* const kForwardPageEntry;   // "[more »]"
extern const char* const kBackwardPageEntry;  // "[more «]"

// Names per folder page: the setting MaxDispFolder, at least 1.
long FolderPageSize();

struct FolderPage {
    std::vector<std::string> names;
    bool more = false;  // folders follow the page
};
// Up to FolderPageSize() names from position start (from 1): for the open file (otherFile empty) the
// position in the view, the folders table put back where it was; for another file its record number.
// False when another file's folders table cannot be read.
bool ReadFolderPage(const std::string& otherFile, long start, FolderPage& page);

// The highest screen among another file's objects (at least 1, at most 99); 0 when its objects table
// cannot be read.
int OtherFileScreenCount(const std::string& file);

// True for a blank file text, "<Current>" and the open file's own name (any case).
bool NamesOpenFile(const std::string& fileText);
// True when text is a plain base name: no drive, no separator, no "..", no wildcard.
bool IsBaseName(const std::string& text);
// True when both <dir><file>.dbf and <dir><file>.stu exist in the open file's directory.
bool OtherFileExists(const std::string& file, const char* extension);

// The names (at full field width) of the buttons on the destination screen, in objects-table order:
// global buttons and those of the destination folder, pending deletions left out. A destination of
// three blanks (the bookmark) or one that cannot be read has none. Folders are found as navigation
// finds them; a blank folder or screen is the current one of the open file, the first of another.
// The open file's tables are put back on their rows and tags.
std::vector<std::string> DestinationButtons(const std::string& file, const std::string& folder,
                                            const std::string& screen);
