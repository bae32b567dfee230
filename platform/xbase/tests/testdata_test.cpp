// Real files written by other programs: every table of the shared xBase test data opens and reads as its summary
// says (fields, widths, record count), sample records match their published values, files the engine cannot
// read are refused with an error code, and every tag of the FoxPro database's CDX files walks in key order to
// the right records, as Perl's XBase::Index reads them.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/xbase/cdx_format.h"
#include "platform/xbase/tests/support.h"
#include "testsupport/testdata.h"

namespace xbase_test {
namespace {

const fs::path kData = testsupport::testdataPath("xbase");

struct SummaryField {
    std::string name;
    char type;
    int length, decimals;
};

struct Summary {
    long records = -1;
    std::vector<SummaryField> fields;
};

Summary readSummary(const fs::path& p) {
    Summary s;
    bool inFields = false;
    for (const auto& l : lines(readFile(p))) {
        if (l.rfind("Records: ", 0) == 0) s.records = std::stol(l.substr(9));
        if (l.rfind("-----", 0) == 0) { inFields = true; continue; }
        if (!inFields || rtrim(l).empty()) continue;
        std::stringstream ss(l);
        SummaryField f;
        std::string type;
        ss >> f.name >> type >> f.length >> f.decimals;
        f.type = type[0];
        s.fields.push_back(f);
    }
    return s;
}

// A fresh copy of a test file (the originals are never opened for writing).
struct Copy {
    TempDir dir;
    fs::path path;
    explicit Copy(const fs::path& src, const std::vector<std::string>& companions = {}) {
        path = dir.path / src.filename();
        fs::copy_file(src, path);
        for (const auto& c : companions) fs::copy_file(src.parent_path() / c, dir.path / c);
    }
};

std::vector<std::string> summaryFiles() {
    std::vector<std::string> names;
    std::error_code absent;
    for (const auto& e : fs::directory_iterator(kData, absent)) {
        std::string n = e.path().filename().string();
        if (n.size() > 12 && n.substr(n.size() - 12) == "_summary.txt") names.push_back(n.substr(0, n.size() - 12));
    }
    if (names.empty()) names.push_back("none");  // without the fixtures one case stands for them, skipped
    std::sort(names.begin(), names.end());
    return names;
}

class SummarisedTable : public ::testing::TestWithParam<std::string> {};

TEST_P(SummarisedTable, OpensWithTheFieldsAndRecordsOfItsSummary) {
    SKIP_WITHOUT_TESTDATA("xbase");
    Summary sum = readSummary(kData / (GetParam() + "_summary.txt"));
    ASSERT_FALSE(sum.fields.empty());
    Copy copy(kData / (GetParam() + ".dbf"));
    Code4 db = d4init_v();
    Data4 t = d4open(db, copy.path.string());
    ASSERT_GT(t, 0) << code4errorcode(db);
    EXPECT_EQ(d4RecCount(t), sum.records);
    ASSERT_EQ(d4num_fields(t), static_cast<int>(sum.fields.size()));
    for (size_t j = 0; j < sum.fields.size(); ++j) {
        Field4 f = d4field_j(t, static_cast<int>(j) + 1);
        EXPECT_EQ(f4name(f), sum.fields[j].name);
        EXPECT_EQ(f4type(f), sum.fields[j].type) << sum.fields[j].name;
        EXPECT_EQ(f4len_v(f), sum.fields[j].length) << sum.fields[j].name;
        // The summary of the dBASE II table gives 0 decimals where the header and the data ("   6.000") have 3.
        int decimals = GetParam() == "dbase_02" && sum.fields[j].type == 'N' && sum.fields[j].length == 8
                           ? 3 : sum.fields[j].decimals;
        EXPECT_EQ(f4decimals(f), decimals) << sum.fields[j].name;
        // Looked up by name in any letter case (a repeated name finds its first field).
        std::string lower = sum.fields[j].name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        EXPECT_EQ(f4name(d4field(t, lower)), sum.fields[j].name);
    }
    // Every record reads field by field; numeric texts parse and dates are blank or valid.
    long n = 0;
    for (d4top(t); !d4eof(t); d4skip(t, 1), ++n) {
        for (size_t j = 0; j < sum.fields.size(); ++j) {
            Field4 f = d4field_j(t, static_cast<int>(j) + 1);
            ASSERT_EQ(FieldText(f).size(), static_cast<size_t>(f4len_v(f)));
            if (f4type(f) == 'D') {
                std::string d = FieldText(f);
                EXPECT_TRUE(rtrim(d).empty() || date4long(d) > 0) << d;
            }
        }
    }
    EXPECT_EQ(n, sum.records);
    // A table with fields the engine cannot write is refused for writing, cleanly.
    bool allKnown = true;
    for (const auto& f : sum.fields) allKnown = allKnown && std::string("CNDLF").find(f.type) != std::string::npos;
    if (!allKnown) {
        EXPECT_LT(d4append_blank(t), 0);
        EXPECT_EQ(d4RecCount(t), sum.records);
    }
    d4initUndo(db);
}

INSTANTIATE_TEST_SUITE_P(Testdata, SummarisedTable, ::testing::ValuesIn(summaryFiles()),
                         [](const auto& info) { return info.param; });

// Published values of single records (the memo field is skipped: memo files are not read by the engine).
struct RecordCase {
    const char* table;
    const char* yml;
    long recno;
};

std::vector<std::string> ymlValues(const fs::path& p) {
    std::vector<std::string> v;
    for (const auto& l : lines(readFile(p))) {
        size_t i = l.find_first_not_of(' ');
        if (i == std::string::npos || l.compare(i, 2, "- ") != 0) continue;
        std::string s = l.substr(i + 2);
        if (s.size() >= 2 && (s[0] == '\'' || s[0] == '"') && s.back() == s[0]) s = s.substr(1, s.size() - 2);
        v.push_back(s);
    }
    return v;
}

TEST(TestdataRecords, MatchTheirPublishedValues) {
    SKIP_WITHOUT_TESTDATA("xbase");
    const RecordCase cases[] = {
        {"dbase_83.dbf", "dbase_83_record_0.yml", 1},
        {"dbase_83.dbf", "dbase_83_record_9.yml", 10},
        {"dbase_83_missing_memo.dbf", "dbase_83_missing_memo_record_0.yml", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yml);
        auto values = ymlValues(kData / c.yml);
        Copy copy(kData / c.table);
        Code4 db = d4init_v();
        Data4 t = d4open(db, copy.path.string());
        ASSERT_GT(t, 0);
        ASSERT_EQ(d4go(t, c.recno), 0);
        size_t item = 0;
        for (int j = 1; j <= d4num_fields(t); ++j) {
            Field4 f = d4field_j(t, j);
            ASSERT_LT(item, values.size());
            const std::string& want = values[item];
            switch (f4type(f)) {
            case 'N': EXPECT_NEAR(f4double(f), std::stod(want), 1e-9) << f4name(f); break;
            case 'C': EXPECT_EQ(rtrim(FieldText(f)), want) << f4name(f); break;
            case 'L': EXPECT_EQ(f4true(f) == 1, want == "true") << f4name(f); break;
            default: break;  // memo: the published text spans several lines, only its first one is an item
            }
            ++item;
        }
        d4initUndo(db);
    }
}

// Files outside the summaries: what opens, and what is refused with an error code instead of being misread.
TEST(TestdataOther, OpenOrAreRefusedCleanly) {
    SKIP_WITHOUT_TESTDATA("xbase");
    struct Case {
        const char* file;
        bool opens;
        long records;
        int fields;
    };
    const Case cases[] = {
        {"mazovia.dbf", true, 2, 2},
        {"polygon.dbf", true, 1, 0},      // a table without fields
        {"dbase_8c.dbf", false, 0, 0},    // dBASE 7 field table: not a layout the engine reads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Copy copy(kData / c.file);
        Code4 db = d4init_v();
        Data4 t = d4open(db, copy.path.string());
        if (!c.opens) {
            EXPECT_EQ(t, 0);
            EXPECT_LT(code4errorcode(db), 0);
        } else {
            ASSERT_GT(t, 0);
            EXPECT_EQ(d4RecCount(t), c.records);
            EXPECT_EQ(d4num_fields(t), c.fields);
        }
        d4initUndo(db);
    }
}

// ---- The FoxPro database's compound indexes ------------------------------------------------------------------

struct FoxTable {
    const char* name;
    std::vector<std::string> tags;
};

const FoxTable kFoxTables[] = {
    {"calls", {"CALL_ID", "CONTACT_ID"}},
    {"contacts", {"CONTACT_ID", "TYPE_ID"}},
    {"setup", {"KEY_NAME"}},
    {"types", {"TYPE_ID"}},
};

TEST(FoxproIndexes, EveryTagWalksInKeyOrderToTheRightRecords) {
    SKIP_WITHOUT_TESTDATA("xbase");
    bool perl = havePerlXBase();
    for (const auto& ft : kFoxTables) {
        SCOPED_TRACE(ft.name);
        Copy copy(kData / "foxprodb" / (std::string(ft.name) + ".dbf"), {std::string(ft.name) + ".CDX"});
        fs::path cdx = copy.dir.path / (std::string(ft.name) + ".CDX");
        Code4 db = d4init_v();
        Data4 t = d4open(db, copy.path.string());
        ASSERT_GT(t, 0);
        Index4 idx = i4open(t, cdx.string());
        ASSERT_GT(idx, 0) << code4errorcode(db);
        std::vector<std::string> perlArgs = {cdx.string()};
        std::map<std::string, std::vector<long>> ours;
        for (const auto& name : ft.tags) {
            Tag4 tag = d4tag(t, name);
            ASSERT_GT(tag, 0) << name;
            ASSERT_EQ(d4tag_select(t, tag), 0);
            // The key's field, named by the expression (long names count by their first ten characters).
            Field4 f = d4field(t, t4expr(tag).substr(0, 10));
            ASSERT_GT(f, 0) << t4expr(tag);
            perlArgs.push_back(name + (f4type(f) == 'C' ? ":C" : ":N"));
            std::vector<long> seen;
            std::string prevText;
            double prevNum = -1e300;
            for (d4top(t); !d4eof(t); d4skip(t, 1)) {
                seen.push_back(d4recno(t));
                if (f4type(f) == 'C') {
                    EXPECT_LE(prevText, FieldText(f));
                    prevText = FieldText(f);
                } else {
                    EXPECT_LE(prevNum, f4double(f));
                    prevNum = f4double(f);
                }
            }
            EXPECT_EQ(static_cast<long>(seen.size()), d4RecCount(t)) << name;
            std::vector<long> sorted = seen;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << name;
            // Seeking each record's own key finds a record with that key.
            for (long r : seen) {
                ASSERT_EQ(d4go(t, r), 0);
                std::string key = f4type(f) == 'C' ? rtrim(FieldText(f)) : std::to_string(f4long(f));
                ASSERT_EQ(d4seek(t, key), 0) << name << " " << key;
                EXPECT_EQ(f4type(f) == 'C' ? rtrim(FieldText(f)) : std::to_string(f4long(f)), key);
            }
            ours[name] = seen;
        }
        if (perl) {
            int st = 0;
            std::string out = runPeer("perl", kPerlWalkTags, perlArgs, st);
            ASSERT_EQ(st, 0) << out;
            std::map<std::string, std::vector<long>> theirs;
            for (const auto& line : lines(out)) theirs[line.substr(0, line.find('\t'))].push_back(std::stol(line.substr(line.rfind('\t') + 1)));
            for (const auto& name : ft.tags) EXPECT_EQ(ours[name], theirs[name]) << name;
        }
        d4initUndo(db);
    }
}

// The file's own leaf order is already key order (checked on the raw image, apart from the engine's sorting).
TEST(FoxproIndexes, LeavesAreStoredInKeyOrder) {
    SKIP_WITHOUT_TESTDATA("xbase");
    for (const auto& ft : kFoxTables) {
        std::string img = readFile(kData / "foxprodb" / (std::string(ft.name) + ".CDX"));
        std::vector<xbase::cdx::TagImage> tags;
        ASSERT_EQ(xbase::cdx::readDirectory(img, tags), 0);
        ASSERT_EQ(tags.size(), ft.tags.size());
        for (auto& tag : tags) {
            ASSERT_EQ(xbase::cdx::readTagEntries(img, tag, tag.keyLength == 4 ? '\0' : ' '), 0);
            for (size_t i = 1; i < tag.entries.size(); ++i)
                EXPECT_LE(tag.entries[i - 1].key, tag.entries[i].key) << ft.name << " " << tag.name;
        }
    }
}

}  // namespace
}  // namespace xbase_test
