#!/usr/bin/env bash
# End-to-end mastering of the bundled demo by the real obwin under an X server, driven by its keys:
# Application > Preview shows screen 1; Application > Master into a new directory makes a Windows master
# (the run-time set, the tables, backgrounds and images below it); a second Application > Master with
# the DOS format makes a DOS master (tables in the DOS layout, SETUP.OB, the .API of rtbind, the fonts
# of glyphgen). Then the demo's folder is moved away and the Windows master's own obwin, with the image
# library of its own directory, presents screen 1 exactly as the demo did.
# Usage: e2e_master.sh <path of obwin> <demo folder>
set -uo pipefail
obwin="$1"
demo="$2"
bin="$(dirname "$obwin")"

source "$(dirname "$0")/e2e_common.sh"
fail() {
  echo "FAIL: $*"
  [ -n "${CORVANE_E2E_SHOT:-}" ] && import -window root "$CORVANE_E2E_SHOT" 2>/dev/null
  for m in "$tmp"/*.msg; do [ -f "$m" ] && { echo "-- $m"; cat "$m"; }; done
  exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed"
[ -f "$demo/DEMO.app" ] || fail "no demo in $demo"
cp -r "$demo" "$tmp/demo"
mkdir -p "$tmp/masters"

# The window of a dialog by its caption, focused.
dialog() {
  local w
  w="$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | tail -1)"
  [ -n "$w" ] || fail "no dialog '$1'"
  xdotool windowfocus --sync "$w" 2>/dev/null
  sleep 0.2
}
# Waits for the n-th "Mastering Complete" of the run.
completed() {
  local deadline=$((SECONDS + 60))
  until [ "$(cat "$msg" 2>/dev/null | grep -c '|Mastering Complete$')" -ge "$1" ]; do
    kill -0 "$pid" 2>/dev/null || fail "obwin ended while mastering"
    [ "$SECONDS" -lt "$deadline" ] || fail "mastering did not complete"
    sleep 0.1
  done
}
# Application > Master into directory $1; $2 = dos for the DOS format.
master() {
  choose a m
  dialog "Select Master Directory"
  xdotool key ctrl+a type --delay 5 "$1"
  xdotool key Return
  dialog "Application Master"
  if [ "${2:-}" = dos ]; then
    # The focus starts on the files to master; Cancel and Options are before them in the tab order.
    xdotool key shift+Tab shift+Tab space
    dialog "Application Master Options"
    xdotool key Down Return
    dialog "Application Master"
    xdotool key shift+Tab Return
  else
    xdotool key Return
  fi
}

# 1. The demo presented from its sources: screen 1 as composed.
start_obwin sources "$obwin" "$tmp/demo/DEMO"
choose a p
await 8 'presentation=1' 'screen=1' 'action=0' 'displayeffect=0' 'windowisbuffer=1'
cp "$state.png" "$tmp/from-sources.png"
xdotool key Escape
await 5 'presentation=0'

# 2. A Windows master, then a DOS master.
win="$tmp/masters/windemo"
dos="$tmp/masters/dosdemo"
master "$win"
completed 1
grep -q "Directory '${win^^}' Does not Exist.  Create it?" "$msg" || fail "the new directory was not offered"
master "$dos" dos
completed 2
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""

for f in obwin libobutil.so libcorvane_imagefile.so libanimctl.so libcorvane_media.so libcorvane_capture.so serial.ob ob.ini DEMO.app \
  DEMO.STU DEMO.IST DEMO.SCR DEMO.ISC DEMO.DBF DEMO.IDB DEMO.DEF TOUR.STU TOUR.SCR TOUR.DBF \
  BackGrnd/BACK1.TGA BackGrnd/BACK2.TGA Images/PIC1.TGA Images/PIC2.TGA; do
  [ -f "$win/$f" ] || fail "the Windows master has no $f"
done
for f in libobutil.so libcorvane_imagefile.so libanimctl.so libcorvane_media.so libcorvane_capture.so obwin BACK1.TGA PIC1.TGA; do
  src="$bin/$f"
  [ -f "$src" ] || src="$demo/$f"
  case "$f" in BACK*) dst="$win/BackGrnd/$f" ;; PIC*) dst="$win/Images/$f" ;; *) dst="$win/$f" ;; esac
  cmp -s "$src" "$dst" || fail "$dst differs from $src"
done
[ -x "$win/obwin" ] || fail "the master's obwin cannot be run"
for f in obwin libobutil.so libanimctl.so; do
  readelf -d "$win/$f" | grep -q 'R.*PATH.*\$ORIGIN' || fail "$f does not look for libraries in its own folder"
done
if [ -f "$bin/devprep" ]; then
  cmp -s "$bin/devprep" "$win/devprep" || fail "devprep was not copied"
else
  grep -q "Could Not Copy File '${bin^^}\\\\DEVPREP'.  Continue?" "$tmp/sources.msg" || fail "the missing devprep was not said"
fi
grep -q '^BackGroundPath=Backgrnd' "$win/ob.ini" || fail "ob.ini: $(grep -i path "$win/ob.ini")"

for f in DEMO.APP DEMO.API SETUP.OB README.TXT serial.ob DEMO.STU DEMO.SCR DEMO.DBF DEMO.DEF TOUR.STU \
  BACK1.TGA BACK2.TGA Images/PIC1.TGA; do
  [ -f "$dos/$f" ] || fail "the DOS master has no $f: $(ls "$dos")"
done
ls "$dos" | grep -qi '^crconv' && fail "temporary copies are left: $(ls "$dos")"
[ -e "$dos/temp.app" ] && fail "temp.app was not renamed"
for f in DEMO.STU TOUR.STU DEMO.SCR; do
  head -c 48 "$dos/$f" | tail -c 16 | grep -aq '^DB_VER300' || fail "$f is not in the DOS layout"
done
grep -q '^OB_DESKCOLOR=' "$dos/SETUP.OB" && grep -q '^OB_SHOW_IMG_OUTLINE=' "$dos/SETUP.OB" &&
  grep -q '^OB_FRAMEWIDTH=' "$dos/SETUP.OB" || fail "SETUP.OB lacks its lines: $(cat "$dos/SETUP.OB")"
grep -q $'^StartFile=DEMO\r$' "$dos/DEMO.API" && grep -q $'^File=TOUR\r$' "$dos/DEMO.API" ||
  fail "DEMO.API: $(cat "$dos/DEMO.API")"
fonts="$(ls "$dos" | grep -c '\.FPK$')"
[ "$fonts" -gt 0 ] || fail "no font files in the DOS master"
for font in "$dos"/*.FPK; do
  [ "$(head -c 4 "$font")" = FPK1 ] || fail "$font is no font file"
  grep -q "^Font=$(basename "$font")"$'\r$' "$dos/DEMO.API" || fail "DEMO.API does not name $font"
done
grep -q '|Downfold Conversion|' "$tmp/sources.msg" && fail "the DOS step said: $(grep Downfold "$tmp/sources.msg")"

# 3. The sources away: the Windows master presents on its own.
mv "$tmp/demo" "$tmp/demo-away"
start_obwin master "$win/obwin" "$win/DEMO"
grep -q "$win/libobutil.so" "/proc/$pid/maps" || fail "the master's obwin does not use its own image library"
choose a p
await 8 'presentation=1' 'screen=1' 'action=0' 'displayeffect=0' 'windowisbuffer=1'
diff="$(compare -metric AE "$tmp/from-sources.png" "$state.png" null: 2>&1)"
[ "$diff" = "0" ] || fail "the master's screen 1 differs from the demo's in $diff pixels"
only_serial_notice "$msg" "the master"
echo "PASS"
