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
command -v xdotool >/dev/null || fail "xdotool is not installed"

# The file set: two global boxes on screen 1 of folder 1, "A" red and "B" blue.
mkdir -p "$tmp/set"
box='"dbObjType": 25, "dbObjAttr": 2, "dbOwnFID": 0, "dbOwnScrn": 1, "dbLevel": 3, "dbClickOK": 1, "dbShowName": 1,
     "dbFntName": "Arial", "dbFntSize": 10, "dbDrawSpee": 1, "dbEraseSpe": 1'
/usr/bin/python3 "$(dirname "$0")/e2e_fileset.py" "$tmp/set" EDIT "[
  {\"dbObjName\": \"A\", \"dbObjNum\": 1, \"dbX1\": 100, \"dbY1\": 100, \"dbX2\": 199, \"dbY2\": 179, \"dbObjBGC\": 255, $box},
  {\"dbObjName\": \"B\", \"dbObjNum\": 2, \"dbX1\": 300, \"dbY1\": 100, \"dbX2\": 379, \"dbY2\": 159, \"dbObjBGC\": 16711680, $box}
]" || fail "python3-dbf could not write the file set"

cd "$tmp/set"
start_obwin edit "$obwin" "$tmp/set/EDIT"
await 5 'editmode=8'  # a file opened by name starts in Try It mode
read_canvas_position
drag() {
  read -r ax ay <<<"$(canvas_point "$1" "$2")"
  read -r bx by <<<"$(canvas_point "$3" "$4")"
  xdotool mousemove --sync "$ax" "$ay" mousedown 1 mousemove --sync "$(((ax + bx) / 2))" "$(((ay + by) / 2))" \
    mousemove --sync "$bx" "$by" mouseup 1
}

# 1. Move mode: A (100,100)-(199,179) dragged 200 pixels down.
choose e m
await 5 'editmode=2' 'changed=0'
drag 150 140 150 340
await 5 'changed=1'
# 2. Copy mode: a click on A puts a copy 10 pixels right and down.
choose e c
await 5 'editmode=5'
canvas_click 150 340
# 3. Delete mode: a click on B, and its question answered OK.
choose e l
await 5 'editmode=3'
canvas_click 340 130
await_said "|Box 'B' will be Deleted from Every Folder in this File.$"
# 4. File > Save (its icon question answered No Update by Escape), then File > Exit.
save_skipping_icons
exit_obwin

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
