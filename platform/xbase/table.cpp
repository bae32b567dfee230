// DBF tables: bounds-checked header parsing (dBASE II/III, FoxPro 2.x, Visual FoxPro), creation, the record
// buffer, positioning in record or tag order, append, delete, pack, and keeping the open tags current.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/xbase/engine.h"

namespace xbase {

namespace {

// Each byte goes through unsigned char because plain char may be signed, and a byte of 0x80 or
// more would then spread its sign over the higher bits.
std::uint32_t le32(const char* p) {
    auto u = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
std::uint16_t le16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xff);
    p[1] = static_cast<char>(v >> 8);
}

// pwrite may store only part of the data, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from running
// forever.
bool writeAll(int fd, const char* data, size_t n, off_t at) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, data, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<size_t>(w);
        at += w;
    }
    return true;
}

// Takes the size once and then insists on that many bytes: a file that shrinks during the read
// gives r == 0 and fails. Files above 2 GiB are refused before memory is taken for them.
bool readAll(int fd, std::string& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 0 || st.st_size > (off_t(1) << 31)) return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t r = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// Ten characters at most, so that a name in the 11-byte slot of a header entry still ends in a
// zero byte.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > 10) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

// An exclusive holder takes two locks, because flock and fcntl locks need not see each other: the
// first keeps out other users of this kit, the second conflicts with programs that lock byte
// ranges. Neither call waits; a conflict comes back as r4locked.
int lockWholeFile(int fd, bool exclusive, bool readOnly) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) return errno == EWOULDBLOCK ? r4locked : e4lock;
    if (!exclusive) return 0;  // shared holders leave record locks to the programs that share the file
    // The braces zero l_pid too, which F_OFD_SETLK requires.
    struct flock range {};
    // A write lock needs a descriptor open for writing, so a read-only file can only get a read
    // lock over the range.
    range.l_type = readOnly ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;  // every byte, also those past the end where record locks are taken
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        // Saved first, since the unlocking call may overwrite errno.
        const int e = errno;
        ::flock(fd, LOCK_UN);
        return e == EAGAIN || e == EACCES ? r4locked : e4lock;
    }
    return 0;
}

// On success the caller owns fd and the lock that lives with it; on failure fd is -1 or already
// closed. For an existing table that may not be written, the open is tried again for reading only,
// and readOnly reports that to the caller.
int openLocked(const std::filesystem::path& path, bool exclusive, bool create, bool safety, int& fd, bool& readOnly) {
    readOnly = false;
    int flags = O_RDWR | O_CLOEXEC;
    if (create) flags |= O_CREAT | (safety ? O_EXCL : 0);
    fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0 && !create && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        readOnly = true;
    }
    if (fd < 0) return create ? e4create : e4open;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return create ? e4create : e4open;
    }
    if (int rc = lockWholeFile(fd, exclusive, readOnly)) {
        ::close(fd);
        fd = -1;
        return rc;
    }
    // Emptied only now that the lock is held. O_TRUNC in the open call would wipe a table that
    // somebody else has in use.
    if (create && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        fd = -1;
        return e4create;
    }
    return 0;
}

Table::~Table() { close(); }

// An early return destroys t, and its destructor closes the descriptor, which also gives up the
// locks. The file is read whole: from here on rows_ is the working copy, and reads no longer touch
// the disk.
std::unique_ptr<Table> Table::open(const std::filesystem::path& path, bool exclusive, int& err) {
    std::unique_ptr<Table> t(new Table());
    t->path = path;
    err = openLocked(path, exclusive, false, false, t->fd_, t->readOnly_);
    if (err) return nullptr;
    std::string image;
    if (!readAll(t->fd_, image)) { err = e4read; return nullptr; }
    err = t->parse(image);
    if (err) return nullptr;
    t->top();
    return t;
}

// Builds a table from bytes in memory, with no descriptor behind it. It is marked read-only, so
// the editing methods refuse it, while moving and reading work as usual.
std::unique_ptr<Table> Table::fromImage(std::string_view image, int& err) {
    std::unique_ptr<Table> t(new Table());
    t->readOnly_ = true;
    err = t->parse(image);
    if (err) return nullptr;
    t->top();
    return t;
}

// Each length is checked against the image before bytes are read through it, and the members rely
// on that later: once parse returns 0, rows_ holds exactly recCount_ * recordLength_ bytes and the
// fields exactly fill a record.
int Table::parse(std::string_view img) {
    if (img.size() < 1) return e4data;
    version = static_cast<std::uint8_t>(img[0]);
    fields_.clear();
    std::uint32_t offset = 0;
    if (version == 0x02) {  // dBASE II: 8-byte header, 16-byte field entries, data at 521
        dbase2_ = true;
        writable_ = false;
        if (img.size() < 521) return e4data;
        recCount_ = le16(img.data() + 1);
        recordLength_ = le16(img.data() + 6);
        headerLength_ = 521;
        // From 8 up to 520 there is room for 32 entries of 16 bytes; a 0x0d ends the list earlier.
        for (size_t pos = 8; pos + 16 <= 520 && img[pos] != 0x0d; pos += 16) {
            Field f;
            const char* p = img.data() + pos;
            f.name = std::string(p, strnlen(p, 11));
            f.type = p[11];
            f.length = static_cast<unsigned char>(p[12]);
            f.decimals = static_cast<std::uint8_t>(p[15]);
            f.offset = offset;
            offset += f.length;
            fields_.push_back(f);
        }
    } else {
        if (img.size() < 32) return e4data;
        recCount_ = le32(img.data() + 4);
        headerLength_ = le16(img.data() + 8);
        recordLength_ = le16(img.data() + 10);
        // 33 is the fixed 32 bytes plus the terminator. The upper bound keeps the field loop
        // inside the image.
        if (headerLength_ < 33 || headerLength_ > img.size()) return e4data;
        size_t pos = 32;
        for (; pos + 32 <= headerLength_ && img[pos] != 0x0d; pos += 32) {
            Field f;
            const char* p = img.data() + pos;
            f.name = std::string(p, strnlen(p, 11));
            f.type = p[11];
            f.length = static_cast<unsigned char>(p[16]);
            f.decimals = static_cast<std::uint8_t>(p[17]);
            if (f.type == 'C' && f.decimals) {  // wide character fields keep the high byte of the width here
                // A low byte of 44 with a high byte of 1 gives a width of 300.
                f.length = static_cast<std::uint16_t>(f.length + 256 * f.decimals);
                f.decimals = 0;
            }
            f.offset = offset;
            offset += f.length;
            fields_.push_back(f);
        }
        if (pos >= headerLength_ || img[pos] != 0x0d) return e4data;  // no terminator within the header
    }
    if (fields_.size() > 1024) return e4data;
    // The extra byte is the deletion flag in front of the fields: widths 10 and 8 need a record
    // length of 19. Field offsets do not include it, which is why raw and assignRaw add 1.
    if (offset + 1 != recordLength_) return e4recordLen;
    int number = 1;
    for (Field& f : fields_) {
        f.table = this;
        f.number = number++;
        if (f.length == 0) return e4recordLen;
        // A field of an unknown type does not stop the table from being read, only from being
        // changed.
        if (!f.known()) writable_ = false;
    }
    // Worked out in 64 bits, because a record count times a record length can exceed 32 bits. An
    // image longer than needed is accepted and the rest, such as the end mark, ignored; a shorter
    // one is refused.
    std::uint64_t need = static_cast<std::uint64_t>(headerLength_) + std::uint64_t(recCount_) * recordLength_;
    if (need > img.size()) return e4data;
    // The header is kept whole, so writeHeader puts back unchanged the bytes that parse does not
    // interpret.
    header_.assign(img.begin(), img.begin() + headerLength_);
    rows_.assign(img.begin() + headerLength_, img.begin() + static_cast<std::ptrdiff_t>(need));
    return 0;
}

// The definitions are checked in full before the file is opened, so a bad one leaves an existing
// file of that name as it was.
std::unique_ptr<Table> Table::create(const std::filesystem::path& path, std::span<const FieldDef> defs, bool safety,
                                     bool exclusive, int& err) {
    err = 0;
    if (defs.empty() || defs.size() > 255) { err = e4data; return nullptr; }
    std::unique_ptr<Table> t(new Table());
    std::uint32_t offset = 0;
    for (const FieldDef& d : defs) {
        Field f;
        if (!validName(d.name)) { err = e4fieldName; return nullptr; }
        f.name = text::upper(d.name);
        // Compared after upper-casing, so "Name" and "NAME" count as duplicates.
        for (const Field& g : t->fields_)
            if (g.name == f.name) { err = e4fieldName; return nullptr; }
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d.type)));
        int w = d.width, dec = d.decimals;
        switch (f.type) {
        case 'C': if (w < 1 || w > 255 || dec != 0) err = e4fieldType; break;
        // Decimals need room for the point and at least one digit before it: width 5 allows 3
        // decimals, as in 9.999, and refuses 4.
        case 'N': case 'F': if (w < 1 || w > 20 || dec < 0 || dec > 15 || (dec > 0 && dec > w - 2)) err = e4fieldType; break;
        // Dates and logical fields have a fixed width, so whatever the definition asks for is
        // replaced.
        case 'D': w = 8; dec = 0; break;
        case 'L': w = 1; dec = 0; break;
        default: err = e4fieldType; break;
        }
        if (err) return nullptr;
        f.length = static_cast<std::uint16_t>(w);
        f.decimals = static_cast<std::uint8_t>(dec);
        f.offset = offset;
        offset += f.length;
        // The record length is stored in 16 bits, deletion flag included.
        if (offset + 1 > 65535) { err = e4recordLen; return nullptr; }
        t->fields_.push_back(f);
    }
    t->version = 0x03;
    t->recordLength_ = static_cast<std::uint16_t>(offset + 1);
    // Three fields give 32 + 96 + 1 = 129 bytes.
    t->headerLength_ = static_cast<std::uint16_t>(32 + 32 * t->fields_.size() + 1);
    // Filled with zeros first, so the copied names end in a zero byte without further work.
    t->header_.assign(t->headerLength_, '\0');
    t->header_[0] = 0x03;
    for (size_t i = 0; i < t->fields_.size(); ++i) {
        char* p = t->header_.data() + 32 + 32 * i;
        const Field& f = t->fields_[i];
        std::memcpy(p, f.name.data(), f.name.size());
        p[11] = f.type;
        p[16] = static_cast<char>(f.length);
        p[17] = static_cast<char>(f.decimals);
    }
    t->header_[t->headerLength_ - 1] = 0x0d;
    int number = 1;
    for (Field& f : t->fields_) {
        f.table = t.get();
        f.number = number++;
    }
    t->path = path;
    err = openLocked(path, exclusive, true, safety, t->fd_, t->readOnly_);
    if (err) return nullptr;
    t->headerDirty_ = true;
    if ((err = t->writeHeader()) != 0) return nullptr;
    // With no rows yet, the end mark stands directly behind the header; the first appended row
    // overwrites it.
    const char eofMark = 0x1a;
    if (!writeAll(t->fd_, &eofMark, 1, t->headerLength_)) { err = e4write; return nullptr; }
    t->top();
    return t;
}

int Table::writeHeader() {
    if (!headerDirty_ || fd_ < 0) return 0;
    if (readOnly_) return e4write;
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    // tm_year counts from 1900, so 2024 is stored as 124.
    header_[1] = static_cast<char>(tmv.tm_year % 256);
    header_[2] = static_cast<char>(tmv.tm_mon + 1);
    header_[3] = static_cast<char>(tmv.tm_mday);
    put32(header_.data() + 4, recCount_);
    put16(header_.data() + 8, headerLength_);
    put16(header_.data() + 10, recordLength_);
    if (!writeAll(fd_, header_.data(), header_.size(), 0)) return e4write;
    headerDirty_ = false;
    return 0;
}

// Rows appended one after another are written in batches; any other write sends the batch first.
int Table::writePending() {
    // pendingFrom_ is the first row not yet sent to the file, 0 when there is none. The batch runs
    // from there to the last row: with pendingFrom_ 8 and 10 rows, three rows go out, starting 7
    // record lengths behind the header.
    if (pendingFrom_ == 0) return 0;
    long from = pendingFrom_;
    pendingFrom_ = 0;
    off_t at = static_cast<off_t>(headerLength_) + static_cast<off_t>(from - 1) * recordLength_;
    size_t bytes = static_cast<size_t>(recCount_ - static_cast<std::uint32_t>(from) + 1) * recordLength_;
    std::string buf(rows_.data() + static_cast<size_t>(from - 1) * recordLength_, bytes);
    buf += '\x1a';
    return writeAll(fd_, buf.data(), buf.size(), at) ? 0 : e4write;
}

// Expects the row to be in rows_ already. A result of 0 for the last row may only mean that it has
// joined the batch; flush or close sends it at the latest.
int Table::writeRow(long recno, bool withEof) {
    if (fd_ < 0) return 0;  // an image without a file
    if (readOnly_) return e4write;
    if (withEof && recno == static_cast<long>(recCount_)) {
        if (pendingFrom_ == 0) pendingFrom_ = recno;
        // A batch goes out once it reaches 262144 bytes; with records of 100 bytes that is at 2622
        // rows.
        if (pendingFrom_ > 0 && (recno - pendingFrom_ + 1) * recordLength_ >= (1 << 18)) return writePending();
        if (pendingFrom_ > 0 && pendingFrom_ <= recno) return 0;
    }
    if (int rc = writePending()) return rc;
    off_t at = static_cast<off_t>(headerLength_) + static_cast<off_t>(recno - 1) * recordLength_;
    const char* row = rows_.data() + static_cast<size_t>(recno - 1) * recordLength_;
    if (!withEof) return writeAll(fd_, row, recordLength_, at) ? 0 : e4write;
    std::string buf(row, recordLength_);
    buf += '\x1a';
    return writeAll(fd_, buf.data(), buf.size(), at) ? 0 : e4write;
}

// The flush has to come first, since it writes the indexes that the next line destroys. Closing
// the descriptor also releases the file's locks. The first error is the one returned.
int Table::close() {
    int rc = flush();
    indexes_.clear();
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && rc == 0) rc = e4close;
        fd_ = -1;
    }
    return rc;
}

// The order matters: flushRecord may add a row to the batch and mark indexes dirty, so it runs
// first. The rows go before the header, because a count larger than the file holds would make
// parse refuse the table. A failed step does not stop the later ones; the first error is returned.
int Table::flush() {
    int rc = flushRecord();
    if (int p = writePending(); p && !rc) rc = p;
    if (int h = writeHeader(); h && !rc) rc = h;
    for (auto& idx : indexes_)
        if (idx->dirty)
            if (int w = idx->write(); w && !rc) rc = w;
    return rc;
}

int Table::lockFile() {
    if (fd_ < 0) return 0;
    // Turning a shared flock into an exclusive one may drop the old lock first, so a refusal can
    // leave the table with none until the shared lock is taken again.
    const int rc = lockWholeFile(fd_, true, readOnly_);
    // Only a table opened for shared use can be refused here: it goes on holding its shared lock.
    if (rc != 0) ::flock(fd_, LOCK_SH | LOCK_NB);
    return rc;
}

// For the current record this gives the buffer, unsaved edits included; for others the stored row.
// The number must lie in 1..recCount_, which is not checked here. The pointer lasts only until the
// buffer is reloaded or rows_ changes size.
const char* Table::recordAt(long recno) const {
    if (recno == recno_ && !eof_) return record_.data();
    return rows_.data() + static_cast<size_t>(recno - 1) * recordLength_;
}

// The view points into the record buffer, so after a move it no longer shows the same record.
std::string_view Table::raw(const Field& f) const {
    if (record_.size() < recordLength_) return {};
    return std::string_view(record_.data() + 1 + f.offset, f.length);
}

// Changes the buffer only; flushRecord carries it to the tags and the file. Fewer bytes than the
// field is wide leave its tail as it was, so padding is up to the caller.
int Table::assignRaw(const Field& f, std::string_view bytes) {
    if (!writable()) return readOnly_ ? e4write : e4fieldType;
    if (eof_ || recno_ < 1 || recno_ > static_cast<long>(recCount_)) return e4entry;
    std::memcpy(record_.data() + 1 + f.offset, bytes.data(), std::min<size_t>(bytes.size(), f.length));
    changed_ = true;
    return 0;
}

// The pointers belong to the indexes and end with them. Tags come in the order their indexes were
// added, so findTag returns the first match in that order.
std::vector<Tag*> Table::allTags() const {
    std::vector<Tag*> tags;
    for (const auto& idx : indexes_)
        for (const auto& tg : idx->tags) tags.push_back(tg.get());
    return tags;
}

Tag* Table::findTag(std::string_view name) const {
    for (Tag* tg : allTags())
        if (text::iequals(tg->name, name)) return tg;
    return nullptr;
}

// The moving methods call this before they replace the buffer, or edits would be lost. The stored
// row still holds the old contents and the buffer the new ones, so comparing both tells what each
// tag must change.
int Table::flushRecord() {
    if (!changed_) return 0;
    changed_ = false;
    char* stored = rows_.data() + static_cast<size_t>(recno_ - 1) * recordLength_;
    bool appended = appended_;
    appended_ = false;
    for (Tag* tg : allTags()) {
        std::string oldKey, newKey;
        bool wasIn = !appended && tg->entryFor(stored, oldKey);  // a new row is not in the tags yet
        bool isIn = tg->entryFor(record_.data(), newKey);
        // Skipped when the row is in neither state, or in both under the same key. A key going
        // from A to B is erased and inserted; a row that no longer passes the filter is only
        // erased.
        if (wasIn == isIn && (!wasIn || oldKey == newKey)) continue;
        if (wasIn) tg->erase(oldKey, static_cast<std::uint32_t>(recno_));
        if (isIn) tg->insert(newKey, static_cast<std::uint32_t>(recno_));
        tg->index->dirty = true;
    }
    // Must follow the tag loop, which takes the old keys from this row.
    std::memcpy(stored, record_.data(), recordLength_);
    // Relations compare this count to notice that their row list is out of date.
    ++changes_;
    return writeRow(recno_, recno_ == static_cast<long>(recCount_));
}

// Overwrites the buffer without a look at changed_, so callers flush first; recno must be in
// 1..recCount_. It clears bof_, so a caller reporting the beginning of file sets that flag
// afterwards.
void Table::load(long recno) {
    record_.assign(rows_.begin() + static_cast<std::ptrdiff_t>(recno - 1) * recordLength_,
                   rows_.begin() + static_cast<std::ptrdiff_t>(recno) * recordLength_);
    recno_ = recno;
    eof_ = bof_ = false;
}

// The buffer becomes blanks, so fields read as empty here instead of showing the last record.
void Table::setEof() {
    recno_ = static_cast<long>(recCount_) + 1;
    eof_ = true;
    bof_ = recCount_ == 0;
    record_.assign(recordLength_, ' ');
}

// A number out of range still writes the pending edit but leaves the position unchanged.
int Table::go(long recno) {
    if (int rc = flushRecord()) return rc;
    if (recno < 1 || recno > static_cast<long>(recCount_)) return r4entry;
    load(recno);
    return 0;
}

int Table::top() {
    if (int rc = flushRecord()) return rc;
    if (selected) {
        // A filter can leave a tag empty although the table has rows; setEof sets bof_ only for an
        // empty table, so it is set here as well.
        if (selected->entries.empty()) { setEof(); bof_ = true; return r4eof; }
        load(selected->entries.begin()->recno);
        return 0;
    }
    if (recCount_ == 0) { setEof(); return r4eof; }
    load(1);
    return 0;
}

int Table::bottom() {
    if (int rc = flushRecord()) return rc;
    if (selected) {
        if (selected->entries.empty()) { setEof(); bof_ = true; return r4eof; }
        load(std::prev(selected->entries.end())->recno);
        return 0;
    }
    if (recCount_ == 0) { setEof(); return r4eof; }
    load(static_cast<long>(recCount_));
    return 0;
}

int Table::skip(long n) {
    if (int rc = flushRecord()) return rc;
    if (!selected) {
        // End of file counts as record recCount_ + 1: with 10 rows, skip(-1) from there gives 10,
        // the last one.
        long from = eof_ ? static_cast<long>(recCount_) + 1 : recno_;
        long target = from + n;
        if (target > static_cast<long>(recCount_)) { setEof(); return r4eof; }
        if (target < 1) {
            if (recCount_ == 0) { setEof(); return r4bof; }
            load(1);
            bof_ = true;
            return r4bof;
        }
        load(target);
        return 0;
    }
    const auto& set = selected->entries;
    std::set<KeyEntry, KeyOrder>::const_iterator it;
    bool onEntry = false;
    if (eof_) {
        it = set.end();
    } else {
        KeyEntry probe;
        bool in = selected->entryFor(rows_.data() + static_cast<size_t>(recno_ - 1) * recordLength_, probe.key);
        // A row outside the tag still gets a key from the expression, so the skip can start from
        // the place it would have in the tag's order.
        if (!in) probe.key = selected->keyExpr->key(recordAt(recno_));
        probe.recno = static_cast<std::uint32_t>(recno_);
        it = set.lower_bound(probe);
        // False when lower_bound stopped at a neighbour because the current row has no entry of
        // its own.
        onEntry = it != set.end() && it->recno == probe.recno && it->key == probe.key;
    }
    if (n > 0) {
        // Without an entry of its own, the iterator already stands on the next row, which is the
        // first step; that is also why the loop starts at 1.
        if (onEntry) ++it;
        for (long i = 1; i < n && it != set.end(); ++i) ++it;
        if (it == set.end()) { setEof(); return r4eof; }
        load(it->recno);
        return 0;
    }
    // Going back needs no such distinction: the element before the lower bound is the previous row
    // in both cases.
    for (long i = 0; i < -n; ++i) {
        if (it == set.begin()) {
            if (set.empty()) { setEof(); return r4bof; }
            load(set.begin()->recno);
            bof_ = true;
            return r4bof;
        }
        --it;
    }
    if (n == 0) {
        if (it == set.end()) { setEof(); return r4eof; }
    }
    load(it->recno);
    return 0;
}

// The result depends on where lower_bound stops: no entry left gives r4eof, an entry that agrees
// over the compared length r4success, any other r4after. In the last two cases that record becomes
// current.
int Table::seek(std::string_view key) {
    if (int rc = flushRecord()) return rc;
    if (!selected) return r4noTag;
    Tag& tg = *selected;
    KeyEntry probe;
    size_t compareLength;
    if (tg.keyType == 'C') {
        // A short text sorts before the longer keys that begin with it, so "SM" stops at the first
        // such key, perhaps SMITH. An empty text compares over length 0 and so matches the first
        // entry.
        probe.key = std::string(key.substr(0, static_cast<size_t>(tg.keyLength)));
        compareLength = probe.key.size();
        // In a descending tag the larger keys come first, so the probe is filled with the highest
        // byte to stand ahead of the keys that begin with the text.
        if (tg.descending) probe.key.resize(static_cast<size_t>(tg.keyLength), '\xff');
        probe.recno = tg.descending ? ~0u : 0;
    } else {
        double v = tg.keyType == 'D' ? static_cast<double>(text::julianDay(text::trimLeft(key)))
                                     : text::parseNumber(key);
        // Anything that does not start with T or t, an empty key included, is sought as F.
        if (tg.keyType == 'L') probe.key.assign(1, (!key.empty() && (key[0] == 'T' || key[0] == 't')) ? 'T' : 'F');
        else probe.key = tg.keyExpr->integerKey() ? integerKey(v) : numericKey(v);
        compareLength = probe.key.size();
        probe.recno = 0;
    }
    auto it = tg.entries.lower_bound(probe);
    if (it == tg.entries.end()) { setEof(); return r4eof; }
    load(it->recno);
    return it->key.compare(0, compareLength, probe.key, 0, compareLength) == 0 ? r4success : r4after;
}

int Table::seekDouble(double v) {
    if (!selected) return r4noTag;
    if (selected->keyType != 'N' && selected->keyType != 'D') return e4exprType;
    if (int rc = flushRecord()) return rc;
    // The number must be encoded the same way as the tag's own keys, since the comparison is
    // between encoded strings.
    KeyEntry probe{selected->keyExpr->integerKey() ? integerKey(v) : numericKey(v), 0};
    auto it = selected->entries.lower_bound(probe);
    if (it == selected->entries.end()) { setEof(); return r4eof; }
    load(it->recno);
    return it->key == probe.key ? r4success : r4after;
}

// The row is added to rows_ at once but reaches the tags only through flushRecord. Growing rows_
// may move it in memory, so pointers obtained from recordAt do not survive this call.
int Table::appendBlank() {
    if (!writable()) return readOnly_ ? e4write : e4fieldType;
    if (int rc = flushRecord()) return rc;
    if (recCount_ >= 0x7fffffffu / 2) return e4entry;
    std::vector<char> blank(recordLength_, ' ');
    rows_.insert(rows_.end(), blank.begin(), blank.end());
    ++recCount_;
    headerDirty_ = true;
    ++changes_;
    long recno = static_cast<long>(recCount_);
    // The new row reaches the file and the tags when the buffer is written (at the latest on the next move).
    for (auto& idx : indexes_) idx->dirty = true;
    load(recno);
    // Tells flushRecord not to look for old keys of this row. changed_ is set as well, so the row
    // is written and indexed even if no field is ever assigned.
    appended_ = true;
    changed_ = true;
    return 0;
}

// Only sets the flag byte in front of the fields; the row keeps its number until pack removes it.
int Table::deleteRecord(bool del) {
    if (!writable()) return readOnly_ ? e4write : e4fieldType;
    if (eof_ || recno_ < 1) return e4entry;
    record_[0] = del ? '*' : ' ';
    changed_ = true;
    return 0;
}

// Copies the rows without a deletion mark together, which renumbers them: if record 2 of 4 is
// deleted, 3 becomes 2 and 4 becomes 3. Record numbers held by callers are therefore stale
// afterwards.
int Table::pack() {
    if (!writable()) return readOnly_ ? e4write : e4fieldType;
    if (int rc = flushRecord()) return rc;
    std::vector<char> kept;
    kept.reserve(rows_.size());
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < recCount_; ++i) {
        const char* row = rows_.data() + static_cast<size_t>(i) * recordLength_;
        if (row[0] == '*') continue;
        kept.insert(kept.end(), row, row + recordLength_);
        ++n;
    }
    pendingFrom_ = 0;  // the whole data area is written below
    rows_.swap(kept);
    recCount_ = n;
    headerDirty_ = true;
    ++changes_;
    if (fd_ >= 0) {
        std::string data(rows_.begin(), rows_.end());
        data += '\x1a';
        if (!writeAll(fd_, data.data(), data.size(), headerLength_)) return e4write;
        // Cuts off the old rows left behind the new end mark.
        if (::ftruncate(fd_, static_cast<off_t>(headerLength_ + data.size())) != 0) return e4lenSet;
    }
    if (int rc = writeHeader()) return rc;
    for (auto& idx : indexes_) {
        // Entries carry record numbers, which have just shifted, so the tags are built anew and
        // not adjusted. This must precede top, which may take its record from the selected tag.
        for (auto& tg : idx->tags) tg->rebuild(*this);
        idx->dirty = true;
    }
    top();
    return 0;
}

int Table::zap() {
    if (!writable()) return readOnly_ ? e4write : e4fieldType;
    // The pending edit is dropped, because the flush in pack would copy the buffer over its row
    // and with it the deletion mark set below.
    changed_ = appended_ = false;
    for (std::uint32_t i = 0; i < recCount_; ++i) rows_[static_cast<size_t>(i) * recordLength_] = '*';
    return pack();
}

const Field* Table::field(std::string_view name) const {
    for (const Field& f : fields_)
        if (text::iequals(f.name, name)) return &f;
    return nullptr;
}

// If the flush fails, the index is not attached and is destroyed with the argument.
int Table::addIndex(std::unique_ptr<Index> index) {
    if (int rc = flushRecord()) return rc;
    indexes_.push_back(std::move(index));
    return 0;
}

// The flush runs while the index is still attached, so a pending edit reaches its tags too. An
// index that does not belong to this table gives e4parm.
int Table::removeIndex(Index* index) {
    if (int rc = flushRecord()) return rc;
    for (auto it = indexes_.begin(); it != indexes_.end(); ++it) {
        if (it->get() != index) continue;
        // The tags are destroyed with the index, so a selected one is dropped and the table
        // returns to record order.
        for (auto& tg : index->tags)
            if (selected == tg.get()) selected = nullptr;
        // Written before erase destroys it; the index is removed even when writing fails, and the
        // error is returned.
        int rc = index->dirty ? index->write() : 0;
        indexes_.erase(it);
        return rc;
    }
    return e4parm;
}

}  // namespace xbase
