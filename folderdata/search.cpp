// Search criteria to xBase conditions (every value quoted so it cannot widen the filter), the search
// and sort expressions of a definitions row, setting them on the folder view, and the View commands.
#include "folderdata/search.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "core/statusline.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewSelect.h"
#include "platform/forms/msgbox.h"
#include "present/pictures.h"
#include "present/render.h"

namespace {

// Translates the criteria and sort priorities typed into a definitions row into xBase expressions
// and sets them on gFolderView. For a search, CriterionToFilter handles one field,
// ApplySearchCriteria joins the conditions, and SetViewQuery passes the result to the relation and
// remembers it; BuildSortExpression and ApplySortOrder do the same for a sort. The View commands
// choose a row through ShowViewSelect, move gDEF.table to it, apply it, and let TakeViewFolder
// publish the folder reached. A new query or sort is always followed by relate4top, which
// positions the view under it.
constexpr const char* kCouldNotSort = "ERROR:  Could Not Sort Database";
constexpr const char* kNoMatches = "No Folders Matching the Search Criteria Found";

// The query last set through SetViewQuery, and on which relation (a file opened since has none).
struct QueryState {
    Relate4 relation = 0;
    std::string query;
};
QueryState& queryState() {
    static QueryState s;
    return s;
}

// A cleaned numeric value as an xBase number: "" when it has no digits; nothing when it is no number.
std::optional<std::string> numberLiteral(const std::string& value) {
    const std::string cleaned = NumericCharsOnly(value);
    if (cleaned.find_first_of("0123456789") == std::string::npos) return std::string();
    char* end = nullptr;
    const double v = std::strtod(cleaned.c_str(), &end);
    // strtod must use up the whole cleaned text; a leftover tail means it is not one number.
    if (end != cleaned.c_str() + cleaned.size() || !std::isfinite(v)) return std::nullopt;
    // Plain digits as typed; an exponent only for numbers too long for the engine's literals.
    char buffer[64];
    // Fixed notation gets 24 characters. A value like 1e30 needs 31 digits, fails here and falls
    // through to the exponent form. Output is the shortest exact text, so 12.50 becomes 12.5.
    if (const auto [p, ec] = std::to_chars(buffer, buffer + 24, v, std::chars_format::fixed); ec == std::errc())
        return std::string(buffer, p);
    const auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    if (ec != std::errc()) return std::nullopt;
    return std::string(buffer, p);
}

// A typed date as its eight digits in double quotes; nothing when it is no date.
std::optional<std::string> dateLiteral(const std::string& value) {
    const std::optional<std::string> d = ReadTypedDate(value, false);
    if (!d) return std::nullopt;
    // An empty date becomes eight blanks, which is what DTOS gives for a blank date, so the
    // comparison can find folders without a date.
    return "\"" + (d->empty() ? std::string(8, ' ') : *d) + "\"";
}

std::string numberText(long n) { return std::to_string(n); }

bool isOperatorClass(const std::string& c) {
    return c == "<" || c == ">" || c == "<=" || c == ">=" || c == "<>" || c == "=";
}

// Val: the leading number of a text (blanks skipped), 0 without one.
double leadingValue(const std::string& text) {
    const std::string t = TrimBlanks(text);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return end == t.c_str() || !std::isfinite(v) ? 0.0 : v;
}

}  // namespace

// Names the form of a criterion; the first match wins, so the order matters. "<=5" has to meet
// "<=" before "<", or its value would be "=5". A leading ".." beats a trailing one, and ";" beats
// ":", so "1:2;3" is an either-or. An empty result means a plain value, which is compared for
// equality.
std::string ClassifyCriterion(const std::string& c) {
    const char first = c.size() > 0 ? c[0] : '\0';
    const char second = c.size() > 1 ? c[1] : '\0';
    if (first == '<' && second == '=') return "<=";
    if (first == '<' && second == '>') return "<>";
    if (first == '<') return "<";
    if (first == '>' && second == '=') return ">=";
    if (first == '>') return ">";
    if (first == '=') return "=";
    if (c.size() >= 2 && c.compare(0, 2, "..") == 0) return "..X";
    if (c.size() >= 2 && c.compare(c.size() - 2, 2, "..") == 0) return "X..";
    if (c.find(';') != std::string::npos) return ";";
    if (c.find(':') != std::string::npos) return ":";
    return "";
}

// xBase strings have no escape character, so the quote is chosen by content: O'BRIEN goes into
// double quotes. A value with both kinds loses its apostrophes, so 5'6" becomes '56"'.
std::string QuoteSearchValue(const std::string& value) {
    if (value.find('\'') == std::string::npos) return "'" + value + "'";
    if (value.find('"') == std::string::npos) return "\"" + value + "\"";
    std::string cleaned;
    for (char ch : value)
        if (ch != '\'') cleaned += ch;
    return "'" + cleaned + "'";
}

// Has three outcomes: nothing for an invalid criterion, an empty text for no condition, and
// otherwise the condition itself. Callers must keep the first two apart, since only the first is
// an error.
std::optional<std::string> CriterionToFilter(const std::string& criterion, const std::string& f, Field4 folderField) {
    // Upper case here matches the UPPER() around character columns, which makes text searches
    // ignore case.
    const std::string c = UpperCase(TrimBlanks(criterion));
    if (c.empty()) return std::string();
    const std::string cls = ClassifyCriterion(c);
    const int type = f4type(folderField);
    const std::string w = numberText(f4len_v(folderField)), d = numberText(f4decimals(folderField));
    const std::string upper = "LTRIM(UPPER(" + f + "))";

    if (isOperatorClass(cls) || cls.empty()) {
        const std::string op = cls.empty() ? "=" : cls;
        const std::string v = cls.empty() ? c : c.substr(cls.size());
        // For column F7, "smith" gives LTRIM(UPPER(F7))='SMITH'.
        if (type == 'C') return upper + op + QuoteSearchValue(v);
        if (type == 'N') {
            const std::optional<std::string> n = numberLiteral(v);
            if (!n) return std::nullopt;
            // A number criterion without digits, such as a lone ">", sets no condition; ">5" on F3
            // gives F3>5.
            return n->empty() ? std::string() : f + op + *n;
        }
        const std::optional<std::string> dv = dateLiteral(v);
        if (!dv) return std::nullopt;
        // DTOS gives year, month and day as eight digits, so comparing the texts orders them as
        // dates.
        return "DTOS(" + f + ")" + op + *dv;
    }
    if (cls == "..X" || cls == "X..") {
        const std::string x = cls == "..X" ? c.substr(2) : c.substr(0, c.size() - 2);
        const std::string k = numberText(static_cast<long>(x.size()));
        const std::string q = QuoteSearchValue(x);
        // STR aligns a number to the right within the column width. The begins-with form therefore
        // trims the leading blanks, or SUBSTR would compare those instead of the digits.
        const std::string subject = type == 'C'   ? (cls == "..X" ? "UPPER(" + f + ")" : upper)
                                    : type == 'N' ? (cls == "..X" ? "STR(" + f + "," + w + "," + d + ")"
                                                                  : "LTRIM(STR(" + f + "," + w + "," + d + "))")
                                                  : "DTOS(" + f + ")";
        // The $ operator tests whether the left text occurs anywhere in the right one: "..ITH" on
        // F7 gives 'ITH'$UPPER(F7).
        if (cls == "..X") return q + "$" + subject;
        // "2024.." on a date column F5 gives '2024'=SUBSTR(DTOS(F5),1,4), which finds the whole
        // year.
        return q + "=SUBSTR(" + subject + ",1," + k + ")";
    }
    // ";" either of two values, ":" a range.
    const std::size_t sep = c.find(cls[0]);
    // The split is at the first separator; any later one stays in the second value.
    const std::string a = c.substr(0, sep), b = c.substr(sep + 1);
    const std::string first = cls == ":" ? ">=" : "=", second = cls == ":" ? "<=" : "=";
    const std::string join = cls == ":" ? " .AND. " : " .OR. ";
    std::string subject, la, lb;
    if (type == 'C') {
        subject = upper;
        la = QuoteSearchValue(a);
        lb = QuoteSearchValue(b);
    } else if (type == 'N') {
        const std::optional<std::string> na = numberLiteral(a), nb = numberLiteral(b);
        if (!na || !nb) return std::nullopt;
        if (na->empty() && nb->empty()) return std::string();
        // One missing end is invalid, so "10:" is not an open range; with both ends missing there
        // is no condition.
        if (na->empty() || nb->empty()) return std::nullopt;
        subject = f;
        la = *na;
        lb = *nb;
    } else {
        const std::optional<std::string> da = dateLiteral(a), db = dateLiteral(b);
        if (!da || !db) return std::nullopt;
        subject = "DTOS(" + f + ")";
        la = *da;
        lb = *db;
    }
    // "10:20" on F3 gives (F3>=10 .AND. F3<=20), with both ends included. The parentheses matter
    // for .OR., which binds more weakly than the .AND. that joins the conditions of several
    // fields.
    return "(" + subject + first + la + join + subject + second + lb + ")";
}

bool SetViewQuery(const std::string& expression) {
    QueryState& s = queryState();
    // The remembered query belongs to one relation; after another file is opened it must not be
    // restored on the new view.
    if (s.relation != gFolderView) s = QueryState{gFolderView, ""};
    if (relate4query_set(gFolderView, expression) < 0) {
        // A failed set leaves an error code that would make later engine calls fail, so it is
        // cleared before the previous query is put back, and once more after that.
        code4errorcode(gDbHandle, 0);
        relate4query_set(gFolderView, s.query);
        code4errorcode(gDbHandle, 0);
        return false;
    }
    s.query = expression;
    return true;
}

std::string ViewQuery() {
    const QueryState& s = queryState();
    return s.relation == gFolderView ? s.query : std::string();
}

// Returns the expression only when buildOnly is true; the applying path reports by message boxes
// and returns an empty text. With buildOnly, an empty result can mean no conditions as well as a
// criterion that was refused.
std::string ApplySearchCriteria(bool buildOnly) {
    if (!gDBF.table || !gDEF.table) return {};
    const long folder = d4recno(gDBF.table);
    const std::int32_t definition = static_cast<std::int32_t>(d4recno(gDEF.table));
    std::vector<std::string> conditions;
    for (const DataFieldEntry& e : EnumerateDataFields()) {
        const Field4 criterion = DefinitionColumn(e.objNum);
        if (!criterion) {
            forms::MsgBox(kCouldNotSort, forms::MB_ICONEXCLAMATION);
            return {};
        }
        const Field4 column = FolderColumn(e.objNum);
        if (!column) continue;  // a field whose folder column is missing has no values to search
        const std::string text = FieldText(criterion);
        const std::optional<std::string> condition = CriterionToFilter(text, "F" + std::to_string(e.objNum), column);
        // One invalid criterion stops the whole search before the view is touched.
        if (!condition) {
            forms::MsgBox("ERROR:  Search Criteria " + TrimBlanks(text) + " for " + e.name + " is Invalid",
                          forms::MB_ICONEXCLAMATION);
            return {};
        }
        // Empty conditions are left out, as they would leave an .AND. with nothing beside it.
        if (!TrimBlanks(*condition).empty()) conditions.push_back(TrimBlanks(*condition));
    }
    std::string expression;
    for (const std::string& c : conditions) expression += (expression.empty() ? "" : " .AND. ") + c;
    if (buildOnly) return expression;

    if (!SetViewQuery(expression)) {
        forms::MsgBox("ERROR:  Invalid Search Criteria", forms::MB_ICONEXCLAMATION);
        // SetViewQuery has already restored the old query, so only the folder position needs
        // putting back.
        d4go(gDBF.table, folder);
        return {};
    }
    if (relate4top(gFolderView) == r4eof) {
        forms::MsgBox(kNoMatches, forms::MB_ICONEXCLAMATION);
        // A search without matches removes the filter altogether instead of returning to the
        // previous one, and the user stays on the same folder.
        SetViewQuery("");
        relate4top(gFolderView);
        d4go(gDBF.table, folder);
        gViewFolderCount = -1;
    } else {
        // The stored count belongs to the old filter, so it is reset before FolderCountInView is
        // asked.
        gViewFolderCount = -1;
        forms::MsgBox(std::to_string(FolderCountInView()) + " Matches Found", forms::MB_ICONINFORMATION);
        // Goes to the first match wherever the counting left the view; TakeViewFolder then shows
        // that folder.
        relate4top(gFolderView);
    }
    // The record number can be 0 or past the end when the table stood on no row, and d4go is
    // skipped then.
    if (definition >= 1 && definition <= d4reccount(gDEF.table)) d4go(gDEF.table, definition);
    return {};
}

bool BuildSortExpression(std::string& expression) {
    struct Key {
        std::string text;
        long priority;
    };
    std::vector<Key> keys;
    for (const DataFieldEntry& e : EnumerateDataFields()) {
        const Field4 definition = DefinitionColumn(e.objNum);
        if (!definition) {
            forms::MsgBox(kCouldNotSort, forms::MB_ICONEXCLAMATION);
            return false;
        }
        const Field4 column = FolderColumn(e.objNum);
        if (!column) continue;
        const std::string f = "F" + std::to_string(e.objNum);
        std::string key;
        // Every key is made a character text so that the keys can be joined with +. The fixed
        // width of STR pads smaller numbers with blanks, so 9 sorts before 10.
        switch (f4type(column)) {
        case 'C': key = "LTRIM(" + f + ")"; break;
        case 'N':
            key = "STR(" + f + "," + std::to_string(f4len_v(column)) + "," + std::to_string(f4decimals(column)) + ")";
            break;
        default: key = "DTOS(" + f + ")"; break;
        }
        const long priority = std::lround(leadingValue(FieldText(definition)));
        // Blank, zero and negative priorities leave the field out of the sort. Rounding comes
        // first, so 0.4 is left out and 0.5 counts as 1.
        if (priority > 0) keys.push_back({key, priority});
    }
    // A cyclic scan: the pair under it is taken when no untaken pair has a smaller priority.
    std::vector<bool> taken(keys.size(), false);
    std::size_t left = keys.size(), i = 0;
    expression.clear();
    // With no keys the loop is skipped, which also avoids the modulo by zero below. Equal
    // priorities follow the scan and not the field order: A, B and C with 2, 1 and 2 give B + C +
    // A, because the scan goes on from B.
    while (left > 0) {
        bool smaller = false;
        for (std::size_t j = 0; j < keys.size() && !taken[i]; ++j)
            if (!taken[j] && keys[j].priority < keys[i].priority) smaller = true;
        if (!taken[i] && !smaller) {
            taken[i] = true;
            --left;
            expression += (expression.empty() ? "" : " + ") + TrimBlanks(keys[i].text);
        }
        i = (i + 1) % keys.size();
    }
    return true;
}

void ApplySortOrder() {
    std::string expression;
    if (!gDBF.table || !BuildSortExpression(expression)) return;
    // With no priorities the expression is empty, which removes the sort.
    relate4sort_set(gFolderView, expression);
    code4errorcode(gDbHandle, 0);
    relate4top(gFolderView);
}

void TakeViewFolder() {
    if (!gDBF.table) return;
    // Reads the current folder record, so the view must be positioned first. The globals are set
    // before the screen and status line are redrawn.
    gFolderRec = static_cast<std::int32_t>(d4recno(gDBF.table));
    gFolderId = static_cast<std::int32_t>(f4long(gDBF.dbOwnFID));
    gFolderName = FieldText(gDBF.dbGotoFID);
    DisplayScreen();
    RefreshStatusLine();
}

void ViewBySearch() {
    // "PRN" is kept because PrintReport uses this function just to choose a report; any other kind
    // is replaced.
    if (gDefinitionType != "PRN") gDefinitionType = "QSRCH";
    ShowViewSelect();
    if (gCancelled || gDefinitionType == "PRN") return;
    // The dialog hands back only a record number, and the criteria are read from the current row.
    d4go(gDEF.table, gDefinitionRec);
    ApplySearchCriteria(false);
    TakeViewFolder();
}

void ViewBySort() {
    gDefinitionType = "SORT";
    ShowViewSelect();
    if (gCancelled) return;
    d4go(gDEF.table, gDefinitionRec);
    ApplySortOrder();
    TakeViewFolder();
}

void ClearSearch() {
    if (!gDBF.table) return;
    const long folder = d4recno(gDBF.table);
    gViewFolderCount = -1;
    gViewButtonFilter.clear();
    SetViewQuery("");
    relate4top(gFolderView);
    // relate4top has moved to the first folder, so this returns the user to the one that was open.
    d4go(gDBF.table, folder);
}

void ClearSort() {
    if (!gDBF.table) return;
    const long folder = d4recno(gDBF.table);
    // The folder count is left alone here, since a sort changes the order of the folders and not
    // which ones are in the view.
    relate4sort_set(gFolderView, "");
    relate4top(gFolderView);
    d4go(gDBF.table, folder);
}

void ClearView() {
    if (!gDBF.table) return;
    const long folder = d4recno(gDBF.table);
    gViewFolderCount = -1;
    gViewButtonFilter.clear();
    // Query and sort are both cleared before the single relate4top, so the view is positioned once
    // for both changes.
    SetViewQuery("");
    relate4sort_set(gFolderView, "");
    relate4top(gFolderView);
    d4go(gDBF.table, folder);
}

bool IsNewDefinitionName(const std::string& name) {
    // Case and outer blanks of the typed name do not count, so " budget " clashes with "Budget".
    // Only definitions of the current kind are compared, so a sort order and a report may share a
    // name.
    const std::string wanted = UpperCase(TrimBlanks(name));
    for (const DefinitionListEntry& e : ListDefinitions(gDefinitionType))
        if (UpperCase(e.name) == wanted) return false;
    return true;
}
