// Relations as the folder view uses them: record order without query or sort, a query narrows the rows, a sort
// (two keys) orders them, stepping one folder either way reports the ends, d4go repositions before stepping
// on, changes to the table show in the view, and a query that does not parse is an error and an empty view.
#include "platform/xbase/tests/support.h"

namespace xbase_test {
namespace {

class RelationTest : public ::testing::Test {
protected:
    TempDir dir;
    Code4 db = 0;
    Data4 t = 0;
    Relate4 view = 0;
    Field4 fid = 0, name = 0, f5 = 0;

    void SetUp() override {
        db = d4init_v();
        code4exclusive(db, 1);
        t = d4create(db, dir.file("F.WDB"), std::vector<FieldDef>{{"dbOwnFID", 'N', 8, 0}, {"dbGotoFID", 'C', 15, 0},
                                                                  {"F5", 'N', 10, 2}, {"F3", 'C', 10, 0}});
        ASSERT_GT(t, 0);
        fid = d4field(t, "dbOwnFID");
        name = d4field(t, "dbGotoFID");
        f5 = d4field(t, "F5");
        struct Row { const char* name; double f5; const char* f3; };
        const Row rows[] = {{"FOLDER1", 150, "smith"}, {"FOLDER2", 50, "Jones"}, {"FOLDER3", 150, "adams"},
                            {"FOLDER4", 300, "SMYTHE"}, {"FOLDER5", 120, "brown"}};
        int id = 1;
        for (const auto& r : rows) {
            ASSERT_EQ(d4append_blank(t), 0);
            f4assign_long(fid, id++);
            f4assign(name, r.name);
            f4assign_double(f5, r.f5);
            f4assign(d4field(t, "F3"), r.f3);
        }
        view = relate4init(t);
        ASSERT_GT(view, 0);
        ASSERT_EQ(relate4skip_enable(view, 1), 0);
    }
    void TearDown() override { d4initUndo(db); }

    // Record numbers of the view, first to last, then last to first.
    std::string walk() {
        std::string s;
        for (int rc = relate4top(view); rc == 0; rc = relate4skip(view, 1)) s += std::to_string(d4recno(t)) + " ";
        s += "|";
        for (int rc = relate4bottom(view); rc == 0; rc = relate4skip(view, -1)) s += " " + std::to_string(d4recno(t));
        return s;
    }
};

TEST_F(RelationTest, QueryAndSortDecideWhichRowsAndTheirOrder) {
    struct Case {
        const char* query;
        const char* sort;
        const char* walk;
        long count;
    };
    const Case cases[] = {
        {"", "", "1 2 3 4 5 | 5 4 3 2 1", 5},
        {"(F5>=100 .AND. F5<=200)", "", "1 3 5 | 5 3 1", 3},
        {"LTRIM(UPPER(F3))='SM'", "", "1 4 | 4 1", 2},
        {"", "STR(F5,10,2) + LTRIM(F3)", "2 5 3 1 4 | 4 1 3 5 2", 5},  // two keys: amount, then name
        {"", "LTRIM(F3)", "2 4 3 5 1 | 1 5 3 4 2", 5},                 // letter case counts: byte order
        {"F5 > 100", "STR(F5,10,2) + LTRIM(F3)", "5 3 1 4 | 4 1 3 5", 4},
        {"F5 > 1000", "", "|", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.sort);
        ASSERT_EQ(relate4query_set(view, c.query), 0);
        ASSERT_EQ(relate4sort_set(view, c.sort), 0);
        EXPECT_EQ(walk(), c.walk);
        EXPECT_EQ(relate4count(view), c.count);
    }
    EXPECT_EQ(relate4top(view), r4eof);  // the empty view of the last case
}

TEST_F(RelationTest, SteppingFromAPositionSetWithGo) {
    ASSERT_EQ(relate4sort_set(view, "STR(F5,10,2) + LTRIM(F3)"), 0);  // order 2 5 3 1 4
    ASSERT_EQ(relate4top(view), 0);
    ASSERT_EQ(d4go(t, 3), 0);
    EXPECT_EQ(relate4skip(view, 1), 0);
    EXPECT_EQ(d4recno(t), 1);
    EXPECT_EQ(relate4skip(view, -1), 0);
    EXPECT_EQ(d4recno(t), 3);
    // Past the last folder: end of view (3); before the first: a non-zero result.
    ASSERT_EQ(relate4bottom(view), 0);
    EXPECT_EQ(relate4skip(view, 1), r4eof);
    ASSERT_EQ(relate4top(view), 0);
    EXPECT_NE(relate4skip(view, -1), 0);
    // A row outside the query: stepping goes on from where it would be.
    ASSERT_EQ(relate4query_set(view, "F5 > 100"), 0);  // 5 3 1 4
    ASSERT_EQ(d4go(t, 2), 0);                          // 50: before them all
    EXPECT_EQ(relate4skip(view, 1), 0);
    EXPECT_EQ(d4recno(t), 5);
    // Changes to the table show at the next step: a new folder and a changed amount.
    ASSERT_EQ(d4append_blank(t), 0);
    f4assign_long(fid, 6);
    f4assign(name, "FOLDER6");
    f4assign_double(f5, 1000);
    ASSERT_EQ(d4go(t, 2), 0);
    f4assign_double(f5, 101);
    EXPECT_EQ(walk(), "2 5 3 1 4 6 | 6 4 1 3 5 2");
    // Skipping without skip_enable is refused.
    ASSERT_EQ(relate4skip_enable(view, 0), 0);
    EXPECT_LT(relate4skip(view, 1), 0);
}

TEST_F(RelationTest, AQueryThatDoesNotParseIsAnErrorAndAnEmptyView) {
    ASSERT_EQ(relate4query_set(view, "F5 > 100"), 0);
    code4errorcode(db, 0);
    EXPECT_EQ(relate4query_set(view, "F5<>"), e4expr);  // a numeric criterion with nothing behind it
    EXPECT_EQ(code4errorcode(db), e4expr);
    EXPECT_EQ(relate4top(view), r4eof);  // never the unfiltered table
    EXPECT_EQ(relate4count(view), 0);
    EXPECT_EQ(relate4query_set(view, "F3 = 1"), e4exprType);
    EXPECT_EQ(relate4top(view), r4eof);
    EXPECT_EQ(relate4query_set(view, "F5"), e4exprType);  // not a condition
    EXPECT_EQ(relate4query_set(view, ""), 0);            // removing the query restores the view
    EXPECT_EQ(relate4count(view), 5);
    EXPECT_LT(relate4sort_set(view, "NOSUCH"), 0);
    EXPECT_EQ(walk(), "1 2 3 4 5 | 5 4 3 2 1");          // a bad sort leaves record order
}

}  // namespace
}  // namespace xbase_test
