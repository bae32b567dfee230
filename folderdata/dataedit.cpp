// The data-field editor: where the box lies and what it shows, the write-back by value kind (into the
// folder the edit began on), the search for the next matching field and the re-finds after a rebuild.
#include "folderdata/dataedit.h"

#include <QFont>
#include <QLineEdit>
#include <QPointer>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "folderdata/folderdata.h"
#include "platform/forms/canvas.h"
#include "present/objectload.h"
#include "present/pictures.h"
#include "present/render.h"

namespace {

// Holds what closing the editor needs to know about how it was opened. ShowDataFieldEditor fills
// it, SaveDataFieldEdit compares the typed text with shown and writes to folderRec, and
// RefreshDataFieldEditor uses canvas to find the box left behind. The field itself is kept apart,
// in gDataFieldEditIndex and gDataFieldEditRec.
struct EditorState {
    std::string shown;          // the text placed in the box
    std::int32_t folderRec = 0; // the folder row the edit began on
    QPointer<forms::Canvas> canvas;  // the canvas it was last opened on (cleared when it goes)
};
EditorState& editor() {
    static EditorState s;
    return s;
}

QLineEdit* editorBox(forms::Canvas* canvas) {
    return canvas ? canvas->findChild<QLineEdit*>(QStringLiteral("txtDataField")) : nullptr;
}

}  // namespace

Field4 GetDataFieldHandle() { return FolderColumn(gSTU.object.objNum); }

// isHidden tells whether the box itself was hidden, so it counts as open even while its window is
// not on the screen.
bool DataFieldEditorOpen() {
    QLineEdit* box = editorBox(gCanvas);
    return box && !box->isHidden();
}

void ShowDataFieldEditor() {
    QLineEdit* box = editorBox(gCanvas);
    if (!box) return;
    box->hide();
    const ObjectRecord& o = gSTU.object;
    QFont font(QString::fromStdString(TrimBlanks(o.fntName)));
    font.setPointSize(std::max(1, o.fntSize));
    font.setBold(o.fntStyle & 1);
    font.setItalic(o.fntStyle & 2);
    font.setPointSize(std::max(1, o.fntSize));
    box->setFont(font);
    const int right = TextObjectRight();
    const int top = gCanvas->scaleTop();
    // The box starts where the text object ends, inside the bevel, and y is taken relative to the
    // canvas's scroll top. With right 100, bevel 2, x2 300, y1 50 and top 20 it lies at 102, 32
    // and is 197 wide.
    box->setGeometry(right + o.bevelWid, o.y1 + o.bevelWid - top, std::max(1, o.x2 - right - 2 * o.bevelWid + 1),
                     DataFieldBoxHeight(o.fntName, o.fntSize, o.fntStyle));
    box->setMaxLength(std::max(1, o.commonN[1]));
    std::string text;
    if (gDBF.table && gFolderRec > 0 && d4recno(gDBF.table) != gFolderRec) d4go(gDBF.table, gFolderRec);
    if (const Field4 column = GetDataFieldHandle()) {
        const std::string picture = TrimBlanks(o.commonC[0]);
        switch (DataFieldValueKind(o)) {
        case 3: text = FormatDatePicture(FieldText(column), picture); break;
        case 1: text = picture.empty() ? FieldText(column) : FormatNumberPicture(f4double(column), picture); break;
        default: text = FieldText(column); break;
        }
    }
    // Trimmed before it is both displayed and remembered, so that the column's padding does not
    // count as an edit on closing.
    text = TrimBlanks(text);
    box->setText(QString::fromStdString(text));
    box->show();
    box->raise();
    box->selectAll();
    box->setFocus();
    editor().shown = text;
    editor().canvas = gCanvas;
    editor().folderRec = gDBF.table ? static_cast<std::int32_t>(d4recno(gDBF.table)) : 0;
    // List indexes count from 1, the vector from 0. With no valid list entry the row the objects
    // table stands on is taken as the field's row.
    gDataFieldEditIndex = gHitObjectIndex;
    gDataFieldEditRec = gHitObjectIndex >= 1 && gHitObjectIndex <= static_cast<int>(gScreenObjects.size())
                            ? gScreenObjects[static_cast<std::size_t>(gHitObjectIndex - 1)].recno
                            : static_cast<std::int32_t>(d4recno(gSTU.table));
}

// Hiding the box first makes a second call do nothing. The edited field is found again by
// gDataFieldEditRec, because the objects table may have moved since the editor opened; its earlier
// row and object are loaded again at the end.
void SaveDataFieldEdit() {
    QLineEdit* box = editorBox(gCanvas);
    if (!box || box->isHidden()) return;
    box->hide();
    if (!gSTU.table) return;
    const long objectRow = d4recno(gSTU.table);
    if (d4go(gSTU.table, gDataFieldEditRec) != r4success) return;
    LoadObjectRecord();
    const ObjectRecord o = gSTU.object;
    const Field4 column = GetDataFieldHandle();
    const std::string typed = box->text().toStdString();
    // The comparison is with the formatted text, not the stored value, so a number its picture
    // shows rounded is not stored rounded when nobody changed it.
    if (column && gDBF.table && TrimBlanks(typed) != TrimBlanks(editor().shown)) {
        // Into the folder the edit began on, wherever the folders table stands now.
        const long folderRow = d4recno(gDBF.table);
        d4go(gDBF.table, editor().folderRec);
        bool stored = true;
        switch (DataFieldValueKind(o)) {
        case 2: f4assign(column, typed); break;
        case 1: stored = StoreTextInColumn(column, typed, TrimBlanks(o.commonC[0])); break;
        case 3: stored = StoreTextInColumn(column, typed, "", true); break;
        default: stored = false; break;
        }
        if (stored) {
            gDbfChanged = true;
            d4flush(gDBF.table);
        }
        // Puts the folders table back only if the write moved it and the earlier position was a
        // real row.
        if (folderRow != editor().folderRec && folderRow >= 1 && folderRow <= d4reccount(gDBF.table))
            d4go(gDBF.table, folderRow);
    }
    // Runs even when nothing was stored, since the place the box covered has to be drawn again.
    RefreshRegion(o.x1, o.y1, o.x2, o.y2, NeedsBackgroundRedraw() != 0);
    if (objectRow >= 1 && objectRow <= d4reccount(gSTU.table) && d4go(gSTU.table, objectRow) == r4success) LoadObjectRecord();
}

// Starts beside start and tests start itself only after wrapping; the second wrap ends the search.
// With 5 entries, start 3 and forward, it tries 4, 5, 1, 2, 3, 4, 5 and then returns 0. On success
// the objects table and gSTU.object are left on the field found, which ShowDataFieldEditor relies
// on.
int FindNextDataField(int start, bool forward) {
    const int count = static_cast<int>(gScreenObjects.size());
    if (count == 0 || !gSTU.table) return 0;
    const int step = forward ? 1 : -1, wrapTarget = forward ? 1 : count;
    int index = start, wraps = 0;
    for (;;) {
        index += step;
        if (index < 1 || index > count) {
            index = wrapTarget;
            if (++wraps == 2) return 0;
        }
        const ScreenObject& e = gScreenObjects[static_cast<std::size_t>(index - 1)];
        if (e.kind != kDataFieldKind || d4go(gSTU.table, e.recno) != r4success) continue;
        LoadObjectRecord();
        if (FolderColumnMatches(GetDataFieldHandle(), gSTU.object)) return index;
    }
}

// Saving comes first because the search moves the objects table and loads other objects. When no
// field matches, gHitObjectIndex becomes 0 and the editor stays closed.
void MoveDataFieldEdit(bool forward) {
    SaveDataFieldEdit();
    gHitObjectIndex = FindNextDataField(gDataFieldEditIndex, forward);
    if (gHitObjectIndex != 0) ShowDataFieldEditor();
}

void BeginDataFieldEdit() {
    // Index 0 makes the forward search begin at entry 1. A still open edit is saved all the same,
    // as saving goes by gDataFieldEditRec.
    gDataFieldEditIndex = 0;
    MoveDataFieldEdit(true);
}

void ReshowDataFieldEditor() {
    SaveDataFieldEdit();
    const int clicked = gHitObjectIndex;
    // Searching forward from the entry before the clicked one tests the clicked one first, so
    // getting it back means that it is a matching data field. For entry 4 the search starts at 3.
    if (clicked > 0 && FindNextDataField(clicked - 1, true) == clicked) {
        gHitObjectIndex = clicked;
        ShowDataFieldEditor();
    }
}

void ResyncDataFieldEdit() {
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i) {
        // A rebuild can shift list positions but the table row identifies the field, so the index
        // is derived from it again.
        if (gScreenObjects[i].recno == gDataFieldEditRec) {
            gDataFieldEditIndex = static_cast<int>(i) + 1;
            return;
        }
    }
    BeginDataFieldEdit();
}

void RefreshDataFieldEditor() {
    forms::Canvas* const left = editor().canvas;
    if (left && left != gCanvas) RefreshDataFieldEditor(left, gCanvas);
}

void RefreshDataFieldEditor(forms::Canvas* formLeft, forms::Canvas* formEntered) {
    QLineEdit* left = editorBox(formLeft);
    const bool wasOpen = left && !left->isHidden();
    forms::Canvas* current = gCanvas;
    // SaveDataFieldEdit looks for its box on gCanvas, so the canvas being left is made current for
    // that call. wasOpen is read beforehand because saving hides the box.
    gCanvas = formLeft;
    SaveDataFieldEdit();
    gCanvas = formEntered ? formEntered : current;
    if (!wasOpen || !gSTU.table || d4go(gSTU.table, gDataFieldEditRec) != r4success) return;
    LoadObjectRecord();
    gHitObjectIndex = gDataFieldEditIndex;
    ShowDataFieldEditor();
}
