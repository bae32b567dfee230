// The kit facade: handles for contexts, tables, fields, index files, tags and relations over the engine core,
// the context's settings and error code, and the field conversions the kit's f4 operations promise.
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/xbase/engine.h"
#include "platform/xbase/kit.h"

namespace {

using namespace xbase;
namespace fs = std::filesystem;

// Settings and the last recorded error, shared by the tables opened under one Code4. The flags are
// read when a table or index file is opened or created, so changing one later does not alter
// handles that are already open.
struct Context {
    bool exclusive = false, fieldNameError = true, safety = false, autoOpen = false;
    // Holds the latest recorded failure. A successful call does not clear it; it changes when
    // another failure is recorded or when code4errorcode is given a new value.
    int error = 0;
    // Kept in opening order, which decides the match in d4data and the closing order in
    // d4close_all. Every handle here must be live, because d4data dereferences the lookup without
    // a check.
    std::vector<Data4> tables;
};

// Owns the Table and lists every handle that depends on it, so that d4close can drop those handles
// before the Table itself is destroyed.
struct TableEntry {
    Code4 code = 0;
    std::unique_ptr<Table> table;
    // In the table's own field order; d4field_j turns a one-based position into a subscript of
    // this list.
    std::vector<Field4> fields;
    std::vector<Index4> indexes;
    std::vector<Relate4> relations;
};

struct IndexEntry {
    Data4 table = 0;
    // Borrowed: ownership passes to the Table in addIndex, so this pointer must not outlive the
    // table or a removeIndex call.
    Index* index = nullptr;
    std::vector<Tag4> tags;
};

struct FieldEntry {
    Data4 table = 0;
    Field* field = nullptr;
};

struct TagEntry {
    Data4 table = 0;
    Tag* tag = nullptr;
};

struct RelationEntry {
    Data4 table = 0;
    std::unique_ptr<Relation> relation;
};

// One counter serves all six maps, so a number names at most one object of any kind, and a handle
// passed to the wrong sort of call is simply not found. Numbers are not reused after a close, so a
// stale handle stays unknown.
struct Registry {
    std::int32_t next = 1;
    std::unordered_map<std::int32_t, Context> contexts;
    std::unordered_map<std::int32_t, TableEntry> tables;
    std::unordered_map<std::int32_t, IndexEntry> indexes;
    std::unordered_map<std::int32_t, FieldEntry> fields;
    std::unordered_map<std::int32_t, TagEntry> tags;
    std::unordered_map<std::int32_t, RelationEntry> relations;
    // Zero is never issued as a live number, since counting starts at 1; callers use it to mean
    // "no handle". It is also the answer once the counter reaches its ceiling, which keeps next++
    // from overflowing.
    std::int32_t allocate() { return next < 0x7ffffff0 ? next++ : 0; }
};

Registry& reg() {
    static Registry r;
    return r;
}

// Looks up without inserting, unlike operator[], so an unknown handle leaves no empty entry
// behind. The returned pointer stays valid while the map grows, because unordered_map does not
// move its elements, but it dies when that entry is erased.
template <class Map>
auto* find(Map& m, std::int32_t h) {
    auto it = m.find(h);
    return it == m.end() ? nullptr : &it->second;
}

Context* contextOf(Data4 t) {
    auto* te = find(reg().tables, t);
    return te ? find(reg().contexts, te->code) : nullptr;
}

// Records a failure in the table's context; returns rc unchanged.
int noteTable(Data4 t, int rc) {
    // Only negative codes count as failures. Zero and positive results reach the caller without
    // touching the context, so an earlier error stays readable.
    if (rc < 0)
        if (Context* c = contextOf(t)) c->error = rc;
    return rc;
}

Table* tableOf(Data4 t) {
    auto* te = find(reg().tables, t);
    return te ? te->table.get() : nullptr;
}

FieldEntry* fieldOf(Field4 f) { return find(reg().fields, f); }

// Gives each tag in the index a handle and lists it in the entry, which is what lets releaseIndex
// find and erase them later.
void registerTags(Data4 t, Index4 ih, IndexEntry& ie) {
    for (auto& tg : ie.index->tags) {
        Tag4 h = reg().allocate();
        reg().tags[h] = {t, tg.get()};
        ie.tags.push_back(h);
    }
}

Index4 registerIndex(Data4 t, std::unique_ptr<Index> idx) {
    TableEntry* te = find(reg().tables, t);
    // The address is taken before the move, because idx is empty afterwards and the entry still
    // needs to point at the index now held by the table.
    Index* raw = idx.get();
    // No handle exists yet at this point, so a refused index needs no registry cleanup. The comma
    // expression records the code and then returns 0.
    if (int rc = te->table->addIndex(std::move(idx))) return noteTable(t, rc), 0;
    Index4 h = reg().allocate();
    IndexEntry& ie = reg().indexes[h];
    ie.table = t;
    ie.index = raw;
    registerTags(t, h, ie);
    te->indexes.push_back(h);
    return h;
}

// Drops only the handles. The Index object belongs to the Table, so i4close must also call
// removeIndex, while d4close relies on the table's destruction.
void releaseIndex(Index4 ih) {
    IndexEntry* ie = find(reg().indexes, ih);
    if (!ie) return;
    for (Tag4 tg : ie->tags) reg().tags.erase(tg);
    reg().indexes.erase(ih);
}

// The code must already name a known context: contexts[code] below would otherwise create one.
// Both d4open and d4create check this first.
Data4 registerTable(Code4 code, std::unique_ptr<Table> table) {
    Data4 h = reg().allocate();
    TableEntry& te = reg().tables[h];
    te.code = code;
    te.table = std::move(table);
    // The default alias is the upper-case file stem, so "data/cust.dbf" becomes "CUST".
    // d4alias_set can replace it.
    te.table->alias = text::upper(te.table->path.stem().string());
    for (Field& f : te.table->fields()) {
        Field4 fh = reg().allocate();
        // The loop variable is a reference, so &f addresses the Table's own Field. The entry is
        // valid only as long as that Table, and d4close erases both together.
        reg().fields[fh] = {h, &f};
        te.fields.push_back(fh);
    }
    reg().contexts[code].tables.push_back(h);
    return h;
}

fs::path hostPath(std::string_view p) { return fs::path(std::string(p)); }

// An existing file beside `base` with the extension in either letter case.
bool fileExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Tries the extension as given, then in upper case. The upper-case path is returned even when
// neither file exists, so a caller that needs an existing file must test the result.
fs::path sibling(const fs::path& base, const char* ext) {
    fs::path p = base;
    p.replace_extension(ext);
    if (fileExists(p)) return p;
    p.replace_extension(text::upper(ext));
    return p;
}

// Copies the bytes, so the text survives a later write to the record. f4assign_field depends on
// this when source and target share a table.
std::string fieldText(const FieldEntry& fe) {
    std::string_view raw = fe.field->table->raw(*fe.field);
    return std::string(raw);
}

double numberOf(const FieldEntry& fe) {
    std::string_view raw = fe.field->table->raw(*fe.field);
    const Field& f = *fe.field;
    // The record bytes must cover the whole field. This check, with the length tests in the cases
    // below, keeps le() from reading past the end of raw.
    if (raw.size() != f.length) return 0;
    // Assembles n bytes with the lowest first, starting from the last one: bytes 34 12 (hex) give
    // 0x12, then 0x1234. Working by shifts makes the result independent of the machine's byte
    // order.
    auto le = [&](size_t n) {
        std::uint64_t v = 0;
        for (size_t i = n; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(raw[i]);
        return v;
    };
    switch (f.type) {
    case 'D': return static_cast<double>(text::julianDay(raw));
    case 'L': return (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y') ? 1 : 0;
    // The cast to a signed 32-bit value restores the sign: four FF bytes read as 0xFFFFFFFF and
    // become -1.
    case 'I': return f.length == 4 ? static_cast<double>(static_cast<std::int32_t>(le(4))) : 0;
    // The stored integer counts ten-thousandths, so 12345 reads as 1.2345.
    case 'Y': return f.length == 8 ? static_cast<double>(static_cast<std::int64_t>(le(8))) / 10000.0 : 0;
    case 'B':
        if (f.length == 8) {
            // memcpy reinterprets the assembled bits as a double without breaking aliasing rules.
            // An infinity or NaN in the file is reported as 0, so callers do not have to handle
            // either.
            std::uint64_t bits = le(8);
            double d;
            std::memcpy(&d, &bits, 8);
            return std::isfinite(d) ? d : 0;
        }
        return 0;
    default: return text::parseNumber(raw);
    }
}

// Writes text into a field by its type; e4fieldValue when it cannot be stored as it is.
int assignText(FieldEntry& fe, std::string_view value) {
    Field& f = *fe.field;
    Table& t = *f.table;
    std::string out;
    switch (f.type) {
    case 'C':
        // Text that is too long is cut without an error, and short text is padded with blanks:
        // "AB" in a field of four is stored as "AB" and two spaces.
        out = std::string(value.substr(0, f.length));
        out.resize(f.length, ' ');
        break;
    case 'N': case 'F': {
        std::string v = text::trimRight(text::trimLeft(value));
        // Blank input is stored as a blank field rather than as zero, so the two stay distinct in
        // the record.
        if (v.empty()) { out.assign(f.length, ' '); break; }
        // Decimal text only: an optional sign, digits with at most one point, an optional exponent.
        size_t i = (v[0] == '+' || v[0] == '-') ? 1 : 0;
        // The scan vets the text before strtod, which accepts more than decimal notation. "0x1F"
        // stops at the x and is refused; "1e3" stops at the e and goes on; a lone "-" has no digit
        // and is refused.
        bool digits = false, point = false;
        for (; i < v.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(v[i]))) digits = true;
            else if (v[i] == '.' && !point) point = true;
            else break;
        }
        if (!digits || (i != v.size() && v[i] != 'e' && v[i] != 'E')) return e4fieldValue;  // no hex, inf, nan
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        // strtod must use up the whole text, which refuses an unfinished "1e" or trailing words.
        // The finite test catches values such as "1e999" that overflow to infinity.
        if (end != v.c_str() + v.size() || !std::isfinite(d)) return e4fieldValue;
        if (!text::formatNumber(d, f.length, f.decimals, out)) return e4fieldValue;
        break;
    }
    case 'D': {
        std::string v = text::trimRight(value);
        if (v.empty()) { out.assign(8, ' '); break; }
        // A date must be eight characters that julianDay accepts. Zero is its answer for an
        // unusable date, so nothing is written in that case.
        if (v.size() != 8 || text::julianDay(v) == 0) return e4fieldValue;
        out = v;
        break;
    }
    case 'L': {
        // Only the first character counts, so "Yes" is stored as T. Empty input is treated like a
        // blank and leaves the value undecided instead of false.
        char c = value.empty() ? ' ' : value[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y') out = "T";
        else if (c == 'F' || c == 'f' || c == 'N' || c == 'n') out = "F";
        else if (c == ' ' || c == '?') out = " ";
        else return e4fieldValue;
        break;
    }
    default:
        return e4fieldType;
    }
    // Reached only with a complete value in out. Every refusal returns earlier, so a failed
    // assignment leaves the field as it was.
    return t.assignRaw(f, out);
}

// The numeric counterpart of assignText. A value that formatNumber cannot fit gives e4fieldValue
// and leaves the field alone.
int assignNumber(FieldEntry& fe, double v) {
    Field& f = *fe.field;
    std::string out;
    switch (f.type) {
    case 'N': case 'F':
        if (!text::formatNumber(v, f.length, f.decimals, out)) return e4fieldValue;
        return f.table->assignRaw(f, out);
    case 'C':
        // Character fields receive the number with no decimals, formatted to the full field width.
        if (!text::formatNumber(v, f.length, 0, out)) return e4fieldValue;
        return f.table->assignRaw(f, out);
    case 'D':
        // The number is taken as a Julian day and its fraction is dropped: 2451545.9 selects day
        // 2451545.
        out = text::fromJulianDay(static_cast<long>(v));
        return f.table->assignRaw(f, out);
    case 'L':
        return f.table->assignRaw(f, v != 0 ? "T" : "F");
    default:
        return e4fieldType;
    }
}

// Finds the context through the field's table, so f4 calls report errors in the same place as d4
// calls.
int noteField(Field4 f, int rc) {
    if (FieldEntry* fe = fieldOf(f)) noteTable(fe->table, rc);
    return rc;
}

}  // namespace

// ---- Context ------------------------------------------------------------------------------------------------

Code4 d4init_v() {
    Code4 h = reg().allocate();
    if (h) reg().contexts[h] = Context{};
    return h;
}

int d4initUndo(Code4 code) {
    if (!find(reg().contexts, code)) return e4parm;
    // Tables go first, because d4close_all needs the context to find them. The context is erased
    // even if a close failed, and the first such code is returned.
    int rc = d4close_all(code);
    reg().contexts.erase(code);
    return rc;
}

// Returns the previous setting as 0 or 1 so a caller can restore it; e4parm marks an unknown
// context. The other code4 switches follow the same pattern.
int code4exclusive(Code4 code, int on) {
    Context* c = find(reg().contexts, code);
    if (!c) return e4parm;
    int prev = c->exclusive;
    c->exclusive = on != 0;
    return prev;
}

int code4errorcode(Code4 code) {
    Context* c = find(reg().contexts, code);
    return c ? c->error : e4parm;
}

int code4errorcode(Code4 code, int newCode) {
    Context* c = find(reg().contexts, code);
    if (!c) return e4parm;
    int prev = c->error;
    c->error = newCode;
    return prev;
}

int code4fieldNameError(Code4 code, int on) {
    Context* c = find(reg().contexts, code);
    if (!c) return e4parm;
    int prev = c->fieldNameError;
    c->fieldNameError = on != 0;
    return prev;
}

int code4safety(Code4 code, int on) {
    Context* c = find(reg().contexts, code);
    if (!c) return e4parm;
    int prev = c->safety;
    c->safety = on != 0;
    return prev;
}

int code4autoOpen(Code4 code, int on) {
    Context* c = find(reg().contexts, code);
    if (!c) return e4parm;
    int prev = c->autoOpen;
    c->autoOpen = on != 0;
    return prev;
}

// ---- Tables -------------------------------------------------------------------------------------------------

Data4 d4open(Code4 code, std::string_view path) {
    Context* c = find(reg().contexts, code);
    if (!c) return 0;
    fs::path p = hostPath(path);
    // A path that exists is used as given, and one with an extension is never altered. Otherwise
    // "data/cust" is tried as "data/cust.dbf" and then "data/cust.DBF".
    if (!fileExists(p) && !p.has_extension()) p = sibling(p, ".dbf");
    int err = 0;
    auto table = Table::open(p, c->exclusive, err);
    if (!table) {
        c->error = err;
        return 0;
    }
    Data4 h = registerTable(code, std::move(table));
    if (c->autoOpen) {
        fs::path cdx = sibling(p, ".cdx");
        // A missing index file is acceptable, but one that is present and will not open fails the
        // whole call. The table is closed again, and i4open has already recorded the reason in the
        // context.
        if (fileExists(cdx) && !i4open(h, cdx.string())) {
            d4close(h);
            return 0;
        }
    }
    return h;
}

Data4 d4create(Code4 code, std::string_view path, std::span<const FieldDef> fields, std::span<const TagDef> tags) {
    Context* c = find(reg().contexts, code);
    if (!c) return 0;
    int err = 0;
    fs::path p = hostPath(path);
    auto table = Table::create(p, fields, c->safety, c->exclusive, err);
    if (!table) {
        c->error = err;
        return 0;
    }
    Data4 h = registerTable(code, std::move(table));
    // The table is registered first because i4create works from a handle. If the tags cannot be
    // built the table is closed again, so the caller gets either both or 0.
    if (!tags.empty() && !i4create(h, "", tags)) {
        d4close(h);
        return 0;
    }
    return h;
}

int d4close(Data4 t) {
    TableEntry* te = find(reg().tables, t);
    if (!te) return e4parm;
    // The close result is kept while the cleanup below runs regardless, so the handle is dead even
    // when an error is returned.
    int rc = te->table->close();
    for (Index4 i : te->indexes) releaseIndex(i);
    for (Field4 f : te->fields) reg().fields.erase(f);
    // Relations are built on the Table, so they are destroyed before it is erased below.
    for (Relate4 r : te->relations) reg().relations.erase(r);
    if (Context* c = find(reg().contexts, te->code)) {
        std::erase(c->tables, t);
        if (rc < 0) c->error = rc;
    }
    reg().tables.erase(t);
    return rc;
}

int d4close_all(Code4 code) {
    Context* c = find(reg().contexts, code);
    if (!c) return e4parm;
    int rc = 0;
    // Works on a copy, because d4close removes each handle from the context's own list and would
    // disturb the loop.
    std::vector<Data4> tables = c->tables;
    for (Data4 t : tables)
        if (int r = d4close(t); r && !rc) rc = r;
    return rc;
}

int d4alias_set(Data4 t, std::string_view alias) {
    Table* tb = tableOf(t);
    if (!tb) return e4parm;
    tb->alias = std::string(alias);
    return 0;
}

std::string d4alias(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? tb->alias : std::string();
}

// Compares aliases without regard to case. If two open tables share one, the table opened first is
// returned.
Data4 d4data(Code4 code, std::string_view alias) {
    Context* c = find(reg().contexts, code);
    if (!c) return 0;
    for (Data4 t : c->tables)
        if (text::iequals(tableOf(t)->alias, alias)) return t;
    return 0;
}

int d4lock_file(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? tb->lockFile() : e4parm;
}

int d4unlock(Data4 t) { return tableOf(t) ? 0 : e4parm; }

int d4flush(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->flush()) : e4parm;
}

int d4append_blank(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->appendBlank()) : e4parm;
}

int d4delete(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->deleteRecord(true)) : e4parm;
}

int d4recall(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->deleteRecord(false)) : e4parm;
}

// The end-of-file test comes before the record is asked for its mark, since there is no current
// record there. An unknown handle also gives 0.
int d4deleted(Data4 t) {
    Table* tb = tableOf(t);
    return tb && !tb->eof() && tb->deleted() ? 1 : 0;
}

int d4pack(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->pack()) : e4parm;
}

int d4zap(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->zap()) : e4parm;
}

int d4go(Data4 t, long recno) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->go(recno)) : e4parm;
}

int d4top(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->top()) : e4parm;
}

int d4bottom(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->bottom()) : e4parm;
}

int d4skip(Data4 t, long n) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->skip(n)) : e4parm;
}

// An unknown handle counts as being at the end, so a loop that runs until d4eof stops instead of
// spinning. d4bof answers the same way.
int d4eof(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? (tb->eof() ? 1 : 0) : 1;
}

int d4bof(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? (tb->bof() ? 1 : 0) : 1;
}

long d4recno(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? tb->recno() : e4parm;
}

long d4RecCount(Data4 t) {
    Table* tb = tableOf(t);
    return tb ? tb->recCount() : e4parm;
}

long d4reccount(Data4 t) { return d4RecCount(t); }

int d4num_fields(Data4 t) {
    TableEntry* te = find(reg().tables, t);
    return te ? static_cast<int>(te->fields.size()) : e4parm;
}

Field4 d4field(Data4 t, std::string_view name) {
    TableEntry* te = find(reg().tables, t);
    if (!te) return 0;
    for (Field4 f : te->fields)
        if (text::iequals(reg().fields[f].field->name, name)) return f;
    // A missing name is an error only when the context's fieldNameError is on, as it is by
    // default. With it off, a caller can probe for optional fields and just test for 0.
    if (Context* c = find(reg().contexts, te->code); c && c->fieldNameError) c->error = e4fieldName;
    return 0;
}

Field4 d4field_j(Data4 t, int j) {
    TableEntry* te = find(reg().tables, t);
    // Positions run from 1 to the field count, so j = 1 reads element 0 and j = 0 is refused.
    if (!te || j < 1 || j > static_cast<int>(te->fields.size())) return 0;
    return te->fields[static_cast<size_t>(j - 1)];
}

// Searches index files in the order they were attached, so the first match wins if two files hold
// a tag of the same name. i4tag limits the search to one file.
Tag4 d4tag(Data4 t, std::string_view name) {
    TableEntry* te = find(reg().tables, t);
    if (!te) return 0;
    for (Index4 i : te->indexes)
        for (Tag4 tg : reg().indexes[i].tags)
            if (text::iequals(reg().tags[tg].tag->name, name)) return tg;
    return 0;
}

int d4tag_select(Data4 t, Tag4 tag) {
    Table* tb = tableOf(t);
    if (!tb) return e4parm;
    if (tag == 0) { tb->selected = nullptr; return 0; }
    TagEntry* te = find(reg().tags, tag);
    // A tag of another table is refused, as its keys would refer to that table's records.
    if (!te || te->table != t) return noteTable(t, e4parm);
    // Pending work is committed before the order changes; if that fails, the old selection stays
    // in force.
    if (int rc = tb->commit()) return noteTable(t, rc);
    tb->selected = te->tag;
    return 0;
}

// The table remembers a Tag pointer, not a handle, so the handle is recovered by scanning the
// registered tags.
Tag4 d4tag_selected(Data4 t) {
    Table* tb = tableOf(t);
    if (!tb || !tb->selected) return 0;
    for (auto& [h, te] : reg().tags)
        if (te.table == t && te.tag == tb->selected) return h;
    return 0;
}

int d4seek(Data4 t, std::string_view key) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->seek(key)) : e4parm;
}

int d4seek_double(Data4 t, double key) {
    Table* tb = tableOf(t);
    return tb ? noteTable(t, tb->seekDouble(key)) : e4parm;
}

// ---- Index files --------------------------------------------------------------------------------------------

Index4 i4create(Data4 t, std::string_view path, std::span<const TagDef> tags) {
    Table* tb = tableOf(t);
    Context* c = contextOf(t);
    if (!tb || !c) return 0;
    // The commit comes before the tags are built from the table, and its failure stops the call
    // before Index::create runs.
    if (int rc = tb->commit()) return noteTable(t, rc), 0;
    // An empty path means the table's own path with its extension replaced, so "cust.dbf" leads to
    // "cust.cdx".
    fs::path p = path.empty() ? fs::path(tb->path).replace_extension(".cdx") : hostPath(path);
    int err = 0;
    auto idx = Index::create(*tb, p, tags, c->safety, c->exclusive, err);
    if (!idx) return noteTable(t, err), 0;
    return registerIndex(t, std::move(idx));
}

Index4 i4open(Data4 t, std::string_view path) {
    Table* tb = tableOf(t);
    Context* c = contextOf(t);
    if (!tb || !c) return 0;
    if (int rc = tb->commit()) return noteTable(t, rc), 0;
    int err = 0;
    auto idx = Index::open(*tb, hostPath(path), c->exclusive, err);
    if (!idx) return noteTable(t, err), 0;
    return registerIndex(t, std::move(idx));
}

int i4close(Index4 i) {
    IndexEntry* ie = find(reg().indexes, i);
    if (!ie) return e4parm;
    // Copied out because releaseIndex destroys the entry ie points to, while the table handle is
    // still needed to record the result.
    Data4 t = ie->table;
    TableEntry* te = find(reg().tables, t);
    // The lookup needs no null check: d4close releases a table's indexes before erasing the table,
    // so a live index has a live table.
    int rc = te->table->removeIndex(ie->index);
    std::erase(te->indexes, i);
    releaseIndex(i);
    return noteTable(t, rc);
}

Tag4 i4tag(Index4 i, std::string_view name) {
    IndexEntry* ie = find(reg().indexes, i);
    if (!ie) return 0;
    for (Tag4 tg : ie->tags)
        if (text::iequals(reg().tags[tg].tag->name, name)) return tg;
    return 0;
}

// Matches the file stem without case, so "SALES" finds "sales.cdx". An empty name returns the
// first index attached.
Index4 d4index(Data4 t, std::string_view name) {
    TableEntry* te = find(reg().tables, t);
    if (!te) return 0;
    for (Index4 i : te->indexes)
        if (name.empty() || text::iequals(reg().indexes[i].index->path.stem().string(), name)) return i;
    return 0;
}

int i4reindex(Index4 i) {
    IndexEntry* ie = find(reg().indexes, i);
    if (!ie) return e4parm;
    Table* tb = tableOf(ie->table);
    // If the commit fails, the tags are left untouched. After it, each tag is rebuilt from the
    // table and the index file is written once at the end.
    if (int rc = tb->commit()) return noteTable(ie->table, rc);
    for (auto& tg : ie->index->tags) tg->rebuild(*tb);
    ie->index->dirty = true;
    return noteTable(ie->table, ie->index->write());
}

// Compares each tag with the table and changes no keys. The first mismatch ends the check with
// e4index, so later tags are not examined.
int i4check(Index4 i) {
    IndexEntry* ie = find(reg().indexes, i);
    if (!ie) return e4parm;
    Table* tb = tableOf(ie->table);
    if (int rc = tb->commit()) return noteTable(ie->table, rc);
    for (auto& tg : ie->index->tags)
        if (!tg->matches(*tb)) return noteTable(ie->table, e4index);
    return 0;
}

std::string t4alias(Tag4 tag) {
    TagEntry* te = find(reg().tags, tag);
    return te ? te->tag->name : std::string();
}
std::string t4expr(Tag4 tag) {
    TagEntry* te = find(reg().tags, tag);
    return te ? te->tag->expression : std::string();
}
std::string t4filter(Tag4 tag) {
    TagEntry* te = find(reg().tags, tag);
    return te ? te->tag->filter : std::string();
}
int t4unique(Tag4 tag) {
    TagEntry* te = find(reg().tags, tag);
    return te ? (te->tag->unique ? 1 : 0) : e4parm;
}
int t4descending(Tag4 tag) {
    TagEntry* te = find(reg().tags, tag);
    return te ? (te->tag->descending ? 1 : 0) : e4parm;
}

// ---- Fields -------------------------------------------------------------------------------------------------

std::string f4name(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    return fe ? fe->field->name : std::string();
}
int f4type(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    return fe ? fe->field->type : 0;
}
int f4len_v(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    return fe ? fe->field->length : e4parm;
}
int f4decimals(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    return fe ? fe->field->decimals : e4parm;
}
std::string f4str(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    return fe ? fieldText(*fe) : std::string();
}
int f4char(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    if (!fe) return 0;
    std::string_view raw = fe->field->table->raw(*fe->field);
    // The cast through unsigned char keeps bytes above 127 positive: byte E9 (hex) gives 233, not
    // a negative number.
    return raw.empty() ? 0 : static_cast<unsigned char>(raw[0]);
}
double f4double(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    return fe ? numberOf(*fe) : 0;
}
long f4long(Field4 f) {
    double v = f4double(f);
    // Written as a negated range so that NaN, which fails every comparison, also gives 0. The
    // bounds are those of 32 bits even where long is wider; within them the cast drops the
    // fraction, so -2.7 gives -2.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<long>(v);
}
int f4int(Field4 f) {
    double v = f4double(f);
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}
int f4true(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    if (!fe) return 0;
    // Tests the first stored byte whatever the field type, so a character field holding "Yes" is
    // true while a numeric field holding 1 is not.
    std::string_view raw = fe->field->table->raw(*fe->field);
    return !raw.empty() && (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y') ? 1 : 0;
}

int f4assign(Field4 f, std::string_view value) {
    FieldEntry* fe = fieldOf(f);
    return fe ? noteField(f, assignText(*fe, value)) : e4parm;
}

int f4assign_n(Field4 f, std::string_view value, int length) {
    // A negative length becomes zero, since casting it to size_t would give a huge count and take
    // the whole text.
    if (length < 0) length = 0;
    return f4assign(f, value.substr(0, static_cast<size_t>(length)));
}

int f4assign_char(Field4 f, int ch) {
    // The view passed on points at this local, which is enough because assignText copies what it
    // needs before returning.
    char c = static_cast<char>(ch);
    return f4assign(f, std::string_view(&c, 1));
}

// An int converts to double exactly, so it can share the numeric path.
int f4assign_int(Field4 f, int value) { return f4assign_double(f, value); }
int f4assign_long(Field4 f, long value) { return f4assign_double(f, static_cast<double>(value)); }

int f4assign_double(Field4 f, double value) {
    FieldEntry* fe = fieldOf(f);
    return fe ? noteField(f, assignNumber(*fe, value)) : e4parm;
}

// Converts by the pair of types, going through numbers where both sides allow it and through text
// otherwise. Targets that assignText does not support come back as e4fieldType.
int f4assign_field(Field4 to, Field4 from) {
    FieldEntry* dst = fieldOf(to);
    FieldEntry* src = fieldOf(from);
    if (!dst || !src) return e4parm;
    char st = src->field->type, dt = dst->field->type;
    // Taken before anything is written, so assigning a field to itself works. The variable does
    // not hide the text namespace, because a lookup before :: ignores variables.
    std::string text = fieldText(*src);
    int rc;
    bool srcNumeric = st == 'N' || st == 'F' || st == 'I' || st == 'B' || st == 'Y';
    if ((dt == 'N' || dt == 'F') && srcNumeric) rc = assignNumber(*dst, numberOf(*src));
    else if (dt == 'N' || dt == 'F') rc = assignText(*dst, text::trimRight(text::trimLeft(text)));
    else if (dt == 'C' && srcNumeric && st != 'N' && st != 'F') rc = assignNumber(*dst, numberOf(*src));
    else if (dt == 'C' && (st == 'N' || st == 'F')) rc = assignText(*dst, text::trimLeft(text));
    else if (dt == 'D' && st != 'D') {
        std::string v = text::trimRight(text::trimLeft(text));
        // Text that is not a valid date blanks the target instead of failing, unlike a direct
        // f4assign of the same text.
        rc = assignText(*dst, text::julianDay(v) ? v : std::string());
    } else if (dt == 'L' && st != 'L') rc = assignText(*dst, text::trimLeft(text).substr(0, 1));
    else rc = assignText(*dst, text);
    return noteField(to, rc);
}

int f4blank(Field4 f) {
    FieldEntry* fe = fieldOf(f);
    if (!fe) return e4parm;
    return noteField(f, fe->field->table->assignRaw(*fe->field, std::string(fe->field->length, ' ')));
}

std::string FieldText(Field4 f) { return f4str(f); }
std::string FieldNameOf(Field4 f) { return f4name(f); }

// ---- Relations ----------------------------------------------------------------------------------------------

Relate4 relate4init(Data4 master) {
    TableEntry* te = find(reg().tables, master);
    if (!te) return 0;
    Relate4 h = reg().allocate();
    reg().relations[h] = {master, std::make_unique<Relation>(*te->table)};
    // Listing the handle under its master lets d4close destroy the relation before the table it
    // was built on.
    te->relations.push_back(h);
    return h;
}

int relate4free(Relate4 r) {
    RelationEntry* re = find(reg().relations, r);
    if (!re) return e4parm;
    // Removes the handle from the master's list as well, so the list does not collect dead
    // numbers.
    if (TableEntry* te = find(reg().tables, re->table)) std::erase(te->relations, r);
    reg().relations.erase(r);
    return 0;
}

namespace {
RelationEntry* relationOf(Relate4 r) { return find(reg().relations, r); }
}  // namespace

// Failures of a relation are recorded in the context of its master table, as in the calls below.
int relate4query_set(Relate4 r, std::string_view expression) {
    RelationEntry* re = relationOf(r);
    return re ? noteTable(re->table, re->relation->setQuery(expression)) : e4parm;
}

int relate4sort_set(Relate4 r, std::string_view expression) {
    RelationEntry* re = relationOf(r);
    return re ? noteTable(re->table, re->relation->setSort(expression)) : e4parm;
}

// Returns 0 on success rather than the previous setting, unlike the code4 switches.
int relate4skip_enable(Relate4 r, int on) {
    RelationEntry* re = relationOf(r);
    if (!re) return e4parm;
    re->relation->skipEnabled = on != 0;
    return 0;
}

int relate4top(Relate4 r) {
    RelationEntry* re = relationOf(r);
    return re ? noteTable(re->table, re->relation->top()) : e4parm;
}

int relate4bottom(Relate4 r) {
    RelationEntry* re = relationOf(r);
    return re ? noteTable(re->table, re->relation->bottom()) : e4parm;
}

int relate4skip(Relate4 r, long n) {
    RelationEntry* re = relationOf(r);
    return re ? noteTable(re->table, re->relation->skip(n)) : e4parm;
}

long relate4count(Relate4 r) {
    RelationEntry* re = relationOf(r);
    // The count goes through noteTable, so a negative result is recorded as a failure while zero
    // or more records nothing.
    return re ? noteTable(re->table, static_cast<int>(re->relation->count())) : e4parm;
}
