#!/usr/bin/env bash
# End-to-end folder data by the real obwin under an X server, on a file set written by python3-dbf:
# View > By Search applies a search definition ("3 Matches Found"), Edit > Data edits a data field in
# place and File > Save keeps it (read back by python3-dbf and Perl XBase), and a Print button prints its report into
# the PDF that corvane.ini names (read back by pdftotext). Each step is read from CORVANE_TEST_STATE.
# Usage: e2e_folderdata.sh <path of obwin>
set -uo pipefail
obwin="$1"

source "$(dirname "$0")/e2e_common.sh"
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v pdftotext >/dev/null || fail "pdftotext is not installed"

# Five folders with a name and an amount, two data fields and a Print button on screen 1, a search
# for names containing ANN and a report of both columns.
mkdir -p "$tmp/set"
/usr/bin/python3 - "$tmp/set" "$(dirname "$0")" <<'PY' || fail "python3-dbf could not write the file set"
import sys
sys.path.insert(0, sys.argv[2])
from e2e_fileset import write, OBJECTS, SCREENS, FOLDERS, DEFINITIONS
d = sys.argv[1]
common = {"dbownfid": 0, "dbownscrn": 1, "dblevel": 3, "dbclickok": 1, "dbshowname": 1, "dbfntname": "Arial",
          "dbfntsize": 12, "dbdrawspee": 1, "dberasespe": 1, "dbobjattr": 2, "dbobjbgc": 16777215}
write(d, "FD", "STU", OBJECTS, [
    dict(common, dbobjname="Name", dbobjtype=10, dbobjnum=1, dbx1=40, dby1=40, dbx2=400, dby2=70,
         dboptions="2", dbcommon2n=20),
    dict(common, dbobjname="Amount", dbobjtype=10, dbobjnum=2, dbx1=40, dby1=100, dbx2=300, dby2=130,
         dboptions="1", dbcommon2n=10, dbcommon1c="0.00"),
    dict(common, dbobjname="Print", dbobjtype=90, dbobjnum=3, dbx1=440, dby1=300, dbx2=560, dby2=350,
         dboptions="0000", dbcommon3c="List")])
write(d, "FD", "SCR", SCREENS, [{"dbownfid": 1, "dbownscrn": 1, "dbbackgrnd": "COLOR 32768"}])
write(d, "FD", "DBF", FOLDERS + "; F1 C(20); F2 N(10,2)", [
    {"dbownfid": i, "dbgotofid": "FOLDER%d" % i, "f1": name, "f2": amount}
    for i, (name, amount) in enumerate((("Ann", 10), ("Bob", 20), ("Joanne", 30), ("Zed", 40), ("Hannah", 50)), 1)])
write(d, "FD", "DEF", DEFINITIONS + "; F1 C(20); F2 C(10)", [
    {"dbtype": "QSRCH", "dbname": "Anns", "f1": "..ANN"},
    {"dbtype": "PRN", "dbname": "List", "dbhddr1": "Folder Report", "dbtpmargin": 2, "dbbtmargin": 2,
     "dbltmargin": 4, "dbrtmargin": 4, "dblines": 40, "dbspaces": 80, "f1": "1,12", "f2": "2"}])
PY

printf '[Print]\nPdfFile=%s\n' "$tmp/report.pdf" >"$tmp/corvane.ini"
export CORVANE_INI="$tmp/corvane.ini"
cd "$tmp/set"
start_obwin fd "$obwin" "$tmp/set/FD"
await 5 'editmode=8'
read_canvas_position

# 1. View > By Search: the list of searches, OK on its first entry.
choose v s
await_window '^Search Criteria$'
xdotool windowfocus --sync "$window" key Return
await_said '|3 Matches Found$'

# 2. Edit > Data opens the editor on the first matching folder's name; Edit > Data off keeps the
# typed name (File > Save at the end makes it permanent).
choose e d
await 5 'menu mnuEditItem(0)=&Data|1|1'
sleep 0.2
xdotool key ctrl+a type "Annabel"
choose e d
await 5 'menu mnuEditItem(0)=&Data|1|0' 'changed=1'

# 3. The Print button prints the report of the three folders in view.
canvas_click 500 325
for _ in $(seq 1 200); do [ -s "$tmp/report.pdf" ] && break; sleep 0.05; done
[ -s "$tmp/report.pdf" ] || fail "the Print button wrote no PDF"
sleep 0.3
pdftotext -layout "$tmp/report.pdf" "$tmp/report.txt" || fail "pdftotext could not read the report"
tr -s ' ' <"$tmp/report.txt" | grep -v '^\s*$' >"$tmp/report.lines"
grep -qx 'Folder Report' "$tmp/report.lines" || fail "no header: $(cat "$tmp/report.lines")"
grep -qx 'Annabel |10.00' "$tmp/report.lines" || fail "no edited row: $(cat "$tmp/report.lines")"
grep -qx 'Joanne |30.00' "$tmp/report.lines" || fail "no Joanne: $(cat "$tmp/report.lines")"
grep -qx 'Hannah |50.00' "$tmp/report.lines" || fail "no Hannah: $(cat "$tmp/report.lines")"
grep -q 'Bob' "$tmp/report.lines" && fail "a folder outside the search was printed: $(cat "$tmp/report.lines")"
grep -qx '\*\*\* Folders Printed = 3' "$tmp/report.lines" || fail "no count line: $(cat "$tmp/report.lines")"

# 4. File > Save (its icon question answered No Update), then File > Exit.
save_skipping_icons
exit_obwin

/usr/bin/python3 - "$tmp/set" <<'PY' >"$tmp/py.out" 2>&1 || fail "python3-dbf: $(cat "$tmp/py.out")"
import sys, shutil, dbf
d = sys.argv[1]
shutil.copy(d + "/FD.DBF", d + "/fd_dbf.dbf")
t = dbf.Table(d + "/fd_dbf.dbf"); t.open()
print(",".join(r.f1.strip() for r in t))
t.close()
PY
[ "$(cat "$tmp/py.out")" = "Annabel,Bob,Joanne,Zed,Hannah" ] || fail "python3-dbf read: $(cat "$tmp/py.out")"
perl - "$tmp/set" <<'PERL' >"$tmp/perl.out" 2>&1 || fail "Perl XBase: $(cat "$tmp/perl.out")"
use strict; use XBase; use File::Copy;
my $d = shift;
copy("$d/FD.DBF", "$d/fd_perl.dbf") or die;
my $t = XBase->new("$d/fd_perl.dbf") or die XBase->errstr;
my @names;
for my $i (0 .. $t->last_record) { my ($deleted, $n, $a) = $t->get_record($i, "F1", "F2"); $n =~ s/\s+$//; push @names, "$n=$a"; }
print join(",", @names);
PERL
[ "$(cat "$tmp/perl.out")" = "Annabel=10,Bob=20,Joanne=30,Zed=40,Hannah=50" ] || fail "Perl XBase read: $(cat "$tmp/perl.out")"
echo "PASS"
