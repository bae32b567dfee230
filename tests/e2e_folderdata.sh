#!/usr/bin/env bash
# End-to-end folder data by the real obwin under an X server, on a file set written by python3-dbf:
# View > By Search applies a search definition ("3 Matches Found"), Edit > Data edits a data field in
# place and File > Save keeps it (read back by python3-dbf and Perl XBase), and a Print button prints its report into
# the PDF that corvane.ini names (read back by pdftotext). Each step is read from CORVANE_TEST_STATE.
# Usage: e2e_folderdata.sh <path of obwin>
set -uo pipefail
obwin="$1"

source "$(dirname "$0")/e2e_common.sh"
fail() {
  echo "FAIL: $*"
  [ -f "$tmp/fd.state" ] && grep -v '^menu ' "$tmp/fd.state"
  [ -f "$tmp/fd.msg" ] && cat "$tmp/fd.msg"
  exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v pdftotext >/dev/null || fail "pdftotext is not installed"

# Five folders with a name and an amount, two data fields and a Print button on screen 1, a search
# for names containing ANN and a report of both columns.
mkdir -p "$tmp/set"
/usr/bin/python3 - "$tmp/set" <<'PY' || fail "python3-dbf could not write the file set"
import os, sys, dbf
d = sys.argv[1]
def table(name, spec):
    t = dbf.Table(d + "/" + name.replace(".", "_"), spec, dbf_type="db3")
    t.open(dbf.READ_WRITE)
    return t
def done(t, name):
    t.close()
    os.rename(d + "/" + name.replace(".", "_") + ".dbf", d + "/" + name)
objects = ("dbVer400 C(1); dbObjName C(20); dbObjType N(4,0); dbObjNum N(8,0); dbX1 N(4,0); dbY1 N(4,0); "
           "dbX2 N(4,0); dbY2 N(4,0); dbObjAttr N(1,0); dbObjFGC N(8,0); dbObjBGC N(8,0); dbOwnFID N(8,0); "
           "dbOwnScrn N(3,0); dbOptions C(32); dbLevel N(1,0); dbFileName C(48); dbLinkButt C(20); "
           "dbLinkDel N(8,0); dbButtImg C(48); dbModAct N(1,0); dbClickOK N(1,0); dbShowName N(1,0); "
           "dbWinName C(20); dbFldName C(20); dbFntName C(30); dbFntSize N(3,0); dbBevelWid N(2,0); "
           "dbShadowDe N(2,0); dbFntStyle N(1,0); dbDrawFade N(3,0); dbDrawDel N(8,0); dbDrawSpee N(8,0); "
           "dbEraseFad N(3,0); dbEraseDel N(8,0); dbEraseSpe N(8,0); dbCommon1C C(50); dbCommon2C C(20); "
           "dbCommon3C C(20); dbCommon4C C(20); dbCommon5C C(20); dbCommon6C C(50); dbCommon1N N(8,0); "
           "dbCommon2N N(8,0); dbCommon3N N(8,0); dbCommon4N N(8,0); dbBevelSha N(3,0)")
t = table("FD.STU", objects)
common = {"dbownfid": 0, "dbownscrn": 1, "dblevel": 3, "dbclickok": 1, "dbshowname": 1, "dbfntname": "Arial",
          "dbfntsize": 12, "dbdrawspee": 1, "dberasespe": 1, "dbobjattr": 2, "dbobjbgc": 16777215}
t.append(dict(common, dbobjname="Name", dbobjtype=10, dbobjnum=1, dbx1=40, dby1=40, dbx2=400, dby2=70,
              dboptions="2", dbcommon2n=20))
t.append(dict(common, dbobjname="Amount", dbobjtype=10, dbobjnum=2, dbx1=40, dby1=100, dbx2=300, dby2=130,
              dboptions="1", dbcommon2n=10, dbcommon1c="0.00"))
t.append(dict(common, dbobjname="Print", dbobjtype=90, dbobjnum=3, dbx1=440, dby1=300, dbx2=560, dby2=350,
              dboptions="0000", dbcommon3c="List"))
done(t, "FD.STU")
s = table("FD.SCR", "dbVer400 C(1); dbOwnFID N(8,0); dbOwnScrn N(3,0); dbIconID N(8,0); dbFlag N(1,0); "
          "dbRegen N(1,0); dbBackGrnd C(32)")
s.append({"dbownfid": 1, "dbownscrn": 1, "dbbackgrnd": "COLOR 32768"})
done(s, "FD.SCR")
f = table("FD.DBF", "dbVer400 C(1); dbOwnFID N(8,0); dbGotoFID C(15); F1 C(20); F2 N(10,2)")
for i, (name, amount) in enumerate((("Ann", 10), ("Bob", 20), ("Joanne", 30), ("Zed", 40), ("Hannah", 50)), 1):
    f.append({"dbownfid": i, "dbgotofid": "FOLDER%d" % i, "f1": name, "f2": amount})
done(f, "FD.DBF")
defs = "dbVer400 C(1); dbType C(5); dbName C(20); dbFilter C(254); " + "; ".join(
    ["dbHddr%d C(70)" % i for i in range(1, 6)] + ["dbFtr%d C(70)" % i for i in range(1, 4)]) + \
    "; dbTpMargin N(2,0); dbBtMargin N(2,0); dbLtMargin N(2,0); dbRtMargin N(2,0); dbLines N(3,0); " \
    "dbSpaces N(3,0); F1 C(20); F2 C(10)"
e = table("FD.DEF", defs)
e.append({"dbtype": "QSRCH", "dbname": "Anns", "f1": "..ANN"})
e.append({"dbtype": "PRN", "dbname": "List", "dbhddr1": "Folder Report", "dbtpmargin": 2, "dbbtmargin": 2,
          "dbltmargin": 4, "dbrtmargin": 4, "dblines": 40, "dbspaces": 80, "f1": "1,12", "f2": "2"})
done(e, "FD.DEF")
PY

printf '[Print]\nPdfFile=%s\n' "$tmp/report.pdf" >"$tmp/corvane.ini"
export CORVANE_INI="$tmp/corvane.ini"
cd "$tmp/set"
state="$tmp/fd.state"
CORVANE_TEST_PROMPTER="$tmp/fd.msg" CORVANE_TEST_STATE="$state" "$obwin" "$tmp/set/FD" &
pid=$!
deadline=$((SECONDS + 10))
until [ -s "$state" ]; do
  kill -0 "$pid" 2>/dev/null || fail "obwin ended while opening the file set"
  [ "$SECONDS" -lt "$deadline" ] || fail "obwin did not settle after opening the file set"
  sleep 0.05
done
grep -qx 'fileopen=1' "$state" || fail "the file set is not open"

value() { sed -n "s/^$1=//p" "$state"; }
refresh() {
  local before after
  before="$(value seq)"
  kill -USR1 "$pid" 2>/dev/null || fail "obwin ended"
  for _ in $(seq 1 100); do
    after="$(value seq)"
    [ -n "$after" ] && [ "$after" != "$before" ] && return 0
    sleep 0.02
  done
  fail "obwin wrote no state on request"
}
await() {
  local until=$((SECONDS + $1)) line ok
  shift
  while :; do
    refresh
    ok=1
    for line in "$@"; do grep -qx -- "$line" "$state" || { ok=0; break; }; done
    [ "$ok" -eq 1 ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "expected: $*"
    sleep 0.05
  done
}
awaitMessage() {
  for _ in $(seq 1 200); do grep -q -- "$1" "$tmp/fd.msg" 2>/dev/null && return 0; sleep 0.05; done
  fail "no message: $1"
}
main="$(xdotool search --name '^Corvane - ' | head -1)"
[ -n "$main" ] || fail "no main window"
choose() {
  local windows
  windows="$(xdotool search --onlyvisible --pid "$pid" | wc -l)"
  xdotool windowfocus --sync "$main" key "alt+$1"
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows" ] && break
    sleep 0.02
  done
  xdotool key "$2"
}
awaitWindow() {
  local w=""
  for _ in $(seq 1 200); do
    w="$(xdotool search --onlyvisible --name "^$1\$" | head -1)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}
await 5 'editmode=8'
refresh
read -r left top origin <<<"$(value canvasat)"
[ -n "${origin:-}" ] || fail "no canvas position in the state"

# 1. View > By Search: the list of searches, OK on its first entry.
choose v s
list="$(awaitWindow 'Search Criteria')" || fail "no search list"
xdotool windowfocus --sync "$list" key Return
awaitMessage '|3 Matches Found$'

# 2. Edit > Data opens the editor on the first matching folder's name; Edit > Data off keeps the
# typed name (File > Save at the end makes it permanent).
choose e d
await 5 'menu mnuEditItem(0)=&Data|1|1'
sleep 0.2
xdotool key ctrl+a type "Annabel"
choose e d
await 5 'menu mnuEditItem(0)=&Data|1|0' 'changed=1'

# 3. The Print button prints the report of the three folders in view.
xdotool mousemove "$((left + 500))" "$((top + 325 - origin))" sleep 0.1 click 1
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
choose f s
skip_icon_update
await 10 'changed=0'
choose f x
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "obwin did not end after File > Exit"
pid=""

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
