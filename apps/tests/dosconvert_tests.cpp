// The conversion to the DOS layout: every translation by itself, each kind's fields on one object row,
// the column lists and rows of the folders and definitions tables, the screens table, SETUP.OB, and the
// conversion ending with its message when a table cannot be opened, a folder id has no DOS form or a
// number does not fit its field.
#include "apps/dosconvert.h"
#include "apps/doslayout.h"
#include "apps/fontmap.h"
#include "dos_fixture.h"
#include "platform/profile/profile.h"

namespace {

using Names = std::vector<std::string>;

// Builds the string code by code, so zero bytes stay part of it; a string literal such as "\0\1"
// passed as a C string would end at its first zero. Bytes({0, 1, 0, 0}) is four characters long,
// and 255 becomes the single byte 0xFF.
std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

// Based on AppsTest rather than DosTest: these translations are plain calls on values, so neither
// the font table, the DOSRT folder nor the fake font generator has to be set up.
class DosTranslations : public AppsTest {};

TEST_F(DosTranslations, ValuesTakeTheirDosForms) {
    // Milliseconds become whole seconds, and an exact half goes to the even neighbour: 1500 and
    // 2500 both give 2, 3500 gives 4 and 500 gives 0. Adding 500 and dividing would fail on 500
    // and 2500.
    const std::pair<int, long> seconds[] = {{0, 0},    {499, 0},  {500, 0},  {1499, 1},
                                            {1500, 2}, {2500, 2}, {3500, 4}, {-1500, -2}};
    for (const auto& [ms, s] : seconds) EXPECT_EQ(DosSeconds(ms), s) << ms;

    // Four bytes, lowest first. With a nonzero low byte, blanks take over from the first zero byte
    // on: 261 is 5, 1, 0, 0 and becomes 5, 1 and two blanks. With a zero low byte the four bytes
    // stay raw, as for 0 and 256. 65543 is 7, 0, 1, 0, so its third byte is lost and it reads the
    // same as 7.
    const std::pair<std::int32_t, std::string> objectIds[] = {
        {0, Bytes({0, 0, 0, 0})},       {5, Bytes({5, ' ', ' ', ' '})},    {256, Bytes({0, 1, 0, 0})},
        {261, Bytes({5, 1, ' ', ' '})}, {0x01020304, Bytes({4, 3, 2, 1})}, {65536 + 7, Bytes({7, ' ', ' ', ' '})}};
    for (const auto& [id, bytes] : objectIds) EXPECT_EQ(DosObjectOwnerId(id), bytes) << id;

    // Unlike the owner id of an object, folder 0 is four blanks here and not four zero bytes. Ids
    // 1 to 255 are one byte followed by three blanks.
    const std::pair<std::int32_t, std::string> folderIds[] = {
        {0, "    "}, {5, Bytes({5, ' ', ' ', ' '})}, {255, Bytes({255, ' ', ' ', ' '})}};
    for (const auto& [id, bytes] : folderIds) {
        std::string out;
        EXPECT_TRUE(DosFolderOwnerId(id, out)) << id;
        EXPECT_EQ(out, bytes) << id;
    }
    // One byte is all this form has for the id, so 256 is the first value refused, and negative
    // ids are refused too. What is left in out after a refusal is not checked.
    for (std::int32_t id : {256, 1000, -1}) {
        std::string out;
        EXPECT_FALSE(DosFolderOwnerId(id, out)) << id;
    }

    // Red in the low byte; the DOS colour has red in bits 10-14.
    const std::pair<std::int32_t, long> colours[] = {{0xFFFFFF, 32767}, {0, 0},          {0xFF0000, 31},
                                                     {0xFF, 31744},     {0xFFFF, 32736}, {0x808000, 528}};
    // Each channel goes from eight bits to five. 0x808000 has blue 128, green 128 and red 0; 128
    // becomes 16, so the result is 16 * 32 + 16 = 528. 0xFFFF is full red and green: 31744 + 992 =
    // 32736.
    for (const auto& [c, v] : colours) EXPECT_EQ(DosColor(c), v) << std::hex << c;

    // A blank date keeps its slashes, so the text is eight characters wide with or without a date.
    EXPECT_EQ(DosDateText("19950704"), "07/04/95");
    EXPECT_EQ(DosDateText("        "), "  /  /  ");
    // Decimals are cut off, not rounded, and the cut goes towards zero: 12.75 gives 12 and -3.50
    // gives -3. The blanks that right-align the number go as well.
    EXPECT_EQ(DosWholeNumberText("   12.75"), "12");
    EXPECT_EQ(DosWholeNumberText(" -3.50"), "-3");
    EXPECT_EQ(DosWholeNumberText("     7"), "7");
    // Direction words lose their brackets and outer blanks and are put in capitals. <Current> is
    // not one of them and comes back as it was, and so does a plain folder name, with its trailing
    // blanks.
    EXPECT_EQ(DosGotoWord(" <next> "), "NEXT");
    EXPECT_EQ(DosGotoWord("<PREVIOUS>"), "PREVIOUS");
    EXPECT_EQ(DosGotoWord("<Current>"), "<Current>");
    EXPECT_EQ(DosGotoWord("WELCOME        "), "WELCOME        ");

    // The name starts after the last slash or backslash and ends before its last dot, in capitals
    // and without outer blanks. So the dot in the directory a.b is no extension, and Z.W.STU keeps
    // its first dot.
    const std::pair<const char*, const char*> bases[] = {{"SHOW.DOS\\DEMO", "DEMO"}, {"C:\\M\\demo.STU", "DEMO"},
                                                         {"/tmp/a.b/tour", "TOUR"},  {"C:\\X\\Z.W.STU", "Z.W"},
                                                         {" demo ", "DEMO"},         {"DEMO", "DEMO"}};
    for (const auto& [path, base] : bases) EXPECT_EQ(TableBaseName(path), base) << path;
}

TEST_F(DosTranslations, TheSetupLinesFollowTheSettings) {
    // The desk colour may be hexadecimal with &H or decimal, and a picture name such as desk.tga
    // counts as 0. The outline is decided by the first four letters, whatever their case: TRUEISH
    // gives YES, while Tru is too short and gives NO. The frame width is passed through.
    struct Case {
        const char* desk;
        const char* outline;
        long frame;
        const char* lines;
    } cases[] = {
        {"&H808000", "True", 8, "OB_DESKCOLOR=528\r\nOB_SHOW_IMG_OUTLINE=YES\r\nOB_FRAMEWIDTH=8\r\n"},
        {"&HFFFF", "false", 3, "OB_DESKCOLOR=32736\r\nOB_SHOW_IMG_OUTLINE=NO\r\nOB_FRAMEWIDTH=3\r\n"},
        {"desk.tga", "TRUEISH", 0, "OB_DESKCOLOR=0\r\nOB_SHOW_IMG_OUTLINE=YES\r\nOB_FRAMEWIDTH=0\r\n"},
        {"0", "Tru", 12, "OB_DESKCOLOR=0\r\nOB_SHOW_IMG_OUTLINE=NO\r\nOB_FRAMEWIDTH=12\r\n"},
        {"255", "True", 8, "OB_DESKCOLOR=31744\r\nOB_SHOW_IMG_OUTLINE=YES\r\nOB_FRAMEWIDTH=8\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(DosSetupLines(c.desk, c.outline, c.frame), c.lines) << c.desk;
}

class DosConversion : public DosTest {
protected:
    // A path without extension: the writers and the conversion add .STU, .SCR, .DBF and .DEF
    // themselves.
    std::string Source() const { return path("SRC"); }
    // The last part of this path is also data: DEMO turns up as the owner file in the converted
    // rows and in the texts of the messages.
    std::string Target() const { return path("out/DEMO"); }
    // Every row of the named fields at full width.
    static std::vector<Names> Raw(const std::string& path, const Names& fields) {
        std::vector<Names> rows;
        const Data4 t = d4open(gDbHandle, path);
        if (t <= 0) {
            // The handle is shared with the conversion, so the error of a failed open is cleared
            // here. The caller gets an empty list, which then fails its comparison.
            code4errorcode(gDbHandle, 0);
            return rows;
        }
        // An empty table ends the loop at once, because d4top then does not report success or
        // leaves the table at its end.
        for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1)) {
            Names row;
            // The text is not trimmed, since for owner ids the blanks count: ReadTable drops
            // trailing ones, which would make folder 0, four blanks, look like an empty field.
            for (const std::string& f : fields) row.push_back(FieldText(d4field(t, f)));
            rows.push_back(row);
        }
        d4close(t);
        return rows;
    }
};

// One object of a kind: its Windows fields and what some DOS fields must hold.
struct KindCase {
    const char* what;
    // Fields left out here stay blank in the Windows row, so a case also shows what the conversion
    // does with blanks.
    Row windows;
    // Only the fields named here are compared; a case says nothing about the others. Numbers are
    // given without their leading blanks.
    std::vector<std::pair<const char*, std::string>> dos;
};

// All the cases become rows of one objects table that is converted once. Row i of the result
// therefore belongs to case i, and one failed conversion fails them all.
TEST_F(DosConversion, EachKindWritesItsFields) {
    // Box and circle swap their colours: a box with foreground 255 has 31744 in db_ObjBGC, and its
    // background 16711680 gives 31 in db_ObjFGC1. A zero link delay becomes -1, while 1500 becomes
    // 2. Option digits turn into letters, 1010 into YNYN. The serial text pads AB to ten
    // characters before XYZ. The keyboard text is split into two literals because \x takes every
    // hexadecimal digit after it, and would swallow the 13.
    const KindCase cases[] = {
        {"common fields of a local object",
         {{"dbObjType", "45"},
          {"dbObjName", "Quit"},
          {"dbObjNum", "17"},
          {"dbOwnFID", "5"},
          {"dbOwnScrn", "3"},
          {"dbLevel", "4"},
          {"dbX1", "10"},
          {"dbY2", "479"},
          {"dbObjAttr", "2"},
          {"dbObjFGC", "16777215"},
          {"dbObjBGC", "255"},
          {"dbLinkButt", "NEXT"},
          {"dbLinkDel", "1500"},
          {"dbDrawDel", "2500"},
          {"dbEraseDel", "500"},
          {"dbClickOK", "1"},
          {"dbShowName", "1"},
          {"dbModAct", "2"},
          {"dbButtImg", "IMAGES\\Q.TGA"},
          {"dbFntName", "Arial"},
          {"dbFntSize", "12"}},
         {{"db_ObjName", "Quit"},
          {"db_ObjNum", "17"},
          {"db_ObjType", "45"},
          {"db_OwnFID", Bytes({5, ' ', ' ', ' '})},
          {"db_OwnPage", "3"},
          {"db_Level", "4"},
          {"db_X1", "10"},
          {"db_Y2", "479"},
          {"db_ObjAttr", "2"},
          {"db_ObjFGC1", "32767"},
          {"db_ObjBGC", "31744"},
          {"db_LinkBut", "NEXT"},
          {"db_LinkDel", "2"},
          {"db_DrawDel", "2"},
          {"db_EraseDe", "0"},
          {"db_WinSize", "1"},
          {"db_ShowNam", "1"},
          {"db_ModAct", "2"},
          {"db_ButtImg", "IMAGES\\Q.TGA"},
          {"db_FntName", "ALDE11N.FPK"},
          {"db_ObjLen", "5"},
          {"db_ObjFGC2", "0"},
          {"db_OwnDB", "DEMO"},
          {"db_GotoDB", "DEMO"},
          {"db_GotoPG", "3"},
          {"db_QuesAct", "1"},
          {"db_DataTyp", "2"},
          {"db_AutoPly", "2"},
          {"db_InitDev", "3"},
          {"db_DevCtrl", "1"},
          {"db_TimeOut", "-1"},
          {"db_Ver300", ""}}},
        {"a global object and no link delay",
         {{"dbObjType", "40"}, {"dbOwnFID", "0"}, {"dbLinkDel", "0"}, {"dbCommon1C", "Hello"}, {"dbShadowDe", "2"}},
         {{"db_OwnFID", Bytes({0, 0, 0, 0})}, {"db_LinkDel", "-1"}, {"db_Text", "Hello"}, {"db_TimeOut", "2"}}},
        {"folder 256: four bytes as they are",
         {{"dbObjType", "40"}, {"dbOwnFID", "256"}},
         {{"db_OwnFID", Bytes({0, 1, 0, 0})}}},
        {"box",
         {{"dbObjType", "25"}, {"dbObjFGC", "255"}, {"dbObjBGC", "16711680"}, {"dbBevelSha", "32"}},
         {{"db_ObjFGC1", "31"}, {"db_ObjBGC", "31744"}, {"db_InitDev", "3"}}},
        {"box without shade", {{"dbObjType", "25"}, {"dbBevelSha", "0"}}, {{"db_InitDev", "4"}}},
        {"circle",
         {{"dbObjType", "35"}, {"dbObjFGC", "255"}, {"dbObjBGC", "0"}},
         {{"db_ObjFGC1", "0"}, {"db_ObjBGC", "31744"}}},
        {"data field",
         {{"dbObjType", "10"},
          {"dbObjNum", "21"},
          {"dbOptions", "1"},
          {"dbCommon2N", "12"},
          {"dbCommon1N", "255"},
          {"dbObjFGC", "16777215"},
          {"dbObjBGC", "0"},
          {"dbBevelWid", "3"}},
         {{"db_DataTyp", "1"}, {"db_ObjLen", "12"}, {"db_Text", "31744| 32767| 0"}, {"db_QuesAct", "1"}}},
        {"image field",
         {{"dbObjType", "5"}, {"dbObjNum", "22"}, {"dbCommon1N", "8"}, {"dbOptions", "1"}, {"dbObjBGC", "255"}},
         {{"db_ObjBGC", "3"}, {"db_ObjFGC2", "2"}}},
        {"framed image field",
         {{"dbObjType", "5"}, {"dbObjNum", "23"}, {"dbCommon1N", "9"}, {"dbOptions", "2"}, {"dbObjBGC", "255"}},
         {{"db_ObjBGC", "31744"}, {"db_ObjFGC2", "7"}}},
        {"goto <Current> <NEXT>",
         {{"dbObjType", "15"},
          {"dbCommon1C", "<Current>"},
          {"dbCommon2C", "<next>"},
          {"dbCommon3C", "<LAST>"},
          {"dbCommon3N", "5"},
          {"dbCommon1N", "2"},
          {"dbCommon2N", "1500"},
          {"dbOptions", "1"}},
         {{"db_GotoDB", "DEMO"},
          {"db_GotoFID", "NEXT"},
          {"db_GotoPG", "LAST"},
          {"db_Text", "5;2"},
          {"db_TimeOut", "2"},
          {"db_Ques", "Y"}}},
        {"goto with a blank destination file",
         {{"dbObjType", "15"}, {"dbCommon2C", "WELCOME"}, {"dbCommon3C", "2"}},
         {{"db_GotoDB", "DEMO"},
          {"db_GotoFID", "WELCOME"},
          {"db_GotoPG", "2"},
          {"db_TimeOut", "-1"},
          {"db_Ques", "N"}}},
        {"goto another file", {{"dbObjType", "15"}, {"dbCommon1C", "TOUR"}}, {{"db_GotoDB", "TOUR"}}},
        {"sound",
         {{"dbObjType", "51"}, {"dbFileName", "SOUND\\A.WAV"}, {"dbOptions", "0"}},
         {{"db_Text", "SOUND\\A.WAV"}, {"db_InitDev", "4"}}},
        {"video",
         {{"dbObjType", "60"},
          {"dbCommon1C", "C1"},
          {"dbCommon2C", " A "},
          {"dbCommon3C", "B"},
          {"dbCommon4C", "C4"},
          {"dbWinName", "WIN"},
          {"dbFileName", "MPEG\\V.MPG"},
          {"dbOptions", "1"}},
         {{"db_Text", "A;B"},
          {"db_AnswFld", "C1"},
          {"db_Answ", "WIN"},
          {"db_Ques", "MPEG\\V.MPG"},
          {"db_RespDB", "C4"},
          {"db_AutoPly", "1"}}},
        {"document",
         {{"dbObjType", "75"}, {"dbWinName", "W"}, {"dbFileName", "TEXT\\D.TXT"}},
         {{"db_Text", "W;TEXT\\D.TXT"}}},
        {"animation",
         {{"dbObjType", "55"},
          {"dbFileName", "F.FLI"},
          {"dbCommon1N", "3"},
          {"dbCommon2N", "4"},
          {"dbWinName", "AW"},
          {"dbOptions", "1"}},
         {{"db_Text", "F.FLI;3;4"}, {"db_Ques", "AW"}, {"db_QuesAct", "1"}}},
        {"view",
         {{"dbObjType", "85"}, {"dbCommon1C", "S"}, {"dbCommon2C", "O"}, {"dbCommon3C", "T"}, {"dbOptions", "1010"}},
         {{"db_Ques", "S"}, {"db_QuesFld", "O"}, {"db_Answ", "T"}, {"db_RespDB", "YNYN"}}},
        {"print",
         {{"dbObjType", "90"}, {"dbCommon1C", "R"}, {"dbCommon2C", "S"}, {"dbCommon3C", "O"}},
         {{"db_Ques", "R"}, {"db_QuesFld", "S"}, {"db_Answ", "O"}}},
        {"answer",
         {{"dbObjType", "20"}, {"dbCommon1C", "ANS"}, {"dbFileName", "F"}, {"dbFldName", "FLD"}, {"dbOptions", "1"}},
         {{"db_Answ", "ANS"}, {"db_RespDB", "F"}, {"db_AnswFld", "FLD"}, {"db_QuesAct", "1"}}},
        {"run",
         {{"dbObjType", "48"}, {"dbFileName", " EXEC\\R.EXE"}, {"dbOptions", "2"}},
         {{"db_Text", "EXEC\\R.EXE"}, {"db_InitDev", "4"}}},
        {"display mode 1", {{"dbObjType", "70"}, {"dbCommon1N", "1"}}, {{"db_Ques", "640x480x256"}}},
        {"display mode 9", {{"dbObjType", "70"}, {"dbCommon1N", "9"}}, {{"db_Ques", ""}}},
        {"capture",
         {{"dbObjType", "120"}, {"dbFldName", "P3"}, {"dbOptions", "2"}},
         {{"db_Ques", "P3"}, {"db_Answ", "3"}}},
        {"capture 4", {{"dbObjType", "120"}, {"dbOptions", "4"}}, {{"db_Answ", ""}}},
        {"data 101",
         {{"dbObjType", "100"}, {"dbFldName", "F"}, {"dbOptions", "101"}},
         {{"db_Answ", "F"}, {"db_Text", "Y;A"}}},
        {"data 011", {{"dbObjType", "100"}, {"dbOptions", "011"}}, {{"db_Text", "Y;D"}}},
        {"data 000", {{"dbObjType", "100"}, {"dbOptions", "000"}}, {{"db_Text", "N;"}}},
        {"compare",
         {{"dbObjType", "150"},
          {"dbCommon1N", "1"},
          {"dbCommon2C", "V"},
          {"dbFileName", "CF"},
          {"dbFldName", "FLD"},
          {"dbCommon3C", "YES"},
          {"dbCommon4C", "NO"}},
         {{"db_Text", "V"},
          {"db_QuesFld", "CF"},
          {"db_Ques", "FLD"},
          {"db_RespDB", "!="},
          {"db_Answ", "YES"},
          {"db_AnswFld", "NO"}}},
        {"compare 7", {{"dbObjType", "150"}, {"dbCommon1N", "7"}}, {{"db_RespDB", "="}}},
        {"keypad",
         {{"dbObjType", "115"}, {"dbFileName", "KF"}, {"dbFldName", "KD"}, {"dbOptions", "11"}},
         {{"db_RespDB", "KF"}, {"db_AnswFld", "KD"}, {"db_QuesAct", "1"}, {"db_Ques", "Y"}}},
        {"keypad 01", {{"dbObjType", "115"}, {"dbOptions", "01"}}, {{"db_QuesAct", "2"}, {"db_Ques", "Y"}}},
        {"serial",
         {{"dbObjType", "155"}, {"dbCommon2C", "AB"}, {"dbCommon1C", "XYZ"}, {"dbFileName", "S.TXT"}},
         {{"db_Text", "AB        XYZ"}, {"db_Ques", "S.TXT"}}},
        {"menu", {{"dbObjType", "185"}, {"dbCommon1N", "4"}}, {{"db_Text", "SCREEN:OVERVIEW"}}},
        {"keyboard",
         {{"dbObjType", "190"}, {"dbWinName", "KW"}, {"dbCommon1N", "3"}, {"dbCommon1C", "T"}},
         {{"db_Ques", "KW"},
          {"db_Text",
           "1010\x01"
           "13\x01T"}}},
        {"keyboard without action",
         {{"dbObjType", "190"}, {"dbCommon1N", "9"}, {"dbCommon1C", "T"}},
         {{"db_Text", "1010\x01T"}}},
        {"write",
         {{"dbObjType", "170"}, {"dbFileName", "W.TXT"}, {"dbFldName", "F"}, {"dbOptions", "2"}},
         {{"db_Text", "W.TXT"}, {"db_Ques", "F"}, {"db_Answ", "A"}}},
        {"write 4", {{"dbObjType", "170"}, {"dbOptions", "4"}}, {{"db_Answ", ""}}},
        {"place image",
         {{"dbObjType", "53"}, {"dbWinName", "PW"}, {"dbFileName", "I.TGA"}, {"dbOptions", "1"}},
         {{"db_Ques", "PW"}, {"db_Text", "I.TGA"}, {"db_InitDev", "3"}}},
        {"place text", {{"dbObjType", "54"}, {"dbOptions", "0"}}, {{"db_InitDev", "4"}}},
    };
    std::vector<Row> rows;
    for (const KindCase& c : cases) rows.push_back(c.windows);
    // Screens, folders and definitions have no rows here, but their tables are still written,
    // since the conversion needs all four.
    WriteWindowsFile(Source(), rows);
    ASSERT_TRUE(ConvertFileToDos(Source(), Target())) << ::testing::PrintToString(prompter.messages);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const KindCase& c = cases[i];
        // The table is read again for each case with just that case's fields, so column f of the
        // result matches entry f of c.dos.
        Names fields;
        for (const auto& [field, value] : c.dos) fields.push_back(field);
        // These are the converted rows; inside the loop they hide the Windows rows of the same
        // name.
        const auto rows = ReadTable(path("out/DEMO.STU"), fields);
        const auto raw = Raw(path("out/DEMO.STU"), fields);
        // Checked before anything is indexed with i. It also shows that no kind is dropped and
        // none gives more than one row.
        ASSERT_EQ(rows.size(), std::size(cases));
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const std::string& want = c.dos[f].second;
            // Owner ids are compared byte for byte, the rest without the blanks around them.
            if (std::string(fields[f]) == "db_OwnFID")
                EXPECT_EQ(raw[i][f], want) << c.what << ": " << fields[f];
            else
                EXPECT_EQ(TrimBlanks(rows[i][f]), want) << c.what << ": " << fields[f];
        }
    }
}

// The object rows decide which columns the two tables get, while the values come from the Windows
// tables. The types differ on purpose: F11 is numeric and F12 a date among the folders, but both
// are characters in the definitions.
TEST_F(DosConversion, FoldersAndDefinitionsTakeTheirColumnsFromTheObjects) {
    // Image fields 3 and 7, data field 5 (C 12), a numeric data field 11, a date data field 12 and a data
    // field marked for deletion.
    WriteWindowsFile(
        Source(),
        {{{"dbObjType", "5"}, {"dbObjNum", "3"}},
         {{"dbObjType", "10"}, {"dbObjNum", "5"}, {"dbCommon2N", "12"}, {"dbOptions", "2"}},
         {{"dbObjType", "5"}, {"dbObjNum", "7"}},
         {{"dbObjType", "10"}, {"dbObjNum", "9"}, {"dbCommon2N", "4"}, {"dbModAct", "1"}},
         {{"dbObjType", "10"}, {"dbObjNum", "11"}, {"dbCommon2N", "6"}, {"dbOptions", "1"}},
         {{"dbObjType", "10"}, {"dbObjNum", "12"}, {"dbCommon2N", "8"}, {"dbOptions", "3"}}},
        {}, {{"P3", 'C', 48, 0}, {"P7", 'C', 48, 0}, {"F5", 'C', 12, 0}, {"F11", 'N', 6, 2}, {"F12", 'D', 8, 0}},
        {{{"dbOwnFID", "5"},
          {"dbGotoFID", "WELCOME"},
          {"P3", "IMAGES\\A.TGA"},
          {"F5", "hello"},
          {"F11", "12.75"},
          {"F12", "19950704"}},
         {{"dbOwnFID", "0"}, {"dbGotoFID", "EMPTY"}}},
        {{"F5", 'C', 12, 0}, {"F11", 'C', 6, 0}, {"F12", 'C', 8, 0}},
        {{{"dbType", "PRN"},
          {"dbName", "REPORT"},
          {"dbFilter", "F5='x'"},
          {"dbHddr2", "Head"},
          {"dbFtr3", "Foot"},
          {"dbTpMargin", "3"},
          {"dbLines", "60"},
          {"dbSpaces", "2"},
          {"F5", "10,20"}}});
    ASSERT_TRUE(ConvertFileToDos(Source(), Target())) << ::testing::PrintToString(prompter.messages);
    // Image columns come first and data columns after them, although the objects alternate between
    // the two. F11 and F12 turn from number and date into characters of the same width, and object
    // 9, marked for deletion, gets no column.
    EXPECT_EQ(Layout(path("out/DEMO.DBF")),
              (Names{"DB_OWNFID C 4", "DB_GOTOFID C 15", "STREET C 30", "XCOORD N 9", "YCOORD N 9", "STATUS N 9",
                     "RECORD_PTR N 9", "P3 C 48", "P7 C 48", "F5 C 12", "F11 C 6", "F12 C 8"}));
    // Read raw, since the second folder has id 0 and its four blanks would be trimmed away by
    // ReadTable.
    EXPECT_EQ(Raw(path("out/DEMO.DBF"), {"db_OwnFID"}), (std::vector<Names>{{Bytes({5, ' ', ' ', ' '})}, {"    "}}));
    // 12.75 is cut to 12, and a number left blank becomes 0. The blank date is "  /  /  " in the
    // table; ReadTable takes off its last two blanks.
    EXPECT_EQ(ReadTable(path("out/DEMO.DBF"), {"db_GotoFID", "P3", "P7", "F5", "F11", "F12"}),
              (std::vector<Names>{{"WELCOME", "IMAGES\\A.TGA", "", "hello", "12", "07/04/95"},
                                  {"EMPTY", "", "", "", "0", "  /  /"}}));
    const Names fixed = {"TYPE C 5",   "NAME C 20",      "DB_FILTER C 255", "HDDR1 C 70",    "HDDR2 C 70",
                         "HDDR3 C 70", "HDDR4 C 70",     "HDDR5 C 70",      "FTR1 C 70",     "FTR2 C 70",
                         "FTR3 C 70",  "TOP_MARGIN N 2", "BOT_MARGIN N 2",  "LT_MARGIN N 2", "RT_MARGIN N 2",
                         "LINES N 3",  "SPACES N 3"};
    // Only data columns follow the fixed ones; the image fields P3 and P7 have no place in a
    // definition.
    Names definitions = fixed;
    for (const char* f : {"F5 C 12", "F11 C 6", "F12 C 8"}) definitions.push_back(f);
    EXPECT_EQ(Layout(path("out/DEMO.DEF")), definitions);
    // The filter of the Windows row is not carried over and its column stays blank. The numbers
    // keep the leading blanks of their width, and F5 is copied as text, here 10,20.
    EXPECT_EQ(ReadTable(path("out/DEMO.DEF"),
                        {"Type", "Name", "db_Filter", "Hddr2", "Ftr3", "Top_Margin", "Lines", "Spaces", "F5"}),
              (std::vector<Names>{{"PRN", "REPORT", "", "Head", "Foot", " 3", " 60", "  2", "10,20"}}));
    EXPECT_FALSE(fs::exists(path("out/DEMO.CDX"))) << "no index file";
}

// The three screens differ in how the background is written: a colour after a blank, a picture
// name, and a colour in small letters with no blank.
TEST_F(DosConversion, ScreensTakeTheirOwnerColourAndRegeneration) {
    WriteWindowsFile(Source(), {},
                     {{{"dbOwnFID", "5"},
                       {"dbOwnScrn", "2"},
                       {"dbIconID", "1234567"},
                       {"dbFlag", "1"},
                       {"dbRegen", "1"},
                       {"dbBackGrnd", "COLOR 16711680"}},
                      {{"dbOwnFID", "0"}, {"dbOwnScrn", "1"}, {"dbRegen", "0"}, {"dbBackGrnd", "BACK1.TGA"}},
                      {{"dbOwnFID", "1"}, {"dbBackGrnd", "color255"}}});
    ASSERT_TRUE(ConvertFileToDos(Source(), Target()));
    EXPECT_EQ(Layout(path("out/DEMO.SCR")), (Names{"DB_VER300 C 1", "DB_OWNDB C 8", "DB_OWNFID C 4", "DB_OWNPAGE N 3",
                                                   "DB_ICONID N 7", "DB_FLAG N 1", "DB_REGEN L 1", "DB_BACKGRN C 35"}));
    // 16711680 is full blue and gives Color31; 255 is full red and gives Color31744. A picture
    // name is left alone. Numbers blank in the Windows row come out as 0, and a blank regeneration
    // flag as F.
    EXPECT_EQ(
        ReadTable(path("out/DEMO.SCR"), {"db_OwnDB", "db_OwnPage", "db_IconID", "db_Flag", "db_Regen", "db_Backgrn"}),
        (std::vector<Names>{{"DEMO", "  2", "1234567", "1", "T", "Color31"},
                            {"DEMO", "  1", "      0", "0", "F", "BACK1.TGA"},
                            {"DEMO", "  0", "      0", "0", "F", "Color31744"}}));
    // Screens use the folder form of the owner id, so 0 is four blanks here, where an object would
    // have four zero bytes.
    EXPECT_EQ(Raw(path("out/DEMO.SCR"), {"db_OwnFID"}),
              (std::vector<Names>{{Bytes({5, ' ', ' ', ' '})}, {"    "}, {Bytes({1, ' ', ' ', ' '})}}));
    // This file has no objects, yet its table is made with the full set of columns.
    EXPECT_EQ(Layout(path("out/DEMO.STU")).size(), 45u);
    // The list counts from 0, so this is the 37th field. A column added or moved before it breaks
    // this check even if the total stays the same.
    EXPECT_EQ(Layout(path("out/DEMO.STU"))[36], "DB_LINKBUT C 20");
}

TEST_F(DosConversion, TheFirstFileOfARunWritesSetupObOverTheTemplate) {
    // Read from the copied template before any conversion, so the expected text follows the
    // template of the source tree, whatever it holds.
    const std::string templ = dosfs::readFile(path("DOSRT/SETUP.OB")).value();
    { std::ofstream(dir / "config" / "corvane" / "ob.ini") << "[ShadesAndBevels]\r\nFrameWidth=5\r\n"; }
    fs::copy_file(dir / "DOSRT" / "SETUP.OB", dir / "out" / "SETUP.OB");  // brought by the run-time copy
    WriteWindowsFile(Source(), {});
    { std::ofstream(Source() + ".FIN") << "[Misc]\r\nDeskColor=&HFFFF\r\nShowImageOutline=False\r\n"; }
    WriteWindowsFile(path("SRC2"), {});  // no settings file: the defaults
    // Starts a run: the next file converted writes SETUP.OB, and files after it leave it alone
    // until this is called again.
    BeginDosSetupRun();
    ASSERT_TRUE(ConvertFileToDos(Source(), Target()));
    // The colour and the outline come from the file's own .FIN settings, the frame width from
    // ob.ini. &HFFFF is full red and green, hence 32736.
    const std::string first = templ + "OB_DESKCOLOR=32736\r\nOB_SHOW_IMG_OUTLINE=NO\r\nOB_FRAMEWIDTH=5\r\n";
    EXPECT_EQ(dosfs::readFile(path("out/SETUP.OB")).value_or("?"), first);
    // SRC2 has the default settings, which would give colour 0 and outline YES, so an unchanged
    // SETUP.OB proves that the second file did not write it.
    ASSERT_TRUE(ConvertFileToDos(path("SRC2"), path("out/TOUR")));
    EXPECT_EQ(dosfs::readFile(path("out/SETUP.OB")).value_or("?"), first) << "a second file leaves it";
    BeginDosSetupRun();
    // Clears the tables of the earlier conversion to TOUR, so that the same target can be made
    // again.
    for (const char* e : {".STU", ".SCR", ".DBF", ".DEF"}) fs::remove(path("out/TOUR") + e);
    ASSERT_TRUE(ConvertFileToDos(path("SRC2"), path("out/TOUR")));
    // The lines follow the bare template and not those of the first run, so SETUP.OB is rebuilt
    // rather than added to. The frame width stays 5, since ob.ini serves both files.
    EXPECT_EQ(dosfs::readFile(path("out/SETUP.OB")).value_or("?"),
              templ + "OB_DESKCOLOR=0\r\nOB_SHOW_IMG_OUTLINE=YES\r\nOB_FRAMEWIDTH=5\r\n");
    EXPECT_TRUE(prompter.messages.empty()) << ::testing::PrintToString(prompter.messages);
}

TEST_F(DosConversion, AValueWithoutDosFormEndsTheConversionWithItsMessage) {
    // The delay is rounded before it is measured: 99999990 ms is 99999.99 s, and the message names
    // 100000. Folder 256 fails in a screen, although an object may carry that owner id. Arial has
    // an entry in the font table, so no font message joins the expected one.
    struct Case {
        const char* what;
        std::vector<Row> objects, screens;
        std::string message;
    } cases[] = {
        {"a delay of more seconds than the field holds",
         {{{"dbObjType", "40"}, {"dbFntName", "Arial"}, {"dbLinkDel", "99999990"}}},
         {},
         "Value 100000 Does not Fit Field DB_LINKDEL of File 'DEMO'"},
        {"an object number too wide",
         {{{"dbObjType", "40"}, {"dbFntName", "Arial"}, {"dbObjNum", "1234567"}}},
         {},
         "Value 1234567 Does not Fit Field DB_OBJNUM of File 'DEMO'"},
        {"a folder id above 255",
         {},
         {{{"dbOwnFID", "256"}}},
         "Folder Id 256 Cannot be Written in the DOS Layout of File 'DEMO'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A conversion that stops can leave the tables it had already begun, and these must not
        // affect the next case or its check for DEMO.DEF.
        for (const auto& entry : fs::directory_iterator(dir / "out")) fs::remove(entry.path());
        WriteWindowsFile(Source(), c.objects, c.screens);
        // The prompter goes on collecting across the cases, and the whole list is compared below,
        // so a second message would also fail the case.
        prompter.messages.clear();
        EXPECT_FALSE(ConvertFileToDos(Source(), Target()));
        EXPECT_EQ(prompter.messages, Names{c.message});
        // d4data looks for an open table by its alias and gives 0 when there is none. The handle
        // is shared, so a table left open here would get in the way of the next case.
        EXPECT_EQ(d4data(gDbHandle, "gDOSSTU"), 0) << "every table closed";
        EXPECT_EQ(d4data(gDbHandle, "gWinSTU"), 0);
        EXPECT_FALSE(fs::exists(path("out/DEMO.DEF"))) << "no later step ran";
    }
}

TEST_F(DosConversion, TheConversionsMessagesCarryItsCaption) {
    // Captions, which the fixture's prompter does not keep.
    class Captions : public forms::Prompter {
    public:
        // Answers OK each time, so the conversion goes on after a warning and the test sees the
        // later messages too.
        int messageBox(const std::string& prompt, const std::string& caption, int) override {
            seen.push_back(caption + "|" + prompt);
            return forms::IDOK;
        }
        Names seen;
    } captions;
    // captions lives only as long as this test body, so the previous prompter has to be put back
    // before the end. Only EXPECT checks stand in between, because a failed ASSERT would return
    // early and leave a pointer to a destroyed object.
    forms::Prompter* previous = forms::setPrompter(&captions);
    // Two faults of different weight: the unknown font only brings a warning, while the screen
    // with folder 300 ends the conversion.
    WriteWindowsFile(Source(), {{{"dbObjType", "40"}, {"dbFntName", "Nowhere"}}}, {{{"dbOwnFID", "300"}}});
    fs::remove(dir / "fntdnf.txt");
    // Parsing an empty text leaves no font entries in memory, so with the file gone as well
    // nothing can answer for the font.
    ParseFontTable("");
    EXPECT_FALSE(ConvertFileToDos(Source(), Target()));
    forms::setPrompter(previous);
    // The order shows the course of the conversion: the missing font table, then the font of the
    // object, which is replaced by BIRC16N, and last the screen that stops it. The blank at the
    // end of the font message belongs to its text.
    EXPECT_EQ(captions.seen,
              (Names{"Downfold Conversion|ERROR:  Font Conversion Table Not Found.",
                     "Downfold Conversion|Windows Font \"NOWHERE\" has no Entry in the Font Conversion Table, or the "
                     "Entry is Invalid.  Font is Being Converted As \"BIRC16N\" ",
                     "Downfold Conversion|Folder Id 300 Cannot be Written in the DOS Layout of File 'DEMO'"}));
}

// Two reasons for a failed open, each with its own message: a table held by someone else, and a
// table that is not there.
TEST_F(DosConversion, ATableThatCannotBeOpenedEndsTheConversion) {
    WriteWindowsFile(Source(), {});
    const Code4 elsewhere = d4init_v();  // another holder of the table, exclusively
    // Has to come before the open, since the setting applies to tables opened after it.
    code4exclusive(elsewhere, 1);
    // Asserted, because without the table really being held the conversion would find nothing in
    // its way and the rest would prove nothing.
    ASSERT_GT(d4open(elsewhere, Source() + ".SCR"), 0);
    EXPECT_FALSE(ConvertFileToDos(Source(), Target()));
    // Closes the held table along with its handle, so that the second half can fail for its own
    // reason only.
    d4initUndo(elsewhere);
    EXPECT_EQ(prompter.messages, Names{"SCR File Already in Use"});
    EXPECT_FALSE(fs::exists(path("out/DEMO.SCR")));

    for (const auto& entry : fs::directory_iterator(dir / "out")) fs::remove(entry.path());
    // The file set is complete again except for this one table, so the message must name DEF, this
    // time with its full path.
    fs::remove(Source() + ".DEF");
    prompter.messages.clear();
    EXPECT_FALSE(ConvertFileToDos(Source(), Target()));
    EXPECT_EQ(prompter.messages, Names{"Could Not Open DEF File '" + Source() + ".DEF'"});
}

}  // namespace
