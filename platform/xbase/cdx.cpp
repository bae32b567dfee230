// FoxPro compound indexes (CDX): the tag directory, tag headers, compact leaf nodes with compressed keys and
// interior nodes; reading is bounds- and loop-checked, writing lays out the whole file from the tags in memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "platform/xbase/cdx_format.h"
#include "platform/xbase/engine.h"

namespace xbase {

namespace {

// Turns index files into sets of key and row entries and back. Index::open reads the whole file
// into a string, readDirectory lists the tags, compileTag works out key type and length from each
// expression, and only then can readTagEntries rebuild the keys, because the fill byte depends on
// the type. From there on insert, erase and rebuild change only the sets in memory. Index::write
// turns them into a new image through buildImage and replaces the file's content. Keys must have
// one fixed width per tag, which the node layout and the prefix compression both rely on.
constexpr size_t kNode = 512;
// The limit also matters to writeTree: the 500 bytes of an interior node hold two items of 240 + 8
// bytes, and with fewer than two children per node the levels would never shrink to one root.
constexpr int kMaxKey = 240;
constexpr int kMaxDepth = 32;

std::uint32_t le32(const char* p) {
    // The detour through unsigned char stops sign extension: a byte 0x80 in a signed char would
    // otherwise set all the higher bits.
    auto u = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
// Row numbers and child offsets inside interior nodes are stored high byte first, unlike the
// headers and sibling links.
std::uint32_t be32(const char* p) {
    auto u = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}
std::uint16_t le16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void putBe32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}
void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xff);
    p[1] = static_cast<char>(v >> 8);
}

int bitWidth(std::uint64_t v) {
    int n = 0;
    while (v) { ++n; v >>= 1; }
    return std::max(n, 1);
}

// Walks a tree depth first from the root and appends entries to out in the order the leaves are
// reached. It follows the child offsets and ignores the separator keys. One Walker serves one
// tree, since visited must start empty. keyLength has to be checked beforehand, as readTagHeader
// does.
struct Walker {
    std::string_view img;
    int keyLength;
    char fill;
    std::unordered_set<std::uint32_t> visited;
    std::vector<KeyEntry>* out;

    int node(std::uint32_t off, int depth) {
        if (depth > kMaxDepth) return e4index;
        // Offset 0 belongs to the directory header, so no node can be there. The sum is taken in
        // 64 bits, since an offset near 4 GiB would wrap in 32.
        if (off % kNode != 0 || off < kNode || static_cast<std::uint64_t>(off) + kNode > img.size()) return e4index;
        if (!visited.insert(off).second) return e4index;  // a loop or a shared node
        const char* p = img.data() + off;
        std::uint16_t attr = le16(p);
        std::uint16_t n = le16(p + 2);
        if (attr & 2) return leaf(p, n);
        size_t itemLength = static_cast<size_t>(keyLength) + 8;
        if (12 + n * itemLength > kNode) return e4index;
        for (size_t i = 0; i < n; ++i) {
            const char* item = p + 12 + i * itemLength;
            if (int rc = node(be32(item + keyLength + 4), depth + 1)) return rc;
        }
        return 0;
    }

    // The packed entries grow up from byte 24 while the key bytes are taken from the node's end
    // downwards. An entry stores a row number, the count of leading bytes shared with the previous
    // key and the count of trailing fill bytes; only the middle of the key is in the node. After
    // SMITH in a 10-byte key, SMYTHE has 2 shared bytes, 4 fill bytes and the 4 stored bytes YTHE.
    int leaf(const char* p, std::uint16_t n) {
        int recBits = static_cast<unsigned char>(p[20]);
        int dupBits = static_cast<unsigned char>(p[21]);
        int trailBits = static_cast<unsigned char>(p[22]);
        int holding = static_cast<unsigned char>(p[23]);
        if (holding < 1 || holding > 8 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
            recBits + dupBits + trailBits > holding * 8)
            return e4index;
        if (24 + static_cast<size_t>(n) * static_cast<size_t>(holding) > kNode) return e4index;
        std::uint64_t dupMask = (std::uint64_t(1) << dupBits) - 1, trailMask = (std::uint64_t(1) << trailBits) - 1;
        std::uint64_t recMask = (std::uint64_t(1) << recBits) - 1;
        size_t keyEnd = kNode;
        size_t floor = 24 + static_cast<size_t>(n) * static_cast<size_t>(holding);
        std::string prev;
        for (size_t i = 0; i < n; ++i) {
            std::uint64_t v = 0;
            for (int b = holding - 1; b >= 0; --b)
                v = (v << 8) | static_cast<unsigned char>(p[24 + i * static_cast<size_t>(holding) + static_cast<size_t>(b)]);
            std::uint32_t recno = static_cast<std::uint32_t>(v & recMask);
            size_t dup = static_cast<size_t>((v >> recBits) & dupMask);
            size_t trail = static_cast<size_t>((v >> (recBits + dupBits)) & trailMask);
            // Keeps take from wrapping below zero and the prefix within prev. prev is empty at the
            // start of a leaf, so the first key must share nothing.
            if (dup + trail > static_cast<size_t>(keyLength) || dup > prev.size()) return e4index;
            size_t take = static_cast<size_t>(keyLength) - dup - trail;
            // Written as a sum because keyEnd - take could wrap. The key bytes must stay above the
            // entry array.
            if (keyEnd < floor + take) return e4index;
            keyEnd -= take;
            std::string key = prev.substr(0, dup);
            key.append(p + keyEnd, take);
            key.append(trail, fill);
            out->push_back({key, recno});
            prev = std::move(key);
        }
        return 0;
    }
};

}  // namespace

// A header is 1024 bytes: fixed fields in the first half, and in the second the expression and the
// filter as two zero-terminated texts. When the expression leaves no room for a second text,
// tag.filter is not touched, so tag should come in fresh.
int cdx::readTagHeader(std::string_view img, std::uint32_t off, TagImage& tag) {
    if (static_cast<std::uint64_t>(off) + 1024 > img.size()) return e4index;
    const char* p = img.data() + off;
    tag.root = le32(p);
    tag.keyLength = le16(p + 12);
    tag.options = static_cast<unsigned char>(p[14]);
    tag.descending = le16(p + 502) != 0;
    tag.unique = (tag.options & 1) != 0;
    if (tag.keyLength < 1 || tag.keyLength > kMaxKey) return e4index;
    const char* pool = p + 512;
    size_t keyLen = strnlen(pool, 512);
    tag.expression.assign(pool, keyLen);
    if (keyLen + 1 < 512) tag.filter.assign(pool + keyLen + 1, strnlen(pool + keyLen + 1, 512 - keyLen - 1));
    return 0;
}

int cdx::readTagEntries(std::string_view img, TagImage& tag, char fill) {
    Walker w{img, tag.keyLength, fill, {}, &tag.entries};
    tag.entries.clear();
    return w.node(tag.root, 0);
}

// The directory is itself a tree, with its header at offset 0: the keys are tag names and the row
// numbers are the offsets of the tag headers. Only headers are read for the tags; their entries
// wait until the caller knows the fill byte.
int cdx::readDirectory(std::string_view img, std::vector<TagImage>& tags) {
    TagImage dir;
    if (int rc = readTagHeader(img, 0, dir)) return rc;
    if (dir.keyLength > 10 + 0) return e4index;
    if (int rc = readTagEntries(img, dir, ' ')) return rc;
    if (dir.entries.size() > 256) return e4index;
    tags.clear();
    for (const KeyEntry& e : dir.entries) {
        TagImage t;
        t.name = text::trimRight(e.key);
        if (t.name.empty() || e.recno == 0) return e4index;
        if (int rc = readTagHeader(img, e.recno, t)) return rc;
        tags.push_back(std::move(t));
    }
    return 0;
}

namespace {

// Writes one B-tree over `entries` (in index order) into img; returns the root's offset.
std::uint32_t writeTree(const std::vector<KeyEntry>& entries, int keyLength, char fill, std::string& img) {
    std::uint32_t maxRec = 1;
    for (const auto& e : entries) maxRec = std::max(maxRec, e.recno);
    int dc = bitWidth(static_cast<std::uint64_t>(keyLength));
    int recBits = bitWidth(maxRec);
    // Rounds an entry up to whole bytes and then gives the spare bits to the row number. With
    // 10-byte keys and 1000 rows, two counts of 4 bits and 10 row bits make 3 bytes, and the row
    // number is widened to 16 bits.
    int holding = (recBits + 2 * dc + 7) / 8;
    recBits = std::min(32, holding * 8 - 2 * dc);
    holding = (recBits + 2 * dc + 7) / 8;
    std::uint32_t recMask = recBits >= 32 ? 0xffffffffu : ((1u << recBits) - 1);
    auto klen = static_cast<size_t>(keyLength);

    struct Level {
        std::uint32_t offset;
        std::string lastKey;
        std::uint32_t lastRec;
    };
    std::vector<Level> nodes;
    // Appending can move the string's buffer, so pointers into img are taken again after each new
    // node.
    auto newNode = [&]() {
        std::uint32_t off = static_cast<std::uint32_t>(img.size());
        img.append(kNode, '\0');
        return off;
    };

    // Leaves.
    size_t i = 0;
    // Runs once even without entries, so an empty tag still gets a leaf to serve as root.
    do {
        std::uint32_t off = newNode();
        char* p = img.data() + off;
        size_t used = 0, count = 0, keyEnd = kNode;
        std::string prev;
        size_t prevTrail = 0;
        while (i < entries.size()) {
            // Keys must be exactly keyLength bytes long, since the loops below index up to klen
            // without looking at the size.
            const std::string& key = entries[i].key;
            // Trailing fill is counted first; the shared prefix never reaches into the fill of either key,
            // since readers rebuild the previous key's tail from the fill byte of their own choice.
            size_t trail = 0;
            while (trail < klen && key[klen - 1 - trail] == fill) ++trail;
            // The first key of a leaf shares nothing, because the reader starts each leaf without
            // a previous key.
            size_t dup = 0;
            if (count > 0) {
                size_t limit = std::min(klen - trail, klen - prevTrail);
                while (dup < limit && key[dup] == prev[dup]) ++dup;
            }
            size_t take = klen - dup - trail;
            // The entry stays unconsumed and opens the next leaf. An empty leaf has room for any
            // single entry, at most 240 key bytes and 6 packed bytes against 488, so the outer
            // loop always advances.
            if (used + static_cast<size_t>(holding) + take > kNode - 24) break;
            // The row number is in the low bits, then come the two counts. With 16 row bits and
            // 4-bit counts, row 7 with 2 shared and 4 fill bytes gives 0x420007, stored as 07 00
            // 42.
            std::uint64_t v = (entries[i].recno & recMask) | (std::uint64_t(dup) << recBits) |
                              (std::uint64_t(trail) << (recBits + dc));
            for (int b = 0; b < holding; ++b)
                p[24 + count * static_cast<size_t>(holding) + static_cast<size_t>(b)] =
                    static_cast<char>((v >> (8 * b)) & 0xff);
            keyEnd -= take;
            std::memcpy(p + keyEnd, key.data() + dup, take);
            used += static_cast<size_t>(holding) + take;
            ++count;
            prev = key;
            prevTrail = trail;
            ++i;
        }
        put16(p, 2);
        put16(p + 2, static_cast<std::uint16_t>(count));
        put32(p + 4, 0xffffffffu);
        put32(p + 8, 0xffffffffu);
        put16(p + 12, static_cast<std::uint16_t>(kNode - 24 - used));
        put32(p + 14, recMask);
        p[18] = static_cast<char>((1 << dc) - 1);
        p[19] = static_cast<char>((1 << dc) - 1);
        p[20] = static_cast<char>(recBits);
        p[21] = static_cast<char>(dc);
        p[22] = static_cast<char>(dc);
        p[23] = static_cast<char>(holding);
        nodes.push_back({off, count ? prev : std::string(klen, fill), count ? entries[i - 1].recno : 0});
    } while (i < entries.size());

    // Interior levels until one node is left.
    for (;;) {
        // Links the nodes of one level to their neighbours; 0xffffffff marks an end. This comes
        // before the size test so that the root gets its links too.
        for (size_t k = 0; k < nodes.size(); ++k) {
            char* p = img.data() + nodes[k].offset;
            put32(p + 4, k == 0 ? 0xffffffffu : nodes[k - 1].offset);
            put32(p + 8, k + 1 == nodes.size() ? 0xffffffffu : nodes[k + 1].offset);
        }
        if (nodes.size() == 1) break;
        size_t perNode = (kNode - 12) / (klen + 8);
        std::vector<Level> upper;
        // Each round divides the number of nodes by perNode, rounded up: 100 leaves with 10-byte
        // keys go to 4 nodes of up to 27 children, then to one root.
        for (size_t k = 0; k < nodes.size(); k += perNode) {
            std::uint32_t off = newNode();
            char* p = img.data() + off;
            size_t n = std::min(perNode, nodes.size() - k);
            put16(p, 0);
            put16(p + 2, static_cast<std::uint16_t>(n));
            for (size_t j = 0; j < n; ++j) {
                char* item = p + 12 + j * (klen + 8);
                const Level& child = nodes[k + j];
                std::memcpy(item, child.lastKey.data(), klen);
                putBe32(item + klen, child.lastRec);
                putBe32(item + klen + 4, child.offset);
            }
            upper.push_back({off, nodes[k + n - 1].lastKey, nodes[k + n - 1].lastRec});
        }
        nodes.swap(upper);
    }
    char* root = img.data() + nodes[0].offset;
    // Added with OR because a root that is also a leaf must keep its leaf bit, giving 3.
    put16(root, static_cast<std::uint16_t>(le16(root) | 1));
    return nodes[0].offset;
}

// Expects a zeroed 1024-byte area at the given offset, whose zeros also end the two texts. It is
// called after the tree is written, since the root's offset is not known before.
void writeHeader(std::string& img, std::uint32_t at, std::uint32_t root, int keyLength, int options, bool descending,
                 const std::string& expression, const std::string& filter) {
    char* p = img.data() + at;
    put32(p, root);
    put32(p + 4, 0);
    put32(p + 8, 0);
    put16(p + 12, static_cast<std::uint16_t>(keyLength));
    p[14] = static_cast<char>(options);
    p[15] = 1;
    put16(p + 502, descending ? 1 : 0);
    // Two texts of 250 characters with their terminators take 502 of the 512 bytes.
    std::string key = expression.substr(0, 250), f = filter.substr(0, 250);
    put16(p + 504, static_cast<std::uint16_t>(key.size() + 1 + (f.empty() ? 0 : f.size() + 1)));
    put16(p + 506, static_cast<std::uint16_t>(f.size() + 1));
    put16(p + 510, static_cast<std::uint16_t>(key.size() + 1));
    std::memcpy(p + 512, key.data(), key.size());
    std::memcpy(p + 512 + key.size() + 1, f.data(), f.size());
}

}  // namespace

std::string cdx::buildImage(const std::vector<TagImage>& tags) {
    std::string img(1024, '\0');
    std::vector<KeyEntry> dir;
    for (const TagImage& t : tags) {
        // The header's place is reserved ahead of the tree, and its offset goes into the directory
        // as the row number that readDirectory follows.
        std::uint32_t at = static_cast<std::uint32_t>(img.size());
        img.append(1024, '\0');
        std::uint32_t root = writeTree(t.entries, t.keyLength, t.fill, img);
        int options = 0x60 | (t.unique ? 0x01 : 0) | (t.filter.empty() ? 0 : 0x08);
        writeHeader(img, at, root, t.keyLength, options, t.descending, t.expression, t.filter);
        std::string name = text::upper(t.name);
        name.resize(10, ' ');
        dir.push_back({name, at});
    }
    // writeTree does not sort, so the directory is put in name order here.
    std::sort(dir.begin(), dir.end(), [](const KeyEntry& a, const KeyEntry& b) { return a.key < b.key; });
    std::uint32_t dirRoot = writeTree(dir, 10, ' ', img);
    writeHeader(img, 0, dirRoot, 10, 0xe0, false, "", "");
    return img;
}

// ---- Tags ----------------------------------------------------------------------------------------------------

bool Tag::entryFor(const char* record, std::string& key) const {
    if (filterExpr && !filterExpr->isTrue(record)) return false;
    key = keyExpr->key(record);
    return true;
}

// A unique tag keeps the entry it already has for a key and leaves the new row out.
void Tag::insert(const std::string& key, std::uint32_t recno) {
    if (unique) {
        auto it = entries.lower_bound(KeyEntry{key, 0});
        if (it != entries.end() && it->key == key) return;
    }
    entries.insert(KeyEntry{key, recno});
}

void Tag::erase(const std::string& key, std::uint32_t recno) {
    if (entries.erase(KeyEntry{key, recno}) == 0 || !unique || !index || !index->table) return;
    // A unique tag shows the first row of each key: another row with this key takes the place.
    const Table& t = *index->table;
    // Searches from row 1, so the lowest remaining row is taken: if rows 3 and 8 share a key and 3
    // is erased, 8 moves in. recno is passed over so that the row just removed cannot return. The
    // scan reads the table up to the first match, or all of it when there is none.
    std::string other;
    for (long r = 1; r <= t.recCount(); ++r)
        if (static_cast<std::uint32_t>(r) != recno && entryFor(t.recordAt(r), other) && other == key) {
            entries.insert(KeyEntry{key, static_cast<std::uint32_t>(r)});
            return;
        }
}

bool Tag::matches(const Table& table) const {
    std::string key;
    if (!unique) {
        // As many entries as rows in the tag, each with its row's key: then they are exactly the rows' entries
        // (an entry is a key and a row, so no row can stand in it twice with its one key).
        std::size_t rows = 0;
        for (long r = 1; r <= table.recCount(); ++r)
            if (!filterExpr || filterExpr->isTrue(table.recordAt(r))) ++rows;
        if (rows != entries.size()) return false;
        for (const KeyEntry& e : entries) {
            if (e.recno < 1 || e.recno > static_cast<std::uint32_t>(table.recCount())) return false;
            if (!entryFor(table.recordAt(static_cast<long>(e.recno)), key) || key != e.key) return false;
        }
        return true;
    }
    // A unique tag shows one entry per key, so counting rows proves nothing; the expected list is
    // built and sorted as in rebuild and compared step by step.
    std::vector<KeyEntry> all;
    all.reserve(static_cast<size_t>(table.recCount()));
    for (long r = 1; r <= table.recCount(); ++r)
        if (entryFor(table.recordAt(r), key)) all.push_back({key, static_cast<std::uint32_t>(r)});
    KeyOrder order{descending};
    std::sort(all.begin(), all.end(), order);
    auto it = entries.begin();
    const KeyEntry* last = nullptr;
    for (const KeyEntry& e : all) {
        if (unique && last && last->key == e.key) continue;
        if (it == entries.end() || it->key != e.key || it->recno != e.recno) return false;
        last = &e;
        ++it;
    }
    return it == entries.end();
}

void Tag::rebuild(const Table& table) {
    std::vector<KeyEntry> all;
    all.reserve(static_cast<size_t>(table.recCount()));
    std::string key;
    for (long r = 1; r <= table.recCount(); ++r)
        if (entryFor(table.recordAt(r), key)) all.push_back({key, static_cast<std::uint32_t>(r)});
    KeyOrder order{descending};
    std::sort(all.begin(), all.end(), order);
    entries = std::set<KeyEntry, KeyOrder>(order);
    for (auto& e : all) {
        // Compares with the set's last entry because earlier elements of the vector have been
        // moved from. The first of equal keys in sort order stays.
        if (unique && !entries.empty() && std::prev(entries.end())->key == e.key) continue;
        entries.insert(entries.end(), std::move(e));
    }
}

// ---- Index files ---------------------------------------------------------------------------------------------

namespace {

int compileTag(Table& table, Tag& tag) {
    int err = 0;
    tag.keyExpr = Expr::compile(tag.expression, table.fields(), err);
    if (!tag.keyExpr) return err;
    tag.keyType = tag.keyExpr->type();
    tag.keyLength = tag.keyExpr->keyLength();
    if (tag.keyLength < 1 || tag.keyLength > kMaxKey) return e4index;
    std::string f = text::trimRight(text::trimLeft(tag.filter));
    // A filter of .T. lets every row through, so it is treated like none and entryFor skips the
    // evaluation. tag.filter keeps its text for writing.
    if (!f.empty() && !text::iequals(f, ".t.")) {
        tag.filterExpr = Expr::compile(f, table.fields(), err);
        if (!tag.filterExpr) return err;
        if (tag.filterExpr->type() != 'L') return e4exprType;
    }
    // The sort direction is fixed when the set is made, so descending must be filled in before
    // compileTag is called, and entries only after it.
    tag.entries = std::set<KeyEntry, KeyOrder>(KeyOrder{tag.descending});
    return 0;
}

bool validTagName(std::string_view n) {
    if (n.empty() || n.size() > 10) return false;
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

Index::~Index() {
    if (fd_ >= 0) ::close(fd_);
}

Tag* Index::tag(std::string_view name) const {
    for (const auto& t : tags)
        if (text::iequals(t->name, name)) return t.get();
    return nullptr;
}

std::unique_ptr<Index> Index::open(Table& table, const std::filesystem::path& path, bool exclusive, int& err) {
    std::unique_ptr<Index> idx(new Index());
    idx->path = path;
    idx->table = &table;
    err = openLocked(path, exclusive, false, false, idx->fd_, idx->readOnly_);
    if (err) return nullptr;
    struct stat st;
    if (::fstat(idx->fd_, &st) != 0 || st.st_size > (off_t(1) << 31)) { err = e4read; return nullptr; }
    std::string img(static_cast<size_t>(st.st_size), '\0');
    if (::pread(idx->fd_, img.data(), img.size(), 0) != static_cast<ssize_t>(img.size())) { err = e4read; return nullptr; }
    std::vector<cdx::TagImage> images;
    if ((err = cdx::readDirectory(img, images)) != 0) return nullptr;
    for (auto& ti : images) {
        auto t = std::make_unique<Tag>();
        t->name = text::upper(ti.name);
        t->expression = ti.expression;
        t->filter = ti.filter;
        t->unique = ti.unique;
        t->descending = ti.descending;
        t->index = idx.get();
        if ((err = compileTag(table, *t)) != 0) return nullptr;
        // The nodes were packed for the header's key length, so an expression that gives another
        // width cannot be used with them.
        if (t->keyLength != ti.keyLength) { err = e4index; return nullptr; }
        if ((err = cdx::readTagEntries(img, ti, t->keyType == 'C' ? ' ' : '\0')) != 0) return nullptr;
        for (auto& e : ti.entries) {
            if (e.recno < 1 || e.recno > static_cast<std::uint32_t>(table.recCount())) { err = e4index; return nullptr; }
            t->entries.insert(std::move(e));
        }
        idx->tags.push_back(std::move(t));
    }
    err = 0;
    return idx;
}

// The tags are compiled and filled from the table before the index file is opened, so a bad name
// or expression returns without creating or changing it.
std::unique_ptr<Index> Index::create(Table& table, const std::filesystem::path& path, std::span<const TagDef> defs,
                                     bool safety, bool exclusive, int& err) {
    std::unique_ptr<Index> idx(new Index());
    idx->path = path;
    idx->table = &table;
    if (defs.empty() || defs.size() > 64) { err = e4tagName; return nullptr; }
    for (const TagDef& d : defs) {
        if (!validTagName(d.name) || idx->tag(d.name)) { err = e4tagName; return nullptr; }
        auto t = std::make_unique<Tag>();
        t->name = text::upper(d.name);
        t->expression = d.expression;
        t->filter = d.filter;
        t->unique = d.unique;
        t->descending = d.descending;
        t->index = idx.get();
        if ((err = compileTag(table, *t)) != 0) return nullptr;
        t->rebuild(table);
        idx->tags.push_back(std::move(t));
    }
    err = openLocked(path, exclusive, true, safety, idx->fd_, idx->readOnly_);
    if (err) return nullptr;
    idx->dirty = true;
    if ((err = idx->write()) != 0) return nullptr;
    return idx;
}

// Rewrites the whole file from the sets in memory. dirty is cleared only after both writing and
// truncating succeed, so an error leaves it as it was.
int Index::write() {
    if (fd_ < 0) return e4write;
    if (readOnly_) return e4write;
    std::vector<cdx::TagImage> images;
    for (const auto& t : tags) {
        cdx::TagImage ti;
        ti.name = t->name;
        ti.expression = t->expression;
        ti.filter = t->filter;
        ti.keyLength = t->keyLength;
        ti.unique = t->unique;
        ti.descending = t->descending;
        ti.fill = t->keyType == 'C' ? ' ' : '\0';
        ti.entries.assign(t->entries.begin(), t->entries.end());
        images.push_back(std::move(ti));
    }
    std::string img = cdx::buildImage(images);
    size_t done = 0;
    while (done < img.size()) {
        ssize_t w = ::pwrite(fd_, img.data() + done, img.size() - done, static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return e4write;
        done += static_cast<size_t>(w);
    }
    // Cuts off what a longer earlier image left behind the new end.
    if (::ftruncate(fd_, static_cast<off_t>(img.size())) != 0) return e4lenSet;
    dirty = false;
    return 0;
}

}  // namespace xbase
