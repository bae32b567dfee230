// Round trips of the four table layouts of an authoring file set with their tags: written here, read back here
// field by field and key by key, and checked with the peer readers (Perl XBase for tables and CDX tags,
// python3-dbf for tables), deleted flags and record counts included.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/xbase/tests/support.h"

namespace xbase_test {
namespace {

// Drives the table engine with generated rows, so that no fixture files are needed. expectedText
// is a pure function of field, row number and field position; SetUp writes its values and both
// tests compute them again to compare. SetUp closes the table and the session before a test body
// starts, so what the tests see comes from the files on disk. One test reopens them through the
// engine, the other hands copies to the peer scripts. expectedKey derives tag keys from the same
// texts, and expectedOrder sorts them into the sequence that an index walk must give.
struct Layout {
    const char* name;
    std::vector<FieldDef> (*fields)();
    std::vector<TagDef> (*tags)();
    const char* tableExt;
    // Empty for a layout without tags; SetUp then leaves indexPath empty, and the peer test copies
    // no index.
    const char* indexExt;
};

std::vector<TagDef> noTags() { return {}; }

const Layout kLayouts[] = {
    {"objects", objectsLayout, objectsTags, ".WST", ".XST"},
    {"screens", screensLayout, screensTags, ".WSC", ".XSC"},
    {"folders", foldersLayout, foldersTags, ".WDB", ".XDB"},
    {"definitions", definitionsLayout, noTags, ".WDE", ""},
};

constexpr int kRows = 240;  // enough for several leaf nodes per tag and interior nodes

// The value row r gets in field j, as the text that the field must hold at its full width.
std::string expectedText(const FieldDef& f, int r, int j) {
    char buf[300];
    std::string name = f.name;
    if (f.type == 'C') {
        // For dbGotoFID the factor 37 shares no divisor with the 240 rows, so the numbers 1 to 240
        // each occur once and the keys have no duplicates; row 1 gets FOLDER38.
        std::string s;
        if (name == "dbVer400") s = "";
        else if (name == "dbGotoFID") s = "FOLDER" + std::to_string((r * 37) % kRows + 1);
        else {
            // The length runs from 1 to the full width. With width 10, row 2 and field 1 it is 1 +
            // 17 % 10 = 8, and the text becomes "D FGHIJK" before padding.
            int len = 1 + (r * 7 + j * 3) % f.width;
            for (int k = 0; k < len; ++k) s += static_cast<char>('A' + (r + j + k) % 26);
            if (len > 3) s[1] = ' ';  // inner blanks stay
        }
        s.resize(static_cast<size_t>(f.width), ' ');
        return s;
    }
    if (f.type == 'D') {
        // The day stops at 28, so it is valid in any month. Row 30 gives 19800703.
        int day = 1 + (r % 28), month = 1 + (r % 12), year = 1950 + (r % 70);
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
        return buf;
    }
    double v;
    if (name == "dbOwnFID") v = (r * 7) % 13;
    else if (name == "dbOwnScrn") v = r % 5 + 1;
    else if (name == "dbObjType") v = r % 11;
    else {
        // The limit leaves room for a sign, and for the point if there are decimals, so the text
        // cannot outgrow the field. A field of width 10 with 2 decimals has 10 - 2 - 2 = 6 digits
        // before the point.
        double limit = std::pow(10.0, std::min(6, f.width - f.decimals - (f.decimals ? 2 : 1)));
        v = std::fmod(r * 131.0 + j * 17.0, limit);
        if (f.decimals) v = v + (r % 100) / 100.0;
        // Every third row is negative and a digit shorter. With 2 decimals, row 3 of field 0
        // starts as 393.03, becomes -39.303 and is rounded to -39.30.
        if (r % 3 == 0) v = -v / 10.0;
        v = std::round(v * std::pow(10.0, f.decimals)) / std::pow(10.0, f.decimals);
    }
    std::snprintf(buf, sizeof buf, "%*.*f", f.width, f.decimals, v);
    std::string s = buf;
    // Row 0 of field 0 reaches this as negative zero, which printf would show with its sign. A
    // text with any digit from 1 to 9 is left alone.
    if (s.find_first_not_of(" -0.") == std::string::npos) {  // -0.00 is stored as 0.00
        std::snprintf(buf, sizeof buf, "%*.*f", f.width, f.decimals, 0.0);
        s = buf;
    }
    return s;
}

bool deletedRow(int r) { return r % 17 == 5; }

// The key a tag must hold for a row, built here independently of the engine.
std::string expectedKey(const std::string& tag, const std::vector<FieldDef>& fields, int r) {
    // Gives an empty string for a name that the layout lacks; num would then throw from std::stod,
    // so a tag must be paired with the fields it is built on.
    auto value = [&](const char* name) {
        for (size_t j = 0; j < fields.size(); ++j)
            if (fields[j].name == name) return expectedText(fields[j], r, static_cast<int>(j));
        return std::string();
    };
    auto num = [&](const char* name) { return std::stod(value(name)); };
    char buf[64];
    // Tag names are compared in upper case, and the callers convert them first. Padding with
    // blanks makes text order equal numeric order here: row 1 has 7 and 2, giving "       7 2".
    if (tag == "SCRNORDER") {
        std::snprintf(buf, sizeof buf, "%8d%2d", static_cast<int>(num("dbOwnFID")), static_cast<int>(num("dbOwnScrn")));
        return buf;
    }
    if (tag == "OBJORDER") {
        std::snprintf(buf, sizeof buf, "%4d", static_cast<int>(num("dbObjType")));
        return buf;
    }
    if (tag == "GOTOFID") return value("dbGotoFID");
    // Adding 1e12 gives 13 digits before the point, so the texts have equal length and sort as
    // numbers do: 7 becomes 1000000000007.000000. The peer test subtracts the same amount again.
    std::snprintf(buf, sizeof buf, "%020.6f", num("dbOwnFID") + 1e12);  // numeric order as text
    return buf;
}

class LayoutRoundTrip : public ::testing::TestWithParam<Layout> {
protected:
    TempDir dir;
    std::string tablePath, indexPath;

    // A fatal assertion here keeps the test body from running, so the tests can rely on complete
    // files.
    void SetUp() override {
        const Layout& l = GetParam();
        tablePath = dir.file(std::string("FILE") + l.tableExt);
        indexPath = l.indexExt[0] ? dir.file(std::string("FILE") + l.indexExt) : "";
        Code4 db = d4init_v();
        ASSERT_GT(db, 0);
        code4exclusive(db, 1);
        std::vector<FieldDef> fields = l.fields();
        Data4 t = d4create(db, tablePath, fields);
        ASSERT_GT(t, 0) << code4errorcode(db);
        std::vector<TagDef> tags = l.tags();
        // The tags are created while the table is still empty, so their entries have to come from
        // the appends and assignments that follow.
        if (!tags.empty()) {
            ASSERT_GT(i4create(t, indexPath, tags), 0) << code4errorcode(db);
        }
        for (int r = 0; r < kRows; ++r) {
            ASSERT_EQ(d4append_blank(t), 0);
            for (size_t j = 0; j < fields.size(); ++j) {
                Field4 f = d4field(t, fields[j].name);
                ASSERT_GT(f, 0) << fields[j].name;
                std::string v = expectedText(fields[j], r, static_cast<int>(j));
                // The number goes in as a double, not as text, so the engine's own formatting has
                // to reproduce width, decimals and sign of zero.
                if (fields[j].type == 'N') ASSERT_EQ(f4assign_double(f, std::stod(v)), 0) << fields[j].name << " " << v;
                else ASSERT_EQ(f4assign(f, v), 0);
            }
            // Deleting only sets the flag: the row keeps its record number and still counts, both
            // in the table and in the expected tag entries.
            if (deletedRow(r)) {
                ASSERT_EQ(d4delete(t), 0);
            }
        }
        ASSERT_EQ(d4close(t), 0);
        ASSERT_EQ(d4initUndo(db), 0);
    }

    // Expected (key, recno) pairs of a tag in index order.
    std::vector<std::pair<std::string, long>> expectedOrder(const std::string& tag) {
        std::vector<std::pair<std::string, long>> v;
        for (int r = 0; r < kRows; ++r) v.push_back({expectedKey(tag, GetParam().fields(), r), r + 1});
        // Pairs with equal keys fall back to the record number, so duplicates are expected in
        // ascending record order. OWNFID repeats every 13 rows: key 0 belongs to records 1, 14, 27
        // and so on.
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_P(LayoutRoundTrip, ReadsBackEveryFieldAndEveryTagInKeyOrder) {
    const Layout& l = GetParam();
    std::vector<FieldDef> fields = l.fields();
    Code4 db = d4init_v();
    code4exclusive(db, 1);
    Data4 t = d4open(db, tablePath);
    ASSERT_GT(t, 0);
    ASSERT_EQ(d4RecCount(t), kRows);
    ASSERT_EQ(d4num_fields(t), static_cast<int>(fields.size()));
    for (size_t j = 0; j < fields.size(); ++j) {
        Field4 f = d4field_j(t, static_cast<int>(j) + 1);
        std::string expectName = fields[j].name;
        // Names come back in upper case whatever case the layout uses.
        std::transform(expectName.begin(), expectName.end(), expectName.begin(), ::toupper);
        EXPECT_EQ(f4name(f), expectName);
        EXPECT_EQ(f4type(f), fields[j].type);
        EXPECT_EQ(f4len_v(f), fields[j].width);
        EXPECT_EQ(f4decimals(f), fields[j].decimals);
    }
    int r = 0;
    // No tag is selected yet, so the walk must follow record numbers, deleted rows included. The
    // result of the last skip is not checked, because the loop ends at eof first.
    for (int rc = d4top(t); !d4eof(t); rc = d4skip(t, 1), ++r) {
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(d4recno(t), r + 1);
        EXPECT_EQ(d4deleted(t), deletedRow(r) ? 1 : 0) << r;
        for (size_t j = 0; j < fields.size(); ++j)
            ASSERT_EQ(FieldText(d4field(t, fields[j].name)), expectedText(fields[j], r, static_cast<int>(j)))
                << "row " << r << " field " << fields[j].name;
    }
    EXPECT_EQ(r, kRows);

    std::vector<TagDef> tags = l.tags();
    if (!tags.empty()) {
        ASSERT_GT(i4open(t, indexPath), 0);
        for (const TagDef& td : tags) {
            std::string name = td.name;
            std::transform(name.begin(), name.end(), name.begin(), ::toupper);
            Tag4 tag = d4tag(t, td.name);
            ASSERT_GT(tag, 0);
            ASSERT_EQ(d4tag_select(t, tag), 0);
            auto expected = expectedOrder(name);
            size_t k = 0;
            for (d4top(t); !d4eof(t); d4skip(t, 1), ++k) {
                // Stops a tag with surplus entries before the index leaves the vector; the count
                // after the loop catches a tag with too few.
                ASSERT_LT(k, expected.size());
                EXPECT_EQ(d4recno(t), expected[k].second) << name << " entry " << k;
            }
            EXPECT_EQ(k, expected.size()) << name;
        }
    }
    d4initUndo(db);
}

TEST_P(LayoutRoundTrip, PeersReadTheTableAndTheTags) {
    const Layout& l = GetParam();
    std::vector<FieldDef> fields = l.fields();
    // The peers know tables and indexes only by their usual extensions.
    fs::copy_file(tablePath, dir.file("peer.dbf"));
    if (!indexPath.empty()) fs::copy_file(indexPath, dir.file("peer.cdx"));

    // The script output has one line per row, holding the deleted flag and then the fields,
    // separated by tabs, and a last line with # and the record count.
    auto checkRows = [&](const std::string& out, bool python) {
        auto ls = lines(out);
        ASSERT_EQ(ls.size(), static_cast<size_t>(kRows) + 1) << out.substr(0, 2000);
        EXPECT_EQ(ls.back(), "#" + std::to_string(kRows));
        for (int r = 0; r < kRows; ++r) {
            std::vector<std::string> cells;
            std::stringstream ss(ls[static_cast<size_t>(r)]);
            std::string c;
            while (std::getline(ss, c, '\t')) cells.push_back(c);
            // getline yields no cell after a trailing tab, so a blank last field would be missing;
            // resizing puts it back as an empty string.
            cells.resize(fields.size() + 1);
            EXPECT_EQ(cells[0] == "1", deletedRow(r)) << "row " << r;
            for (size_t j = 0; j < fields.size(); ++j) {
                std::string want = expectedText(fields[j], r, static_cast<int>(j));
                const std::string& got = cells[j + 1];
                if (fields[j].type == 'N') {
                    EXPECT_NEAR(std::stod(got.empty() ? "0" : got), std::stod(want), 1e-9) << fields[j].name << " row " << r;
                } else if (fields[j].type == 'D') {
                    // Keeping the digits alone lets a date printed with separators match:
                    // 1950-01-01 compares as 19500101.
                    std::string digits;
                    for (char ch : got)
                        if (isdigit(static_cast<unsigned char>(ch))) digits += ch;
                    EXPECT_EQ(digits, want) << fields[j].name << " row " << r;
                } else {
                    EXPECT_EQ(rtrim(python ? got : got), rtrim(want)) << fields[j].name << " row " << r;
                }
            }
        }
    };

    int st = 0;
    if (havePerlXBase()) {
        std::string out = runPeer("perl", kPerlDumpTable, {dir.file("peer.dbf")}, st);
        ASSERT_EQ(st, 0) << out;
        checkRows(out, false);
        std::vector<TagDef> tags = l.tags();
        if (!tags.empty()) {
            std::vector<std::string> args = {dir.file("peer.cdx")};
            for (const TagDef& td : tags) {
                std::string n = td.name;
                std::transform(n.begin(), n.end(), n.begin(), ::toupper);
                // The suffix tells the script the key type; OWNFID is the numeric one.
                args.push_back(n + (n == "OWNFID" ? ":N" : ":C"));
            }
            out = runPeer("perl", kPerlWalkTags, args, st);
            ASSERT_EQ(st, 0) << out;
            std::map<std::string, std::vector<std::pair<std::string, long>>> walked;
            for (const auto& line : lines(out)) {
                // Splitting at the first and the last tab keeps a key whole even if it contains a
                // tab itself.
                auto a = line.find('\t'), b = line.rfind('\t');
                walked[line.substr(0, a)].push_back({line.substr(a + 1, b - a - 1), std::stol(line.substr(b + 1))});
            }
            for (const TagDef& td : tags) {
                std::string n = td.name;
                std::transform(n.begin(), n.end(), n.begin(), ::toupper);
                auto expected = expectedOrder(n);
                // A tag absent from the output gets an empty list here, which the size check then
                // reports before any entry is indexed.
                const auto& got = walked[n];
                ASSERT_EQ(got.size(), expected.size()) << n;
                for (size_t k = 0; k < got.size(); ++k) {
                    EXPECT_EQ(got[k].second, expected[k].second) << n << " entry " << k;
                    if (n == "OWNFID") EXPECT_DOUBLE_EQ(std::stod(got[k].first), std::stod(expected[k].first) - 1e12);
                    else EXPECT_EQ(got[k].first, rtrim(expected[k].first)) << n << " entry " << k;
                }
            }
        }
    }
    if (havePythonDbf()) {
        std::string out = runPeer("/usr/bin/python3", kPythonDumpTable, {dir.file("peer.dbf")}, st);
        ASSERT_EQ(st, 0) << out;
        checkRows(out, true);
    }
    // One installed peer is enough for the test to count; it is skipped only when both are absent.
    if (!havePerlXBase() && !havePythonDbf()) GTEST_SKIP() << "no peer reader installed";
}

// The layout name becomes the suffix of the test name, so it must stick to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FileSet, LayoutRoundTrip, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xbase_test
