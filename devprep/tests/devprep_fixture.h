// Test fixture of the device setup program: a program path in a temporary folder with an ob.ini and a
// serial.ob made in code, the table opened as the start form opens it, read back by independent
// readers (Perl XBase, python3-dbf), and the name prompt answered from a list.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>

#include "common/serialtable.h"
#include "devprep/devprep.h"
#include "devprep/frmGetDevName.h"
#include "platform/dosfs/dosfs.h"
#include "platform/xbase/kit.h"
#include "platform/xbase/tests/support.h"
#include "testsupport/serial_rows.h"

namespace devprep_test {

using xbase_test::fs::path;

struct Row {
    std::string device, action, port;
    long baud;
    std::string parity;
    int data, stop;
    bool selected = false;
};

// Settings row and command rows of one device.
inline std::vector<Row> deviceRows(const std::string& name, const std::vector<std::string>& actions,
                                   const std::string& port, long baud) {
    std::vector<Row> rows;
    if (actions.empty()) rows.push_back({name, "", port, baud, "N", 8, 1});
    for (const std::string& a : actions) rows.push_back({name, a, port, baud, "N", 8, 1});
    return rows;
}

class DevprepTest : public ::testing::Test {
protected:
    void SetUp() override {
        gProgramPath = dir.path.string();
        dosfs::setProgramDirectory(dir.path.string());
        std::ofstream(dir.path / "ob.ini") << "[PathInfo]\r\nOBPath=" << dir.path.string() << "\r\n";
        gTestDepth = 0;
    }
    void TearDown() override {
        CloseSerialTable();
        dosfs::setProgramDirectory("");
    }
    std::string table() const { return dir.file("serial.ob"); }

    void writeTable(const std::vector<Row>& rows) {
        const Code4 code = d4init_v();
        const Data4 t = CreateSerialTable(code, table());
        ASSERT_GT(t, 0);
        for (const Row& r : rows)
            AppendSerialRows(t, {{r.device, r.action, r.action.empty() ? "" : "'" + r.action + "' 0DH", r.port, r.baud,
                                  r.parity, r.data, r.stop, r.selected}});
        ASSERT_EQ(d4close(t), 0);
        d4initUndo(code);
    }

    // The table as Perl's XBase reads it, one "device|action|port|baud|parity|data|stop|selected" line
    // per record (deleted records marked "*" in front), after the program has closed it.
    std::vector<std::string> perlRows() {
        CloseSerialTable();
        if (!xbase_test::havePerlXBase()) {
            ADD_FAILURE() << "Perl XBase (package libdbd-xbase-perl) is not installed";
            return {};
        }
        const char* script = R"PERL(
use strict; use XBase;
my $t = XBase->new(name => $ARGV[0]) or die XBase->errstr;
for my $i (0 .. $t->last_record) {
  my ($del, $dev, $sel, $act, $cmd, $port, $baud, $par, $data, $stop) = $t->get_record($i);
  my @f = map { defined $_ ? $_ : '' } ($dev, $act, $port, $baud, $par, $data, $stop, $sel);
  s/\s+$// for @f;
  print(($del ? '*' : ''), join('|', @f), "\n");
}
)PERL";
        int status = 0;
        const std::string out = xbase_test::runPeer("perl", script, {table()}, status);
        EXPECT_EQ(status, 0) << out;
        return xbase_test::lines(out);
    }

    xbase_test::TempDir dir;
};

// Answers each name prompt that opens with the next name of the list ("<cancel>" presses Cancel).
class NamePromptAnswers {
public:
    explicit NamePromptAnswers(std::deque<std::string> names) : names_(std::move(names)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* prompt = qobject_cast<frmGetDevName*>(QApplication::activeModalWidget());
            if (!prompt || names_.empty()) return;
            const std::string name = names_.front();
            names_.pop_front();
            ++answered;
            if (name == "<cancel>") {
                prompt->cmdCancel->click();
            } else {
                prompt->txtDevName->setText(QString::fromStdString(name));
                prompt->cmdOK->click();
            }
        });
        timer_.start(5);
    }
    int answered = 0;

private:
    std::deque<std::string> names_;
    QTimer timer_;
};

}  // namespace devprep_test
