// Object look-up by name and kind in the screen object list, and the return to the button's row.
#include "present/show/findobject.h"

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/fileset.h"
#include "present/objectload.h"
#include "present/render.h"

// Finds an entry of the screen object list and makes its table row the loaded record, while
// ButtonRowGuard undoes that move. The guard saves the row and gHitObjectIndex when it is
// constructed, so it must exist before the search.
bool FindObjectOnScreen(const std::string& name, int kindFilter) {
    const std::string wanted = UpperCase(TrimBlanks(name));
    if (!gSTU.table) return false;
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i) {
        const ScreenObject& e = gScreenObjects[i];
        const bool kindPasses = kindFilter == 0 || (kindFilter < 0 ? IsButtonKind(e.kind) : e.kind == kindFilter);
        if (!kindPasses || UpperCase(TrimBlanks(e.name)) != wanted) continue;
        // A row the table can't go to ends the search as not found.
        if (d4go(gSTU.table, e.recno) != 0) break;
        LoadObjectRecord();
        // List positions are kept from 1: entry 0 is stored as 1.
        gHitObjectIndex = static_cast<int>(i) + 1;
        return true;
    }
    if (d4recno(gSTU.table) >= 1 && d4recno(gSTU.table) <= d4RecCount(gSTU.table)) LoadObjectRecord();
    return false;
}

ButtonRowGuard::ButtonRowGuard()
    : recno_(gSTU.table ? static_cast<std::int32_t>(d4recno(gSTU.table)) : 0), listIndex_(gHitObjectIndex) {}

ButtonRowGuard::~ButtonRowGuard() { restore(); }

void ButtonRowGuard::restore() {
    // A saved row of 0 means there was no table at construction, so there is nothing to return to.
    if (!gSTU.table || recno_ < 1 || recno_ > d4RecCount(gSTU.table)) return;
    d4go(gSTU.table, recno_);
    LoadObjectRecord();
    gHitObjectIndex = listIndex_;
}

char OptionDigit(const std::string& options, int n) {
    return n >= 1 && static_cast<std::size_t>(n) <= options.size() ? options[static_cast<std::size_t>(n - 1)] : '\0';
}
