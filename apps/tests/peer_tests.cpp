// What the DOS conversion and a Windows master write is read by independent xBase readers: python3-dbf
// (names, types, widths, logical values) and Perl's XBase (the raw bytes of the owner ids), every DOS
// table and the master's rewritten references.
#include "apps/dosconvert.h"
#include "apps/master.h"
#include "dos_fixture.h"

namespace {

// Both tests read the same small conversion result: three objects, two screens, one folder and one
// definition. The owner ids 0, 5 and 256 are chosen because each takes a different form in the DOS
// tables, and F4 is a data column of the user's own that has to come out behind the fixed ones.
class PeersReadDos : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        // The base SetUp has to run first, since path() points into the folder it prepares. The
        // four tables follow in the order objects, screens, folders, definitions, the last two
        // each preceded by the extra columns they carry.
        WriteWindowsFile(path("SRC"),
                         {{{"dbObjType", "40"},
                           {"dbObjName", "Title"},
                           {"dbOwnFID", "0"},
                           {"dbFntName", "Arial"},
                           {"dbFntSize", "12"}},
                          {{"dbObjType", "15"},
                           {"dbObjName", "Next"},
                           {"dbOwnFID", "5"},
                           {"dbFntName", "Arial"},
                           {"dbFntSize", "12"},
                           {"dbCommon2C", "<NEXT>"}},
                          {{"dbObjType", "10"},
                           {"dbObjNum", "4"},
                           {"dbOwnFID", "256"},
                           {"dbCommon2N", "12"},
                           {"dbFntName", "Arial"},
                           {"dbFntSize", "12"}}},
                         {{{"dbOwnFID", "5"}, {"dbRegen", "1"}, {"dbBackGrnd", "COLOR 255"}},
                          {{"dbOwnFID", "0"}, {"dbRegen", "0"}, {"dbBackGrnd", "BACK.TGA"}}},
                         {{"F4", 'C', 12, 0}}, {{{"dbOwnFID", "5"}, {"dbGotoFID", "WELCOME"}, {"F4", "hello"}}},
                         {{"F4", 'C', 12, 0}}, {{{"dbType", "QSRCH"}, {"dbName", "FIND"}, {"F4", "hel"}}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the readers are not
        // started on tables that were never written.
        ASSERT_TRUE(ConvertFileToDos(path("SRC"), path("out/DEMO")));
    }
};

TEST_F(PeersReadDos, PythonDbfReadsEveryTable) {
    // The script prints one line a table: extension, record count, then name:TypeWidth for each
    // field in file order. Decimals are not printed. The lines with values come only for STU, SCR
    // and DBF, which is why DEF is compared by its structure alone.
    const std::string script = R"PY(
import sys, dbf, shutil
d = sys.argv[1]
for ext in ("STU", "SCR", "DBF", "DEF"):
    shutil.copy(d + "/DEMO." + ext, d + "/peer_" + ext.lower() + ".dbf")  # the reader wants the usual extension
    t = dbf.Table(d + "/peer_" + ext.lower() + ".dbf"); t.open()
    fields = []
    for name in t.field_names:
        info = t.field_info(name)
        fields.append("%s:%s%d" % (name, chr(info.field_type), info.length))
    print(ext, len(t), " ".join(fields))
    if ext == "SCR":
        print("regen", [r.db_regen for r in t], [r.db_backgrn.strip() for r in t])
    if ext == "STU":
        print("names", [r.db_objname.strip() for r in t], [r.db_gotofid.strip() for r in t], [r.db_fntname.strip() for r in t])
    if ext == "DBF":
        print("folders", [(r.db_gotofid.strip(), r.f4.strip()) for r in t])
    t.close()
)PY";
    { std::ofstream(dir / "read.py") << script; }
    // Standard error is joined to the output, so a Python traceback shows up in the message of the
    // first expectation that fails. Searching with find() also lets warnings of the reader stand
    // before or between the lines looked for.
    const std::string out = Run("/usr/bin/python3 " + path("read.py") + " " + path("out") + " 2>&1");
    // The number after the extension is the record count: the three objects written in SetUp give
    // "STU 3". Names, types, widths and order are compared in one string, so a field that moves
    // fails as surely as one that changes its width.
    EXPECT_NE(out.find("STU 3 db_ver300:C1 db_objname:C20 db_objlen:N5 db_objnum:N6 db_objtype:N3 db_fntname:C12 "
                       "db_objattr:N2 db_objfgc1:N5 db_objfgc2:N5 db_objbgc:N5 db_owndb:C8 db_ownrec:N8 db_ownfid:C4 "
                       "db_ownpage:N3 db_gotodb:C8 db_gotorec:C8 db_gotofid:C15 db_gotopg:C8 db_x1:N4 db_y1:N4 "
                       "db_x2:N4 db_y2:N4 db_text:C50 db_respdb:C8 db_ques:C20 db_quesfld:C20 db_answ:C20 "
                       "db_answfld:C20 db_quesact:N1 db_modact:N1 db_datatyp:N1 db_autoply:N1 db_initdev:N1 "
                       "db_winsize:N1 db_devctrl:N1 db_timeout:N4 db_linkbut:C20 db_linkdel:N4 db_level:C1 "
                       "db_drawdel:N4 db_erasede:N4 db_buttimg:C35 db_drawfad:C7 db_erasefa:C7 db_shownam:N1"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("SCR 2 db_ver300:C1 db_owndb:C8 db_ownfid:C4 db_ownpage:N3 db_iconid:N7 db_flag:N1 "
                       "db_regen:L1 db_backgrn:C35"),
              std::string::npos)
        << out;
    // The logical field has to come back as a real True or False, not as a character. "COLOR 255"
    // is full red in the lowest byte; cut to five bits it is 31, and moved above ten lower bits it
    // is 31 * 1024 = 31744. A picture name passes unchanged.
    EXPECT_NE(out.find("regen [True, False] ['Color31744', 'BACK.TGA']"), std::string::npos) << out;
    // The target "<NEXT>" loses its angle brackets on the way. The third object was given neither
    // a name nor a target, so both fields read as blanks and strip to nothing.
    EXPECT_NE(out.find("names ['Title', 'Next', ''] ['', 'NEXT', '']"), std::string::npos) << out;
    // All three objects ask for Arial 12 and therefore share one font file.
    EXPECT_NE(out.find("['ALDE11N.FPK', 'ALDE11N.FPK', 'ALDE11N.FPK']"), std::string::npos) << out;
    // F4 keeps its type and width, C12, and stands after the eight fixed fields.
    EXPECT_NE(
        out.find("DBF 1 db_ownfid:C4 db_gotofid:C15 street:C30 xcoord:N9 ycoord:N9 status:N9 record_ptr:N9 f4:C12"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("folders [('WELCOME', 'hello')]"), std::string::npos) << out;
    // The definition table ends with the same F4 column as the folder table.
    EXPECT_NE(out.find("DEF 1 type:C5 name:C20 db_filter:C255 hddr1:C70 hddr2:C70 hddr3:C70 hddr4:C70 hddr5:C70 "
                       "ftr1:C70 ftr2:C70 ftr3:C70 top_margin:N2 bot_margin:N2 lt_margin:N2 rt_margin:N2 lines:N3 "
                       "spaces:N3 f4:C12"),
              std::string::npos)
        << out;
}

TEST_F(PeersReadDos, PerlXBaseReadsTheRawOwnerIdBytes) {
    // Each id is printed as hex digits, two a byte, because a four-byte id can hold zero bytes
    // that would be lost in plain text. last_record is the highest record index, not the count, so
    // the range from 0 takes in each record.
    const std::string script = R"PERL(
use strict; use XBase;
my $d = shift;
for my $ext ("STU", "SCR", "DBF") {
    my $t = XBase->new(name => "$d/DEMO.$ext", ignorememo => 1) or die XBase->errstr;
    my @ids;
    for my $i (0 .. $t->last_record) {
        my ($deleted, $id) = $t->get_record($i, "DB_OWNFID");
        push @ids, unpack("H*", $id);
    }
    print "$ext ", join(",", @ids), "\n";
}
)PERL";
    { std::ofstream(dir / "read.pl") << script; }
    // Here too the error output is kept, so that an absent XBase module explains itself in the
    // failure message. For the second id below, 256 is 0x100 and its bytes from the lowest up are
    // 00 01 00 00.
    const std::string out = Run("perl " + path("read.pl") + " " + path("out") + " 2>&1");
    // Objects: 0 and 256 as their four bytes, 5 as one character (the reader drops the blanks after it);
    // screens and folders one character, or nothing but blanks for 0.
    EXPECT_NE(out.find("STU 00000000,05,00010000\n"), std::string::npos) << out;
    // The line ends in a comma because the second screen's id, 0, is stored as blanks and reads as
    // an empty string.
    EXPECT_NE(out.find("SCR 05,\n"), std::string::npos) << out;
    EXPECT_NE(out.find("DBF 05\n"), std::string::npos) << out;
}

}  // namespace
