#!/usr/bin/env bash
# End-to-end images by the real obwin under an X server, on a file set python3-dbf wrote with one image
# field: a background imported through the chooser's Add and chosen, an image imported through the import
# dialog and another captured from the capture board's bars, then File > Save with "All Screens" making the
# screen icons. ImageMagick reads the background variants, the images and the icons; python3-dbf reads the
# column and the icon numbers Save left. The program runs from a folder of its own, so that its ob.ini can
# name the capture board and the folders.
# Usage: e2e_images.sh <path of obwin>
set -uo pipefail
obwin="$1"

source "$(dirname "$0")/e2e_common.sh"
fail() {
  echo "FAIL: $*"
  [ -f "$tmp/images.state" ] && grep -v '^menu ' "$tmp/images.state"
  [ -f "$tmp/images.msg" ] && cat "$tmp/images.msg"
  exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v convert >/dev/null || fail "ImageMagick is not installed"

# The program beside its libraries, with an ob.ini of its own.
built="$(cd "$(dirname "$obwin")" && pwd)"
mkdir -p "$tmp/bin" "$tmp/drive_c/BACK" "$tmp/drive_c/ICONS" "$tmp/drive_c/IMAGES" "$tmp/drive_c/SET" "$tmp/source"
cp "$obwin" "$tmp/bin/obwin"
for f in libobutil.so libcorvane_imagefile.so libanimctl.so libcorvane_media.so libcorvane_capture.so default.pal serial.ob help; do
  [ -e "$built/$f" ] && ln -s "$built/$f" "$tmp/bin/$f"
done
printf '[PathInfo]\r\nBackGroundPath=C:\\BACK\r\nIconPath=C:\\ICONS\r\nImageSavePath=C:\\IMAGES\r\n' >"$tmp/bin/ob.ini"
printf '[FileValues]\r\nLastIconFile=0\r\nLastImageFile=0\r\n' >>"$tmp/bin/ob.ini"
printf '[Devices]\r\nVideoCapture/OverlayBoard=Video Clipper/Prime Time\r\n' >>"$tmp/bin/ob.ini"
printf '[Misc]\r\nUseIcons=2\r\nImageAutoName=True\r\nFadeLoopDelay=0\r\nDeskColor=&H808080\r\n' >>"$tmp/bin/ob.ini"
printf '[Drives]\r\nC=%s\r\n' "$tmp/drive_c" >"$tmp/corvane.ini"
export CORVANE_INI="$tmp/corvane.ini"

# The sources: a background and an image, each of two colour halves.
convert -size 160x120 xc:'#CC3333' -size 160x120 xc:'#3333CC' +append "$tmp/source/hills.bmp" || fail "convert"
convert -size 32x32 xc:'#33CC33' -size 32x32 xc:'#CCCC33' +append -type TrueColor "$tmp/source/photo.tga" || fail "convert"
echo "$tmp/source/hills.bmp" >"$tmp/dialogs.txt"

# The file set: a Global image field "Photo" (P1) on screen 1 of two folders and two screens, and a
# Local box of the second folder on screen 2.
/usr/bin/python3 - "$tmp/drive_c/SET" <<'PY' || fail "python3-dbf could not write the file set"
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
t = table("PICS.STU", objects)
t.append({"dbobjname": "Photo", "dbobjtype": 5, "dbobjnum": 1, "dbx1": 100, "dby1": 100, "dbx2": 299, "dby2": 249,
          "dbobjattr": 2, "dbownfid": 0, "dbownscrn": 1, "dboptions": "1", "dblevel": 3, "dbshowname": 1,
          "dbfntname": "Arial", "dbfntsize": 10, "dbdrawspee": 1, "dberasespe": 1})
t.append({"dbobjname": "Card", "dbobjtype": 25, "dbobjnum": 2, "dbx1": 10, "dby1": 10, "dbx2": 89, "dby2": 59,
          "dbobjattr": 2, "dbobjbgc": 255, "dbownfid": 2, "dbownscrn": 2, "dblevel": 3, "dbshowname": 1,
          "dbfntname": "Arial", "dbfntsize": 10, "dbdrawspee": 1, "dberasespe": 1})
done(t, "PICS.STU")
s = table("PICS.SCR", "dbVer400 C(1); dbOwnFID N(8,0); dbOwnScrn N(3,0); dbIconID N(8,0); dbFlag N(1,0); "
          "dbRegen N(1,0); dbBackGrnd C(32)")
done(s, "PICS.SCR")
f = table("PICS.DBF", "dbVer400 C(1); dbOwnFID N(8,0); dbGotoFID C(15); P1 C(48)")
f.append({"dbownfid": 1, "dbgotofid": "FIRST"})
f.append({"dbownfid": 2, "dbgotofid": "SECOND"})
done(f, "PICS.DBF")
defs = "dbVer400 C(1); dbType C(5); dbName C(20); dbFilter C(254); " + "; ".join(
    ["dbHddr%d C(70)" % i for i in range(1, 6)] + ["dbFtr%d C(70)" % i for i in range(1, 4)]) + \
    "; dbTpMargin N(2,0); dbBtMargin N(2,0); dbLtMargin N(2,0); dbRtMargin N(2,0); dbLines N(3,0); dbSpaces N(3,0)"
done(table("PICS.DEF", defs), "PICS.DEF")
PY
# The file's own settings (a key it leaves out takes its built-in default, not ob.ini's).
printf '[PathInfo]\r\nImageSavePath=C:\\IMAGES\r\n[Misc]\r\nLastScreen=2\r\nUseIcons=2\r\nImageAutoName=True\r\n' \
  >"$tmp/drive_c/SET/PICS.fin"

cd "$tmp/drive_c/SET"
state="$tmp/images.state"
CORVANE_TEST_PROMPTER="$tmp/images.msg" CORVANE_TEST_DIALOGS="$tmp/dialogs.txt" CORVANE_TEST_STATE="$state" \
  "$tmp/bin/obwin" "$tmp/drive_c/SET/PICS" &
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
# The window whose title matches, once it shows.
window() {
  local w=""
  for _ in $(seq 1 200); do
    w="$(xdotool search --onlyvisible --name "$1" | head -1)"
    [ -n "$w" ] && break
    sleep 0.05
  done
  [ -n "$w" ] || fail "no window '$1'"
  echo "$w"
}
gone() {
  for _ in $(seq 1 200); do
    [ -z "$(xdotool search --onlyvisible --name "$1" | head -1)" ] && return 0
    sleep 0.05
  done
  fail "window '$1' stayed"
}
# Waits until the message record holds the line.
said() {
  for _ in $(seq 1 200); do
    grep -qF -- "$1" "$tmp/images.msg" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no message '$1'"
}

# 1. Screen > Background: Add imports hills.bmp (the dialog answered from the answers file), its
#    thumbnail is the first cell; a double click on it makes it the screen's background.
choose s b
chooser="$(window '^Select Background$')"
xdotool windowfocus --sync "$chooser" key Tab Tab space  # OK, Cancel, Add
for _ in $(seq 1 200); do [ -f "$tmp/drive_c/BACK/hills.T16" ] && break; sleep 0.05; done
[ -f "$tmp/drive_c/BACK/hills.T16" ] || fail "the background was not imported"
eval "$(xdotool getwindowgeometry --shell "$chooser")"
xdotool mousemove --sync $((X + 8 + 27 + 40)) $((Y + 8 + 21 + 30)) click --repeat 2 --delay 80 1  # a double click is OK
gone '^Select Background$'
for v in "hills.B16 640 480" "hills.B04 640 480" "hills.T16 94 64" "hills.T04 94 64"; do
  set -- $v
  [ "$(identify -format '%w %h' "tga:$tmp/drive_c/BACK/$1" 2>/dev/null)" = "$2 $3" ] || fail "$1 is not $2 x $3"
done

# 2. Image > Import: "Import Image for 'Photo'" answered Yes, the name typed into the import dialog.
choose i i
said "Import Image for 'Photo'"
importer="$(window '^Import Image$')"
xdotool windowfocus --sync "$importer" type "$tmp/source/photo.tga"
xdotool key Return
gone '^Import Image$'
for _ in $(seq 1 200); do [ -f "$tmp/drive_c/IMAGES/P0000001.TGA" ] && break; sleep 0.05; done
[ "$(identify -format '%m %w %h' "$tmp/drive_c/IMAGES/P0000001.TGA" 2>/dev/null)" = "TGA 200 150" ] ||
  fail "the imported image is not a 200 x 150 TGA"

# 3. Image > Capture: its question answered Yes, Enter takes the frame, the replace question's Yes
#    deletes the imported image.
windows="$(xdotool search --onlyvisible --pid "$pid" | wc -l)"
choose i c
said "Capture Image for 'Photo'"
for _ in $(seq 1 200); do
  [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows" ] && break
  sleep 0.05
done
sleep 0.5
xdotool key Return
said "You Are Replacing C:\\IMAGES\\P0000001.TGA with C:\\IMAGES\\P0000002.TGA."
for _ in $(seq 1 200); do [ -f "$tmp/drive_c/IMAGES/P0000002.TGA" ] && break; sleep 0.05; done
[ -f "$tmp/drive_c/IMAGES/P0000002.TGA" ] || fail "no captured image"
[ -f "$tmp/drive_c/IMAGES/P0000001.TGA" ] && fail "the replaced image was kept"
[ "$(identify -format '%w %h' "$tmp/drive_c/IMAGES/P0000002.TGA")" = "200 150" ] || fail "the capture is not 200 x 150"
corner="$(convert "$tmp/drive_c/IMAGES/P0000002.TGA" -auto-orient -format '%[fx:int(255*p{4,4}.r)] %[fx:int(255*p{4,4}.g)] %[fx:int(255*p{4,4}.b)]' info:)"
read -r r g b <<<"$corner"
[ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -gt 150 ] || fail "the capture's first bar is $corner, not light grey"

# 4. File > Save: the icon question answered "All Screens" (two Down keys from "Changed Screens Only").
choose f s
update="$(window '^Update Screen Icons$')"
xdotool windowfocus --sync "$update" key Down Down Return
gone '^Update Screen Icons$'
refresh
for _ in $(seq 1 200); do
  refresh
  grep -qx 'changed=0' "$state" && break
  sleep 0.05
done
grep -qx 'changed=0' "$state" || fail "the save did not end"
choose f x
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "obwin did not end after File > Exit"
pid=""

# What Save left, read by python3-dbf, and the icons by ImageMagick.
/usr/bin/python3 - "$tmp/drive_c/SET" >"$tmp/py.out" 2>&1 <<'PY' || fail "python3-dbf: $(cat "$tmp/py.out")"
import sys, shutil, dbf
d = sys.argv[1]
shutil.copy(d + "/PICS.DBF", d + "/f.dbf")
shutil.copy(d + "/PICS.SCR", d + "/s.dbf")
f = dbf.Table(d + "/f.dbf"); f.open()
print("P1", f[0].p1.strip())
s = dbf.Table(d + "/s.dbf"); s.open()
for r in sorted((r.dbownfid, r.dbownscrn, r.dbiconid, r.dbregen, r.dbbackgrnd.strip()) for r in s if not dbf.is_deleted(r)):
    print("ROW", *r)
PY
grep -qx 'P1 C:\\IMAGES\\P0000002.TGA' "$tmp/py.out" || fail "the column: $(cat "$tmp/py.out")"
grep -q '^ROW 1 1 [1-9][0-9]* 0 HILLS$' "$tmp/py.out" || fail "screen 1 of FIRST: $(cat "$tmp/py.out")"
grep -q '^ROW 2 2 [1-9][0-9]* 0 $' "$tmp/py.out" || fail "the screen with the Local box has no icon: $(cat "$tmp/py.out")"
icons=0
for icon in "$tmp"/drive_c/ICONS/I*.ICN; do
  [ "$(identify -format '%w %h' "tga:$icon" 2>/dev/null)" = "80 60" ] || fail "$icon is not an 80 x 60 TGA"
  icons=$((icons + 1))
done
[ "$icons" -ge 2 ] || fail "only $icons icons"
grep -q '^LastImageFile=2' "$tmp/bin/ob.ini" || fail "the image counter was not written back"
echo "PASS"
