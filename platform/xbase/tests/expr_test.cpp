// The expression dialect, as a table of cases over one record: the forms searches and sorts build, the
// character comparison rule (SET EXACT off: the right operand's length decides; byte order), the functions, and
// malformed or mistyped expressions, which are errors and never an empty filter.
#include <cstdio>

#include "platform/xbase/engine.h"
#include "platform/xbase/tests/support.h"

namespace xbase_test {
namespace {

using xbase::Expr;
using xbase::Field;
using xbase::Value;

class ExprTest : public ::testing::Test {
protected:
    std::vector<Field> fields;
    std::string record;
    void SetUp() override {
        // F3 C10 "Smith", F5 N10.2 123.45, F9 D 1995-01-02, FL L .T., NM C8 "  ann", EMPTY C4 blank, F11 N5 -7
        struct Def { const char* name; char type; int len, dec; const char* text; };
        const Def defs[] = {{"F3", 'C', 10, 0, "Smith     "}, {"F5", 'N', 10, 2, "    123.45"},
                            {"F9", 'D', 8, 0, "19950102"},    {"FL", 'L', 1, 0, "T"},
                            {"NM", 'C', 8, 0, "  ann   "},    {"EMPTY", 'C', 4, 0, "    "},
                            {"F11", 'N', 5, 0, "   -7"},      {"NODATE", 'D', 8, 0, "        "}};
        record = " ";
        std::uint32_t off = 0;
        for (const auto& d : defs) {
            Field f;
            f.name = d.name;
            f.type = d.type;
            f.length = static_cast<std::uint16_t>(d.len);
            f.decimals = static_cast<std::uint8_t>(d.dec);
            f.offset = off;
            off += f.length;
            fields.push_back(f);
            record += d.text;
        }
    }
    std::string eval(const std::string& text, int* err = nullptr) {
        int e = 0;
        auto x = Expr::compile(text, fields, e);
        if (err) *err = e;
        if (!x) return "error";
        Value v = x->evaluate(record.data());
        char buf[64];
        switch (v.type) {
        case 'C': return "'" + v.s + "'";
        case 'N': std::snprintf(buf, sizeof buf, "%.10g", v.n); return buf;
        case 'D': return "D" + v.s;
        default: return v.b ? ".T." : ".F.";
        }
    }
};

TEST_F(ExprTest, EvaluatesTheDialectAsDocumented) {
    struct Case {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        // Fields and literals; names and keywords in any letter case.
        {"F3", "'Smith     '"}, {"f5", "123.45"}, {"F9", "D19950102"}, {"FL", ".T."},
        {"'it''s'", "error"}, {"\"a'b\"", "'a'b'"}, {"[x]", "'x'"}, {".t.", ".T."}, {".F.", ".F."}, {"42", "42"},
        {"-F11", "7"}, {".5 + 1", "1.5"},
        // Character comparison, SET EXACT off: the left text is taken over the right text's length.
        {"F3 = 'Smi'", ".T."},          // left longer: compared over 3 characters
        {"'Smi' = F3", ".F."},          // left shorter: padded with blanks
        {"F3 = ''", ".T."},             // an empty right text matches everything
        {"F3 == 'Smith'", ".T."},       // == compares whole texts, trailing blanks ignored
        {"F3 == 'Smi'", ".F."},
        {"F3 <> 'Smi'", ".F."}, {"F3 # 'Smx'", ".T."},
        {"F3 > 'S'", ".F."},            // 'S' = 'S' over one character
        {"F3 >= 'S'", ".T."}, {"F3 < 'T'", ".T."},
        {"'a' > 'B'", ".T."},           // byte order: lower case after upper case
        {"'B' <= 'a'", ".T."},
        // The forms searches build.
        {"LTRIM(UPPER(NM))='ANN'", ".T."},
        {"LTRIM(UPPER(NM))>'M'", ".F."},
        {"'NN'$UPPER(NM)", ".T."},
        {"''$UPPER(NM)", ".T."},        // the empty text is contained in every text
        {"'SM'=SUBSTR(LTRIM(UPPER(F3)),1,2)", ".T."},
        {"'23'$STR(F5,10,2)", ".T."},
        {"'12'=SUBSTR(LTRIM(STR(F5,10,2)),1,2)", ".T."},
        {"(F5>=100 .AND. F5<=200)", ".T."},
        {"(F5=1 .OR. F5=123.45)", ".T."},
        {"DTOS(F9)>=\"19950101\" .AND. DTOS(F9)<=\"19951231\"", ".T."},
        {"DTOS(F9)=\"19950102\"", ".T."},
        {"'0102'$DTOS(F9)", ".T."},
        {"F5>510", ".F."}, {"F5=-5", ".F."}, {"F5>+5", ".T."}, {"F5>-5", ".T."}, {"F5<5.", ".F."},
        {"F5=123.45", ".T."}, {"F5>1E2", ".T."}, {"F5<1e3", ".T."}, {"F5>=1.5E+2", ".F."}, {"F5<1.E3", ".T."},
        {"F5>1E", "error"}, {"F5>1.AND.FL", ".T."}, {"F5>1.E", "error"},
        {"F11=-7", ".T."}, {"F11<>-7", ".F."}, {"F11#-7", ".F."},
        {"LTRIM(UPPER(F3))<>'SMITH'", ".F."}, {"LTRIM(UPPER(F3))=' SM'", ".F."},
        {"LTRIM(UPPER(F3))<='SMITH'", ".T."}, {"LTRIM(UPPER(F3))>='SMI'", ".T."},
        {"(LTRIM(UPPER(F3))>='A' .AND. LTRIM(UPPER(F3))<='T')", ".T."},
        {"(LTRIM(UPPER(F3))='A' .OR. LTRIM(UPPER(F3))='B;C')", ".F."},
        {"''$STR(F5,10,2)", ".T."}, {"''$DTOS(F9)", ".T."},
        {"'1995'=SUBSTR(DTOS(F9),1,4)", ".T."}, {"'SMITH'$UPPER(F3)", ".T."},
        {"DTOS(F9)<\"19950101\"", ".F."}, {"DTOS(F9)<>\"19950101\"", ".T."},
        {"(DTOS(F9)=\"19950101\" .OR. DTOS(F9)=\"19950102\")", ".T."},
        {"(F5=1 .OR. F5=2)", ".F."}, {"(F5>=100 .AND. F5<=200) .AND. LTRIM(UPPER(F3))>'M'", ".T."},
        {"LTRIM(F3) + STR(F5,10,2) + DTOS(F9)", "'Smith         123.4519950102'"},
        {"F5<>", "error"}, {"F5=", "error"}, {"F5>E", "error"},
        {".NOT. FL", ".F."}, {"!FL", ".F."}, {".not.(F5 > 1000)", ".T."},
        {"F5 > 100 .AND. F3 = 'S' .OR. .F.", ".T."},  // .AND. binds tighter than .OR.
        // The forms sorts and tags build.
        {"LTRIM(F3) + STR(F5,10,2)", "'Smith         123.45'"},
        {"str(F11,8)+str(F5,2)", "'      -7**'"},     // a number too wide for STR gives asterisks
        {"STR(F5)", "'       123'"}, {"STR(F5,6,1)", "' 123.5'"}, {"STR(2.5,3)", "'  3'"},
        {"DTOS(NODATE)", "'        '"},
        // Arithmetic and the other functions.
        {"F5 + 1", "124.45"}, {"F5 - F11 * 2", "137.45"}, {"F5 / 0", "0"}, {"F9 + 30", "D19950201"},
        {"F9 - CTOD('12/25/94')", "8"}, {"'ab  ' - 'cd'", "'abcd  '"},
        {"VAL('  12.5xyz')", "12.5"}, {"VAL('abc')", "0"}, {"TRIM(F3)", "'Smith'"}, {"RTRIM(NM)", "'  ann'"},
        {"ALLTRIM(NM)", "'ann'"}, {"UPPER('aBc')", "'ABC'"}, {"LOWER(F3)", "'smith     '"},
        {"SUBSTR(F3, 2)", "'mith     '"}, {"SUBSTR(F3, 40, 2)", "''"}, {"SUBSTR(F3, 2, 3)", "'mit'"},
        {"LEFT(F3,3)", "'Smi'"}, {"RIGHT(TRIM(F3),2)", "'th'"}, {"IIF(FL, 'y', 'n')", "'y'"},
        {"DTOC(F9)", "'01/02/95'"}, {"DELETED()", ".F."}, {"gDBF->F5", "123.45"},
        // Malformed or mistyped: an error result.
        {"", "error"}, {"F3 =", "error"}, {"(F5 > 1", "error"}, {"F5 > 1)", "error"}, {"'open", "error"},
        {"NOSUCH = 1", "error"}, {"F3 + 1", "error"}, {"F5 = 'x'", "error"}, {"F3 .AND. FL", "error"},
        {"STR(F3)", "error"}, {"SUBSTR(F3)", "error"}, {"UPPER(F3, 1)", "error"}, {"NOFUNC(F3)", "error"},
        {"F5<>", "error"}, {".NOT. F5", "error"}, {"F3 $ F5", "error"}, {"1 2", "error"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expression), c.result) << c.expression;
}

TEST_F(ExprTest, ErrorCodesAndLimits) {
    int err = 0;
    EXPECT_EQ(eval("F3 +", &err), "error");
    EXPECT_EQ(err, e4expr);
    EXPECT_EQ(eval("F3 + 1", &err), "error");
    EXPECT_EQ(err, e4exprType);
    // Deep nesting is refused instead of exhausting the stack.
    std::string deep(5000, '(');
    EXPECT_EQ(eval(deep + "1" + std::string(5000, ')'), &err), "error");
    EXPECT_EQ(eval(std::string(100, '-') + "1"), "error");
    std::string chain = "F5";
    for (int i = 0; i < 40; ++i) chain += " + F5";
    EXPECT_EQ(eval(chain), "5061.45");
    // A search over 256 fields joins 256 conditions; the longest forms are character ranges.
    std::string search;
    for (int i = 0; i < 256; ++i) {
        if (i) search += " .AND. ";
        search += "(LTRIM(UPPER(F3))>='A' .AND. LTRIM(UPPER(F3))<='SMITH')";
    }
    EXPECT_EQ(eval(search, &err), ".T.");
    EXPECT_EQ(eval(search + " .AND. F5 > 200"), ".F.");
    // The longest chains the node limit allows evaluate; longer ones are refused.
    std::string sum = "1";
    for (int i = 0; i < 4000; ++i) sum += "+1";
    EXPECT_EQ(eval(sum), "4001");
    for (int i = 0; i < 200; ++i) sum += "+1";
    EXPECT_EQ(eval(sum, &err), "error");
    EXPECT_EQ(err, e4expr);
}

TEST_F(ExprTest, KeysHaveTheTagLengthsAndOrder) {
    int err = 0;
    auto k1 = Expr::compile("str(F11,8)+str(F5,2)", fields, err);
    ASSERT_TRUE(k1);
    EXPECT_EQ(k1->keyLength(), 10);
    auto k2 = Expr::compile("LTRIM(NM)", fields, err);
    EXPECT_EQ(k2->key(record.data()), "ann     ");  // padded to the field's width
    // In keys each part keeps its width, so the first part alone decides the order of a two-part sort.
    auto k4 = Expr::compile("LTRIM(NM) + 'X'", fields, err);
    EXPECT_EQ(k4->key(record.data()), "ann     X");
    EXPECT_EQ(k4->evaluate(record.data()).s, "ann   X");
    auto k3 = Expr::compile("F5", fields, err);
    EXPECT_EQ(k3->keyLength(), 8);
    EXPECT_LT(xbase::numericKey(-2), xbase::numericKey(-1));
    EXPECT_LT(xbase::numericKey(-1), xbase::numericKey(0));
    EXPECT_LT(xbase::numericKey(0), xbase::numericKey(0.5));
    EXPECT_LT(xbase::numericKey(0.5), xbase::numericKey(1e9));
    EXPECT_EQ(xbase::numericKey(-0.0), xbase::numericKey(0.0));
    EXPECT_DOUBLE_EQ(xbase::numericKeyValue(xbase::numericKey(-123.25)), -123.25);
}

TEST(DateTest, PicturesBothWays) {
    struct Case {
        const char* picture;
        const char* text;  // 2 January 1995
    };
    const Case cases[] = {{"m/d/yy", "1/2/95"},           {"d-mmm-yy", "2-Jan-95"},
                          {"mm/dd/yy", "01/02/95"},       {"mm-dd-yyyy", "01-02-1995"},
                          {"mmmm-dd-yyyy", "January-02-1995"}, {"", "01/02/95"},
                          {"CCYYMMDD", "19950102"}};
    for (const auto& c : cases) {
        EXPECT_EQ(date4format("19950102", c.picture), c.text) << c.picture;
        EXPECT_EQ(date4init(c.text, c.picture), "19950102") << c.picture;
    }
    EXPECT_EQ(date4format("19950102", "mmm-yy"), "Jan-95");
    EXPECT_EQ(date4init("Jan-95", "mmm-yy"), "19950101");  // no day: the first of the month
    EXPECT_EQ(date4init("13/01/95", "mm/dd/yy"), "        ");
    EXPECT_EQ(date4init("02/30/95", "mm/dd/yy"), "        ");
    EXPECT_EQ(date4format("        ", "mm/dd/yy"), "  /  /  ");
    EXPECT_EQ(date4long("19950102") - date4long("19941225"), 8);
    EXPECT_EQ(date4long("20000229") - date4long("20000228"), 1);
    EXPECT_EQ(date4long("19000229"), 0);
}

}  // namespace
}  // namespace xbase_test
