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
/usr/bin/python3 - "$tmp/drive_c/SET" "$(dirname "$0")" <<'PY' || fail "python3-dbf could not write the file set"
import sys
sys.path.insert(0, sys.argv[2])
from e2e_fileset import write, OBJECTS, SCREENS, FOLDERS, DEFINITIONS
d = sys.argv[1]
write(d, "PICS", "STU", OBJECTS, [
    {"dbobjname": "Photo", "dbobjtype": 5, "dbobjnum": 1, "dbx1": 100, "dby1": 100, "dbx2": 299, "dby2": 249,
     "dbobjattr": 2, "dbownfid": 0, "dbownscrn": 1, "dboptions": "1", "dblevel": 3, "dbshowname": 1,
     "dbfntname": "Arial", "dbfntsize": 10, "dbdrawspee": 1, "dberasespe": 1},
    {"dbobjname": "Card", "dbobjtype": 25, "dbobjnum": 2, "dbx1": 10, "dby1": 10, "dbx2": 89, "dby2": 59,
     "dbobjattr": 2, "dbobjbgc": 255, "dbownfid": 2, "dbownscrn": 2, "dblevel": 3, "dbshowname": 1,
     "dbfntname": "Arial", "dbfntsize": 10, "dbdrawspee": 1, "dberasespe": 1}])
write(d, "PICS", "SCR", SCREENS, [])
write(d, "PICS", "DBF", FOLDERS + "; P1 C(48)", [{"dbownfid": 1, "dbgotofid": "FIRST"}, {"dbownfid": 2, "dbgotofid": "SECOND"}])
write(d, "PICS", "DEF", DEFINITIONS, [])
PY
# The file's own settings (a key it leaves out takes its built-in default, not ob.ini's).
printf '[PathInfo]\r\nImageSavePath=C:\\IMAGES\r\n[Misc]\r\nLastScreen=2\r\nUseIcons=2\r\nImageAutoName=True\r\n' \
  >"$tmp/drive_c/SET/PICS.fin"

cd "$tmp/drive_c/SET"
CORVANE_TEST_DIALOGS="$tmp/dialogs.txt" start_obwin images "$tmp/bin/obwin" "$tmp/drive_c/SET/PICS"

# 1. Screen > Background: Add imports hills.bmp (the dialog answered from the answers file), its
#    thumbnail is the first cell; a double click on it makes it the screen's background.
choose s b
await_window '^Select Background$'
chooser="$window"
xdotool windowfocus --sync "$chooser" key Tab Tab space  # OK, Cancel, Add
for _ in $(seq 1 200); do [ -f "$tmp/drive_c/BACK/hills.T16" ] && break; sleep 0.05; done
[ -f "$tmp/drive_c/BACK/hills.T16" ] || fail "the background was not imported"
eval "$(xdotool getwindowgeometry --shell "$chooser")"
xdotool mousemove --sync $((X + 8 + 27 + 40)) $((Y + 8 + 21 + 30)) click --repeat 2 --delay 80 1  # a double click is OK
await_gone '^Select Background$'
for v in "hills.B16 640 480" "hills.B04 640 480" "hills.T16 94 64" "hills.T04 94 64"; do
  set -- $v
  [ "$(identify -format '%w %h' "tga:$tmp/drive_c/BACK/$1" 2>/dev/null)" = "$2 $3" ] || fail "$1 is not $2 x $3"
done

# 2. Image > Import: "Import Image for 'Photo'" answered Yes, the name typed into the import dialog.
choose i i
await_said -F "Import Image for 'Photo'"
await_window '^Import Image$'
xdotool windowfocus --sync "$window" type "$tmp/source/photo.tga"
xdotool key Return
await_gone '^Import Image$'
for _ in $(seq 1 200); do [ -f "$tmp/drive_c/IMAGES/P0000001.TGA" ] && break; sleep 0.05; done
[ "$(identify -format '%m %w %h' "$tmp/drive_c/IMAGES/P0000001.TGA" 2>/dev/null)" = "TGA 200 150" ] ||
  fail "the imported image is not a 200 x 150 TGA"

# 3. Image > Capture: its question answered Yes, Enter takes the frame, the replace question's Yes
#    deletes the imported image.
windows="$(windows_shown)"
choose i c
await_said -F "Capture Image for 'Photo'"
await_more_windows "$windows"
sleep 0.5
xdotool key Return
await_said -F "You Are Replacing C:\\IMAGES\\P0000001.TGA with C:\\IMAGES\\P0000002.TGA."
for _ in $(seq 1 200); do [ -f "$tmp/drive_c/IMAGES/P0000002.TGA" ] && break; sleep 0.05; done
[ -f "$tmp/drive_c/IMAGES/P0000002.TGA" ] || fail "no captured image"
[ -f "$tmp/drive_c/IMAGES/P0000001.TGA" ] && fail "the replaced image was kept"
[ "$(identify -format '%w %h' "$tmp/drive_c/IMAGES/P0000002.TGA")" = "200 150" ] || fail "the capture is not 200 x 150"
corner="$(convert "$tmp/drive_c/IMAGES/P0000002.TGA" -auto-orient -format '%[fx:int(255*p{4,4}.r)] %[fx:int(255*p{4,4}.g)] %[fx:int(255*p{4,4}.b)]' info:)"
read -r r g b <<<"$corner"
[ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -gt 150 ] || fail "the capture's first bar is $corner, not light grey"

# 4. File > Save: the icon question answered "All Screens" (two Down keys from "Changed Screens Only").
choose f s
await_window '^Update Screen Icons$'
xdotool windowfocus --sync "$window" key Down Down Return
await_gone '^Update Screen Icons$'
await 10 'changed=0'
exit_obwin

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
