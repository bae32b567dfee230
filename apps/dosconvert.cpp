// The conversion to the DOS layout: the source tables opened for reading, the four target tables
// written row by row (the objects through one table of kinds), the value translations, and the checks
// that end the conversion when a value cannot be written as the DOS layout holds it.
#include "apps/dosconvert.h"

#include <array>
#include <cstring>

#include "apps/doslayout.h"
#include "apps/fontmap.h"
#include "common/fileutil.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/forms/msgbox.h"
#include "present/objectload.h"

// Copies the four tables of a Windows file into their DOS counterparts in separate steps: objects,
// screens, folders and definitions, followed by the setup file. Each table step opens source and
// target into shared global structures, walks the source from top to end, appends a blank target
// row and fills it through a RowWriter. The first refused value of a row ends the whole conversion
// with a message. A guard closes the tables after each step, so every step opens what it needs
// again, the objects table included. ConvertFileToDos must prepare the directories and the font
// state first, because the objects step maps a font for each row.
std::string SourceDirectory;
std::string TargetDirectory;
ObjectsTable gWinSTU;
ScreensTable gWinSCR;
FoldersTable gWinDBF;
DefinitionsTable gWinDEF;

namespace {

const char* const kCaption = "Downfold Conversion";

void Report(const std::string& text) { forms::MsgBox(text, forms::MB_ICONEXCLAMATION, kCaption); }

// The numeric value of a text as the old Val read it: blanks, a sign and the leading digits.
long LeadingInteger(const std::string& text) {
    // Only spaces are skipped, and a text without leading digits gives 0: "  -12abc" is -12, "abc"
    // is 0.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    long sign = 1;
    if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? -1 : 1;
    long value = 0;
    // The bound is tested before each digit, so the result has at most nine digits and fits a
    // 32-bit long. Later digits are dropped: "12345678901" gives 123456789.
    for (; i < text.size() && value < 100000000L && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return sign * value;
}

// Writes the fields of one target row; the first value a field refuses is kept for the message.
class RowWriter {
public:
    void text(Field4 field, std::string_view value) { note(f4assign(field, value), field, std::string(value)); }
    void number(Field4 field, long value) { note(f4assign_long(field, value), field, std::to_string(value)); }
    bool failed() const { return !refusedField_.empty(); }
    // "Value <v> Does not Fit Field <F> of File '<file>'"
    std::string message(const std::string& file) const {
        return "Value " + refusedValue_ + " Does not Fit Field " + refusedField_ + " of File '" + file + "'";
    }

private:
    // A refusal does not stop the row: the remaining fields are still assigned, and RowDone asks
    // for the result at the end. Later refusals are ignored so that the message names the first.
    void note(int rc, Field4 field, const std::string& value) {
        if (rc == 0 || failed()) return;
        refusedField_ = FieldNameOf(field);
        // failed() looks at the field name alone, so a refusal with an empty name would be lost
        // without this substitute.
        if (refusedField_.empty()) refusedField_ = "?";
        refusedValue_ = TrimBlanks(value);
    }
    std::string refusedField_, refusedValue_;
};

// Opens one Windows table: the messages of a table in use and of a failed lock, else of a failed open.
Data4 OpenSource(const std::string& path, const char* which, const char* lockMessage, const char* alias) {
    const Data4 table = d4open(gDbHandle, HostPath(path));
    if (table <= 0) {
        // The code is read before it is cleared, as the message depends on it. Clearing keeps this
        // failure from carrying over into later calls on the same database handle.
        const int code = code4errorcode(gDbHandle);
        code4errorcode(gDbHandle, 0);
        Report(code == r4locked ? std::string(which) + " File Already in Use"
                                : "Could Not Open " + std::string(which) + " File '" + path + "'");
        return 0;
    }
    // The lock covers the whole table, so that other users cannot change rows while they are
    // copied. When it fails the table is closed here, as the caller gets 0 and has no handle to
    // close.
    if (d4lock_file(table) != 0) {
        Report(lockMessage);
        d4close(table);
        return 0;
    }
    d4alias_set(table, alias);
    return table;
}

// Every step ends with every table closed, on every road.
struct CloseAllAtEnd {
    // The structures hold field handles of the tables just closed, so they are emptied with them.
    // The call closes all tables of gDbHandle, not just those of the step, so no caller may keep
    // one open across a conversion step. Each step declares the guard before its first open, which
    // covers the early returns too.
    ~CloseAllAtEnd() {
        d4close_all(gDbHandle);
        gWinSTU = ObjectsTable{};
        gWinSCR = ScreensTable{};
        gWinDBF = FoldersTable{};
        gWinDEF = DefinitionsTable{};
        gDOSSTU = DosObjectsTable{};
        gDOSSCR = DosScreensTable{};
        gDOSDBF = DosFoldersTable{};
        gDOSDEF = DosDefinitionsTable{};
    }
};

std::string OptionsTrimmed(const ObjectRecord& o) { return TrimBlanks(o.options); }
// Digit k (1-based) of the options, a blank when there is none.
char Digit(const ObjectRecord& o, int k) {
    return k >= 1 && k <= static_cast<int>(o.options.size()) ? o.options[k - 1] : ' ';
}
std::string Trim(const std::string& s) { return TrimBlanks(s); }

// ---- The value tables of the kinds (index: the position in the kind's dialog list) ------------------------
constexpr std::array<const char*, 9> kDisplayModes = {"640x400x256",   "640x480x256",   "800x600x256",
                                                      "1024x768x256",  "640x400x32767", "640x480x32767",
                                                      "800x600x32767", "320x200x256",   "640x480x16"};
constexpr std::array<const char*, 9> kMenuCommands = {"FILE:PRINT SCREEN",   "FILE:PRINT REPORT", "FILE:PRINT IMAGE",
                                                      "SCREEN:UPDATE ICONS", "SCREEN:OVERVIEW",   "IMAGE:AUTO SHOW",
                                                      "IMAGE:SHOW NAME",     "IMAGE:DELETE",      "IMAGE:OPTIONS"};
constexpr std::array<const char*, 7> kKeyboardActions = {"1040", "1010", "1015", "13", "8", "1030", "1035"};
// The last three places repeat "=", so indexes 6 to 8 are written as a test for equality.
constexpr std::array<const char*, 9> kCompareOperators = {"=", "!=", "<", ">", "<=", ">=", "=", "=", "="};

template <std::size_t N>
const char* Entry(const std::array<const char*, N>& table, long index) {
    // The range is tested on the signed value before the cast; a negative index would otherwise
    // turn into a huge one. The callers must handle the null pointer.
    return index >= 0 && index < static_cast<long>(N) ? table[static_cast<std::size_t>(index)] : nullptr;
}

// One object row being written.
struct ObjectRow {
    // Holds references only, so the record, the base name and the writer must outlive the row; all
    // three belong to the loop in ConvertObjectsToDos or its function.
    const ObjectRecord& o;
    const std::string& base;
    RowWriter& w;
    const DosObjectsTable& d = gDOSSTU;
};

void CommonFields(ObjectRow& r, const std::string& fontFile) {
    const ObjectRecord& o = r.o;
    const DosObjectsTable& d = r.d;
    RowWriter& w = r.w;
    w.text(d.db_ObjName, o.objName);
    w.number(d.db_ObjType, o.objType);
    w.number(d.db_ObjNum, o.objNum);
    w.number(d.db_X1, o.x1);
    w.number(d.db_Y1, o.y1);
    w.number(d.db_X2, o.x2);
    w.number(d.db_Y2, o.y2);
    w.number(d.db_ObjAttr, o.objAttr);
    // Objects and folders store the owner id by different rules: this form takes up to four bytes,
    // while the other tables go through DosFolderOwnerId and its single character.
    w.text(d.db_OwnFID, DosObjectOwnerId(o.ownFID));
    w.number(d.db_OwnPage, o.ownScrn);
    w.text(d.db_Level, std::to_string(o.level));
    w.text(d.db_LinkBut, o.linkButt);
    // No delay is written as -1, not 0. A delay of 2400 becomes 2, while one of 400 rounds to 0
    // and so stays distinct from none.
    w.number(d.db_LinkDel, o.linkDel != 0 ? DosSeconds(o.linkDel) : -1);
    w.text(d.db_ButtImg, o.buttImg);
    w.number(d.db_ModAct, o.modAct);
    w.number(d.db_ObjFGC1, DosColor(o.objFGC));
    w.number(d.db_ObjBGC, DosColor(o.objBGC));
    w.number(d.db_ShowNam, o.showName);
    w.text(d.db_FntName, fontFile);
    w.number(d.db_DrawDel, DosSeconds(o.drawDel));
    w.number(d.db_EraseDe, DosSeconds(o.eraseDel));
    w.number(d.db_WinSize, o.clickOK);
    // From here on come start values that do not depend on the kind. They are written before the
    // kind's own function runs, which overwrites those it needs otherwise.
    w.number(d.db_ObjLen, 5);
    w.number(d.db_ObjFGC2, 0);
    w.text(d.db_OwnDB, r.base);
    // The destination is first the object's own file and screen; GotoKind replaces it.
    w.text(d.db_GotoDB, r.base);
    w.text(d.db_GotoPG, std::to_string(o.ownScrn));
    w.number(d.db_QuesAct, 1);
    w.number(d.db_DataTyp, 2);
    w.number(d.db_AutoPly, 2);
    w.number(d.db_InitDev, 3);
    w.number(d.db_DevCtrl, 1);
    w.number(d.db_TimeOut, -1);
}

// ---- The kinds ----------------------------------------------------------------------------------------------
void TextKind(ObjectRow& r) {
    r.w.text(r.d.db_Text, r.o.commonC[0]);
    r.w.number(r.d.db_TimeOut, r.o.shadowDe);
}
// Writes the two colours again the other way round, over what CommonFields has put there. It
// serves one kind directly and BoxKind as its first step.
void SwappedColours(ObjectRow& r) {
    r.w.number(r.d.db_ObjFGC1, DosColor(r.o.objBGC));
    r.w.number(r.d.db_ObjBGC, DosColor(r.o.objFGC));
}
void BoxKind(ObjectRow& r) {
    SwappedColours(r);
    // Shade 32 writes the same 3 as CommonFields, 0 writes 4, and any other value 5.
    r.w.number(r.d.db_InitDev, r.o.bevelSha == 32 ? 3 : r.o.bevelSha == 0 ? 4 : 5);
}
void DataFieldKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    // Options without leading digits give 0 here, which replaces the 2 from CommonFields.
    r.w.number(r.d.db_DataTyp, LeadingInteger(o.options));
    r.w.number(r.d.db_ObjLen, o.commonN[1]);
    // Three converted colours share one text, joined by a bar and a blank: commonN[0] first, then
    // foreground, then background.
    r.w.text(r.d.db_Text, std::to_string(DosColor(o.commonN[0])) + "| " + std::to_string(DosColor(o.objFGC)) + "| " +
                              std::to_string(DosColor(o.objBGC)));
    r.w.number(r.d.db_QuesAct, o.bevelWid == 3 ? 1 : 2);
}
void ImageFieldKind(ObjectRow& r) {
    // Above 8 the converted background colour from CommonFields stays.
    if (r.o.commonN[0] <= 8) r.w.number(r.d.db_ObjBGC, 3);
    r.w.number(r.d.db_ObjFGC2, OptionsTrimmed(r.o) == "1" ? 2 : 7);
}
void GotoKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    // The order is reversed against the source: commonN[0] = 5 and commonN[2] = 7 give "7;5".
    r.w.text(r.d.db_Text, std::to_string(o.commonN[2]) + ";" + std::to_string(o.commonN[0]));
    r.w.number(r.d.db_TimeOut, o.commonN[1] > 0 ? DosSeconds(o.commonN[1]) : -1);
    // A blank destination file is how "<Current>" is stored.
    const std::string file = Trim(o.commonC[0]);
    // The test uses the trimmed name and exact case; any other name is written as it was read.
    r.w.text(r.d.db_GotoDB, file.empty() || file == "<Current>" ? r.base : o.commonC[0]);
    r.w.text(r.d.db_GotoFID, DosGotoWord(o.commonC[1]));
    r.w.text(r.d.db_GotoPG, DosGotoWord(o.commonC[2]));
    r.w.text(r.d.db_Ques, OptionsTrimmed(o) == "1" ? "Y" : "N");
}
void SoundKind(ObjectRow& r) {
    r.w.text(r.d.db_Text, r.o.fileName);
    // Only "0" selects 4; blank options give 3. RunKind leans the other way: there only "1" gives
    // 3 and blank options give 4.
    r.w.number(r.d.db_InitDev, OptionsTrimmed(r.o) == "0" ? 4 : 3);
}
void VideoKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    // The parts are trimmed before joining, as blanks padding the first would otherwise end up in
    // front of the semicolon.
    r.w.text(r.d.db_Text, Trim(o.commonC[1]) + ";" + Trim(o.commonC[2]));
    r.w.text(r.d.db_AnswFld, o.commonC[0]);
    r.w.text(r.d.db_Answ, o.winName);
    r.w.text(r.d.db_Ques, o.fileName);
    r.w.text(r.d.db_RespDB, o.commonC[3]);
    r.w.number(r.d.db_AutoPly, OptionsTrimmed(o) == "1" ? 1 : 2);
}
void DocumentKind(ObjectRow& r) { r.w.text(r.d.db_Text, Trim(r.o.winName) + ";" + Trim(r.o.fileName)); }
void AnimationKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    r.w.text(r.d.db_Text, Trim(o.fileName) + ";" + std::to_string(o.commonN[0]) + ";" + std::to_string(o.commonN[1]));
    r.w.text(r.d.db_Ques, o.winName);
    r.w.number(r.d.db_QuesAct, OptionsTrimmed(o) == "1" ? 1 : 2);
}
void ViewKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    r.w.text(r.d.db_Ques, o.commonC[0]);
    r.w.text(r.d.db_QuesFld, o.commonC[1]);
    r.w.text(r.d.db_Answ, o.commonC[2]);
    std::string letters;
    // Always writes four letters: options "101" give "YNYN", because a missing digit reads as a
    // blank and counts as not set.
    for (int k = 1; k <= 4; ++k) letters += Digit(o, k) == '1' ? 'Y' : 'N';
    r.w.text(r.d.db_RespDB, letters);
}
void PrintKind(ObjectRow& r) {
    r.w.text(r.d.db_Ques, r.o.commonC[0]);
    r.w.text(r.d.db_QuesFld, r.o.commonC[1]);
    r.w.text(r.d.db_Answ, r.o.commonC[2]);
}
void AnswerKind(ObjectRow& r) {
    r.w.text(r.d.db_Answ, r.o.commonC[0]);
    r.w.text(r.d.db_RespDB, r.o.fileName);
    r.w.text(r.d.db_AnswFld, r.o.fldName);
    // The options are compared as a number here, so "01" counts as 1, which the text comparisons
    // of other kinds would not accept.
    r.w.number(r.d.db_QuesAct, LeadingInteger(r.o.options) == 1 ? 1 : 2);
}
void RunKind(ObjectRow& r) {
    r.w.text(r.d.db_Text, Trim(r.o.fileName));
    r.w.number(r.d.db_InitDev, OptionsTrimmed(r.o) == "1" ? 3 : 4);
}
void DisplayModeKind(ObjectRow& r) {
    // An index outside the table writes nothing, and the field stays blank as the new row brought
    // it.
    if (const char* mode = Entry(kDisplayModes, r.o.commonN[0])) r.w.text(r.d.db_Ques, mode);
}
void CaptureKind(ObjectRow& r) {
    r.w.text(r.d.db_Ques, r.o.fldName);
    // The numbering differs between the layouts: 1 is written as "2", 2 as "3" and 3 as "1". Other
    // values leave the field blank.
    static const char* const answers[] = {"2", "3", "1"};
    const long value = LeadingInteger(r.o.options);
    if (value >= 1 && value <= 3) r.w.text(r.d.db_Answ, answers[value - 1]);
}
void DataKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    r.w.text(r.d.db_Answ, o.fldName);
    // The third digit gives the first letter, the first two digits the second: "101" becomes "Y;A"
    // and "010" becomes "N;D". With "11" or "00" nothing follows the semicolon.
    std::string text = Digit(o, 3) == '1' ? "Y;" : "N;";
    const std::string first = {Digit(o, 1), Digit(o, 2)};
    if (first == "10") text += "A";
    if (first == "01") text += "D";
    r.w.text(r.d.db_Text, text);
}
void CompareKind(ObjectRow& r) {
    const ObjectRecord& o = r.o;
    r.w.text(r.d.db_Text, o.commonC[1]);
    r.w.text(r.d.db_QuesFld, o.fileName);
    r.w.text(r.d.db_Ques, o.fldName);
    const char* op = Entry(kCompareOperators, o.commonN[0]);
    // An index outside the table falls back to equality, so this field is not left blank.
    r.w.text(r.d.db_RespDB, op ? op : "=");
    r.w.text(r.d.db_Answ, o.commonC[2]);
    r.w.text(r.d.db_AnswFld, o.commonC[3]);
}
void KeypadKind(ObjectRow& r) {
    r.w.text(r.d.db_RespDB, r.o.fileName);
    r.w.text(r.d.db_AnswFld, r.o.fldName);
    r.w.number(r.d.db_QuesAct, Digit(r.o, 1) == '1' ? 1 : 2);
    r.w.text(r.d.db_Ques, Digit(r.o, 2) == '1' ? "Y" : "N");
}
void SerialKind(ObjectRow& r) {
    // The first part is cut or padded to exactly ten characters, so commonC[0] starts at the
    // eleventh whatever its length: "AB" is followed by eight blanks.
    std::string first = r.o.commonC[1].substr(0, 10);
    first.resize(10, ' ');
    r.w.text(r.d.db_Text, first + r.o.commonC[0]);
    r.w.text(r.d.db_Ques, r.o.fileName);
}
void MenuKind(ObjectRow& r) {
    if (const char* command = Entry(kMenuCommands, r.o.commonN[0])) r.w.text(r.d.db_Text, command);
}
void KeyboardKind(ObjectRow& r) {
    r.w.text(r.d.db_Ques, r.o.winName);
    // Each code ends with the character 1. Index 0 gives "1010" and "1040", both so ended, then
    // commonC[0]; an index outside the table leaves the second code out.
    std::string text = "1010\x01";
    if (const char* action = Entry(kKeyboardActions, r.o.commonN[0])) text += std::string(action) + "\x01";
    r.w.text(r.d.db_Text, text + r.o.commonC[0]);
}
void WriteKind(ObjectRow& r) {
    r.w.text(r.d.db_Text, r.o.fileName);
    r.w.text(r.d.db_Ques, r.o.fldName);
    const std::string opts = OptionsTrimmed(r.o);
    // Options other than these three leave the answer field blank.
    if (opts == "1") r.w.text(r.d.db_Answ, "O");
    if (opts == "2") r.w.text(r.d.db_Answ, "A");
    if (opts == "3") r.w.text(r.d.db_Answ, "R");
}
void PlaceKind(ObjectRow& r) {
    r.w.text(r.d.db_Ques, r.o.winName);
    r.w.text(r.d.db_Text, r.o.fileName);
    // Shared by kinds 53 and 54, so a change here affects both.
    r.w.number(r.d.db_InitDev, Digit(r.o, 1) == '1' ? 3 : 4);
}

// The kinds whose fields go beyond the common ones; every other kind writes the common fields only.
struct KindRow {
    // Ties an object type to the function that adds its fields; a new kind needs a function and a
    // row in the table below.
    int kind;
    void (*write)(ObjectRow&);
};
// The rows may stand in any order, but each kind may appear only once: the search does not stop at
// a match, so a second row for a kind would run as well.
constexpr KindRow kKindRows[] = {
    {40, TextKind},     {25, BoxKind},       {35, SwappedColours}, {10, DataFieldKind}, {5, ImageFieldKind},
    {15, GotoKind},     {51, SoundKind},     {60, VideoKind},      {75, DocumentKind},  {55, AnimationKind},
    {85, ViewKind},     {90, PrintKind},     {20, AnswerKind},     {48, RunKind},       {70, DisplayModeKind},
    {120, CaptureKind}, {100, DataKind},     {150, CompareKind},   {115, KeypadKind},   {155, SerialKind},
    {185, MenuKind},    {190, KeyboardKind}, {170, WriteKind},     {53, PlaceKind},     {54, PlaceKind},
};

// The folder id in the single-character form, or the message that ends the conversion.
bool WriteFolderId(RowWriter& w, Field4 field, std::int32_t id, const std::string& base) {
    std::string bytes;
    // An id outside 0 to 255 has no single-character form. It is reported here and not through the
    // RowWriter, so the caller must return at once without asking RowDone.
    if (!DosFolderOwnerId(id, bytes)) {
        Report("Folder Id " + std::to_string(id) + " Cannot be Written in the DOS Layout of File '" + base + "'");
        return false;
    }
    w.text(field, bytes);
    return true;
}

// Called after the last field of a row, when the writer knows whether any assignment was refused.
bool RowDone(const RowWriter& w, const std::string& base) {
    if (!w.failed()) return true;
    Report(w.message(base));
    return false;
}

// The source field's value as the DOS column's text: characters as they are, numbers by their whole part,
// dates as mm/dd/yy.
std::string ColumnText(Field4 source) {
    // The type of the source field decides, not that of the target, so a number or date is
    // reshaped even where the DOS column is plain text.
    const std::string text = FieldText(source);
    switch (f4type(source)) {
    case 'N':
    case 'F': return DosWholeNumberText(text);
    case 'D': return DosDateText(text);
    default: return text;
    }
}

// For the source fields from the first'th on, the DOS column of the same name (0 when it has none).
std::vector<std::pair<Field4, Field4>> MatchingColumns(Data4 source, Data4 target, int first) {
    // A missing name is an ordinary result here, so the guard has to stand before the first
    // lookup; it lasts until the function returns.
    FieldNameErrorsOff quiet;
    std::vector<std::pair<Field4, Field4>> pairs;
    // Field numbers start at 1, so the last one equals the field count and the bound is inclusive.
    // A source field without a partner is skipped.
    for (int j = first; j <= d4num_fields(source); ++j) {
        const Field4 from = d4field_j(source, j);
        if (const Field4 to = d4field(target, FieldNameOf(from))) pairs.emplace_back(from, to);
    }
    return pairs;
}

}  // namespace

// ---- Translations -----------------------------------------------------------------------------------------------

long DosColor(std::int32_t windowsColor) {
    // Going through an unsigned 16-bit value keeps the result between 0 and 65535, so a set top
    // bit cannot make it negative in the wider type.
    return static_cast<std::uint16_t>(obutil::C888TO555(static_cast<std::uint32_t>(windowsColor)));
}

// The division is done in floating point so that the fraction is still there to round: 2600 gives
// 3, where whole division would give 2.
long DosSeconds(std::int32_t milliseconds) { return RoundToWhole(milliseconds / 1000.0); }

std::string DosObjectOwnerId(std::int32_t folderId) {
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    obutil::L2BIN(folderId, bytes);
    // A leading zero byte returns the four bytes raw. The length is given explicitly because a
    // construction from the pointer alone would stop at that zero.
    if (bytes[0] == 0) return std::string(reinterpret_cast<const char*>(bytes), 4);
    std::string text;
    // Otherwise the bytes up to the first zero are kept and blanks fill the rest: 65, 0, 0, 0
    // becomes "A" and three blanks.
    for (std::uint8_t b : bytes) {
        if (b == 0) break;
        text += static_cast<char>(b);
    }
    text.resize(4, ' ');
    return text;
}

bool DosFolderOwnerId(std::int32_t folderId, std::string& bytes) {
    // Id 65 gives "A" and three blanks, and id 0 gives four blanks. A refused id leaves bytes
    // unchanged.
    if (folderId < 0 || folderId > 255) return false;
    bytes = folderId == 0 ? std::string(4, ' ') : std::string(1, static_cast<char>(folderId)) + "   ";
    return true;
}

std::string DosDateText(const std::string& d) {
    // Expects year, month and day as eight digits: "19970305" becomes "03/05/97". A blank or short
    // text gives the empty date with its slashes, and the length test keeps the cuts below within
    // the text.
    if (d.size() < 8 || TrimBlanks(d).empty()) return "  /  /  ";
    return d.substr(4, 2) + "/" + d.substr(6, 2) + "/" + d.substr(2, 2);
}

std::string DosWholeNumberText(const std::string& numberText) {
    const std::string t = TrimBlanks(numberText);
    // The fraction is cut off, not rounded: "12.75" gives "12". Without a point the whole text is
    // taken, and ".5", which leaves nothing before the point, gives "0".
    const std::string whole = t.substr(0, t.find('.'));
    return whole.empty() || whole == "-" || whole == "+" ? "0" : whole;
}

std::string DosGotoWord(const std::string& text) {
    // Only the four words in angle brackets are translated, in any case: " <next> " gives "NEXT".
    // Anything else, such as a number, comes back unchanged and untrimmed.
    const std::string word = UpperCase(TrimBlanks(text));
    for (const char* w : {"NEXT", "PREVIOUS", "FIRST", "LAST"})
        if (word == "<" + std::string(w) + ">") return w;
    return text;
}

std::string TableBaseName(const std::string& path) {
    std::string name = path;
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The directory is gone by now, so a dot in a directory name cannot be mistaken for the
    // extension. The last dot counts: "C:\OUT\demo.v1.stu" gives "DEMO.V1".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return UpperCase(TrimBlanks(name));
}

// ---- Source tables ----------------------------------------------------------------------------------------------

bool OpenWindowsObjectsTable(const std::string& source) {
    // Emptied first, so that a failed open leaves no handles of an earlier table behind. The
    // source path comes without an extension, which each opener adds itself.
    gWinSTU = ObjectsTable{};
    gWinSTU.table = OpenSource(source + ".STU", "STU", "Error in Locking STU File", "gWinSTU");
    if (!gWinSTU.table) return false;
    // Each slot names a field and the member that receives its handle, so the list alone decides
    // what is bound. It needs the open table, hence the test before it.
    for (const auto& slot : kObjectsFields) gWinSTU.*slot.handle = d4field(gWinSTU.table, slot.def.name);
    return true;
}

bool OpenWindowsScreensTable(const std::string& source) {
    gWinSCR = ScreensTable{};
    const Data4 t = OpenSource(source + ".SCR", "SCR", "Error in Locking SCR file", "gWinSCR");
    if (!t) return false;
    gWinSCR.table = t;
    BindScreensFields(gWinSCR);
    return true;
}

bool OpenWindowsFoldersTable(const std::string& source) {
    gWinDBF = FoldersTable{};
    const Data4 t = OpenSource(source + ".DBF", "DBF", "Error in Locking DBF File", "gWinDBF");
    if (!t) return false;
    gWinDBF.table = t;
    // Two fields are bound by name; the folder step finds the others through MatchingColumns.
    gWinDBF.dbOwnFID = d4field(t, "dbOwnFID");
    gWinDBF.dbGotoFID = d4field(t, "dbGotoFID");
    return true;
}

bool OpenWindowsDefinitionsTable(const std::string& source) {
    gWinDEF = DefinitionsTable{};
    const Data4 t = OpenSource(source + ".DEF", "DEF", "Error in Locking DEF File", "gWinDEF");
    if (!t) return false;
    gWinDEF.table = t;
    BindDefinitionsFields(gWinDEF);
    return true;
}

// ---- The steps --------------------------------------------------------------------------------------------------

bool ConvertObjectsToDos(const std::string& source, const std::string& destination) {
    CloseAllAtEnd closing;
    const std::string base = TableBaseName(destination);
    // The target is opened only after the source, so a source that is missing or in use ends the
    // step before the target is touched.
    if (!OpenWindowsObjectsTable(source) || !OpenDosObjectsTable(destination)) return false;
    // Tag 0 means no index order: the rows are read and written in the order in which they are
    // stored.
    d4tag_select(gWinSTU.table, 0);
    ObjectRecord o;
    for (int rc = d4top(gWinSTU.table); rc == r4success && !d4eof(gWinSTU.table); rc = d4skip(gWinSTU.table, 1)) {
        // Assignments go to the current row, so the new one must exist before the first field is
        // written. Fields that neither the common part nor the kind writes stay blank.
        if (d4append_blank(gDOSSTU.table) != 0) {
            Report("Could Not Add a Row to the STU File of File '" + base + "'");
            return false;
        }
        ReadObjectRow(gWinSTU, o);
        const FontRequest font{o.fntName, o.fntSize, o.fntStyle};
        const std::string fontFile = MapWindowsFont(font);
        ProvideDosFont(font, fontFile);
        RowWriter w;
        ObjectRow row{o, base, w};
        // Must run before the kind's function: in the other order the common values would
        // overwrite what the kind has written.
        CommonFields(row, fontFile);
        for (const KindRow& k : kKindRows)
            if (k.kind == o.objType) k.write(row);
        // Rows written before the refused one stay in the target; returning false only ends the
        // conversion.
        if (!RowDone(w, base)) return false;
    }
    return true;
}

bool ConvertScreensToDos(const std::string& source, const std::string& destination) {
    CloseAllAtEnd closing;
    const std::string base = TableBaseName(destination);
    if (!OpenWindowsScreensTable(source) || !OpenDosScreensTable(destination)) return false;
    const ScreensTable& s = gWinSCR;
    const DosScreensTable& d = gDOSSCR;
    for (int rc = d4top(s.table); rc == r4success && !d4eof(s.table); rc = d4skip(s.table, 1)) {
        d4append_blank(d.table);
        RowWriter w;
        w.text(d.db_OwnDB, base);
        if (!WriteFolderId(w, d.db_OwnFID, static_cast<std::int32_t>(f4long(s.dbOwnFID)), base)) return false;
        w.number(d.db_OwnPage, f4int(s.dbOwnScrn));
        w.number(d.db_IconID, f4long(s.dbIconID));
        w.number(d.db_Flag, f4int(s.dbFlag));
        // The flag becomes a letter, and any value other than 1 counts as "F".
        w.text(d.db_Regen, f4int(s.dbRegen) == 1 ? "T" : "F");
        const std::string background = FieldText(s.dbBackGrnd);
        // A colour background is a word and a number in one text, and the number has to be
        // converted like any other colour. The word is matched in any case and written as "Color";
        // other backgrounds are copied as text.
        if (UpperCase(background.substr(0, 5)) == "COLOR")
            w.text(d.db_Backgrn,
                   "Color" + std::to_string(DosColor(static_cast<std::int32_t>(LeadingInteger(background.substr(5))))));
        else
            w.text(d.db_Backgrn, background);
        if (!RowDone(w, base)) return false;
    }
    return true;
}

bool ConvertFoldersToDos(const std::string& source, const std::string& destination) {
    CloseAllAtEnd closing;
    const std::string base = TableBaseName(destination);
    // The objects table supplies no rows here: it is open because opening the target takes its
    // handle.
    if (!OpenWindowsFoldersTable(source) || !OpenWindowsObjectsTable(source) ||
        !OpenDosFoldersTable(destination, gWinSTU.table))
        return false;
    const FoldersTable& s = gWinDBF;
    const DosFoldersTable& d = gDOSDBF;
    // The pairs are found once, as they hold for all rows. Matching starts at the fourth field;
    // the two id fields are written separately in the loop.
    const auto columns = MatchingColumns(s.table, d.table, 4);
    for (int rc = d4top(s.table); rc == r4success && !d4eof(s.table); rc = d4skip(s.table, 1)) {
        d4append_blank(d.table);
        RowWriter w;
        if (!WriteFolderId(w, d.db_OwnFID, static_cast<std::int32_t>(f4long(s.dbOwnFID)), base)) return false;
        w.text(d.db_GotoFID, FieldText(s.dbGotoFID));
        for (const auto& [from, to] : columns) w.text(to, ColumnText(from));
        if (!RowDone(w, base)) return false;
    }
    return true;
}

bool ConvertDefinitionsToDos(const std::string& source, const std::string& destination) {
    CloseAllAtEnd closing;
    const std::string base = TableBaseName(destination);
    if (!OpenWindowsDefinitionsTable(source) || !OpenWindowsObjectsTable(source) ||
        !OpenDosDefinitionsTable(destination, gWinSTU.table))
        return false;
    const DefinitionsTable& s = gWinDEF;
    const DosDefinitionsTable& d = gDOSDEF;
    // A field before the nineteenth reaches the target only through the direct writes in the loop.
    const auto columns = MatchingColumns(s.table, d.table, 19);
    // The position in these arrays is the position in the target's arrays, so dbHddr1 goes to
    // Hddr[0] and dbFtr3 to Ftr[2].
    const Field4 headers[5] = {s.dbHddr1, s.dbHddr2, s.dbHddr3, s.dbHddr4, s.dbHddr5};
    const Field4 footers[3] = {s.dbFtr1, s.dbFtr2, s.dbFtr3};
    for (int rc = d4top(s.table); rc == r4success && !d4eof(s.table); rc = d4skip(s.table, 1)) {
        d4append_blank(d.table);
        RowWriter w;
        w.text(d.Type, FieldText(s.dbType));
        w.text(d.Name, FieldText(s.dbName));
        for (int i = 0; i < 5; ++i) w.text(d.Hddr[i], FieldText(headers[i]));
        for (int i = 0; i < 3; ++i) w.text(d.Ftr[i], FieldText(footers[i]));
        w.number(d.Top_Margin, f4long(s.dbTpMargin));
        w.number(d.Bot_Margin, f4long(s.dbBtMargin));
        w.number(d.Lt_Margin, f4long(s.dbLtMargin));
        w.number(d.Rt_Margin, f4long(s.dbRtMargin));
        w.number(d.Lines, f4long(s.dbLines));
        w.number(d.Spaces, f4long(s.dbSpaces));
        // The text is taken as it stands, without the reshaping by type that the folder step does
        // through ColumnText.
        for (const auto& [from, to] : columns) w.text(to, FieldText(from));
        if (!RowDone(w, base)) return false;
    }
    return true;
}

bool ConvertFileToDos(const std::string& source, const std::string& destination) {
    std::string s = source, d = destination, name, ext;
    // Only the directories are kept; name and ext are scratch variables that the second call
    // overwrites.
    SplitPath(s, SourceDirectory, name, ext);
    SplitPath(d, TargetDirectory, name, ext);
    // The reset comes before the load, so that the table just loaded is not wiped and nothing from
    // an earlier conversion is carried along.
    ResetFontState();
    LoadFontTable();
    // The chain stops at the first step that fails, so the setup file is written only after all
    // four tables have been converted.
    return ConvertObjectsToDos(source, destination) && ConvertScreensToDos(source, destination) &&
           ConvertFoldersToDos(source, destination) && ConvertDefinitionsToDos(source, destination) &&
           WriteDosSetupFile(source, destination);
}
