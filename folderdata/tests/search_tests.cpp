// Searches and sorts: criteria classified and turned into conditions that the xBase engine evaluates
// on the twelve folders against matches worked out here from the rows themselves; the quoting that
// keeps a value from widening the filter; sort priorities; applying, reporting and clearing.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFrame>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "common/fileutil.h"
#include "core/base/frmGetName.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewCreate.h"
#include "folderdata/frmViewSelect.h"
#include "folderdata/search.h"
#include "folderdata_fixture.h"
#include "testsupport/modal_answer.h"

namespace {

using testsupport::answerNextModal;

// A text of blanks gives an empty result: find_first_not_of then returns npos, and without the min
// with the size, substr would throw out_of_range.
std::string upperTrimmedLeft(const std::string& s) {
    std::string u = UpperCase(s);
    return u.substr(std::min(u.find_first_not_of(' '), u.size()));
}
// xBase's comparison with EXACT off: the left text over the right text's length.
int inexact(const std::string& left, const std::string& right) {
    // Only as many characters as the right text has are compared, with a shorter left text padded
    // with blanks. So "SMITHSON" against "SMITH" gives 0, while "SM" becomes "SM   " and comes out
    // lower. The order of the arguments matters: the column goes left, the searched value right.
    std::string l = left.substr(0, std::min(left.size(), right.size()));
    l.resize(right.size(), ' ');
    return l.compare(right);
}
// LTRIM of the 20-character column: its leading blanks go, its trailing ones stay.
std::string ltrimColumn(std::string name) {
    // The name must hold at least one character that is not a blank, or substr would throw.
    // Padding comes before the cut, so two leading blanks leave a key of 18 characters, and
    // whatever follows it in a joined sort key starts two places earlier.
    name.resize(20, ' ');
    return name.substr(name.find_first_not_of(' '));
}
// Mirrors STR(F2,10,2): right-aligned in ten places with two decimals. Compared as text, the
// padding blanks count, which puts "      0.00" ahead of "     -3.25" because a blank sorts below
// a minus sign.
std::string str102(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%10.2f", v);
    return b;
}

// Most of the table is about precedence. "<=5" and "<>5" must not be taken for "<", a leading
// operator beats the colon in ">5:10", a semicolon beats the colon in "A;B:C", and a bare ".."
// counts as the leading form. Operators elsewhere, as in "5<" or "A..B", give no class at all.
TEST(ClassifyCriterion, FirstMatchingRuleDecides) {
    const struct {
        const char* criterion;
        const char* cls;
    } cases[] = {{"<=5", "<="}, {"<>5", "<>"}, {"<5", "<"},      {">=5", ">="},   {">5:10", ">"},  {"=A", "="},
                 {"..AN", "..X"}, {"SM..", "X.."}, {"..", "..X"}, {"A;B", ";"},    {"1:2", ":"},    {"A;B:C", ";"},
                 {"SMITH", ""},   {"", ""},        {"5<", ""},   {"A..B", ""}};
    for (const auto& c : cases) EXPECT_EQ(ClassifyCriterion(c.criterion), c.cls) << c.criterion;
}

// Apostrophes are the first choice and double quotes step in when the value holds an apostrophe.
// With both present neither would do, so the value loses its apostrophes: A'B"C becomes 'AB"C'.
TEST(QuoteSearchValue, UsesADelimiterTheValueLacks) {
    EXPECT_EQ(QuoteSearchValue("ANN"), "'ANN'");
    EXPECT_EQ(QuoteSearchValue("O'BRIEN"), "\"O'BRIEN\"");
    EXPECT_EQ(QuoteSearchValue("SAY \"HI\""), "'SAY \"HI\"'");
    EXPECT_EQ(QuoteSearchValue("A'B\"C"), "'AB\"C'");
}

class SearchTest : public FolderDataTest {
protected:
    void SetUp() override {
        FolderDataTest::SetUp();
        BuildFileSet();
    }
    // The tests number fields with long, as the keys of their maps do, while the cast supplies the
    // 32-bit number FolderColumn is called with.
    Field4 column(long objNum) { return FolderColumn(static_cast<std::int32_t>(objNum)); }
};

// Holds two separate expectations for one criterion: the exact text of the condition, and a
// predicate that picks the matching rows in C++ without the engine. A condition can thus fail for
// being written differently or for selecting differently.
struct FilterCase {
    long field;
    const char* criterion;
    const char* condition;
    std::function<bool(const FolderRow&)> matches;
};

// Each criterion goes through CriterionToFilter, and the result is compared as text and then set
// as the query of gFolderView, where the ids that come back must equal those the predicate picks.
TEST_F(SearchTest, ConditionsSelectWhatTheCriterionSays) {
    const auto L = [](const FolderRow& r) { return upperTrimmedLeft(r.name); };
    // Some splits and bounds are easy to misread. "A;B;C" splits at the first semicolon only,
    // leaving 'B;C' as one value. In "B:D" the upper bound takes in names that merely begin with
    // D, since DAVIS is compared as "D". For numbers, ">5:10" loses its colon and becomes 510, and
    // "$1,000" becomes 1000. Dates are read month first, and "Jan-95" stands for the first of that
    // month.
    const std::vector<FilterCase> cases = {
        {1, "smith", "LTRIM(UPPER(F1))='SMITH'", [&](const FolderRow& r) { return inexact(L(r), "SMITH") == 0; }},
        {1, ">M", "LTRIM(UPPER(F1))>'M'", [&](const FolderRow& r) { return inexact(L(r), "M") > 0; }},
        {1, "..ANN", "'ANN'$UPPER(F1)", [](const FolderRow& r) { return UpperCase(r.name).find("ANN") != std::string::npos; }},
        {1, "SM..", "'SM'=SUBSTR(LTRIM(UPPER(F1)),1,2)", [&](const FolderRow& r) { return L(r).rfind("SM", 0) == 0; }},
        {1, "A;B;C", "(LTRIM(UPPER(F1))='A' .OR. LTRIM(UPPER(F1))='B;C')",
         [&](const FolderRow& r) { return inexact(L(r), "A") == 0 || inexact(L(r), "B;C") == 0; }},
        {1, "B:D", "(LTRIM(UPPER(F1))>='B' .AND. LTRIM(UPPER(F1))<='D')",
         [&](const FolderRow& r) { return inexact(L(r), "B") >= 0 && inexact(L(r), "D") <= 0; }},
        {1, "  mary ", "LTRIM(UPPER(F1))='MARY'", [](const FolderRow& r) { return r.id == 9; }},
        {1, "..", "''$UPPER(F1)", [](const FolderRow&) { return true; }},
        // Values cannot end their quotes early: the apostrophe is kept, the injection finds nothing.
        {1, "O'BRIEN", "LTRIM(UPPER(F1))=\"O'BRIEN\"", [](const FolderRow& r) { return r.id == 3; }},
        {1, "X' .OR. 'A'='A", "LTRIM(UPPER(F1))=\"X' .OR. 'A'='A\"", [](const FolderRow&) { return false; }},
        {1, "=O'B\"", "LTRIM(UPPER(F1))='OB\"'", [](const FolderRow&) { return false; }},
        {1, "..O'B", "\"O'B\"$UPPER(F1)", [](const FolderRow& r) { return r.id == 3; }},
        {2, "100:200", "(F2>=100 .AND. F2<=200)", [](const FolderRow& r) { return r.amount >= 100 && r.amount <= 200; }},
        {2, ">5:10", "F2>510", [](const FolderRow& r) { return r.amount > 510; }},
        {2, "100", "F2=100", [](const FolderRow& r) { return r.amount == 100; }},
        {2, "$1,000", "F2=1000", [](const FolderRow& r) { return r.amount == 1000; }},
        // Beyond the digits a literal may have, the number keeps its value with an exponent.
        {2, ">111111111111111111111111111111", "F2>1.111111111111111e+29", [](const FolderRow&) { return false; }},
        {2, "<0", "F2<0", [](const FolderRow& r) { return r.amount < 0; }},
        {2, "100;42", "(F2=100 .OR. F2=42)", [](const FolderRow& r) { return r.amount == 100 || r.amount == 42; }},
        {2, "..5", "'5'$STR(F2,10,2)", [](const FolderRow& r) { return str102(r.amount).find('5') != std::string::npos; }},
        {2, "1..", "'1'=SUBSTR(LTRIM(STR(F2,10,2)),1,1)",
         [](const FolderRow& r) { return upperTrimmedLeft(str102(r.amount)).rfind('1', 0) == 0; }},
        {3, "1/2/95", "DTOS(F3)=\"19950102\"", [](const FolderRow& r) { return r.born == "19950102"; }},
        {3, ">=01/01/95", "DTOS(F3)>=\"19950101\"", [](const FolderRow& r) { return r.born >= "19950101"; }},
        {3, "1/1/95:3/31/95", "(DTOS(F3)>=\"19950101\" .AND. DTOS(F3)<=\"19950331\")",
         [](const FolderRow& r) { return r.born >= "19950101" && r.born <= "19950331"; }},
        {3, "Jan-95;2-Jan-95", "(DTOS(F3)=\"19950101\" .OR. DTOS(F3)=\"19950102\")",
         [](const FolderRow& r) { return r.born == "19950101" || r.born == "19950102"; }},
        {3, "1995..", "'1995'=SUBSTR(DTOS(F3),1,4)", [](const FolderRow& r) { return r.born.rfind("1995", 0) == 0; }},
        {3, "..0229", "'0229'$DTOS(F3)", [](const FolderRow& r) { return r.born.find("0229") != std::string::npos; }},
    };
    for (const FilterCase& c : cases) {
        const std::string f = "F" + std::to_string(c.field);
        const std::optional<std::string> condition = CriterionToFilter(c.criterion, f, column(c.field));
        // Has to be an ASSERT, because the lines below dereference the optional and would have
        // undefined behaviour if the criterion had been refused.
        ASSERT_TRUE(condition) << c.criterion;
        EXPECT_EQ(*condition, c.condition) << c.criterion;
        // A negative return means the query was not accepted; stopping here keeps the ids of the
        // previous case's query from being compared with this case's rows.
        ASSERT_GE(relate4query_set(gFolderView, *condition), 0) << *condition;
        EXPECT_EQ(ViewIds(), IdsWhere(c.matches)) << c.criterion << " as " << *condition;
    }
    // Lifts the last case's query, so that the shared view is not left narrowed.
    relate4query_set(gFolderView, "");
}

// Two outcomes must be kept apart: an engaged optional with an empty string means the field adds
// no condition, whereas an empty optional means the criterion is invalid. For the amount field
// "abc:xyz" belongs to the first group, since nothing numeric is left of it; for the date field
// "hello" belongs to the second.
TEST_F(SearchTest, CriteriaWithoutAConditionOrWithoutAValue) {
    // No digits left: no condition at all; an empty criterion neither.
    for (const char* criterion : {"<>ABC", "ABC", "", "   ", "abc:xyz"})
        EXPECT_EQ(CriterionToFilter(criterion, "F2", column(kAmountField)), std::string()) << criterion;
    // Texts that are no date or no number cannot become a condition.
    for (const char* criterion : {"2/30/95", "13/1/95", "hello", ">x/y/z", "1/1/95:soon"})
        EXPECT_FALSE(CriterionToFilter(criterion, "F3", column(kBornField))) << criterion;
    // Digits remain in these, so they cannot be passed over as empty, yet "1-2" and "5E" do not
    // form a number and ":200" has no lower bound.
    for (const char* criterion : {"1-2", "5E", ":200"})
        EXPECT_FALSE(CriterionToFilter(criterion, "F2", column(kAmountField))) << criterion;
}

TEST_F(SearchTest, AppliedSearchCountsAndMakesTheFirstMatchCurrent) {
    // AddDefinition returns the record number of the new row. The search works on whichever
    // definitions row is current, which is why the d4go on gDEF.table must come before
    // ApplySearchCriteria.
    const long rec = AddDefinition("QSRCH", "ANNS", {{kNameField, "..ANN"}, {kAmountField, ">50"}});
    // Starts on the last of the twelve folders, so that staying put after the first call and
    // moving to record 1 after the second can be told apart.
    d4go(gDBF.table, 12);
    d4go(gDEF.table, rec);
    // With true the function only returns the filter, the conditions of the fields joined by
    // .AND.; with false it sets the query, reports the count, moves to the first match and returns
    // an empty string.
    EXPECT_EQ(ApplySearchCriteria(true), "'ANN'$UPPER(F1) .AND. F2>50");
    EXPECT_EQ(d4recno(gDBF.table), 12) << "building only touches nothing";
    EXPECT_EQ(ApplySearchCriteria(false), "");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "3 Matches Found");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_ICONINFORMATION);
    EXPECT_EQ(d4recno(gDBF.table), 1);
    EXPECT_EQ(ViewIds(), (std::vector<long>{1, 2, 10}));
    EXPECT_EQ(gViewFolderCount, 3);
}

TEST_F(SearchTest, RefusedSearchesLeaveTheViewAsItWas) {
    // A search that succeeds comes first, narrowing the view to folders 4 and 5. Only against such
    // a view can a refused search be seen to leave the earlier query in place.
    const long narrow = AddDefinition("QSRCH", "SMITHS", {{kNameField, "SM.."}});
    d4go(gDEF.table, narrow);
    ApplySearchCriteria(false);
    ASSERT_EQ(ViewIds(), (std::vector<long>{4, 5}));
    d4go(gDBF.table, 5);

    struct Case {
        std::map<long, std::string> texts;
        std::string message;
    };
    // The order counts. The two invalid criteria must run while the view still holds folders 4 and
    // 5; the search without matches removes the query and shows all twelve, so any invalid case
    // placed after it would fail.
    const Case cases[] = {
        {{{kBornField, "2/30/95"}}, "ERROR:  Search Criteria 2/30/95 for Born is Invalid"},
        {{{kAmountField, "1-2"}}, "ERROR:  Search Criteria 1-2 for Amount is Invalid"},
        {{{kNameField, "NOBODY"}}, "No Folders Matching the Search Criteria Found"},
    };
    for (const Case& c : cases) {
        // Drops the questions recorded so far, including the match count of the first search, so
        // that the size check below sees this case's message alone.
        prompter.asked.clear();
        d4go(gDBF.table, 5);
        d4go(gDEF.table, AddDefinition("QSRCH", "BAD", c.texts));
        ApplySearchCriteria(false);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].prompt, c.message);
        EXPECT_EQ(d4recno(gDBF.table), 5) << c.message;
        if (c.message.rfind("ERROR", 0) == 0) EXPECT_EQ(ViewIds(), (std::vector<long>{4, 5})) << c.message;
        else EXPECT_EQ(ViewIds().size(), 12u) << "no matches removes every query";
    }
}

// The added field has no column in the definitions table, and that stops both functions even
// though the search itself only names the name field. Both report the same text, hence two
// questions with one prompt, and no query gets set.
TEST_F(SearchTest, ADataFieldWithoutADefinitionColumnStopsSearchAndSort) {
    AddLaterField(5);
    const long rec = AddDefinition("QSRCH", "ANY", {{kNameField, "ANN"}});
    d4go(gDEF.table, rec);
    EXPECT_EQ(ApplySearchCriteria(false), "");
    std::string sort = "unchanged";
    EXPECT_FALSE(BuildSortExpression(sort));
    ASSERT_EQ(prompter.asked.size(), 2u);
    for (const Question& q : prompter.asked) EXPECT_EQ(q.prompt, "ERROR:  Could Not Sort Database");
    EXPECT_EQ(ViewIds().size(), 12u);
}

// BuildSortExpression turns the priorities of the current definitions row into a key expression,
// and ApplySortOrder sorts the view by that row. The expected order is worked out by building the
// same key in C++ for each row and sorting on it.
TEST_F(SearchTest, SortPrioritiesOrderTheKeysAndTheFolders) {
    struct Case {
        std::map<long, std::string> priorities;
        std::string expression;
        std::function<std::string(const FolderRow&)> key;
    };
    // The second case settles ties: fields 1 and 3 both have priority 2, and the later field goes
    // first, giving F2, F3, F1. In the third case a priority of 0 or an empty one leaves the field
    // out of the key.
    const std::vector<Case> cases = {
        {{{1, "1"}, {2, "3"}, {3, "2"}}, "LTRIM(F1) + DTOS(F3) + STR(F2,10,2)",
         [](const FolderRow& r) { return ltrimColumn(r.name) + r.born + str102(r.amount); }},
        {{{1, "2"}, {2, "1"}, {3, "2"}}, "STR(F2,10,2) + DTOS(F3) + LTRIM(F1)",
         [](const FolderRow& r) { return str102(r.amount) + r.born + ltrimColumn(r.name); }},
        {{{1, "0"}, {2, ""}, {3, "1"}}, "DTOS(F3)", [](const FolderRow& r) { return r.born; }},
    };
    for (const Case& c : cases) {
        d4go(gDEF.table, AddDefinition("SORT", "BY", c.priorities));
        std::string expression;
        ASSERT_TRUE(BuildSortExpression(expression));
        EXPECT_EQ(expression, c.expression);
        ApplySortOrder();
        // Read straight after the sort, before ViewIds is called, so that it shows the folder
        // ApplySortOrder itself left current.
        const long current = f4long(gDBF.dbOwnFID);
        std::vector<FolderRow> rows = FixtureFolders();
        // Has to be stable: with the date alone as key, folders born on the same day must stay in
        // the order in which the rows are listed, and an ordinary sort could swap them.
        std::stable_sort(rows.begin(), rows.end(), [&](const FolderRow& a, const FolderRow& b) { return c.key(a) < c.key(b); });
        std::vector<long> ids;
        for (const FolderRow& r : rows) ids.push_back(r.id);
        EXPECT_EQ(ViewIds(), ids) << c.expression;
        EXPECT_EQ(current, ids.front()) << "the first folder of the new order is current";
    }
    ClearSort();
    EXPECT_EQ(ViewIds(), IdsWhere([](const FolderRow&) { return true; }));
}

// Search, sort and button filter are all set first, to show how far each call reaches. ClearSearch
// drops the query, the button filter and the count but keeps the sort and the current folder;
// ClearView then drops the sort too, again without leaving the folder.
TEST_F(SearchTest, ClearingKeepsTheFolderAndForgetsTheCount) {
    d4go(gDEF.table, AddDefinition("QSRCH", "S", {{kNameField, "S.."}}));
    ApplySearchCriteria(false);
    d4go(gDEF.table, AddDefinition("SORT", "N", {{kAmountField, "1"}}));
    ApplySortOrder();
    gViewButtonFilter = "(F2>1)";
    d4go(gDBF.table, 5);
    ClearSearch();
    EXPECT_EQ(d4recno(gDBF.table), 5);
    EXPECT_EQ(gViewFolderCount, -1);
    EXPECT_EQ(gViewButtonFilter, "");
    // The sort stays: STR keys order as texts, so 0.00 comes before -3.25.
    EXPECT_EQ(ViewIds().front(), 6);
    d4go(gDBF.table, 3);
    ClearView();
    EXPECT_EQ(d4recno(gDBF.table), 3);
    EXPECT_EQ(ViewIds(), IdsWhere([](const FolderRow&) { return true; }));
}

// Works through the list dialog once per outcome: empty list, choice, rename, delete. Each answer
// is set up before ShowViewSelect is called, because it acts on the dialog while that call is
// still running; the globals are checked once the call has returned.
TEST_F(SearchTest, DefinitionListStatesAndMessages) {
    gDefinitionType = "SORT";
    {
        auto answer = answerNextModal<frmViewSelect>([](frmViewSelect& f) {
            EXPECT_EQ(f.windowTitle(), "Sort Order");
            EXPECT_EQ(f.lstSelect->count(), 0);
            for (QPushButton* b : {f.cmdOK, f.cmdModify, f.cmdDelete, f.cmdRename}) EXPECT_FALSE(b->isEnabled());
            EXPECT_TRUE(f.cmdAdd->isEnabled());
            f.cmdCancel->click();
        });
        ShowViewSelect();
    }
    EXPECT_TRUE(gCancelled);
    // The SORT row lies between the two QSRCH rows and shares a name with the first. It must not
    // show up in the search list, must not shift the record found for the second entry, and must
    // survive the later delete.
    const long first = AddDefinition("QSRCH", "Alpha", {});
    AddDefinition("SORT", "Alpha", {});
    const long second = AddDefinition("QSRCH", "Beta", {});
    gDefinitionType = "QSRCH";
    // The check follows the kind in gDefinitionType and ignores case and outer blanks, so " alpha
    // " collides with "Alpha".
    EXPECT_FALSE(IsNewDefinitionName(" alpha "));
    EXPECT_TRUE(IsNewDefinitionName("Gamma"));
    {
        auto answer = answerNextModal<frmViewSelect>([&](frmViewSelect& f) {
            EXPECT_EQ(f.windowTitle(), "Search Criteria");
            ASSERT_EQ(f.lstSelect->count(), 2);
            EXPECT_EQ(f.lstSelect->item(0)->text(), "Alpha");
            EXPECT_EQ(f.lstSelect->currentRow(), 0);
            // The dialog opens with its first entry current, so the selection has to be cleared to
            // reach the refusal. That refusal leaves the dialog open, and the second OK can then
            // choose Beta.
            f.lstSelect->clearSelection();
            f.cmdOK->click();  // nothing selected
            EXPECT_TRUE(Asked("No Search Criteria Selected"));
            f.lstSelect->setCurrentRow(1);
            f.cmdOK->click();
        });
        ShowViewSelect();
    }
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gDefinitionRec, second);
    // Rename to a taken name in another case is refused, then a new name is taken.
    {
        int prompts = 0;
        auto names = answerNextModal<frmViewSelect>([&](frmViewSelect& f) {
            f.lstSelect->setCurrentRow(1);
            // Both name answers are queued before Rename is clicked, since that one click asks
            // again after the refused name. They are used in the order given, ALPHA and then
            // Gamma, and the counter proves that both were.
            auto firstName = answerNextModal<frmGetName>([&](frmGetName& g) {
                ++prompts;
                EXPECT_EQ(g.windowTitle(), "Enter New Search Criteria Name");
                g.txtGetName->setText("ALPHA");
                g.cmdOK->click();
            });
            auto secondName = answerNextModal<frmGetName>([&](frmGetName& g) {
                ++prompts;
                EXPECT_EQ(g.txtGetName->text(), "") << "the box is emptied for the next try";
                g.txtGetName->setText("Gamma");
                g.cmdOK->click();
            });
            f.cmdRename->click();
        });
        ShowViewSelect();
        EXPECT_EQ(prompts, 2);
    }
    EXPECT_TRUE(Asked("Search Criteria ALPHA Already Exists"));
    // FieldText reads from the current record, so the renamed row must be made current before its
    // name is checked.
    d4go(gDEF.table, second);
    EXPECT_EQ(TrimBlanks(FieldText(gDEF.dbName)), "Gamma");
    EXPECT_TRUE(gDefChanged);
    // Delete asks, removes the row and cancels the command.
    prompter.answers = {forms::IDOK};
    {
        auto answer = answerNextModal<frmViewSelect>([](frmViewSelect& f) {
            f.lstSelect->setCurrentRow(0);
            f.cmdDelete->click();
        });
        ShowViewSelect();
    }
    EXPECT_TRUE(Asked("Delete Search Criteria Alpha?"));
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(ListDefinitions("QSRCH").size(), 1u);
    EXPECT_EQ(ListDefinitions("SORT").size(), 1u) << "the sort of the same name stays";
    (void)first;
}

// Which characters are accepted depends on the kind: SORT takes digits only, TABLE and PRN also
// commas, TABLE a blank too, and QSRCH all those typed here. "1a,2 " thus becomes "12" for SORT
// but "1,2 " for TABLE.
TEST_F(SearchTest, CriteriaEntryTakesKeysByKindAndWritesTheRow) {
    const struct {
        const char* kind;
        const char* typed;
        const char* kept;
    } cases[] = {{"SORT", "1a,2 ", "12"}, {"TABLE", "1a,2 ", "1,2 "}, {"PRN", "3,x10", "3,10"}, {"QSRCH", ">a'b", ">a'b"}};
    for (const auto& c : cases) {
        gDefinitionType = c.kind;
        gViewCreateMode = 1;
        gNameInput = "NEW";
        auto answer = answerNextModal<frmViewCreate>([&](frmViewCreate& f) {
            ASSERT_EQ(f.txtDFInput.size(), 3u);
            EXPECT_EQ(f.lblScreenPos->text(), "Screen 1 of 1");
            EXPECT_TRUE(f.lblStatus->isHidden());
            std::string kept;
            for (char ch : std::string(c.typed)) {
                // The cast keeps a character above 127 from turning into a negative key code where
                // char is signed.
                int key = static_cast<unsigned char>(ch);
                if (frmViewCreate::AcceptsKey(key)) kept += ch;
            }
            EXPECT_EQ(kept, c.kept) << c.kind;
            // setText sends no key events, so the filtering is done by hand in the loop above and
            // only its result is put into the box.
            f.txtDFInput[0]->setText(QString::fromStdString(kept));
            f.cmdNext->click();  // the last screen: a beep, nothing saved yet
            f.cmdOK->click();
        });
        ShowViewCreate();
        ASSERT_FALSE(gCancelled);
        d4go(gDEF.table, gDefinitionRec);
        EXPECT_EQ(TrimBlanks(FieldText(gDEF.dbType)), c.kind);
        EXPECT_EQ(TrimBlanks(FieldText(gDEF.dbName)), "NEW");
        // Both sides are trimmed, because the column is padded with blanks and the text kept for
        // TABLE itself ends in one.
        EXPECT_EQ(TrimBlanks(FieldText(DefinitionColumn(kNameField))), TrimBlanks(c.kept));
        EXPECT_EQ(gViewCreateAppendedRec, gDefinitionRec);
    }
}

// A second screen with one data field of its own.
class TwoScreenTest : public FolderDataTest {
protected:
    // Derives from FolderDataTest rather than SearchTest because the Note object has to be added
    // before BuildFileSet runs. Its object number 4 is the number under which its definitions
    // column is looked up later.
    void SetUp() override {
        FolderDataTest::SetUp();
        TestObject note;
        note.kind = 10;
        note.name = "Note";
        note.options = "2";
        note.common2N = 10;
        note.screen = 2;
        note.x1 = 50, note.y1 = 200, note.x2 = 250, note.y2 = 220;
        note.objNum = 4;
        AddObject(note);
        BuildFileSet();
        gScreenCount = 2;
    }
};

// Next, Prev and Cancel differ in what they store. Leaving a screen by Next or Prev writes its
// boxes to the row, appending it the first time; Cancel ends the entry without taking back what
// was written.
TEST_F(TwoScreenTest, CriteriaEntryPagesThroughTheScreensAndCancelKeepsWhatWasSaved) {
    gDefinitionType = "QSRCH";
    gViewCreateMode = 1;
    gNameInput = "PAGED";
    const int rowsBefore = static_cast<int>(d4reccount(gDEF.table));
    auto answer = answerNextModal<frmViewCreate>([&](frmViewCreate& f) {
        ASSERT_EQ(f.txtDFInput.size(), 3u);
        f.txtDFInput[0]->setText("..ANN");
        f.cmdPrev->click();  // the first screen: a beep, nothing saved
        EXPECT_EQ(d4reccount(gDEF.table), rowsBefore);
        f.cmdNext->click();
        EXPECT_EQ(f.lblScreenPos->text(), "Screen 2 of 2");
        // The boxes are those of the screen on show, three on the first and one on the second, so
        // index 0 now means Note and no longer the name.
        ASSERT_EQ(f.txtDFInput.size(), 1u);
        EXPECT_EQ(f.lblDFInput[0]->text(), "Note");
        // Despite its wording this text is kept: the Prev click below stores the second screen
        // before going back, and the last check finds it in column 4.
        f.txtDFInput[0]->setText("lost");
        // The tool panel follows a drag by its title: the grab point ends under the drop point.
        f.BeginToolPanelDrag(5, 4);
        f.EndToolPanelDrag(300, 200);
        // The panel's corner is the drop point less the grab point: 300 - 5 = 295 and 200 - 4 =
        // 196.
        EXPECT_EQ(f.pnlTools->pos(), QPoint(295, 196));
        f.cmdPrev->click();
        ASSERT_EQ(f.txtDFInput.size(), 3u);
        EXPECT_EQ(f.txtDFInput[0]->text(), "..ANN") << "the row appended by Next holds the first screen";
        f.cmdCancel->click();
    });
    ShowViewCreate();
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gScreenNo, 1) << "the screen it started on";
    // One row for two screens: Next appended it and Prev wrote to the same one.
    ASSERT_EQ(d4reccount(gDEF.table), rowsBefore + 1) << "what Prev and Next saved stays";
    d4go(gDEF.table, gViewCreateAppendedRec);
    EXPECT_EQ(TrimBlanks(FieldText(DefinitionColumn(1))), "..ANN");
    EXPECT_EQ(TrimBlanks(FieldText(DefinitionColumn(4))), "lost");
}

}  // namespace
