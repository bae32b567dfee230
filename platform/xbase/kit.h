// The database kit: the d4/f4/i4/t4/relate4/code4/date4 operations the program calls, over the xBase engine.
// Every object is reached through a 32-bit handle: a value above 0 is valid, 0 means "none" or failure.
//
// How callers use it:
//   Code4 db = d4init_v();                      // one context for the whole run
//   code4exclusive(db, 1);                       // tables are then opened with an exclusive advisory lock
//   Data4 t = d4open(db, "/dir/NAME.WST");       // 0 on failure; code4errorcode(db) tells why
//   if (!t && code4errorcode(db) == r4locked) ... // 50: the table is open elsewhere
//   Index4 i = i4open(t, "/dir/NAME.XST");       // index files are always opened by their full name
//   d4tag_select(t, d4tag(t, "ScrnOrder"));      // 0 selects record order
//   Field4 f = d4field(t, "dbObjName");          // names match without regard to case; 0 when missing
//   for (d4top(t); !d4eof(t); d4skip(t, 1)) use(FieldText(f));
//   code4errorcode(db, 0);                       // the caller clears the code once it has handled it
//   d4initUndo(db);                              // closes everything
//
// Results: 0 (r4success) means success or "found"; the r4... values below are positive outcomes that are not
// errors (end of file, positioned after, locked); the e4... values are negative error codes, and the last one is
// kept in the context until the caller resets it with code4errorcode(db, 0). The kit never shows a message.
// Changes to the current record are kept in its buffer and written, with every open tag brought up to date, when
// the table leaves the record (go, skip, seek, top, bottom, append, pack) or is flushed or closed. Index files are
// written out in full when their table is flushed or closed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Handles. All kinds share one number space, so a handle of the wrong kind is refused (e4parm), never misused.
using Code4 = std::int32_t;
using Data4 = std::int32_t;
using Field4 = std::int32_t;
using Index4 = std::int32_t;
using Tag4 = std::int32_t;
using Relate4 = std::int32_t;

// Outcomes that are not errors.
inline constexpr int r4success = 0;   // done; for a seek: the key was found (whole key or given leading part)
inline constexpr int r4found = 1;     // reserved: a seek reports an exact find as r4success
inline constexpr int r4after = 2;     // seek: not found, positioned on the next greater key
inline constexpr int r4eof = 3;       // end of file / end of the view reached (also: a view with no rows)
inline constexpr int r4bof = 4;       // skip went before the first row (positioned on the first row)
inline constexpr int r4entry = 5;     // go: no such record number
inline constexpr int r4locked = 50;   // the file is locked (open elsewhere)
inline constexpr int r4noTag = 80;    // seek without a selected tag

// File-access errors (-120..-10) and the engine's other errors.
inline constexpr int e4close = -10;
inline constexpr int e4create = -20;
inline constexpr int e4len = -30;
inline constexpr int e4lenSet = -40;
inline constexpr int e4lock = -50;
inline constexpr int e4open = -60;
inline constexpr int e4read = -70;
inline constexpr int e4remove = -80;
inline constexpr int e4rename = -90;
inline constexpr int e4seek = -100;
inline constexpr int e4unlock = -110;
inline constexpr int e4write = -120;
inline constexpr int e4data = -200;        // not a table, or its header disagrees with the file
inline constexpr int e4fieldName = -210;   // no field of that name (reported only while code4fieldNameError is on)
inline constexpr int e4fieldType = -220;   // field type the engine cannot create or write
inline constexpr int e4recordLen = -230;   // field table disagrees with the record length
inline constexpr int e4fieldValue = -240;  // the value does not fit the field (width or decimals)
inline constexpr int e4entry = -300;       // an index entry or record number out of range
inline constexpr int e4index = -310;       // not a compound index, or a damaged one (bad node, loop, key length)
inline constexpr int e4tagName = -330;     // no tag of that name, or a name longer than 10 characters
inline constexpr int e4unique = -340;      // reserved: unique tags hold the first row of each key, no error
inline constexpr int e4expr = -400;        // the expression cannot be parsed
inline constexpr int e4exprType = -410;    // the expression's operand types do not match
inline constexpr int e4relate = -500;      // relation misuse (skip without relate4skip_enable)
inline constexpr int e4memory = -920;
inline constexpr int e4parm = -930;        // bad handle or argument

// One field to create: name (at most 10 characters), type letter C, N, D or L, width, decimals.
struct FieldDef {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// One tag to create: tag name (at most 10 characters), key expression, filter expression ("" or ".t." = none),
// unique flag, descending flag.
struct TagDef {
    std::string name;
    std::string expression;
    std::string filter;
    bool unique = false;
    bool descending = false;
};

// ---- Context ------------------------------------------------------------------------------------------------
Code4 d4init_v();                                   // new context; 0 on failure
int d4initUndo(Code4 code);                         // close every table of the context and release it
int code4exclusive(Code4 code, int on);             // returns the previous setting
int code4errorcode(Code4 code);                     // reads the current error code, unchanged
int code4errorcode(Code4 code, int newCode);        // sets it (0 clears); returns the previous code
int code4fieldNameError(Code4 code, int on);        // off: d4field of a missing name returns 0 silently
int code4safety(Code4 code, int on);                // on: d4create/i4create refuse an existing file (default off)
int code4autoOpen(Code4 code, int on);              // on: d4open also opens <base>.cdx when present (default off)

// ---- Tables -------------------------------------------------------------------------------------------------
Data4 d4open(Code4 code, std::string_view path);    // positioned on the first record; 0 on failure
Data4 d4create(Code4 code, std::string_view path, std::span<const FieldDef> fields,
               std::span<const TagDef> tags = {});  // creates and opens; tags go to <base>.cdx
int d4close(Data4 table);
int d4close_all(Code4 code);
int d4alias_set(Data4 table, std::string_view alias);
std::string d4alias(Data4 table);
Data4 d4data(Code4 code, std::string_view alias);   // open table by alias (case-insensitive), 0 when none
int d4lock_file(Data4 table);                       // 0, or r4locked when the file is held elsewhere
int d4unlock(Data4 table);
int d4flush(Data4 table);                           // write the record buffer, the header and the index files

int d4append_blank(Data4 table);                    // new blank record, made current
int d4delete(Data4 table);                          // mark the current record deleted
int d4recall(Data4 table);
int d4deleted(Data4 table);                         // 1 when the current record is marked deleted
int d4pack(Data4 table);                            // remove deleted records; later rows move down; tags rebuilt
int d4zap(Data4 table);                             // remove every record

int d4go(Data4 table, long recno);                  // r4success, or r4entry for a number outside 1..count
int d4top(Data4 table);                             // r4success or r4eof (no rows)
int d4bottom(Data4 table);
int d4skip(Data4 table, long n);                    // r4success, r4eof (past the end) or r4bof (before the first)
int d4eof(Data4 table);
int d4bof(Data4 table);
long d4recno(Data4 table);                          // count + 1 at end of file
long d4RecCount(Data4 table);
long d4reccount(Data4 table);

int d4num_fields(Data4 table);
Field4 d4field(Data4 table, std::string_view name); // 0 when missing
Field4 d4field_j(Data4 table, int j);               // 1-based; 0 when out of range

Tag4 d4tag(Data4 table, std::string_view name);     // tag of any open index of the table; 0 when missing
int d4tag_select(Data4 table, Tag4 tag);            // 0 selects record order
Tag4 d4tag_selected(Data4 table);
// Seek on the selected tag. Character tags: the key text is compared over its own length (a shorter text finds
// the first key that begins with it). Numeric and date tags: the text is read as a number (date tags: yyyymmdd).
// r4success found, r4after positioned on the next greater key, r4eof past the last key.
int d4seek(Data4 table, std::string_view key);
int d4seek_double(Data4 table, double key);

// ---- Index files --------------------------------------------------------------------------------------------
Index4 i4create(Data4 table, std::string_view path, std::span<const TagDef> tags);  // "" = <base>.cdx
Index4 i4open(Data4 table, std::string_view path);
int i4close(Index4 index);
Tag4 i4tag(Index4 index, std::string_view name);
Index4 d4index(Data4 table, std::string_view name); // open index file by base name (any case); "" = the first
int i4reindex(Index4 index);
// Checks an open index file against its table: every tag holds exactly the key of each row that passes its filter
// (for a unique tag, of the first row of each key). 0 when it does, e4index when not (the index is then not to be
// trusted: rebuild it with i4reindex or anew).
int i4check(Index4 index);

std::string t4alias(Tag4 tag);                      // tag name as stored (upper case)
std::string t4expr(Tag4 tag);
std::string t4filter(Tag4 tag);
int t4unique(Tag4 tag);
int t4descending(Tag4 tag);

// ---- Fields -------------------------------------------------------------------------------------------------
std::string f4name(Field4 field);                   // as stored in the header (upper case for files we write)
int f4type(Field4 field);                           // type letter 'C', 'N', 'D', 'L', ...; 0 for a bad handle
int f4len_v(Field4 field);
int f4decimals(Field4 field);
std::string f4str(Field4 field);                    // contents at full width, trailing blanks kept
int f4char(Field4 field);                           // first character
int f4int(Field4 field);                            // numeric value, fraction cut off
long f4long(Field4 field);
double f4double(Field4 field);
int f4true(Field4 field);                           // logical fields: 1 for T/t/Y/y

// Assignments change the record buffer. Character fields take the text cut or blank-padded to the width;
// numeric fields take right-aligned decimal text with the field's decimals; a number that does not fit is refused
// with e4fieldValue and the field keeps its contents. Dates take "yyyymmdd". Logical fields take T or F.
int f4assign(Field4 field, std::string_view text);
int f4assign_n(Field4 field, std::string_view text, int length);  // the first `length` characters of text
int f4assign_char(Field4 field, int ch);
int f4assign_int(Field4 field, int value);
int f4assign_long(Field4 field, long value);
int f4assign_double(Field4 field, double value);
int f4assign_field(Field4 to, Field4 from);         // converts between types and widths
int f4blank(Field4 field);

// Thin wrappers named as the program names them.
std::string FieldText(Field4 field);                // f4str; "" for a bad handle
std::string FieldNameOf(Field4 field);              // f4name

// ---- Relations (views over one master table) ---------------------------------------------------------------
Relate4 relate4init(Data4 master);
int relate4free(Relate4 relation);
// "" removes the query. An expression that does not parse, or is not a condition, returns e4expr/e4exprType
// and leaves the view empty (relate4top gives r4eof) until another query is set: never the unfiltered table.
int relate4query_set(Relate4 relation, std::string_view expression);
// "" removes the sort (record order); a sort that does not parse returns its error and leaves record order.
// Character keys sort in byte order; numeric and date keys by value; equal keys keep record order.
int relate4sort_set(Relate4 relation, std::string_view expression);
int relate4skip_enable(Relate4 relation, int on);
int relate4top(Relate4 relation);                   // r4success, or r4eof when the view is empty (also: bad query)
int relate4bottom(Relate4 relation);
int relate4skip(Relate4 relation, long n);          // from the master's current record: r4success, r4eof, r4bof
long relate4count(Relate4 relation);                // rows in the view (0 for a bad query), or a negative error code

// ---- Dates --------------------------------------------------------------------------------------------------
// Pictures: m, mm, mmm (Jan), mmmm (January), d, dd, yy, yyyy (also CC for the century), any other character as
// itself; letters are matched without regard to case. An empty picture means "mm/dd/yy".
std::string date4format(std::string_view yyyymmdd, std::string_view picture);
std::string date4init(std::string_view text, std::string_view picture);  // "yyyymmdd", or 8 blanks when invalid
long date4long(std::string_view yyyymmdd);          // Julian day number, 0 for a blank or invalid date
