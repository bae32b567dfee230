// The current object's load and store between the objects-table row and gSTU.object, through one
// map of members to field handles (dbVer400 is neither read nor written).
#include "present/objectload.h"

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/navigation.h"

namespace {

// One row of the record map: an integer member or a text member and its field handle.
struct IntSlot {
    // The handle is a pointer to member, so one map row serves gSTU as well as whichever other
    // ObjectsTable is handed to ReadObjectRow.
    Field4 ObjectsTable::*field;
    int ObjectRecord::*member;
};
struct LongSlot {
    Field4 ObjectsTable::*field;
    // These members are fixed at 32 bits while f4long works in long, and a member pointer binds
    // only to its exact type, hence a slot type of their own.
    std::int32_t ObjectRecord::*member;
};
struct TextSlot {
    Field4 ObjectsTable::*field;
    std::string ObjectRecord::*member;
};

// Load and store both walk these maps, so a row added here takes part in both directions at once.
// A member without a row keeps its old value on load, and its column is left alone on store.
constexpr IntSlot kIntSlots[] = {
    {&ObjectsTable::dbObjType, &ObjectRecord::objType},   {&ObjectsTable::dbX1, &ObjectRecord::x1},
    {&ObjectsTable::dbY1, &ObjectRecord::y1},             {&ObjectsTable::dbX2, &ObjectRecord::x2},
    {&ObjectsTable::dbY2, &ObjectRecord::y2},             {&ObjectsTable::dbObjAttr, &ObjectRecord::objAttr},
    {&ObjectsTable::dbOwnScrn, &ObjectRecord::ownScrn},   {&ObjectsTable::dbLevel, &ObjectRecord::level},
    {&ObjectsTable::dbModAct, &ObjectRecord::modAct},     {&ObjectsTable::dbClickOK, &ObjectRecord::clickOK},
    {&ObjectsTable::dbShowName, &ObjectRecord::showName}, {&ObjectsTable::dbFntSize, &ObjectRecord::fntSize},
    {&ObjectsTable::dbBevelWid, &ObjectRecord::bevelWid}, {&ObjectsTable::dbShadowDe, &ObjectRecord::shadowDe},
    {&ObjectsTable::dbFntStyle, &ObjectRecord::fntStyle}, {&ObjectsTable::dbDrawFade, &ObjectRecord::drawFade},
    {&ObjectsTable::dbEraseFad, &ObjectRecord::eraseFad}, {&ObjectsTable::dbBevelSha, &ObjectRecord::bevelSha},
};
constexpr LongSlot kLongSlots[] = {
    {&ObjectsTable::dbObjNum, &ObjectRecord::objNum},     {&ObjectsTable::dbObjFGC, &ObjectRecord::objFGC},
    {&ObjectsTable::dbObjBGC, &ObjectRecord::objBGC},     {&ObjectsTable::dbOwnFID, &ObjectRecord::ownFID},
    {&ObjectsTable::dbLinkDel, &ObjectRecord::linkDel},   {&ObjectsTable::dbDrawDel, &ObjectRecord::drawDel},
    {&ObjectsTable::dbDrawSpee, &ObjectRecord::drawSpee}, {&ObjectsTable::dbEraseDel, &ObjectRecord::eraseDel},
    {&ObjectsTable::dbEraseSpe, &ObjectRecord::eraseSpe},
};
constexpr TextSlot kTextSlots[] = {
    {&ObjectsTable::dbObjName, &ObjectRecord::objName},   {&ObjectsTable::dbOptions, &ObjectRecord::options},
    {&ObjectsTable::dbFileName, &ObjectRecord::fileName}, {&ObjectsTable::dbLinkButt, &ObjectRecord::linkButt},
    {&ObjectsTable::dbButtImg, &ObjectRecord::buttImg},   {&ObjectsTable::dbWinName, &ObjectRecord::winName},
    {&ObjectsTable::dbFldName, &ObjectRecord::fldName},   {&ObjectsTable::dbFntName, &ObjectRecord::fntName},
};
// Position carries the meaning: entry i belongs to commonC[i], and entry i of kCommonN to
// commonN[i]. The loops over them use the literal counts 6 and 4, which have to change together
// with these arrays.
constexpr Field4 ObjectsTable::*kCommonC[] = {&ObjectsTable::dbCommon1C, &ObjectsTable::dbCommon2C,
                                              &ObjectsTable::dbCommon3C, &ObjectsTable::dbCommon4C,
                                              &ObjectsTable::dbCommon5C, &ObjectsTable::dbCommon6C};
constexpr Field4 ObjectsTable::*kCommonN[] = {&ObjectsTable::dbCommon1N, &ObjectsTable::dbCommon2N,
                                              &ObjectsTable::dbCommon3N, &ObjectsTable::dbCommon4N};

}  // namespace

void ReadObjectRow(const ObjectsTable& t, ObjectRecord& o) {
    for (const auto& s : kIntSlots) o.*s.member = f4int(t.*s.field);
    for (const auto& s : kLongSlots) o.*s.member = static_cast<std::int32_t>(f4long(t.*s.field));
    for (const auto& s : kTextSlots) o.*s.member = FieldText(t.*s.field);
    for (int i = 0; i < 6; ++i) o.commonC[i] = FieldText(t.*kCommonC[i]);
    for (int i = 0; i < 4; ++i) o.commonN[i] = static_cast<std::int32_t>(f4long(t.*kCommonN[i]));
}

// gSTU is both source and destination here. That works because ReadObjectRow takes only field
// handles from its first argument and writes only members of the record.
void LoadObjectRecord() { ReadObjectRow(gSTU, gSTU.object); }

bool StoreObjectRecord() {
    const ObjectRecord& o = gSTU.object;
    bool stored = true;
    // The assignment is the argument of note, so it runs before the test: after one refusal the
    // remaining fields are still written, while stored stays false.
    auto note = [&stored](int rc) { stored = stored && rc == r4success; };
    for (const auto& s : kIntSlots) note(f4assign_int(gSTU.*s.field, o.*s.member));
    for (const auto& s : kLongSlots) note(f4assign_long(gSTU.*s.field, o.*s.member));
    for (const auto& s : kTextSlots) note(f4assign(gSTU.*s.field, o.*s.member));
    for (int i = 0; i < 6; ++i) note(f4assign(gSTU.*kCommonC[i], o.commonC[i]));
    for (int i = 0; i < 4; ++i) note(f4assign_long(gSTU.*kCommonN[i], o.commonN[i]));
    // Flushing comes last so that it covers the assignments above, and its return code counts
    // toward the result like theirs.
    note(d4flush(gSTU.table));
    // Neither this nor the change flag waits for stored to be true, because a partly refused row
    // can still have taken new values in other fields.
    if (gUseIcons != 0) SetScreenRegen(o.ownFID, o.ownScrn, 1);
    gStuChanged = true;
    return stored;
}

