// Screen icon bookkeeping over the screens, folders and objects tables: icon names and numbers, the
// spreading of Global marks, the completion of rows, and the row walk of the icon regeneration.
#include "core/screenicons.h"

#include <cstdio>
#include <vector>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/filestore_internal.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "platform/xbase/kit.h"

namespace {

// The ids of every folder in row order (deleted rows left out); the folders table's row and tag are kept.
std::vector<long> FolderIds() {
    // Collecting the ids first lets callers loop over folders while they search and append in the
    // screens table.
    std::vector<long> ids;
    if (!gDBF.table) return ids;
    const long row = d4recno(gDBF.table);
    const Tag4 tag = d4tag_selected(gDBF.table);
    d4tag_select(gDBF.table, 0);
    ids.reserve(static_cast<std::size_t>(d4RecCount(gDBF.table)));
    for (int rc = d4top(gDBF.table); rc == r4success && !d4eof(gDBF.table); rc = d4skip(gDBF.table, 1))
        if (!d4deleted(gDBF.table)) ids.push_back(f4long(gDBF.dbOwnFID));
    d4tag_select(gDBF.table, tag);
    // A position that was before the first or after the last row cannot be returned to and is left
    // alone.
    if (row >= 1 && row <= d4RecCount(gDBF.table)) d4go(gDBF.table, row);
    return ids;
}

// The row (folder, screen) marked for regeneration, made when missing; written out by the caller's flush.
void MarkForRegeneration(long folder, int screen) {
    // The caller must have selected the tag ScrnOrder, because the search uses the current one. A
    // row that exists keeps its icon number.
    if (d4seek(gSCR.table, OwnScreenKey(folder, screen)) == r4success) {
        if (f4int(gSCR.dbRegen) != 1) f4assign_int(gSCR.dbRegen, 1);
        return;
    }
    CheckDbError(d4append_blank(gSCR.table));
    InitScreenRecord(folder, screen);
    const ScreenRecord& r = gSCR.record;
    // Written field by field, because StoreScreenRecord would flush the table for each row. The
    // appended row is blank, so icon and flag need no value.
    f4assign_long(gSCR.dbOwnFID, r.ownerFolderId);
    f4assign_int(gSCR.dbOwnScrn, r.screen);
    f4assign_int(gSCR.dbRegen, r.regen);
}

}  // namespace

std::string IconFileName(std::int32_t iconId) {
    char digits[16];
    // 42 gives I0000042.ICN. Seven digits is a minimum width, so a longer number is not cut.
    std::snprintf(digits, sizeof digits, "%07ld", static_cast<long>(iconId));
    std::string dir = gIconPath;
    // An empty path stays empty and yields the bare file name.
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + "I" + digits + ".ICN";
}

std::string ScreenIconFile(long folder, int screen) {
    if (!gSCR.table) return {};
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    if (d4seek(gSCR.table, OwnScreenKey(folder, screen)) != r4success) return {};
    // Number 0 means that no icon has been assigned yet, and the answer is the same as for a
    // missing row.
    const long id = f4long(gSCR.dbIconID);
    return id == 0 ? std::string() : IconFileName(static_cast<std::int32_t>(id));
}

std::int32_t NextFreeIconNumber() {
    do {
        // Raised before the test, so the last number itself is not reused: after 12, with
        // I0000013.ICN on disk, the result is 14.
        ++gLastIconFile;
    } while (FileExists(IconFileName(gLastIconFile)));
    return gLastIconFile;
}

void SelectScreensForIcons() {
    if (!gSCR.table) return;
    const std::vector<long> folders = FolderIds();
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    int rc = d4top(gSCR.table);
    bool changed = false;
    // Folder 0 comes first in the index, so the walk ends at the first row of a real folder.
    while (rc != r4eof && !d4eof(gSCR.table) && f4long(gSCR.dbOwnFID) == 0) {
        const int screen = f4int(gSCR.dbOwnScrn);
        if (!d4deleted(gSCR.table)) {
            d4delete(gSCR.table);
            for (long folder : folders) MarkForRegeneration(folder, screen);
            changed = true;
        }
        // MarkForRegeneration has moved the table, so the next row is searched afresh. With marks
        // on screens 2 and 5, the search for 3 lands on 5.
        rc = d4seek(gSCR.table, OwnScreenKey(0, screen + 1));
    }
    if (!changed) return;
    d4flush(gSCR.table);
    CheckDbError(d4pack(gSCR.table));
    gScrChanged = true;
}

void CompleteScreenRecords() {
    if (!gSCR.table || !gSTU.table) return;
    SetBusyPointer(true);
    const std::vector<long> folders = FolderIds();
    d4tag_select(gSTU.table, gSTU.tagScrnOrder);
    d4tag_select(gSCR.table, gSCR.tagScrnOrder);
    bool changed = false;
    for (long folder : folders)
        for (int screen = 1; screen <= gScreenCount; ++screen) {
            // A screen without Local objects gets no row from this routine.
            if (d4seek(gSTU.table, OwnScreenKey(folder, screen)) != r4success) continue;
            if (d4seek(gSCR.table, OwnScreenKey(folder, screen)) == r4success) continue;
            MarkForRegeneration(folder, screen);
            changed = true;
        }
    if (changed) {
        d4flush(gSCR.table);
        gScrChanged = true;
    }
    SetBusyPointer(false);
}

int RegenerateIconRows(int mode, const IconRowSteps& steps) {
    if (!gSCR.table || !gDBF.table) return 0;
    const long folderRow = d4recno(gDBF.table);
    const Tag4 folderTag = d4tag_selected(gDBF.table);
    d4tag_select(gDBF.table, gDBF.tagOwnFID);
    // The walk goes by record number, so writing to rows cannot change its order.
    const long rows = d4RecCount(gSCR.table);
    int made = 0;
    for (long recno = 1; recno <= rows; ++recno) {
        if (d4go(gSCR.table, recno) != r4success || d4deleted(gSCR.table)) continue;
        LoadScreenRecord();
        ScreenRecord& r = gSCR.record;
        if (steps.progress) steps.progress(recno, rows);
        bool chosen = mode == 3;
        if (mode == 1) chosen = r.regen != 0;
        if (mode == 2 && r.flag != 0) {
            chosen = true;
            // A picked row is given the mark so that the test after drawing stores it with the
            // mark cleared.
            r.regen = 1;
        }
        if (!chosen || r.screen < 1 || r.screen > gScreenCount) continue;
        // Neighbouring rows often share a folder; when the table already stands on it, the search
        // is skipped.
        const bool there = !d4eof(gDBF.table) && d4recno(gDBF.table) >= 1 &&
                           d4recno(gDBF.table) <= d4RecCount(gDBF.table) && f4long(gDBF.dbOwnFID) == r.ownerFolderId;
        if (!there && d4seek_double(gDBF.table, r.ownerFolderId) != r4success) continue;  // the folder is gone
        const bool numbered = r.iconId == 0;
        if (numbered) r.iconId = NextFreeIconNumber();
        // r refers to the shared record, which makeIcon may overwrite while it draws, so the
        // values are copied and put back afterwards.
        const ScreenRecord keep = r;
        if (steps.makeIcon) steps.makeIcon(IconFileName(r.iconId));
        ++made;
        gSCR.record = keep;
        // In mode 3 an unmarked row with number 7 is drawn into I0000007.ICN again, but nothing in
        // the row has changed, so it is not stored.
        if (keep.regen == 1 || numbered) {
            gSCR.record.regen = 0;
            // Drawing may have moved the table, and StoreScreenRecord writes to the current row.
            d4go(gSCR.table, recno);
            StoreScreenRecord();
        }
    }
    d4tag_select(gDBF.table, folderTag);
    if (folderRow >= 1 && folderRow <= d4RecCount(gDBF.table)) d4go(gDBF.table, folderRow);
    return made;
}
