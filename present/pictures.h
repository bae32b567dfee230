// Data-field pictures: a number or a date shown under its picture, a typed number or date read back,
// and whether a folder column matches its data field. Drawing, the in-place editor, reports, table
// views and the data buttons all format and read values here.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/kit.h"

struct ObjectRecord;

// A number under a number picture ("0", "0.00", "#,##0", "$#,##0.00", "0%", "0.00E+00", ...): the
// value rounded on its decimal digits, halves away from zero; "-" before the whole result only when
// the shown digits are not all zero.
std::string FormatNumberPicture(double value, const std::string& picture);
// A date ("yyyymmdd") under a date picture; an empty picture writes it as "mm/dd/yy"; a blank date
// shows nothing.
std::string FormatDatePicture(const std::string& yyyymmdd, const std::string& picture);

// A typed number: only 0-9 . - + E e are kept and the longest leading number of what is left is read
// (no digits: 0; beyond the range of a double: infinity, which no column takes). Under a percent picture the shown number is the value times 100, so it is divided back.
double ReadTypedNumber(const std::string& text, const std::string& picture);
// A typed date as "yyyymmdd": month, day and year as numbers separated by "/" or "-", or with English
// month names (full or their first three letters, "2-Jan-95" and "January-02-95" too); a month and year
// alone mean its first day; a two-digit year lies in the 1900s. With sixDigits, "010295" is month, day
// and year. Blank text gives "" (a blank date); text that is no date gives nothing.
std::optional<std::string> ReadTypedDate(const std::string& text, bool sixDigits);

// The value kind of a data field (first option digit): 1 numeric, 2 character, 3 date; 0 unknown.
int DataFieldValueKind(const ObjectRecord& field);
// The folder column matches the data field: "C" exactly as wide as the field; "N" min(width, 19) wide
// with the picture's decimals; "D" 8 wide.
bool FolderColumnMatches(Field4 column, const ObjectRecord& field);

// A folder column's value as reports and table views show it: "C" its text (blank stays empty), "N"
// its value under the picture (its own text when the picture is empty), a date under the date picture;
// trimmed.
std::string FormatColumnValue(Field4 column, const std::string& picture);
