// Object placement and editing through the kind's dialog, object numbers, the search by name, Copy
// mode's duplicate, Delete mode's deletion, new-button sizes, and the checked objects-table calls.
#include "editor/objects.h"

#include <algorithm>

#include "common/fileutil.h"
#include "core/drawservices.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_globals.h"
#include "editor/editor_links.h"
#include "editor/objectkinds.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "present/objectload.h"
#include "present/render.h"
#include "core/tools.h"

// Works on one current record, gSTU.object, together with the current row of the objects table,
// and the two must belong to the same object whenever the record is stored. Placing and
// duplicating append a row, number the record, store it and then bring the screen list up to date;
// deleting stores a mark and takes the entry off the list. The checked table calls report their
// own failures, so callers just undo their step and return. gHitObjectIndex counts from 1 into
// gScreenObjects, with 0 for no entry.
std::int32_t gLastObjectNumber = 0;

namespace {

constexpr int kLiveVideoKind = 1;
constexpr int kPendingDelete = 1;
constexpr const char* kOneLiveVideo = "Only One Live Video Window Allowed per Screen";

void setBusy(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

// Adding or deleting an object of these two kinds sets gRestructure, and PlaceObject gives new
// ones owner 0, which makes them common to all folders.
bool ownsFolderColumn(int kind) { return kind == kImageFieldKind || kind == kDataFieldKind; }

void reportTableError(const std::string& what, int rc) {
    // CodeBase refuses further work while its error code is set, so the code is read for the
    // message and then reset to 0. When it was 0 already, the message shows rc instead.
    const int code = gDbHandle ? code4errorcode(gDbHandle) : 0;
    if (gDbHandle) code4errorcode(gDbHandle, 0);
    forms::MsgBox(what + " (Error " + std::to_string(code != 0 ? code : rc) + ")", forms::MB_ICONEXCLAMATION);
}

// A new row whose store failed holds no object: it is marked deleted, so that nothing draws it and
// the next Save removes it.
void discardNewRow() {
    f4assign_int(gSTU.dbModAct, kPendingDelete);
    d4flush(gSTU.table);
}

// The list entry of a record number (1-based), 0 when it is not listed.
int listedIndexOf(long recno) {
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i)
        if (gScreenObjects[i].recno == recno) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

// ---- checked table calls ----------------------------------------------------------------------

bool AppendObjectRow() {
    // With no table open, e4parm stands in for the result, so that case goes through the same
    // report as a real failure.
    const int rc = gSTU.table ? d4append_blank(gSTU.table) : e4parm;
    if (rc == r4success) return true;
    reportTableError("Cannot Add the Object to the Objects Table", rc);
    return false;
}

bool GoToObjectRow(long recno) {
    const int rc = gSTU.table ? d4go(gSTU.table, recno) : e4parm;
    if (rc == r4success) return true;
    reportTableError("Cannot Read the Object from the Objects Table", rc);
    return false;
}

bool StoreCurrentObject() {
    // StoreObjectRecord tells success or failure without a number, so e4parm is the fallback when
    // CodeBase holds no code of its own.
    if (gSTU.table && StoreObjectRecord()) return true;
    reportTableError("Cannot Store the Object in the Objects Table", e4parm);
    return false;
}

// ---- placing and editing ----------------------------------------------------------------------

void PlaceObject(int kind, int mode) {
    setBusy(true);
    frmTools().tmrLink.setEnabled(false);
    // Must be cleared before the dialog: ShowObjectDialog may open nothing, and a True left from
    // an earlier dialog would then count as OK.
    gDialogAccepted = false;
    gNewObject = false;
    // Needed twice: to undo the edit on Cancel, and as the old rectangle for the redraw after an
    // accepted edit.
    const ObjectRecord before = gSTU.object;
    if (mode == kNewObject) {
        gNewObject = true;
        // The reset also wipes objType, so the kind is set after it and before the dialog looks
        // for that kind's defaults.
        ResetObjectRecord();
        gSTU.object.objType = kind;
        // gLiveVideoRec holds the row number of the screen's live video window, 0 when there is
        // none. The test comes before the dialog and the append, so a refusal leaves no row
        // behind.
        if (kind == kLiveVideoKind && gLiveVideoRec != 0) {
            forms::MsgBox(kOneLiveVideo, forms::MB_ICONEXCLAMATION);
            setBusy(false);
            return;
        }
    }
    ShowObjectDialog(kind);
    ChangeToFileDirectory();
    if (!gDialogAccepted) {
        // A new object is dropped; an edited one keeps what its row holds.
        if (mode == kEditObject) gSTU.object = before;
        setBusy(false);
        return;
    }
    if (mode == kNewObject) {
        if (IsButtonKind(kind)) SizeButtonToName();
        if (!AppendObjectRow()) {
            setBusy(false);
            return;
        }
        // Drawn after the append has succeeded, so a failed append uses up no number. The count
        // may walk the whole table, but it returns to the appended row, which the store below
        // depends on.
        gSTU.object.objNum = NextObjectNumber();
        // Points one past the present end of the list: with 3 objects on the screen the new one
        // becomes entry 4.
        gHitObjectIndex = gScreenObjectCount + 1;
        if (ownsFolderColumn(kind)) {
            gSTU.object.ownFID = 0;
            gRestructure = true;
        }
        setBusy(false);
        // The link may be unset, hence the test. It runs before the store, so whatever it changes
        // in the current record still reaches the row.
        if (editorLinks().editMenuCommand) editorLinks().editMenuCommand(2);
        setBusy(true);
    }
    if (!StoreCurrentObject()) {
        // A new row is marked deleted because it holds no object yet; after a failed edit the
        // record is loaded again from its row, which drops the changes.
        if (mode == kNewObject) {
            discardNewRow();
        } else {
            LoadObjectRecord();
        }
        setBusy(false);
        return;
    }
    UpdateListedObject();
    if (mode == kEditObject) {
        const ObjectRecord& o = gSTU.object;
        // Takes the old and the new rectangle, since the dialog may have moved or resized the
        // object and the place it left must be painted too.
        MoveObjectRedraw(before.x1, before.y1, before.x2, before.y2, o.x1, o.y1, o.x2, o.y2);
    }
    setBusy(false);
}

// ---- object numbers ---------------------------------------------------------------------------

std::int32_t NextObjectNumber() {
    // The table is walked while the counter is 0; after that each call just adds one. If the
    // highest number in the rows is 17, the calls give 18, then 19; an empty table gives 1.
    if (gLastObjectNumber == 0 && gSTU.table) {
        const Data4 t = gSTU.table;
        const long current = d4recno(t);
        const Tag4 tag = d4tag_selected(t);
        // Without a tag CodeBase goes through the rows in record order, so the count does not
        // depend on what an index holds. The caller's tag is selected again afterwards.
        d4tag_select(t, 0);
        long highest = 0;
        for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1))
            highest = std::max(highest, f4long(gSTU.dbObjNum));
        d4tag_select(t, tag);
        // At end of file the record number lies past the last row, so a position outside 1 to the
        // row count is not restored.
        if (current >= 1 && current <= d4RecCount(t)) d4go(t, current);
        gLastObjectNumber = static_cast<std::int32_t>(highest);
    }
    return ++gLastObjectNumber;
}

void ResetNextObjectNumber() { gLastObjectNumber = 0; }

// ---- finding ----------------------------------------------------------------------------------

bool MatchesKindFilter(int kind, int filter) {
    if (filter < 0) return IsButtonKind(kind);
    if (filter > 0) return kind == filter;
    return true;
}

bool FindObject(const std::string& name, int kindFilter, bool searchTable) {
    if (!gSTU.table) return false;
    const Data4 t = gSTU.table;
    const std::string wanted = UpperCase(TrimBlanks(name));
    const long remembered = d4recno(t);
    bool found = false, failed = false;
    for (std::size_t i = 0; i < gScreenObjects.size() && !found && !failed; ++i) {
        const ScreenObject& e = gScreenObjects[i];
        if (UpperCase(TrimBlanks(e.name)) != wanted || !MatchesKindFilter(e.kind, kindFilter)) continue;
        if (!GoToObjectRow(e.recno)) {
            // Also keeps the table pass below from running, as the table has just failed to read.
            failed = true;  // reported; the search is abandoned
            break;
        }
        gHitObjectIndex = static_cast<int>(i) + 1;
        found = true;
    }
    // A match in this pass leaves gHitObjectIndex as it was, because the object need not be on the
    // screen.
    if (!found && !failed && searchTable) {
        d4tag_select(t, gSTU.tagScrnOrder);
        for (const std::int32_t owner : {std::int32_t{0}, gFolderId}) {
            // A positive result means there is no exact key and the table stands on the next one.
            // That is accepted, since the loop checks the owner itself; negative results are
            // errors.
            const int rc = d4seek(t, OwnScreenKey(owner, 1));
            if (rc < 0) {
                reportTableError("Cannot Read the Object from the Objects Table", rc);
                break;
            }
            for (; !d4eof(t) && f4long(gSTU.dbOwnFID) == owner; d4skip(t, 1)) {
                if (f4int(gSTU.dbModAct) == kPendingDelete) continue;
                if (UpperCase(TrimBlanks(FieldText(gSTU.dbObjName))) == wanted &&
                    MatchesKindFilter(f4int(gSTU.dbObjType), kindFilter)) {
                    found = true;
                    break;
                }
            }
            if (found || gFolderId == 0) break;  // a folder pass of folder 0 would walk the global rows again
        }
    }
    if (!found && remembered >= 1 && remembered <= d4RecCount(t)) d4go(t, remembered);
    // Runs on both outcomes, loading either the object found or the row that was current before
    // the search.
    LoadObjectRecord();
    return found;
}

// ---- duplicate and delete ---------------------------------------------------------------------

void DuplicateObject() {
    setBusy(true);
    if (gSTU.object.objType == kLiveVideoKind && gLiveVideoRec != 0) {
        forms::MsgBox(kOneLiveVideo, forms::MB_ICONEXCLAMATION);
        setBusy(false);
        return;
    }
    if (!AppendObjectRow()) {
        setBusy(false);
        return;
    }
    ObjectRecord& o = gSTU.object;
    // The append moved to a new row but the record still holds the source object, so changing the
    // number and the rectangle is enough to make the copy.
    o.objNum = NextObjectNumber();
    o.x1 += 10;
    o.y1 += 10;
    o.x2 += 10;
    o.y2 += 10;
    if (!StoreCurrentObject()) {
        discardNewRow();
        setBusy(false);
        return;
    }
    const long recno = d4recno(gSTU.table);
    AppendScreenObject(o.x1, o.y1, o.x2, o.y2, static_cast<std::int32_t>(recno), o.level, o.objType, o.objName);
    SortScreenObjects();
    // Sorting may have moved the new entry away from the end, so its index is looked up by row
    // number.
    gHitObjectIndex = listedIndexOf(recno);
    RefreshRegion(o.x1, o.y1, o.x2, o.y2, NeedsBackgroundRedraw() != 0);
    if (ownsFolderColumn(o.objType)) gRestructure = true;
    setBusy(false);
}

void DeleteObject(int kind) {
    ObjectRecord& o = gSTU.object;
    const std::string prompt = o.ownFID == 0
        ? ObjectKindName(kind) + " '" + TrimBlanks(o.objName) + "' will be Deleted from Every Folder in this File."
        : "Delete Object " + ObjectKindName(kind) + "?";
    if (forms::MsgBox(prompt, forms::MB_OKCANCEL | forms::MB_ICONQUESTION) != forms::IDOK) return;
    // The mark is set in the record first and then stored; if the store fails, loading the row
    // again takes it off.
    o.modAct = kPendingDelete;
    if (!StoreCurrentObject()) {
        LoadObjectRecord();
        return;
    }
    const long recno = d4recno(gSTU.table);
    // The live video window deleted, another may be placed on this screen.
    if (o.objType == kLiveVideoKind && gLiveVideoRec == recno) gLiveVideoRec = 0;
    // The index is kept if it is in range and names this very row. Otherwise it is looked up again
    // before RemoveScreenObject, and becomes 0 when the object is not listed.
    if (gHitObjectIndex < 1 || gHitObjectIndex > static_cast<int>(gScreenObjects.size()) ||
        gScreenObjects[gHitObjectIndex - 1].recno != recno)
        gHitObjectIndex = listedIndexOf(recno);
    RemoveScreenObject();
    // Comes after the removal from the list, so the region is painted without the object.
    RefreshRegion(o.x1, o.y1, o.x2, o.y2, true);
    if (ownsFolderColumn(kind)) gRestructure = true;
}

