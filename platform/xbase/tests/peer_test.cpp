// Tables written by the peers (python3-dbf, Perl XBase) read here: field values, deleted flags and record
// counts; then changed here and read back by the peer that wrote them.
#include "platform/xbase/tests/support.h"

namespace xbase_test {
namespace {

// Checks file exchange in both directions on one small data set. Each test lets a peer script
// create the table, compares it with kRows through checkRows, edits and closes it, then has the
// same peer dump the file. The close has to come before the dump, since the peer reads the file
// from disk. A test whose peer is not installed is skipped.
struct Row {
    const char* name;
    double amount;
    const char* born;
    bool flag;
    bool deleted;
};

// These must match the rows in both scripts, in the same order. They include a negative amount, a
// blank row, a date before 1900 and 99999.99, which fills all 8 places of the amount.
const Row kRows[] = {
    {"Anna", 12.5, "19950102", true, false},
    {"Bob", -3.25, "20001231", false, true},
    {"", 0, "", false, false},
    {"Zoe Long Nm", 99999.99, "18991231", true, false},
};

const char* kPythonWrite = R"PY(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1], 'name C(12); amount N(8,2); born D; flag L', dbf_type='db3')
t.open(dbf.READ_WRITE)
rows = [('Anna', 12.5, datetime.date(1995,1,2), True), ('Bob', -3.25, datetime.date(2000,12,31), False),
        ('', 0, None, False), ('Zoe Long Nm', 99999.99, datetime.date(1899,12,31), True)]
for r in rows:
    t.append(r)
dbf.delete(t[1])
t.close()
)PY";

const char* kPerlWrite = R"PERL(
use XBase;
my $t = XBase->create(name => $ARGV[0], field_names => ['NAME','AMOUNT','BORN','FLAG'],
  field_types => ['C','N','D','L'], field_lengths => [12, 8, 8, 1], field_decimals => [0, 2, 0, 0]) or die XBase->errstr;
$t->set_record(0, 'Anna', 12.5, '19950102', 1);
$t->set_record(1, 'Bob', -3.25, '20001231', 0);
$t->set_record(2, '', 0, undef, 0);
$t->set_record(3, 'Zoe Long Nm', 99999.99, '18991231', 1);
$t->delete_record(1);
$t->close;
)PERL";

void checkRows(Data4 t) {
    ASSERT_EQ(d4RecCount(t), 4);
    // The mixed spellings are deliberate input: lookup must ignore letter case.
    Field4 name = d4field(t, "name"), amount = d4field(t, "AMOUNT"), born = d4field(t, "Born"), flag = d4field(t, "flag");
    ASSERT_TRUE(name > 0 && amount > 0 && born > 0 && flag > 0);
    EXPECT_EQ(f4type(amount), 'N');
    EXPECT_EQ(f4decimals(amount), 2);
    int i = 0;
    for (d4top(t); !d4eof(t); d4skip(t, 1), ++i) {
        const Row& r = kRows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(rtrim(FieldText(name)), r.name);
        EXPECT_DOUBLE_EQ(f4double(amount), r.amount);
        EXPECT_EQ(rtrim(FieldText(born)), r.born);
        EXPECT_EQ(f4true(flag) == 1, r.flag);
        EXPECT_EQ(d4deleted(t) == 1, r.deleted);
    }
    EXPECT_EQ(i, 4);
}

TEST(PeerTables, WrittenByPythonDbfReadHereAndBack) {
    if (!havePythonDbf()) GTEST_SKIP() << "python3-dbf not installed";
    TempDir dir;
    int st = 0;
    std::string out = runPeer("/usr/bin/python3", kPythonWrite, {dir.file("py.dbf")}, st);
    ASSERT_EQ(st, 0) << out;
    Code4 db = d4init_v();
    Data4 t = d4open(db, dir.file("py.dbf"));
    ASSERT_GT(t, 0) << code4errorcode(db);
    checkRows(t);
    // Changed here: pack drops the deleted row, one value changes; the peer sees both.
    ASSERT_EQ(d4pack(t), 0);
    // After the pack the rows are Anna, the blank one and Zoe, so record 1 is still Anna.
    ASSERT_EQ(d4go(t, 1), 0);
    ASSERT_EQ(f4assign(d4field(t, "NAME"), "Annie"), 0);
    ASSERT_EQ(d4close(t), 0);
    out = runPeer("/usr/bin/python3", kPythonDumpTable, {dir.file("py.dbf")}, st);
    ASSERT_EQ(st, 0) << out;
    auto ls = lines(out);
    // Three rows and the count line.
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_EQ(ls[0].substr(0, 7), "0\tAnnie");
    // The blank row has moved up into Bob's place, so the flag here is now 0.
    EXPECT_EQ(ls[1].substr(0, 2), "0\t");
    EXPECT_EQ(ls.back(), "#3");
    d4initUndo(db);
}

TEST(PeerTables, WrittenByPerlXBaseReadHereAndBack) {
    if (!havePerlXBase()) GTEST_SKIP() << "Perl XBase not installed";
    TempDir dir;
    int st = 0;
    std::string out = runPeer("perl", kPerlWrite, {dir.file("pl.dbf")}, st);
    ASSERT_EQ(st, 0) << out;
    Code4 db = d4init_v();
    Data4 t = d4open(db, dir.file("pl.dbf"));
    ASSERT_GT(t, 0) << code4errorcode(db);
    checkRows(t);
    ASSERT_EQ(d4go(t, 3), 0);
    // 7.125 is exact in binary and lies midway between two storable values; the dump below must
    // show it rounded up to 7.13.
    ASSERT_EQ(f4assign_double(d4field(t, "AMOUNT"), 7.125), 0);
    // The new record becomes the current one, so the name assigned next goes there and not to
    // record 3.
    ASSERT_EQ(d4append_blank(t), 0);
    ASSERT_EQ(f4assign(d4field(t, "NAME"), "New"), 0);
    ASSERT_EQ(d4close(t), 0);
    out = runPeer("perl", kPerlDumpTable, {dir.file("pl.dbf")}, st);
    ASSERT_EQ(st, 0) << out;
    auto ls = lines(out);
    ASSERT_EQ(ls.size(), 6u);
    EXPECT_EQ(ls[1].substr(0, 5), "1\tBob");  // still deleted
    EXPECT_NE(ls[2].find("7.13"), std::string::npos) << ls[2];
    EXPECT_EQ(ls[4].substr(0, 5), "0\tNew");
    EXPECT_EQ(ls.back(), "#5");
    d4initUndo(db);
}

}  // namespace
}  // namespace xbase_test
