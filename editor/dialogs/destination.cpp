// Folder pages, screen counts and destination buttons of the Goto dialog, read from the open file's work
// tables through the view or from another file's permanent tables, opened and closed here.
#include "editor/dialogs/destination.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "editor/dialogs/numbertext.h"
#include "editor/dialogs/othertable.h"
#include "platform/dosfs/dosfs.h"
#include "platform/xbase/kit.h"

// Turns the file, folder and screen texts of a destination into lists of names by walking database
// tables. Folder pages and button lists each have two paths: the open file is read through the
// shared global tables, whose position is noted first and restored afterwards, while another file
// is read through an OtherTable local to the function. A button query resolves the folder text to
// an id and the screen text to a number, then filters the object rows by both. Input that cannot
// be read or matched ends in an empty list, 0 or false.
const char* const kForwardPageEntry = "[more \xC2\xBB]";
const char* const kBackwardPageEntry = "[more \xC2\xAB]";

namespace {

constexpr int kFolderNameWidth = 15;
constexpr int kMaxScreen = 99;

// The folders table back on a row, unless it was at its end.
void ReturnToRow(Data4 table, long row) {
    // A table at its end reports a record number one past its count, for example 13 with 12 rows,
    // so the range test leaves it where it is.
    if (row >= 1 && row <= d4RecCount(table)) d4go(table, row);
}

// A folder name as navigation compares it: trimmed, in capitals, within the field's 15 characters.
std::string FolderKey(const std::string& name) { return UpperCase(TrimBlanks(name)).substr(0, kFolderNameWidth); }

// When gFolderView is set it does the moving, so start counts positions in the view and not record
// numbers. With pages of 20, start 21 goes to the top and skips 20 rows. A start past the end
// gives an empty page and still returns true; false means that no folders table is open.
bool OpenFilePage(long start, FolderPage& page) {
    if (!gDBF.table) return false;
    const long row = d4recno(gDBF.table);
    const long size = FolderPageSize();
    int rc = gFolderView ? relate4top(gFolderView) : d4top(gDBF.table);
    if (rc == r4success && start > 1) rc = gFolderView ? relate4skip(gFolderView, start - 1) : d4skip(gDBF.table, start - 1);
    for (long n = 0; rc == r4success && !d4eof(gDBF.table) && n < size; ++n) {
        page.names.push_back(FieldText(gDBF.dbGotoFID));
        rc = gFolderView ? relate4skip(gFolderView, 1) : d4skip(gDBF.table, 1);
    }
    // The loop has already stepped beyond the last name taken, so a valid row here is the first
    // folder of the next page.
    page.more = rc == r4success && !d4eof(gDBF.table);
    ReturnToRow(gDBF.table, row);
    return true;
}

bool OtherFilePage(const std::string& file, long start, FolderPage& page) {
    OtherTable folders(file, ".dbf");
    Field4 name = 0;
    if (!folders.fields({{"dbGotoFID", &name}})) return false;
    const Data4 t = folders.table();
    const long size = FolderPageSize();
    // A start below 1 is raised to 1; one above the record count reads nothing and yields an empty
    // page, not a failure.
    int rc = start <= d4RecCount(t) ? d4go(t, std::max(1L, start)) : r4eof;
    for (long n = 0; rc == r4success && !d4eof(t) && n < size; ++n) {
        page.names.push_back(FieldText(name));
        rc = d4skip(t, 1);
    }
    page.more = rc == r4success && !d4eof(t);
    return true;
}

// The screen number a screen text asks for; blank is the current screen of the open file, the first of
// another.
int DestinationScreen(const std::string& text, bool openFile) {
    const DestinationText s = ParseDestination(text);
    switch (s.word) {
    case DestinationWord::First: return 1;
    case DestinationWord::Last: return gScreenCount;
    // Next and Previous stop at the ends: on screen 5 of 5 Next gives 5, and on screen 1 Previous
    // gives 1.
    case DestinationWord::Next: return gScreenNo < gScreenCount ? gScreenNo + 1 : gScreenNo;
    case DestinationWord::Previous: return gScreenNo > 1 ? gScreenNo - 1 : 1;
    case DestinationWord::Name: break;
    }
    if (s.text.empty()) return openFile ? gScreenNo : 1;
    // The bound of 100 is tested before rounding, so the cast to int cannot overflow: 12.4 gives
    // 12 and 250 gives 0. A negative value or 100 can still come out, and OpenFileButtons turns
    // those away with its own range test.
    const double value = NumericValue(s.text);
    return std::fabs(value) <= kMaxScreen + 1 ? static_cast<int>(std::lround(value)) : 0;
}

// The open file's folder id of a folder text, moving through the view as navigation does; 0 when none.
long OpenFileFolderId(const std::string& text) {
    const DestinationText f = ParseDestination(text);
    // A blank name is answered from gFolderId without moving the table. The other cases move it,
    // and OpenFileButtons puts the row back.
    if (f.word == DestinationWord::Name) {
        if (f.text.empty()) return gFolderId;
        const long row = FindFolderByName(f.text);
        if (row <= 0) return 0;
        d4go(gDBF.table, row);
        return f4long(gDBF.dbOwnFID);
    }
    int rc = r4success;
    const bool view = gFolderView != 0;
    // These two words step from the current folder, so the table is first set on gFolderRec,
    // wherever it stood before.
    if (f.word == DestinationWord::Next || f.word == DestinationWord::Previous) ReturnToRow(gDBF.table, gFolderRec);
    switch (f.word) {
    case DestinationWord::First: rc = view ? relate4top(gFolderView) : d4top(gDBF.table); break;
    case DestinationWord::Last: rc = view ? relate4bottom(gFolderView) : d4bottom(gDBF.table); break;
    case DestinationWord::Next:
        rc = view ? relate4skip(gFolderView, 1) : d4skip(gDBF.table, 1);
        // Past the last folder Next falls back to the last one.
        if (rc == r4eof) rc = view ? relate4bottom(gFolderView) : d4bottom(gDBF.table);
        break;
    case DestinationWord::Previous:
        rc = view ? relate4skip(gFolderView, -1) : d4skip(gDBF.table, -1);
        // A step back from the first row leaves the table on that row, so the first folder is its
        // own predecessor.
        if (rc == r4bof) rc = r4success;
        break;
    case DestinationWord::Name: break;
    }
    if (rc != r4success || d4eof(gDBF.table)) return 0;
    return f4long(gDBF.dbOwnFID);
}

// Another file's folder id of a folder text, in record order from its first row.
bool OtherFileFolderId(const std::string& file, const std::string& text, long& id) {
    // False means that the table could not be read. A name that is not found returns true with id
    // 0, and then only global buttons can match.
    OtherTable folders(file, ".dbf");
    Field4 owner = 0, name = 0;
    if (!folders.fields({{"dbOwnFID", &owner}, {"dbGotoFID", &name}})) return false;
    const Data4 t = folders.table();
    const DestinationText f = ParseDestination(text);
    int rc = r4success;
    id = 0;
    switch (f.word) {
    case DestinationWord::First: rc = d4top(t); break;
    case DestinationWord::Last: rc = d4bottom(t); break;
    case DestinationWord::Next:
        rc = d4skip(t, 1);
        if (rc == r4eof) rc = d4bottom(t);
        break;
    case DestinationWord::Previous:
        rc = d4skip(t, -1);
        if (rc == r4bof) rc = r4success;
        break;
    case DestinationWord::Name:
        if (f.text.empty()) {
            rc = d4top(t);
            break;
        }
        // Both sides are cut to 15 characters after trimming, so "Quarterly Reports" is compared
        // as QUARTERLY REPOR. The first match in the table wins.
        for (rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1))
            if (FolderKey(FieldText(name)) == FolderKey(f.text)) {
                id = f4long(owner);
                return true;
            }
        return true;
    }
    if (rc == r4success && !d4eof(t)) id = f4long(owner);
    return true;
}

// Handles bound to one table, which let the same filter serve the open file and another; the table
// passed along with them has to be the one they came from.
struct ObjectFields {
    Field4 owner, screen, kind, modAct, name;
};

// Owner 0 marks a global button, listed whatever the folder. A row is left out either by dbModAct
// 1 or by the table's own deletion mark.
bool Listed(const ObjectFields& f, Data4 table, long folderId, int screen) {
    const long owner = f4long(f.owner);
    return (owner == 0 || owner == folderId) && f4int(f.screen) == screen && IsButtonKind(f4int(f.kind)) &&
           f4int(f.modAct) != 1 && !d4deleted(table);
}

// Every listed row of a table read from its first row.
void ScanButtons(Data4 table, const ObjectFields& f, long folderId, int screen, std::vector<std::string>& names) {
    // Moves in the order of the selected tag, so for record order the caller has to select none.
    for (int rc = d4top(table); rc == r4success && !d4eof(table); rc = d4skip(table, 1))
        if (Listed(f, table, folderId, screen)) names.push_back(FieldText(f.name));
}

// The open file's listed rows through the screen-order tag: the global rows of the screen and the
// folder's, merged back into record order.
void SeekButtons(const ObjectFields& f, long folderId, int screen, std::vector<std::string>& names) {
    std::vector<std::pair<long, std::string>> rows;
    const Data4 t = gSTU.table;
    const auto collect = [&](long owner) {
        // Without a row for this owner and screen the seek fails and the loop never starts.
        // Otherwise the tag runs on into the next group, so the first row with another owner or
        // screen ends it.
        for (int rc = d4seek(t, OwnScreenKey(owner, screen)); rc == r4success && !d4eof(t); rc = d4skip(t, 1)) {
            if (f4long(f.owner) != owner || f4int(f.screen) != screen) break;
            if (Listed(f, t, folderId, screen)) rows.emplace_back(d4recno(t), FieldText(f.name));
        }
    };
    collect(0);
    // With folder id 0 a second pass would list the global rows twice.
    if (folderId != 0) collect(folderId);
    // Global rows 3 and 9 and folder row 5 come out as 3, 5, 9, the order ScanButtons would give.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& row : rows) names.push_back(std::move(row.second));
}

std::vector<std::string> OpenFileButtons(const std::string& folder, const std::string& screenText) {
    std::vector<std::string> names;
    if (!gSTU.table || !gDBF.table) return names;
    // Noted before OpenFileFolderId, which may move the folders table.
    const long objectRow = d4recno(gSTU.table), folderRow = d4recno(gDBF.table);
    const Tag4 objectTag = d4tag_selected(gSTU.table);
    const long folderId = OpenFileFolderId(folder);
    const int screen = DestinationScreen(screenText, true);
    // Filled by position with handles of one type, so the compiler would not notice two of them
    // swapped; the order has to follow ObjectFields.
    const ObjectFields f{gSTU.dbOwnFID, gSTU.dbOwnScrn, gSTU.dbObjType, gSTU.dbModAct, gSTU.dbObjName};
    // A screen outside 1 to 99 skips the reading but not the restoring below.
    if (screen >= 1 && screen <= kMaxScreen) {
        if (gSTU.tagScrnOrder) {
            d4tag_select(gSTU.table, gSTU.tagScrnOrder);
            SeekButtons(f, folderId, screen, names);
        } else {
            d4tag_select(gSTU.table, 0);
            ScanButtons(gSTU.table, f, folderId, screen, names);
        }
    }
    d4tag_select(gSTU.table, objectTag);
    ReturnToRow(gSTU.table, objectRow);
    ReturnToRow(gDBF.table, folderRow);
    return names;
}

// The folder is resolved first because object rows hold its id, not its name. Each step that fails
// returns the empty list.
std::vector<std::string> OtherFileButtons(const std::string& file, const std::string& folder,
                                          const std::string& screenText) {
    std::vector<std::string> names;
    if (!IsBaseName(file) || !OtherFileExists(file, ".dbf") || !OtherFileExists(file, ".stu")) return names;
    long folderId = 0;
    if (!OtherFileFolderId(file, folder, folderId)) return names;
    const int screen = DestinationScreen(screenText, false);
    OtherTable objects(file, ".stu");
    ObjectFields f{};
    if (!objects.fields({{"dbOwnFID", &f.owner},
                         {"dbOwnScrn", &f.screen},
                         {"dbObjType", &f.kind},
                         {"dbModAct", &f.modAct},
                         {"dbObjName", &f.name}}))
        return names;
    ScanButtons(objects.table(), f, folderId, screen, names);
    return names;
}

}  // namespace

// A page size of 0 would yield pages without names that still report more to come.
long FolderPageSize() { return std::max(1, gMaxDispFolder); }

bool ReadFolderPage(const std::string& otherFile, long start, FolderPage& page) {
    // Reset first, so a failed read cannot leave the names of an earlier page behind.
    page = FolderPage{};
    if (otherFile.empty()) return OpenFilePage(start, page);
    if (!IsBaseName(otherFile)) return false;
    return OtherFilePage(otherFile, start, page);
}

int OtherFileScreenCount(const std::string& file) {
    if (!IsBaseName(file)) return 0;
    OtherTable objects(file, ".stu");
    Field4 screen = 0;
    if (!objects.fields({{"dbOwnScrn", &screen}})) return 0;
    // Starting at 1 lets an empty table count as one screen, while 0 stays the sign of failure.
    // Screens 2, 7 and 4 give 7; a stored 140 is cut to 99.
    int highest = 1;
    const Data4 t = objects.table();
    for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1)) highest = std::max(highest, f4int(screen));
    return std::min(highest, kMaxScreen);
}

bool NamesOpenFile(const std::string& fileText) {
    const std::string file = UpperCase(TrimBlanks(fileText));
    return file.empty() || file == "<CURRENT>" || file == UpperCase(TrimBlanks(gFileName));
}

bool IsBaseName(const std::string& text) {
    if (text.empty() || text == "." || text.find("..") != std::string::npos) return false;
    return text.find_first_of("\\/:*?") == std::string::npos;
}

// Tests one extension per call, given with its dot, so OtherFileButtons asks twice.
bool OtherFileExists(const std::string& file, const char* extension) {
    return IsBaseName(file) && dosfs::FileExists(gFileDir + file + extension);
}

std::vector<std::string> DestinationButtons(const std::string& fileIn, const std::string& folderIn,
                                            const std::string& screenIn) {
    const std::string file = TrimBlanks(fileIn), folder = TrimBlanks(folderIn), screen = TrimBlanks(screenIn);
    // The open file's own name does not count as blank: with a blank folder and screen it lists
    // the current screen's buttons, while <Current> lists none.
    const bool blankFile = file.empty() || UpperCase(file) == "<CURRENT>";
    if (blankFile && folder.empty() && screen.empty()) return {};
    if (NamesOpenFile(file)) return OpenFileButtons(folder, screen);
    return OtherFileButtons(file, folder, screen);
}
