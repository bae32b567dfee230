// What Save writes is read by independent xBase readers: Perl's XBase (tables and the compound indexes
// with their tags in key order) and python3-dbf (field names, types, widths and values).
#include "filestore_fixture.h"

namespace {

// Each test starts from a set that SetUp has built, changed, saved and closed, so the readers work
// on finished files on disk and not on the store's open tables. A test writes a small script into
// the test directory, runs it in a separate process and looks for expected lines in the text it
// prints. The values set in SetUp therefore fix the strings that both tests expect.
class PeersRead : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        // Folders BRAVO, ALPHA, CHARLIE (record order), a character, a numeric and a date data field,
        // and objects of screens 2 and 1 in folders 2 and 1.
        MakeFileSet("PEER", {"BRAVO", "ALPHA", "CHARLIE"},
                    {{10, 11, 2, 0, 0, "2", 12}, {10, 12, 1, 0, 0, "1", 7, "999.99"}, {10, 13, 1, 0, 0, "3", 10},
                     {40, 14, 2, 2}, {40, 15, 1, 1}});
        // Record numbers count from 1 here, so this is ALPHA. Both scripts count from 0 and ask
        // for record 1 to reach the same row.
        d4go(gDBF.table, 2);
        f4assign(d4field(gDBF.table, "F11"), "hello");
        f4assign_double(d4field(gDBF.table, "F12"), 12.5);
        // Dates are assigned as year, month and day digits; the Python reader turns this one into
        // 1994-03-17.
        f4assign(d4field(gDBF.table, "F13"), "19940317");
        d4flush(gDBF.table);
        // The values were assigned straight to the table, so the change mark is set by hand before
        // the save.
        gDbfChanged = true;
        EXPECT_TRUE(SaveFile());
        ClearChangeFlags();
        CloseFile();
    }
};

TEST_F(PeersRead, PerlXBaseReadsTablesAndTagsInKeyOrder) {
    const std::string script = R"PERL(
use strict; use XBase; use XBase::Index; use File::Copy;
my $d = shift;
# The index reader knows compound indexes by their usual extension only.
copy("$d/PEER.IDB", "$d/peer_idb.cdx") or die; copy("$d/PEER.IST", "$d/peer_ist.cdx") or die;
my $t = XBase->new("$d/PEER.DBF") or die XBase->errstr;
print "fields ", join(",", map { lc } $t->field_names), "\n";
print "types ", join(",", map { $t->field_type($_) . $t->field_length($_) . "." . $t->field_decimal($_) } $t->field_names), "\n";
my @r = $t->get_record(1, "dbGotoFID", "F11", "F12", "F13");
print "row1 ", join("|", map { defined $_ ? $_ : "" } @r[1..4]), "\n";
my $i = XBase::Index->new("$d/peer_idb.cdx", tag => "GOTOFID", type => "C") or die XBase::Index->errstr;
$i->prepare_select; my @keys;
while (my ($k, $v) = $i->fetch) { push @keys, ($k =~ s/\s+$//r) . "=$v"; }
print "gotofid ", join(",", @keys), "\n";
my $s = XBase::Index->new("$d/peer_ist.cdx", tag => "SCRNORDER", type => "C") or die XBase::Index->errstr;
$s->prepare_select; my @rows;
while (my ($k, $v) = $s->fetch) { push @rows, $v; }
print "scrnorder ", join(",", @rows), "\n";
)PERL";
    { std::ofstream(dir / "read.pl") << script; }
    // Error output is merged into the captured text, so a script that dies shows its reason in the
    // failed expectations.
    const std::string out = Run("perl " + path("read.pl") + " " + dir.string() + " 2>&1");
    EXPECT_NE(out.find("fields dbver400,dbownfid,dbgotofid,f11,f12,f13"), std::string::npos) << out;
    // The last three come from the data field objects: width 12 gives C12.0, width 7 with picture
    // 999.99 gives N7.2, and the date is stored 8 wide although its object says 10.
    EXPECT_NE(out.find("types C1.0,N8.0,C15.0,C12.0,N7.2,D8.0"), std::string::npos) << out;
    EXPECT_NE(out.find("row1 ALPHA|hello|12.5|19940317"), std::string::npos) << out;
    // Key order differs from record order: ALPHA sorts first but points to record 2.
    EXPECT_NE(out.find("gotofid ALPHA=2,BRAVO=1,CHARLIE=3"), std::string::npos) << out;
    // Objects rows in (folder, screen) order: the three global fields and row 5 (folder 1), then row 4.
    EXPECT_NE(out.find("scrnorder 2,3,1,5,4"), std::string::npos) << out;
}

TEST_F(PeersRead, PythonDbfReadsFieldsAndValues) {
    const std::string script = R"PY(
import sys, dbf, shutil
d = sys.argv[1]
shutil.copy(d + "/PEER.STU", d + "/peer_stu.dbf")  # the reader wants the usual extension
t = dbf.Table(d + "/PEER.DBF"); t.open()
print("fields", ",".join(t.field_names))
for name in ("f11", "f12", "f13"):
    info = t.field_info(name)
    print(name, chr(info.field_type), info.length, info.decimal)
r = t[1]
print("row1", r.dbgotofid.strip(), r.f11.strip(), r.f12, r.f13)
t.close()
s = dbf.Table(d + "/peer_stu.dbf"); s.open()
print("objects", len(s), len(s.field_names), s.field_names[-1])
s.close()
)PY";
    { std::ofstream(dir / "read.py") << script; }
    const std::string out = Run("/usr/bin/python3 " + path("read.py") + " " + dir.string() + " 2>&1");
    EXPECT_NE(out.find("fields dbver400,dbownfid,dbgotofid,f11,f12,f13"), std::string::npos) << out;
    EXPECT_NE(out.find("f11 C 12 0"), std::string::npos) << out;
    EXPECT_NE(out.find("f12 N 7 2"), std::string::npos) << out;
    EXPECT_NE(out.find("f13 D 8 0"), std::string::npos) << out;
    EXPECT_NE(out.find("row1 ALPHA hello 12.5 1994-03-17"), std::string::npos) << out;
    // Three data fields and two other objects make the 5 rows. The last field name fills the ten
    // characters that a DBF field name may have.
    EXPECT_NE(out.find("objects 5 46 dbbevelsha"), std::string::npos) << out;
}

}  // namespace
