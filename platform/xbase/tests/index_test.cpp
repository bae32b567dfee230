// Compound indexes through the kit: tags kept current on append, change, delete and pack (in memory, in the
// file, and as Perl reads it), the seek rules for character and numeric keys, descending, unique and filtered
// tags, deep trees, and damaged index files refused with an error code.
#include <algorithm>
#include <map>

#include "platform/xbase/cdx_format.h"
#include "platform/xbase/tests/support.h"

namespace xbase_test {
namespace {

class IndexTest : public ::testing::Test {
protected:
    TempDir dir;
    Code4 db = 0;
    Data4 t = 0;
    Field4 fid = 0, scrn = 0, name = 0;

    void SetUp() override {
        db = d4init_v();
        code4exclusive(db, 1);
        t = d4create(db, dir.file("F.WST"), std::vector<FieldDef>{{"dbOwnFID", 'N', 8, 0}, {"dbOwnScrn", 'N', 3, 0},
                                                                  {"dbName", 'C', 12, 0}});
        ASSERT_GT(t, 0);
        fid = d4field(t, "dbOwnFID");
        scrn = d4field(t, "dbOwnScrn");
        name = d4field(t, "dbName");
        std::vector<TagDef> tags = {
            {"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false},
            {"OwnFID", "dbOwnFID", "", false, false},
            {"NameDesc", "UPPER(dbName)", "", false, true},
            {"NameUniq", "dbName", "", true, false},
            {"Live", "dbName", ".NOT. DELETED()", false, false},
        };
        ASSERT_GT(i4create(t, dir.file("F.XST"), tags), 0) << code4errorcode(db);
    }
    void TearDown() override { d4initUndo(db); }

    void add(int f, int s, const char* n) {
        ASSERT_EQ(d4append_blank(t), 0);
        ASSERT_EQ(f4assign_long(fid, f), 0);
        ASSERT_EQ(f4assign_int(scrn, s), 0);
        ASSERT_EQ(f4assign(name, n), 0);
    }
    // Record numbers in the order of a tag.
    std::string order(const char* tag) {
        d4tag_select(t, d4tag(t, tag));
        std::string s;
        for (d4top(t); !d4eof(t); d4skip(t, 1)) s += std::to_string(d4recno(t)) + " ";
        d4tag_select(t, 0);
        return s;
    }
};

TEST_F(IndexTest, TagsFollowAppendChangeDeleteAndPack) {
    add(2, 1, "beta");    // 1
    add(1, 2, "alpha");   // 2
    add(1, 1, "Gamma");   // 3
    add(10, 1, "alpha");  // 4
    EXPECT_EQ(order("ScrnOrder"), "3 2 1 4 ");
    EXPECT_EQ(order("OwnFID"), "2 3 1 4 ");
    EXPECT_EQ(order("NameDesc"), "3 1 2 4 ");   // GAMMA, BETA, ALPHA (2 before 4 on equal keys)
    EXPECT_EQ(order("NameUniq"), "3 2 1 ");     // byte order: "Gamma" < "alpha"; the second "alpha" is left out
    // A field change moves the row.
    ASSERT_EQ(d4go(t, 4), 0);
    ASSERT_EQ(f4assign_long(fid, 0), 0);
    EXPECT_EQ(order("ScrnOrder"), "4 3 2 1 ");
    // Delete leaves the filtered tag; pack renumbers everything.
    ASSERT_EQ(d4go(t, 1), 0);
    ASSERT_EQ(d4delete(t), 0);
    EXPECT_EQ(order("Live"), "3 2 4 ");
    ASSERT_EQ(d4pack(t), 0);
    EXPECT_EQ(order("ScrnOrder"), "3 2 1 ");
    EXPECT_EQ(order("Live"), "2 1 3 ");
    EXPECT_EQ(order("OwnFID"), "3 1 2 ");
    ASSERT_EQ(d4close(t), 0);

    // The file holds the same, read here ...
    t = d4open(db, dir.file("F.WST"));
    ASSERT_GT(t, 0);
    ASSERT_GT(i4open(t, dir.file("F.XST")), 0);
    EXPECT_EQ(order("ScrnOrder"), "3 2 1 ");
    EXPECT_EQ(order("NameDesc"), "2 1 3 ");
    EXPECT_EQ(t4unique(d4tag(t, "NameUniq")), 1);
    EXPECT_EQ(t4descending(d4tag(t, "NameDesc")), 1);
    EXPECT_EQ(t4expr(d4tag(t, "OwnFID")), "dbOwnFID");
    EXPECT_EQ(t4filter(d4tag(t, "Live")), ".NOT. DELETED()");
    // ... and by Perl.
    if (!havePerlXBase()) GTEST_SKIP() << "Perl XBase not installed";
    fs::copy_file(dir.file("F.XST"), dir.file("peer.cdx"));
    int st = 0;
    std::string out = runPeer("perl", kPerlWalkTags, {dir.file("peer.cdx"), "SCRNORDER:C", "OWNFID:N", "NAMEDESC:C"}, st);
    ASSERT_EQ(st, 0) << out;
    EXPECT_EQ(out,
              "SCRNORDER\t       0 1\t3\nSCRNORDER\t       1 1\t2\nSCRNORDER\t       1 2\t1\n"
              "OWNFID\t0\t3\nOWNFID\t1\t1\nOWNFID\t1\t2\n"
              "NAMEDESC\tGAMMA\t2\nNAMEDESC\tALPHA\t1\nNAMEDESC\tALPHA\t3\n");
}

TEST_F(IndexTest, UniqueTagShowsTheFirstRowOfEachKey) {
    add(1, 1, "same");   // 1
    add(2, 1, "same");   // 2
    add(3, 1, "other");  // 3
    EXPECT_EQ(order("NameUniq"), "3 1 ");
    ASSERT_EQ(d4go(t, 1), 0);
    ASSERT_EQ(f4assign(name, "zzz"), 0);  // the row holding the key leaves it: the next row of the key shows
    EXPECT_EQ(order("NameUniq"), "3 2 1 ");
    ASSERT_EQ(d4go(t, 3), 0);
    ASSERT_EQ(f4assign(name, "same"), 0);  // a later row with a key already shown stays out
    EXPECT_EQ(order("NameUniq"), "2 1 ");
}

TEST_F(IndexTest, SeekRulesForCharacterAndNumericKeys) {
    add(1, 1, "a");   // 1
    add(1, 2, "b");   // 2
    add(12, 3, "c");  // 3
    add(12, 3, "d");  // 4
    add(40, 1, "e");  // 5
    struct Case {
        const char* tag;
        const char* key;
        int rc;
        long recno;  // 0: at end of file
    };
    const Case cases[] = {
        {"ScrnOrder", "       1 2", r4success, 2},  // whole key
        {"ScrnOrder", "      12", r4success, 3},    // leading part: first key that begins with it
        {"ScrnOrder", "      12 3", r4success, 3},  // duplicates: the first in record order
        {"ScrnOrder", "       5", r4after, 3},      // not there: on the next greater key
        {"ScrnOrder", "      99", r4eof, 0},
        {"ScrnOrder", "", r4success, 1},            // empty text: every key begins with it
        {"OwnFID", "12", r4success, 3},
        {"OwnFID", "  40 ", r4success, 5},
        {"OwnFID", "13", r4after, 5},
        {"OwnFID", "-3", r4after, 1},
        {"OwnFID", "41", r4eof, 0},
        {"NameDesc", "C", r4success, 3},            // descending: found as well
        {"NameDesc", "BB", r4after, 2},             // next in descending order is B
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " '" + c.key + "'");
        ASSERT_EQ(d4tag_select(t, d4tag(t, c.tag)), 0);
        EXPECT_EQ(d4seek(t, c.key), c.rc);
        if (c.recno) EXPECT_EQ(d4recno(t), c.recno);
        else EXPECT_TRUE(d4eof(t));
    }
    ASSERT_EQ(d4tag_select(t, d4tag(t, "OwnFID")), 0);
    EXPECT_EQ(d4seek_double(t, 40), r4success);
    EXPECT_EQ(d4recno(t), 5);
    // Stepping on from a seek follows the tag; no tag selected means record order and no seek.
    EXPECT_EQ(d4seek(t, "12"), 0);
    EXPECT_EQ(d4skip(t, 1), 0);
    EXPECT_EQ(d4recno(t), 4);
    EXPECT_EQ(d4skip(t, -2), 0);
    EXPECT_EQ(d4recno(t), 2);
    ASSERT_EQ(d4tag_select(t, 0), 0);
    EXPECT_EQ(d4seek(t, "1"), r4noTag);
    EXPECT_EQ(d4skip(t, 1), 0);
    EXPECT_EQ(d4recno(t), 3);
}

TEST(DateTag, SeeksAndOrdersByDate) {
    TempDir dir;
    Code4 db = d4init_v();
    Data4 t = d4create(db, dir.file("d.dbf"), std::vector<FieldDef>{{"D", 'D', 8, 0}});
    for (const char* d : {"19991231", "", "19000101", "20240229"}) {
        d4append_blank(t);
        ASSERT_EQ(f4assign(d4field(t, "D"), d), 0);
    }
    std::vector<TagDef> tags = {{"D", "D", "", false, false}, {"DS", "DTOS(D)", "", false, true}};
    ASSERT_GT(i4create(t, dir.file("d.cdx"), tags), 0);
    d4tag_select(t, d4tag(t, "D"));
    std::string s;
    for (d4top(t); !d4eof(t); d4skip(t, 1)) s += std::to_string(d4recno(t));
    EXPECT_EQ(s, "2314");  // the blank date first
    EXPECT_EQ(d4seek(t, "19991231"), 0);
    EXPECT_EQ(d4recno(t), 1);
    EXPECT_EQ(d4seek(t, "20000101"), r4after);
    EXPECT_EQ(d4recno(t), 4);
    d4tag_select(t, d4tag(t, "DS"));
    s.clear();
    for (d4top(t); !d4eof(t); d4skip(t, 1)) s += std::to_string(d4recno(t));
    EXPECT_EQ(s, "4132");  // descending text keys
    EXPECT_EQ(d4seek(t, "1999"), 0);
    EXPECT_EQ(d4recno(t), 1);
    d4initUndo(db);
}

TEST(IndexTree, DeepTreesMatchWhatPerlReads) {
    TempDir dir;
    Code4 db = d4init_v();
    Data4 t = d4create(db, dir.file("big.dbf"), std::vector<FieldDef>{{"KEY", 'C', 20, 0}, {"NUM", 'N', 10, 2}});
    Field4 key = d4field(t, "KEY"), num = d4field(t, "NUM");
    const int rows = 6000;
    std::vector<std::pair<std::string, long>> byKey;
    std::vector<std::pair<double, long>> byNum;
    std::mt19937 rng(7);
    for (int r = 1; r <= rows; ++r) {
        ASSERT_EQ(d4append_blank(t), 0);
        std::string k;
        for (int i = 0, n = 3 + static_cast<int>(rng() % 17); i < n; ++i) k += static_cast<char>('A' + rng() % 26);
        double v = static_cast<double>(static_cast<int>(rng() % 2000000) - 1000000) / 100.0;
        ASSERT_EQ(f4assign(key, k), 0);
        ASSERT_EQ(f4assign_double(num, v), 0);
        byKey.push_back({k, r});
        byNum.push_back({v, r});
    }
    std::vector<TagDef> tags = {{"KEY", "KEY", "", false, false}, {"NUM", "NUM", "", false, false}};
    ASSERT_GT(i4create(t, dir.file("big.cdx"), tags), 0);
    ASSERT_EQ(d4close(t), 0);
    std::sort(byKey.begin(), byKey.end());
    std::sort(byNum.begin(), byNum.end());

    // Three levels: more leaves than one interior node holds.
    std::string img = readFile(dir.path / "big.cdx");
    std::vector<xbase::cdx::TagImage> images;
    ASSERT_EQ(xbase::cdx::readDirectory(img, images), 0);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_EQ(xbase::cdx::readTagEntries(img, images[0], ' '), 0);
    ASSERT_EQ(images[0].entries.size(), static_cast<size_t>(rows));
    EXPECT_EQ(img[images[0].root] & 2, 0);  // the root is an interior node

    if (!havePerlXBase()) GTEST_SKIP() << "Perl XBase not installed";
    int st = 0;
    std::string out = runPeer("perl", kPerlWalkTags, {dir.file("big.cdx"), "KEY:C", "NUM:N"}, st);
    ASSERT_EQ(st, 0) << out.substr(0, 500);
    auto ls = lines(out);
    ASSERT_EQ(ls.size(), 2u * rows);
    for (int i = 0; i < rows; ++i) {
        auto parts = [&](const std::string& l) {
            auto a = l.find('\t'), b = l.rfind('\t');
            return std::make_pair(l.substr(a + 1, b - a - 1), std::stol(l.substr(b + 1)));
        };
        auto k = parts(ls[static_cast<size_t>(i)]);
        ASSERT_EQ(k.first, byKey[static_cast<size_t>(i)].first) << i;
        ASSERT_EQ(k.second, byKey[static_cast<size_t>(i)].second) << i;
        auto n = parts(ls[static_cast<size_t>(rows + i)]);
        ASSERT_NEAR(std::stod(n.first), byNum[static_cast<size_t>(i)].first, 1e-9) << i;
        ASSERT_EQ(n.second, byNum[static_cast<size_t>(i)].second) << i;
    }
    d4initUndo(db);
}

// An index that reads well but disagrees with its table is found out by i4check: one of an older generation of
// the table, one of another table of the same layout, one with a changed key byte; a current one passes.
TEST_F(IndexTest, CheckFindsIndexesThatDisagreeWithTheirTable) {
    const char* names[] = {"delta", "alpha", "alpha", "charlie", "bravo", "echo"};
    for (int i = 0; i < 6; ++i) add(i % 3, i + 1, names[i]);
    d4go(t, 4);
    d4delete(t);
    Index4 current = d4index(t, "F");
    ASSERT_GT(current, 0);
    EXPECT_EQ(i4check(current), 0);
    ASSERT_EQ(d4close(t), 0);
    const std::string sixRows = readFile(dir.path / "F.XST");

    // One row more than the index knows.
    t = d4open(db, dir.file("F.WST"));
    ASSERT_GT(i4open(t, dir.file("F.XST")), 0);
    fid = d4field(t, "dbOwnFID");
    scrn = d4field(t, "dbOwnScrn");
    name = d4field(t, "dbName");
    add(9, 9, "foxtrot");
    ASSERT_EQ(d4close(t), 0);
    const std::string sevenRows = readFile(dir.path / "F.WST");
    // Another table of the same layout (other keys, the same count).
    Data4 other = d4create(db, dir.file("G.WST"), std::vector<FieldDef>{{"dbOwnFID", 'N', 8, 0},
                                                                        {"dbOwnScrn", 'N', 3, 0},
                                                                        {"dbName", 'C', 12, 0}});
    ASSERT_GT(other, 0);
    for (int i = 0; i < 7; ++i) {
        d4append_blank(other);
        f4assign_long(d4field(other, "dbOwnFID"), 100 + i);
        f4assign(d4field(other, "dbName"), "zz" + std::to_string(i));
    }
    std::vector<TagDef> tags = {
        {"ScrnOrder", "str(dbOwnFID,8)+str(dbOwnScrn,2)", ".t.", false, false},
        {"OwnFID", "dbOwnFID", "", false, false},
        {"NameDesc", "UPPER(dbName)", "", false, true},
        {"NameUniq", "dbName", "", true, false},
        {"Live", "dbName", ".NOT. DELETED()", false, false},
    };
    ASSERT_GT(i4create(other, dir.file("G.XST"), tags), 0);
    ASSERT_EQ(d4close(other), 0);
    const std::string otherTable = readFile(dir.path / "G.XST");
    // The current index of seven rows with one key byte changed inside its first leaf (its last byte holds
    // the end of the leaf's first stored key).
    t = d4open(db, dir.file("F.WST"));
    ASSERT_GT(i4open(t, dir.file("F.XST")), 0);
    ASSERT_EQ(d4close(t), 0);
    std::string changedKey = readFile(dir.path / "F.XST");
    std::vector<xbase::cdx::TagImage> images;
    ASSERT_EQ(xbase::cdx::readDirectory(changedKey, images), 0);
    ASSERT_EQ(changedKey[images[0].root] & 2, 2) << "the fixture needs a leaf root";
    changedKey[images[0].root + 511] ^= 0x01;

    // Each index is opened with the table of seven rows.
    const std::pair<const char*, std::string> cases[] = {
        {"an older generation of the table", sixRows},
        {"another table of the same layout", otherTable},
        {"a key byte changed", changedKey},
    };
    for (const auto& [what, indexBytes] : cases) {
        SCOPED_TRACE(what);
        writeFile(dir.path / "F.WST", sevenRows);
        writeFile(dir.path / "F.XST", indexBytes);
        t = d4open(db, dir.file("F.WST"));
        ASSERT_GT(t, 0);
        const Index4 index = i4open(t, dir.file("F.XST"));
        ASSERT_GT(index, 0) << "the index reads well";
        code4errorcode(db, 0);
        EXPECT_EQ(i4check(index), e4index);
        EXPECT_EQ(code4errorcode(db), e4index);
        code4errorcode(db, 0);
        EXPECT_EQ(i4reindex(index), 0);
        EXPECT_EQ(i4check(index), 0) << "once rebuilt from its table";
        ASSERT_EQ(d4close(t), 0);
    }
}

// Damaged index files: each change to a good file gives e4index from i4open, never a crash or a hang.
TEST(DamagedIndex, NodesOutsideTheFileLoopsAndBadCountsAreRefused) {
    TempDir dir;
    Code4 db = d4init_v();
    Data4 t = d4create(db, dir.file("d.dbf"), std::vector<FieldDef>{{"KEY", 'C', 8, 0}});
    for (int r = 0; r < 400; ++r) {
        d4append_blank(t);
        f4assign(d4field(t, "KEY"), std::to_string(r * 7919 % 1000));
    }
    std::vector<TagDef> tags = {{"KEY", "KEY", "", false, false}};
    ASSERT_GT(i4create(t, dir.file("d.cdx"), tags), 0);
    ASSERT_EQ(d4close(t), 0);
    const std::string good = readFile(dir.path / "d.cdx");
    std::vector<xbase::cdx::TagImage> images;
    ASSERT_EQ(xbase::cdx::readDirectory(good, images), 0);
    const std::uint32_t tagHeader = 1024, root = images[0].root;
    ASSERT_EQ(good[root] & 2, 0) << "the fixture needs an interior root";
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const std::uint32_t firstChild = root + 12 + 8 + 4;  // child pointer of the root's first entry
    struct Case {
        const char* what;
        std::uint32_t at;
        std::string bytes;
        size_t truncateTo;
    };
    const Case cases[] = {
        {"tag root outside the file", tagHeader, le32(0x7ffffe00), 0},
        {"tag root not on a node boundary", tagHeader, le32(root + 3), 0},
        {"child pointing at its parent (a loop)", firstChild, be32(root), 0},
        {"child outside the file", firstChild, be32(static_cast<std::uint32_t>(good.size())), 0},
        {"key length 0", tagHeader + 12, std::string("\0\0", 2), 0},
        {"key length over 240", tagHeader + 12, std::string("\x2c\x01", 2), 0},
        {"interior node with too many keys", root + 2, std::string("\xff\x00", 2), 0},
        {"directory pointing past the end", 0, le32(0x10000), 0},
        {"file cut inside a node", 0, "", good.size() - 100},
        {"header only", 0, "", 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string img = good;
        if (c.truncateTo) img.resize(c.truncateTo);
        if (!c.bytes.empty()) img.replace(c.at, c.bytes.size(), c.bytes);
        writeFile(dir.path / "bad.cdx", img);
        t = d4open(db, dir.file("d.dbf"));
        ASSERT_GT(t, 0);
        code4errorcode(db, 0);
        EXPECT_EQ(i4open(t, dir.file("bad.cdx")), 0);
        EXPECT_EQ(code4errorcode(db), e4index);
        d4close(t);
    }
    // A leaf whose entries claim more bytes than the node has.
    std::string img = good;
    std::uint32_t leaf = static_cast<std::uint32_t>(static_cast<unsigned char>(good[firstChild]) << 24 |
                                                    static_cast<unsigned char>(good[firstChild + 1]) << 16 |
                                                    static_cast<unsigned char>(good[firstChild + 2]) << 8 |
                                                    static_cast<unsigned char>(good[firstChild + 3]));
    img[leaf + 23] = 9;  // bytes per entry
    writeFile(dir.path / "bad.cdx", img);
    t = d4open(db, dir.file("d.dbf"));
    EXPECT_EQ(i4open(t, dir.file("bad.cdx")), 0);
    d4initUndo(db);
}

}  // namespace
}  // namespace xbase_test

namespace xbase_test {
namespace {

TEST(ProductionIndex, CreatedWithTheTableAndOpenedWithIt) {
    TempDir dir;
    Code4 db = d4init_v();
    std::vector<TagDef> tags = {{"NAME", "NAME", "", false, false}};
    Data4 t = d4create(db, dir.file("p.dbf"), std::vector<FieldDef>{{"NAME", 'C', 6, 0}}, tags);
    ASSERT_GT(t, 0);
    EXPECT_TRUE(fs::exists(dir.path / "p.cdx"));
    for (const char* n : {"b", "c", "a"}) {
        d4append_blank(t);
        f4assign(d4field(t, "NAME"), n);
    }
    ASSERT_EQ(d4close(t), 0);
    t = d4open(db, dir.file("p"));  // no extension: the table's own
    ASSERT_GT(t, 0);
    EXPECT_EQ(d4tag(t, "NAME"), 0);  // index files are opened by name unless asked otherwise
    d4close(t);
    code4autoOpen(db, 1);
    t = d4open(db, dir.file("p.dbf"));
    Tag4 tag = d4tag(t, "name");
    ASSERT_GT(tag, 0);
    d4tag_select(t, tag);
    EXPECT_EQ(d4top(t), 0);
    EXPECT_EQ(d4recno(t), 3);
    // Closing the index leaves record order; its tag handles name nothing any more.
    Index4 idx = d4index(t, "P");
    ASSERT_GT(idx, 0);
    EXPECT_EQ(i4tag(idx, "NAME"), tag);
    EXPECT_EQ(i4reindex(idx), 0);
    EXPECT_EQ(d4top(t), 0);
    EXPECT_EQ(d4recno(t), 3);
    EXPECT_EQ(i4close(idx), 0);
    EXPECT_EQ(d4tag(t, "NAME"), 0);
    EXPECT_EQ(d4tag_selected(t), 0);
    EXPECT_EQ(d4tag_select(t, tag), e4parm);
    EXPECT_EQ(d4top(t), 0);
    EXPECT_EQ(d4recno(t), 1);
    d4initUndo(db);
}

}  // namespace
}  // namespace xbase_test
