// Tables through the kit: creation rules, field assignment and its refusals, the header and end-of-file marker,
// delete/pack/record-order stepping, exclusive opening (code 50) against this and other programs' locks, the
// context's error code and damaged headers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <ctime>

#include "platform/xbase/engine.h"
#include "platform/xbase/tests/support.h"

namespace xbase_test {
namespace {

class TableTest : public ::testing::Test {
protected:
    TempDir dir;
    Code4 db = 0;
    void SetUp() override {
        db = d4init_v();
        ASSERT_GT(db, 0);
        code4exclusive(db, 1);
    }
    void TearDown() override { d4initUndo(db); }
    Data4 make(const std::string& name, std::vector<FieldDef> fields) {
        Data4 t = d4create(db, dir.file(name), fields);
        EXPECT_GT(t, 0) << code4errorcode(db);
        return t;
    }
};

TEST_F(TableTest, CreationRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        std::vector<FieldDef> fields;
        int error;
    };
    const Case cases[] = {
        {"name over 10 characters", {{"dbBevelShade", 'N', 3, 0}}, e4fieldName},
        {"duplicate name in another case", {{"dbFlag", 'N', 1, 0}, {"DBFLAG", 'C', 1, 0}}, e4fieldName},
        {"empty name", {{"", 'C', 1, 0}}, e4fieldName},
        {"memo type", {{"NOTES", 'M', 10, 0}}, e4fieldType},
        {"character width 0", {{"A", 'C', 0, 0}}, e4fieldType},
        {"character width 256", {{"A", 'C', 256, 0}}, e4fieldType},
        {"numeric width 21", {{"A", 'N', 21, 0}}, e4fieldType},
        {"decimals leave no integer digit", {{"A", 'N', 4, 3}}, e4fieldType},
        {"no fields", {}, e4data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        code4errorcode(db, 0);
        EXPECT_EQ(d4create(db, dir.file("bad.dbf"), c.fields), 0);
        EXPECT_EQ(code4errorcode(db), c.error);
    }
    // The ten-character form is accepted and looked up without regard to case.
    Data4 t = make("ok.dbf", {{"dbBevelSha", 'N', 3, 0}, {"dbFlag", 'N', 1, 0}, {"dbFilter", 'C', 255, 0}});
    EXPECT_GT(d4field(t, "DBFlag"), 0);
    EXPECT_EQ(f4name(d4field(t, "dbbevelsha")), "DBBEVELSHA");
    EXPECT_EQ(f4len_v(d4field(t, "dbFilter")), 255);
}

TEST_F(TableTest, AssignmentsStoreFullWidthTextOrRefuse) {
    Data4 t = make("a.dbf", {{"C5", 'C', 5, 0}, {"N4", 'N', 4, 0}, {"N72", 'N', 7, 2}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}});
    ASSERT_EQ(d4append_blank(t), 0);
    Field4 c5 = d4field(t, "C5"), n4 = d4field(t, "N4"), n72 = d4field(t, "N72"), d = d4field(t, "D"), l = d4field(t, "L");
    EXPECT_EQ(FieldText(c5), "     ");
    EXPECT_EQ(FieldText(n72), "       ");

    struct Case {
        Field4 field;
        const char* how;  // "t" text, "d" double, "l" long
        const char* text;
        double number;
        int rc;
        const char* stored;  // after the call (unchanged when refused)
    };
    const Case cases[] = {
        {c5, "t", "ABCDEFG", 0, 0, "ABCDE"},         // cut to the width
        {c5, "t", "AB", 0, 0, "AB   "},              // blank-padded
        {n4, "l", "", 42, 0, "  42"},                // right-aligned
        {n4, "l", "", -999, 0, "-999"},
        {n4, "l", "", 12345, e4fieldValue, "-999"},  // does not fit: refused, no asterisks
        {n4, "d", "", 19200, e4fieldValue, "-999"},
        {n4, "d", "", 2.5, 0, "   3"},               // rounded to the decimals
        {n72, "d", "", 1234.567, 0, "1234.57"},
        {n72, "d", "", -0.001, 0, "   0.00"},       // no negative zero
        {n72, "d", "", 12345.6, e4fieldValue, "   0.00"},
        {n72, "t", "  19.5 ", 0, 0, "  19.50"},     // numeric text is normalised
        {n72, "t", "abc", 0, e4fieldValue, "  19.50"},
        {n72, "t", "0x10", 0, e4fieldValue, "  19.50"},  // only decimal text is a number
        {n72, "t", "inf", 0, e4fieldValue, "  19.50"},
        {n72, "t", "1.5e1", 0, 0, "  15.00"},
        {n72, "t", "-.5", 0, 0, "  -0.50"},
        {n72, "t", "", 0, 0, "       "},             // blank stays blank
        {d, "t", "19950102", 0, 0, "19950102"},
        {d, "t", "19950230", 0, e4fieldValue, "19950102"},
        {d, "t", "", 0, 0, "        "},
        {l, "t", "t", 0, 0, "T"},
        {l, "t", "N", 0, 0, "F"},
        {l, "t", "x", 0, e4fieldValue, "F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(f4name(c.field)) + " " + c.text + " " + std::to_string(c.number));
        int rc = c.how[0] == 't' ? f4assign(c.field, c.text)
               : c.how[0] == 'd' ? f4assign_double(c.field, c.number)
                                 : f4assign_long(c.field, static_cast<long>(c.number));
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(FieldText(c.field), c.stored);
    }
    // A refusal is the context's current error until the caller clears it; reading does not change it.
    code4errorcode(db, 0);
    EXPECT_EQ(f4assign_long(n4, 100000), e4fieldValue);
    EXPECT_EQ(code4errorcode(db), e4fieldValue);
    EXPECT_EQ(code4errorcode(db), e4fieldValue);
    EXPECT_EQ(code4errorcode(db, 0), e4fieldValue);
    EXPECT_EQ(code4errorcode(db), 0);

    // Conversions between fields, and the reading side.
    EXPECT_EQ(f4assign(c5, " 77"), 0);
    EXPECT_EQ(f4assign_field(n72, c5), 0);
    EXPECT_EQ(FieldText(n72), "  77.00");
    EXPECT_EQ(f4assign_field(c5, n72), 0);
    EXPECT_EQ(FieldText(c5), "77.00");
    EXPECT_EQ(f4int(n72), 77);
    EXPECT_EQ(f4assign_char(c5, 'Q'), 0);
    EXPECT_EQ(f4char(c5), 'Q');
    EXPECT_EQ(f4assign_n(c5, "HELLO WORLD", 3), 0);
    EXPECT_EQ(FieldText(c5), "HEL  ");
    EXPECT_EQ(f4assign_int(n4, 7), 0);
    EXPECT_EQ(f4long(n4), 7);
    EXPECT_DOUBLE_EQ(f4double(n72), 77.0);
}

// Year - 1900, month, day of this machine's local date, as the header keeps them.
std::array<int, 3> HeaderDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    return {tmv.tm_year % 256, tmv.tm_mon + 1, tmv.tm_mday};
}

TEST_F(TableTest, FileKeepsCountDateAndEndMarker) {
    const std::array<int, 3> before = HeaderDateToday();  // the date may change while the file is written
    Data4 t = make("h.dbf", {{"NAME", 'C', 3, 0}});
    for (const char* v : {"AAA", "BBB", "CCC"}) {
        ASSERT_EQ(d4append_blank(t), 0);
        ASSERT_EQ(f4assign(d4field(t, "NAME"), v), 0);
    }
    ASSERT_EQ(d4go(t, 1), 0);  // a change to a row written before the last append
    ASSERT_EQ(d4delete(t), 0);
    ASSERT_EQ(d4bottom(t), 0);
    ASSERT_EQ(d4close(t), 0);
    std::string img = readFile(dir.path / "h.dbf");
    ASSERT_EQ(img.size(), 32u + 32u + 1u + 3u * 4u + 1u);
    EXPECT_EQ(static_cast<unsigned char>(img[0]), 0x03);
    const std::array<int, 3> written = {static_cast<unsigned char>(img[1]), static_cast<unsigned char>(img[2]),
                                        static_cast<unsigned char>(img[3])};
    const std::array<int, 3> after = HeaderDateToday();
    EXPECT_TRUE(written == before || written == after)
        << written[0] << "-" << written[1] << "-" << written[2] << ", today " << after[0] << "-" << after[1] << "-" << after[2];
    EXPECT_EQ(static_cast<unsigned char>(img[4]), 3);
    EXPECT_EQ(img.substr(65, 12), "*AAA BBB CCC");
    EXPECT_EQ(img.back(), '\x1a');
}

TEST_F(TableTest, DeletePackAndRecordOrderStepping) {
    Data4 t = make("p.dbf", {{"N", 'N', 3, 0}});
    for (int i = 1; i <= 6; ++i) {
        ASSERT_EQ(d4append_blank(t), 0);
        ASSERT_EQ(f4assign_int(d4field(t, "N"), i * 10), 0);
    }
    ASSERT_EQ(d4go(t, 2), 0);
    ASSERT_EQ(d4delete(t), 0);
    ASSERT_EQ(d4go(t, 5), 0);
    ASSERT_EQ(d4delete(t), 0);
    // Record order includes deleted rows.
    std::string seen;
    for (d4top(t); !d4eof(t); d4skip(t, 1)) seen += std::to_string(f4int(d4field(t, "N"))) + (d4deleted(t) ? "*" : "") + " ";
    EXPECT_EQ(seen, "10 20* 30 40 50* 60 ");
    // Stepping off either end.
    EXPECT_EQ(d4bottom(t), 0);
    EXPECT_EQ(d4skip(t, 1), r4eof);
    EXPECT_TRUE(d4eof(t));
    EXPECT_EQ(d4recno(t), 7);
    EXPECT_EQ(d4skip(t, -1), 0);
    EXPECT_EQ(d4recno(t), 6);
    EXPECT_EQ(d4top(t), 0);
    EXPECT_EQ(d4skip(t, -1), r4bof);
    EXPECT_TRUE(d4bof(t));
    EXPECT_EQ(d4recno(t), 1);
    EXPECT_EQ(d4go(t, 0), r4entry);
    EXPECT_EQ(d4go(t, 7), r4entry);
    // Pack: later rows move down one record number per removed row.
    ASSERT_EQ(d4pack(t), 0);
    EXPECT_EQ(d4RecCount(t), 4);
    seen.clear();
    for (d4top(t); !d4eof(t); d4skip(t, 1)) seen += std::to_string(d4recno(t)) + ":" + std::to_string(f4int(d4field(t, "N"))) + " ";
    EXPECT_EQ(seen, "1:10 2:30 3:40 4:60 ");
    ASSERT_EQ(d4close(t), 0);
    EXPECT_EQ(readFile(dir.path / "p.dbf").size(), 32u + 32u + 1u + 4u * 4u + 1u);  // the file shrank
}

TEST_F(TableTest, ExclusiveOpeningReportsCode50) {
    Data4 t = make("x.dbf", {{"A", 'C', 1, 0}});
    ASSERT_EQ(d4close(t), 0);
    Data4 first = d4open(db, dir.file("x.dbf"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(d4lock_file(first), 0);
    code4errorcode(db, 0);
    EXPECT_EQ(d4open(db, dir.file("x.dbf")), 0);
    EXPECT_EQ(code4errorcode(db), r4locked);
    // Another program holding the file: a child process tries while we hold it.
    pid_t pid = fork();
    if (pid == 0) {
        Code4 other = d4init_v();
        code4exclusive(other, 1);
        Data4 h = d4open(other, dir.file("x.dbf"));
        _exit(h == 0 && code4errorcode(other) == r4locked ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once closed, it opens again; a missing file is a file-access error.
    ASSERT_EQ(d4close(first), 0);
    // Without exclusive opening two holders share the file, and neither can lock all of it.
    code4exclusive(db, 0);
    Data4 a = d4open(db, dir.file("x.dbf")), b = d4open(db, dir.file("x.dbf"));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(d4lock_file(a), r4locked);
    ASSERT_EQ(d4close(b), 0);
    EXPECT_EQ(d4lock_file(a), 0);
    ASSERT_EQ(d4close(a), 0);
    code4exclusive(db, 1);
    EXPECT_GT(d4open(db, dir.file("x.dbf")), 0);
    code4errorcode(db, 0);
    EXPECT_EQ(d4open(db, dir.file("missing.dbf")), 0);
    EXPECT_EQ(code4errorcode(db), e4open);
}

// Locks of the kinds other programs take on a table: POSIX record locks (fcntl, lockf) and BSD locks.
enum class ForeignLockKind { WholeFileRecordLock, RecordLockPastTheEnd, LockfFromTheStart, ReadLockOnTheHeader, Flock };

bool takeForeignLock(int fd, ForeignLockKind kind) {
    struct flock range {};
    range.l_whence = SEEK_SET;
    range.l_type = F_WRLCK;
    switch (kind) {
    case ForeignLockKind::WholeFileRecordLock: break;
    case ForeignLockKind::RecordLockPastTheEnd: range.l_start = 0x7ffffffe; range.l_len = 1; break;
    case ForeignLockKind::LockfFromTheStart: return ::lockf(fd, F_TLOCK, 0) == 0;
    case ForeignLockKind::ReadLockOnTheHeader: range.l_type = F_RDLCK; range.l_len = 32; break;
    case ForeignLockKind::Flock: return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    return ::fcntl(fd, F_SETLK, &range) == 0;
}

// Another program holding a lock of that kind on a file: a child process, until the object goes.
class ForeignLockHolder {
public:
    ForeignLockHolder(const std::string& path, ForeignLockKind kind) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const int fd = ::open(path.c_str(), O_RDWR);
            const char taken = fd >= 0 && takeForeignLock(fd, kind) ? 'y' : 'n';
            [[maybe_unused]] ssize_t n = ::write(up[1], &taken, 1);
            char end;
            n = ::read(down[0], &end, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        release_ = down[1];
        char taken = 'n';
        held_ = ::read(up[0], &taken, 1) == 1 && taken == 'y';
        ::close(up[0]);
    }
    ~ForeignLockHolder() {
        ::close(release_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// Whether another program could take a lock of that kind now (a child tries and reports).
bool foreignLockPossible(const std::string& path, ForeignLockKind kind) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        ::_exit(fd >= 0 && takeForeignLock(fd, kind) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(TableTest, ExclusiveHoldersAndRecordLockingProgramsExcludeEachOther) {
    Data4 made = make("held.dbf", {{"A", 'C', 4, 0}});
    d4append_blank(made);
    ASSERT_EQ(d4close(made), 0);
    const std::string path = dir.file("held.dbf");
    const std::pair<const char*, ForeignLockKind> kinds[] = {
        {"fcntl write lock over the whole file", ForeignLockKind::WholeFileRecordLock},
        {"fcntl record lock past the end of the file", ForeignLockKind::RecordLockPastTheEnd},
        {"lockf from the start", ForeignLockKind::LockfFromTheStart},
        {"fcntl read lock on the header", ForeignLockKind::ReadLockOnTheHeader},
        {"flock", ForeignLockKind::Flock},
    };
    for (const auto& [what, kind] : kinds) {
        SCOPED_TRACE(what);
        {
            ForeignLockHolder other(path, kind);
            ASSERT_TRUE(other.held());
            code4errorcode(db, 0);
            EXPECT_EQ(d4open(db, path), 0);
            EXPECT_EQ(code4errorcode(db), r4locked);
        }
        code4errorcode(db, 0);
        const Data4 mine = d4open(db, path);
        ASSERT_GT(mine, 0);
        EXPECT_FALSE(foreignLockPossible(path, kind)) << "while the table is open here";
        ASSERT_EQ(d4close(mine), 0);
        EXPECT_TRUE(foreignLockPossible(path, kind)) << "once it is closed";
    }
    // Programs that share a table lock its records: a shared opening leaves them to it.
    ForeignLockHolder record(path, ForeignLockKind::RecordLockPastTheEnd);
    ASSERT_TRUE(record.held());
    code4exclusive(db, 0);
    const Data4 shared = d4open(db, path);
    EXPECT_GT(shared, 0);
    EXPECT_EQ(d4lock_file(shared), r4locked) << "but it cannot lock the whole file";
    EXPECT_EQ(d4close(shared), 0);
}

TEST_F(TableTest, FieldNameErrorsCanBeSwitchedOff) {
    Data4 t = make("f.dbf", {{"A", 'C', 1, 0}});
    code4errorcode(db, 0);
    EXPECT_EQ(d4field(t, "dbVer400"), 0);
    EXPECT_EQ(code4errorcode(db), e4fieldName);
    code4errorcode(db, 0);
    EXPECT_EQ(code4fieldNameError(db, 0), 1);
    EXPECT_EQ(d4field(t, "dbVer400"), 0);
    EXPECT_EQ(code4errorcode(db), 0);
    code4fieldNameError(db, 1);
    EXPECT_EQ(d4field_j(t, 2), 0);
    EXPECT_EQ(FieldText(0), "");
    EXPECT_EQ(d4recno(12345), e4parm);  // a handle that names nothing ...
    Field4 a = d4field(t, "A");
    EXPECT_EQ(d4recno(a), e4parm);      // ... or something of another kind
    EXPECT_EQ(f4len_v(t), e4parm);
    EXPECT_EQ(d4tag_select(t, a), e4parm);
}

// Damaged headers, each built from a good file by changing bytes: an error code, never a crash or a misread.
TEST(DamagedTable, HeadersThatDisagreeWithTheFileAreRefused) {
    TempDir dir;
    {
        Code4 db = d4init_v();
        Data4 t = d4create(db, dir.file("good.dbf"), std::vector<FieldDef>{{"NAME", 'C', 10, 0}, {"N", 'N', 5, 0}});
        for (int i = 0; i < 3; ++i) d4append_blank(t);
        d4initUndo(db);
    }
    const std::string good = readFile(dir.path / "good.dbf");
    struct Case {
        const char* what;
        size_t truncateTo;  // 0: keep the length
        size_t at;
        std::string bytes;
        int error;
    };
    const Case cases[] = {
        {"empty file", 0, 0, "", e4data},
        {"header cut short", 20, 0, "", e4data},
        {"field table cut short", 70, 0, "", e4data},
        {"record count larger than the file", 0, 4, std::string("\xff\x00\x00\x00", 4), e4data},
        {"header length beyond the file", 0, 8, std::string("\x00\x10", 2), e4data},
        {"record length disagrees with the fields", 0, 10, std::string("\x20\x00", 2), e4recordLen},
        {"field of width 0", 0, 32 + 16, std::string("\x00", 1), e4recordLen},
        {"no field terminator", 0, 96, std::string("N", 1), e4data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string img = good;
        if (std::string(c.what) == "empty file") img.clear();
        if (c.truncateTo) img.resize(c.truncateTo);
        if (!c.bytes.empty()) img.replace(c.at, c.bytes.size(), c.bytes);
        writeFile(dir.path / "bad.dbf", img);
        Code4 db = d4init_v();
        EXPECT_EQ(d4open(db, dir.file("bad.dbf")), 0);
        EXPECT_EQ(code4errorcode(db), c.error);
        d4initUndo(db);
        int err = 0;
        EXPECT_EQ(xbase::Table::fromImage(img, err), nullptr);
        EXPECT_EQ(err, c.error);
    }
}

}  // namespace
}  // namespace xbase_test
