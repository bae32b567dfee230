// Searches and sorts over the folder view: a search definition becomes an xBase filter, a sort
// definition a sort key, both set on gFolderView; the View menu's search, sort and clear commands.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/kit.h"

// "<", ">", "<=", ">=", "<>", "=", "..X", "X..", ";", ":" or "" for a trimmed, upper-cased criterion.
std::string ClassifyCriterion(const std::string& criterion);
// A character value as an xBase literal that cannot end early: quoted with ' when it has none, else
// with " when it has none, else with ' after its apostrophes are dropped.
std::string QuoteSearchValue(const std::string& value);
// One condition on folder column fieldName for the criterion; "" when the criterion adds none (empty,
// or a number with no digits). Nothing when the criterion cannot become a condition (a date value that
// is no date).
std::optional<std::string> CriterionToFilter(const std::string& criterion, const std::string& fieldName,
                                             Field4 folderField);
// The search expression of the current definitions row; with buildOnly it is returned and nothing else
// happens; otherwise it is applied (count shown, first match current) and "" is returned. A missing
// definition column, a date that is no date or an expression the engine refuses is reported and the
// view stays as it was.
std::string ApplySearchCriteria(bool buildOnly);
// The sort keys of the current definitions row, ordered by priority, applied to the view.
void ApplySortOrder();
// The sort expression of the current definitions row ("" when no field has a priority); false when a
// definition column is missing.
bool BuildSortExpression(std::string& expression);

// Sets the query of the view, keeping what it was when the engine refuses the new one; false then.
bool SetViewQuery(const std::string& expression);
// The query in force on gFolderView ("" none) as set through SetViewQuery.
std::string ViewQuery();

void ViewBySearch();
void ViewBySort();
void ClearSearch();
void ClearSort();
void ClearView();
// False when a definition of gDefinitionType lists this name (trimmed, letter case ignored).
bool IsNewDefinitionName(const std::string& name);
// The current folders row as the current folder, the screen redrawn and the status line refreshed.
void TakeViewFolder();
