// The xBase engine core: tables (DBF), fields, compound indexes (CDX) with their tags, expressions and relations.
// Plain C++ objects with error codes as results; the kit facade (kit.h) puts handles and the kit names on top.
// Nothing here shows messages or knows the program that uses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/kit.h"

namespace xbase {

class Table;
class Index;

// One column of a table as stored in its header.
struct Field {
    std::string name;        // as stored (NUL-trimmed)
    char type = 'C';
    std::uint32_t offset = 0;  // within the record, after the deleted flag
    std::uint16_t length = 0;
    std::uint8_t decimals = 0;
    Table* table = nullptr;
    int number = 0;          // 1-based position
    bool known() const { return type == 'C' || type == 'N' || type == 'F' || type == 'D' || type == 'L'; }
};

// A value of the expression language: character, numeric, date (yyyymmdd text, blanks when empty) or logical.
struct Value {
    char type = 'C';
    std::string s;
    double n = 0;
    bool b = false;
};

// Number and date helpers shared by fields, expressions and keys.
namespace text {
// Right-aligned decimal text of width/decimals; false when it does not fit.
bool formatNumber(double value, int width, int decimals, std::string& out);
// xBase STR(): like formatNumber, but a value that does not fit gives asterisks.
std::string str(double value, int width, int decimals);
double parseNumber(std::string_view text);  // leading number after blanks, 0 when none (VAL)
long julianDay(std::string_view yyyymmdd);  // 0 for blank or invalid
std::string fromJulianDay(long jd);
std::string upper(std::string_view s);
std::string trimRight(std::string_view s);
std::string trimLeft(std::string_view s);
bool iequals(std::string_view a, std::string_view b);
}  // namespace text

// Locks all of an open file: a BSD lock (exclusive or shared), and for exclusive use also an open-file-description
// record lock over every byte, so that programs taking fcntl/lockf record locks see it too. r4locked when another
// holder has the file (by either kind of lock); a read-only file gets a read lock over its bytes.
int lockWholeFile(int fd, bool exclusive, bool readOnly);

// Opens (or creates, truncating) a file and takes an advisory lock: exclusive, or shared for non-exclusive use.
// r4locked when another holder has the file; read-only files are opened for reading.
int openLocked(const std::filesystem::path& path, bool exclusive, bool create, bool safety, int& fd, bool& readOnly);

// Index keys: character keys are the text itself; numeric and date keys are 8 bytes that sort as the number.
std::string numericKey(double value);
double numericKeyValue(std::string_view key);
std::string integerKey(double value);  // 4-byte keys of integer fields

// A compiled expression over the fields of one table.
class Expr {
public:
    // Parses text; on failure returns null and sets err (e4expr or e4exprType).
    static std::unique_ptr<Expr> compile(std::string_view text, const std::vector<Field>& fields, int& err);
    Value evaluate(const char* record) const;
    bool isTrue(const char* record) const;
    char type() const;       // result type: 'C', 'N', 'D', 'L'
    int width() const;       // character results: the fixed width keys are padded or cut to
    std::string key(const char* record) const;  // index key bytes of the result
    int keyLength() const;
    bool integerKey() const;
    const std::string& source() const { return source_; }

    struct Node;
    ~Expr();

private:
    Expr() = default;
    std::vector<Node> nodes_;
    int root_ = -1;
    std::string source_;
    friend class Parser;
    Value eval(int node, const char* record, bool fixed) const;
    Value evalNode(int node, const char* record, bool fixed) const;
};

// Ordering of index entries: key bytes (descending tags reversed), then record number.
struct KeyEntry {
    std::string key;
    std::uint32_t recno = 0;
};
struct KeyOrder {
    bool descending = false;
    bool operator()(const KeyEntry& a, const KeyEntry& b) const {
        int c = a.key.compare(b.key);
        if (c != 0) return descending ? c > 0 : c < 0;
        return a.recno < b.recno;
    }
};

// One tag of a compound index, held in memory as an ordered set of (key, record) entries.
class Tag {
public:
    std::string name;        // upper case, at most 10 characters
    std::string expression, filter;
    bool unique = false, descending = false;
    std::unique_ptr<Expr> keyExpr, filterExpr;
    int keyLength = 0;
    char keyType = 'C';
    std::set<KeyEntry, KeyOrder> entries;
    Index* index = nullptr;

    // The entry a record has in this tag ("" with included=false when the filter leaves it out).
    bool entryFor(const char* record, std::string& key) const;
    void insert(const std::string& key, std::uint32_t recno);
    void erase(const std::string& key, std::uint32_t recno);
    void rebuild(const Table& table);
    // True when the entries are exactly those that rebuild would make from the table.
    bool matches(const Table& table) const;
};

// A compound index file (CDX) of one table: a tag directory and the tags.
class Index {
public:
    static std::unique_ptr<Index> open(Table& table, const std::filesystem::path& path, bool exclusive, int& err);
    static std::unique_ptr<Index> create(Table& table, const std::filesystem::path& path,
                                         std::span<const TagDef> tags, bool safety, bool exclusive, int& err);
    ~Index();
    int write();             // the whole file from the tags in memory
    Tag* tag(std::string_view name) const;
    std::vector<std::unique_ptr<Tag>> tags;
    std::filesystem::path path;
    Table* table = nullptr;
    bool dirty = false;

private:
    int fd_ = -1;
    bool readOnly_ = false;
};

// A DBF table: header, field table and the records, held in memory and written through to the file.
class Table {
public:
    static std::unique_ptr<Table> open(const std::filesystem::path& path, bool exclusive, int& err);
    static std::unique_ptr<Table> create(const std::filesystem::path& path, std::span<const FieldDef> fields,
                                         bool safety, bool exclusive, int& err);
    // Parses a DBF image (header, fields, records) without a file; for the fuzzer and for checks.
    static std::unique_ptr<Table> fromImage(std::string_view image, int& err);
    ~Table();

    int close();
    int flush();
    int commit() { return flushRecord(); }  // write a changed record buffer (tags included)
    int lockFile();

    // Record positioning; every move writes a changed record first.
    int go(long recno);
    int top();
    int bottom();
    int skip(long n);
    int seek(std::string_view key);
    int seekDouble(double key);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    long recno() const { return recno_; }
    long recCount() const { return static_cast<long>(recCount_); }

    int appendBlank();
    int deleteRecord(bool deleted);
    bool deleted() const { return !record_.empty() && record_[0] == '*'; }
    int pack();
    int zap();

    // Field access on the current record buffer.
    const Field* field(std::string_view name) const;
    std::vector<Field>& fields() { return fields_; }
    const std::vector<Field>& fields() const { return fields_; }
    std::string_view raw(const Field& f) const;
    int assignRaw(const Field& f, std::string_view bytes);  // bytes padded/cut to the width by the caller
    bool writable() const { return writable_ && !readOnly_; }

    const char* record() const { return record_.data(); }
    const char* recordAt(long recno) const;  // stored row 1..count (the buffer for the current row)

    int addIndex(std::unique_ptr<Index> index);
    int removeIndex(Index* index);
    std::vector<std::unique_ptr<Index>>& indexes() { return indexes_; }
    Tag* findTag(std::string_view name) const;
    Tag* selected = nullptr;

    std::uint64_t changeCount() const { return changes_; }
    std::filesystem::path path;
    std::string alias;
    std::uint8_t version = 0x03;

private:
    Table() = default;
    int parse(std::string_view image);
    int flushRecord();
    void load(long recno);
    void loadBlank();
    void keysOfRecord(const char* rec, std::vector<std::string>& keys, std::vector<char>& in) const;
    std::vector<Tag*> allTags() const;
    int writeHeader();
    int writeRow(long recno, bool withEof);
    int writePending();
    void setEof();
    void positionOnEntry(std::set<KeyEntry, KeyOrder>::const_iterator it, const Tag& tag);

    int fd_ = -1;
    bool readOnly_ = false;
    bool writable_ = true;
    bool dbase2_ = false;
    std::uint32_t recCount_ = 0;
    std::uint16_t headerLength_ = 0, recordLength_ = 0;
    std::vector<char> header_;   // the header bytes as read or built (kept for writing back)
    std::vector<Field> fields_;
    std::vector<char> rows_;     // every stored record
    std::vector<char> record_;   // the current record buffer
    long recno_ = 0;
    bool eof_ = true, bof_ = true;
    bool changed_ = false;
    bool appended_ = false;      // the buffer is a new row not yet in the tags
    bool headerDirty_ = false;
    long pendingFrom_ = 0;       // first appended row not yet written (0: none)
    std::uint64_t changes_ = 0;
    std::vector<std::unique_ptr<Index>> indexes_;
    friend class Index;
};

// A view over one master table: the rows that pass a query, in the order of a sort expression (record order
// without one), kept as a list of record numbers so that stepping costs O(1).
class Relation {
public:
    explicit Relation(Table& master) : master_(&master) {}
    int setQuery(std::string_view expression);
    int setSort(std::string_view expression);
    int top();
    int bottom();
    int skip(long n);
    long count();
    bool skipEnabled = false;
    Table* master() const { return master_; }

private:
    int refresh();
    int error_ = 0;  // a query or sort that did not compile
    long positionOfCurrent();
    Table* master_;
    std::string query_, sort_;
    std::vector<std::uint32_t> rows_;
    std::vector<std::string> keys_;        // sort keys, parallel to rows_ (empty without a sort)
    std::vector<std::int32_t> positionOf_; // recno -> index in rows_, -1 when not in the view
    std::uint64_t builtAt_ = ~0ull;
    bool valid_ = false;
    int sortKeyOf(const char* rec, std::string& key) const;
    std::unique_ptr<Expr> queryExpr_, sortExpr_;
};

}  // namespace xbase
