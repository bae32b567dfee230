#!/usr/bin/env bash
# End-to-end editing by the real obwin under an X server: a file set written by python3-dbf is opened,
# one box is moved with the mouse in Move mode, copied by a click in Copy mode and another deleted in
# Delete mode (the modes chosen from the Edit menu by its keys), File > Save writes the set (its icon
# question answered No Update), and Perl's XBase and python3-dbf read the rows Save left. Each step is
# read from obwin's CORVANE_TEST_STATE file.
# Usage: e2e_edit.sh <path of obwin>
set -uo pipefail
obwin="$1"

source "$(dirname "$0")/e2e_common.sh"
fail() {
  echo "FAIL: $*"
  [ -f "$tmp/edit.state" ] && grep -v '^menu ' "$tmp/edit.state"
  [ -f "$tmp/edit.msg" ] && cat "$tmp/edit.msg"
  exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed"

# The file set: two global boxes on screen 1 of folder 1, "A" red and "B" blue.
mkdir -p "$tmp/set"
/usr/bin/python3 - "$tmp/set" <<'PY' || fail "python3-dbf could not write the file set"
import os, sys, dbf
d = sys.argv[1]
# The reader names its tables .dbf; each is written so, then given the file set's extension.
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
t = table("EDIT.STU", objects)
for num, name, x1, y1, x2, y2, colour in ((1, "A", 100, 100, 199, 179, 255), (2, "B", 300, 100, 379, 159, 16711680)):
    t.append({"dbobjname": name, "dbobjtype": 25, "dbobjnum": num, "dbx1": x1, "dby1": y1, "dbx2": x2, "dby2": y2,
              "dbobjattr": 2, "dbobjbgc": colour, "dbownfid": 0, "dbownscrn": 1, "dblevel": 3, "dbclickok": 1,
              "dbshowname": 1, "dbfntname": "Arial", "dbfntsize": 10, "dbdrawspee": 1, "dberasespe": 1})
done(t, "EDIT.STU")
s = table("EDIT.SCR", "dbVer400 C(1); dbOwnFID N(8,0); dbOwnScrn N(3,0); dbIconID N(8,0); dbFlag N(1,0); "
          "dbRegen N(1,0); dbBackGrnd C(32)")
s.append({"dbownfid": 1, "dbownscrn": 1, "dbbackgrnd": "COLOR 32768"})
done(s, "EDIT.SCR")
f = table("EDIT.DBF", "dbVer400 C(1); dbOwnFID N(8,0); dbGotoFID C(15)")
f.append({"dbownfid": 1, "dbgotofid": "FOLDER1"})
done(f, "EDIT.DBF")
defs = "dbVer400 C(1); dbType C(5); dbName C(20); dbFilter C(254); " + "; ".join(
    ["dbHddr%d C(70)" % i for i in range(1, 6)] + ["dbFtr%d C(70)" % i for i in range(1, 4)]) + \
    "; dbTpMargin N(2,0); dbBtMargin N(2,0); dbLtMargin N(2,0); dbRtMargin N(2,0); dbLines N(3,0); dbSpaces N(3,0)"
done(table("EDIT.DEF", defs), "EDIT.DEF")
PY

cd "$tmp/set"
state="$tmp/edit.state"
CORVANE_TEST_PROMPTER="$tmp/edit.msg" CORVANE_TEST_STATE="$state" "$obwin" "$tmp/set/EDIT" &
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
main="$(xdotool search --name '^Corvane - ' | head -1)"
[ -n "$main" ] || fail "no main window"
# A menu item chosen by its keys: the menu's Alt key, then the item's letter once the menu shows.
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
await 5 'editmode=8'  # a file opened by name starts in Try It mode
refresh
read -r left top origin <<<"$(value canvasat)"
[ -n "${origin:-}" ] || fail "no canvas position in the state"
# The X screen point of canvas point (x, y).
at() { echo "$((left + $1)) $((top + $2 - origin))"; }
drag() {
  read -r ax ay <<<"$(at "$1" "$2")"
  read -r bx by <<<"$(at "$3" "$4")"
  xdotool mousemove --sync "$ax" "$ay" mousedown 1 mousemove --sync "$(((ax + bx) / 2))" "$(((ay + by) / 2))" \
    mousemove --sync "$bx" "$by" mouseup 1
}
# (A synchronous move to where the pointer already is would wait for a motion that never comes.)
click() {
  read -r ax ay <<<"$(at "$1" "$2")"
  xdotool mousemove "$ax" "$ay" sleep 0.1 click 1
}

# 1. Move mode: A (100,100)-(199,179) dragged 200 pixels down.
choose e m
await 5 'editmode=2' 'changed=0'
drag 150 140 150 340
await 5 'changed=1'
# 2. Copy mode: a click on A puts a copy 10 pixels right and down.
choose e c
await 5 'editmode=5'
click 150 340
# 3. Delete mode: a click on B, and its question answered OK.
choose e l
await 5 'editmode=3'
click 340 130
for _ in $(seq 1 100); do grep -q "will be Deleted from Every Folder" "$tmp/edit.msg" 2>/dev/null && break; sleep 0.05; done
grep -q "|Box 'B' will be Deleted from Every Folder in this File.$" "$tmp/edit.msg" || fail "no delete question"
# 4. File > Save (its icon question answered No Update by Escape), then File > Exit.
choose f s
skip_icon_update
await 10 'changed=0'
choose f x
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "obwin did not end after File > Exit"
pid=""

# The rows Save left, read by two independent readers: A moved, its copy, no B.
perl - "$tmp/set" <<'PERL' >"$tmp/perl.out" 2>&1 || fail "Perl XBase: $(cat "$tmp/perl.out")"
use strict; use XBase; use File::Copy;
my $d = shift;
copy("$d/EDIT.STU", "$d/edit_stu.dbf") or die;
my $t = XBase->new("$d/edit_stu.dbf") or die XBase->errstr;
for my $i (0 .. $t->last_record) {
    my ($deleted, @r) = $t->get_record($i, qw(dbObjName dbObjType dbObjNum dbX1 dbY1 dbX2 dbY2 dbModAct));
    next if $deleted;
    $r[0] =~ s/\s+$//;
    print join(",", @r), "\n";
}
PERL
expected=$'A,25,1,100,300,199,379,0\nA,25,3,110,310,209,389,0'
[ "$(sort "$tmp/perl.out")" = "$expected" ] || fail "Perl XBase read: $(cat "$tmp/perl.out")"
/usr/bin/python3 - "$tmp/set" <<'PY' >"$tmp/py.out" 2>&1 || fail "python3-dbf: $(cat "$tmp/py.out")"
import sys, shutil, dbf
d = sys.argv[1]
shutil.copy(d + "/EDIT.STU", d + "/edit_stu2.dbf")
t = dbf.Table(d + "/edit_stu2.dbf"); t.open()
for r in t:
    if dbf.is_deleted(r):
        continue
    print(",".join(str(v) for v in (r.dbobjname.strip(), r.dbobjtype, r.dbobjnum, r.dbx1, r.dby1, r.dbx2, r.dby2, r.dbmodact)))
t.close()
PY
[ "$(sort "$tmp/py.out")" = "$expected" ] || fail "python3-dbf read: $(cat "$tmp/py.out")"
echo "PASS"
