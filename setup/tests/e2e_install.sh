#!/usr/bin/env bash
# End-to-end installation under an X server: setupcr runs from the first install disk into a drive C:
# of a temporary folder, xdotool answering its dialogs, its disk prompts and the device setup program
# it starts. Afterwards every installed file equals its disk file as msexpand expands it, ob.ini holds
# the path settings and what devprep wrote, and the program items pass desktop-file-validate.
# Usage: e2e_install.sh <path of setupcr> <folder of the disks>
set -uo pipefail
setupcr="$(realpath "$1")"
disks="$(realpath "$2")"

source "$(dirname "$0")/../../tests/e2e_common.sh"

for tool in xdotool msexpand desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f "$disks/DISK1/setupcr.ins" ] || fail "the build made no install disks in $disks"

mkdir -p "$tmp/drive_c"
printf '[Drives]\r\nC=%s\r\n' "$tmp/drive_c" > "$tmp/corvane.ini"
export CORVANE_INI="$tmp/corvane.ini" XDG_DATA_HOME="$tmp/data" CORVANE_OBUTIL_SHM=private
windows="$XDG_CONFIG_HOME/corvane"

# Waits for a visible window whose name matches and that was not there before; its id goes to $win.
declare -A seen=()
win=""
new_window() {
  local name="$1" w
  for _ in $(seq 1 300); do
    for w in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
      if [ -z "${seen[$w]:-}" ]; then
        seen[$w]=1
        win="$w"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
press() { xdotool windowfocus --sync "$1"; sleep 0.2; xdotool key --clearmodifiers "${@:2}"; }

cd "$tmp"
CORVANE_TEST_PROMPTER="$tmp/setup.msg" "$setupcr" "$disks/DISK1" > "$tmp/setup.out" 2>&1 &
pid=$!

new_window '^Corvane Setup$' || fail "no setup window: $(cat "$tmp/setup.out")"
new_window '^Corvane Setup$' || fail "no destination dialog: $(cat "$tmp/setup.msg" 2>/dev/null)"
press "$win" Return
new_window '^Setup Options$' || fail "no options dialog"
press "$win" Return
for disk in 2 3; do
  new_window '^Corvane Setup$' || fail "no prompt for disk $disk: $(cat "$tmp/setup.msg" 2>/dev/null)"
  press "$win" ctrl+a
  xdotool type --delay 2 "$disks/DISK$disk"
  xdotool key Return
done

# The device setup program: the video mode test first (a 16-bit display), then its start form.
new_window '^Video Driver Info$' || fail "devprep showed no video mode test: $(cat "$tmp/setup.msg" 2>/dev/null)"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --sync $((X + 100)) $((Y + 110)) click 1
new_window '^Corvane Setup$' || fail "no devprep start form"
press "$win" Return

for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "setupcr did not end"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "setupcr ended with $rc: $(cat "$tmp/setup.msg" "$tmp/setup.out" 2>/dev/null)"
grep -qx 'MSGBOX|48|Corvane Setup|Corvane Installation is Complete!' "$tmp/setup.msg" ||
  fail "final message: $(cat "$tmp/setup.msg")"

# Every File line's file, installed where the line says, equals its disk file expanded by msexpand.
# msexpand takes a system call per byte, so the large programs and libraries are held instead against
# the build's own files followed by their version note.
bin="$(dirname "$setupcr")"
dest="$tmp/drive_c/CORVANE"
count=0
while IFS=, read -r disk subdir target size; do
  name="${target##*\\}"
  case "$target" in
    '$(SYSDIR)'*) installed="$windows/SYSTEM/$name" ;;
    *) installed="$dest/$(printf '%s' "$target" | tr '\\' '/')" ;;
  esac
  case "$name" in
    *.*) ext="${name#*.}"; if [ "${#ext}" -lt 3 ]; then packed="$name"; else packed="${name%?}_"; fi ;;
    *) packed="$name._" ;;
  esac
  source="$disks/DISK$disk${subdir:+/$subdir}/$packed"
  [ -f "$installed" ] || fail "not installed: $installed"
  if [ "$(stat -c %s "$source")" -lt 1000000 ]; then
    msexpand < "$source" | cmp -s - "$installed" || fail "$installed differs from $source expanded"
  else
    original="$bin/$name"
    cmp -s -n "$(stat -c %s "$original")" "$original" "$installed" || fail "$installed differs from $original"
    [ "$(stat -c %s "$installed")" -eq $(( $(stat -c %s "$original") + 42 )) ] || fail "$installed has no version note"
    tail -c 42 "$installed" | grep -q '^\[corvane version 00004\.00000\.00000\.00000\]$' || fail "$installed: note"
  fi
  [ "$(stat -c %s "$installed")" -eq "${size%$'\r'}" ] || fail "$installed is not ${size%$'\r'} bytes"
  count=$((count + 1))
done < <(grep -E '^File[0-9]+=' "$disks/DISK1/setupcr.ins" | sed 's/^File[0-9]*=//; s/\r$//')
[ "$count" -gt 10 ] || fail "only $count File lines"
[ -x "$dest/obwin" ] && [ -x "$dest/devprep" ] || fail "the programs are not executable"
for media in backgrnd icons images; do [ -d "$dest/$media" ] || fail "no $media folder"; done

# What mastering for DOS takes from the program directory: DOSRT\ as the build has it, the font table,
# and the two outside programs, which run from where they were installed.
for f in "$bin"/DOSRT/* "$bin/fntdnf.txt"; do
  cmp -s "$f" "$dest/${f#"$bin"/}" || fail "${f#"$bin"/} is not installed as the build has it"
done
"$dest/glyphgen" Birch 12 1 "$tmp/installed.FPK" || fail "the installed glyphgen does not run"
"$bin/glyphgen" Birch 12 1 "$tmp/built.FPK" || fail "glyphgen of the build does not run"
cmp -s "$tmp/installed.FPK" "$tmp/built.FPK" || fail "the installed glyphgen draws another font"
"$dest/rtbind" "$tmp/none.API" X FOLDER1 1 2>"$tmp/rtbind.err"
[ $? -eq 1 ] && [ ! -e "$tmp/none.API" ] && grep -q '^rtbind: ' "$tmp/rtbind.err" ||
  fail "the installed rtbind does not refuse a directory without a DOS file: $(cat "$tmp/rtbind.err")"

# ob.ini of the Windows directory: the 11 path settings, and what devprep wrote.
ini="$windows/ob.ini"
[ -f "$ini" ] || fail "no ob.ini in the Windows directory"
for pair in 'BackGroundPath=C:\CORVANE\Backgrnd' 'IconPath=C:\CORVANE\Icons' 'OBPath=C:\CORVANE' \
            'ImageSavePath=C:\CORVANE\Images' 'FLIPath=C:\CORVANE' 'TGAPath=C:\CORVANE' 'WAVPath=C:\CORVANE' \
            'TXTPath=C:\CORVANE' 'EXEPath=C:\CORVANE' 'MPGPath=C:\CORVANE' 'IMGPath=C:\CORVANE'; do
  grep -qxF "$pair"$'\r' "$ini" || fail "ob.ini lacks $pair: $(cat "$ini")"
done
[ "$(sed -n '/^\[PathInfo\]/,/^\[/p' "$ini" | grep -c '=')" -eq 11 ] || fail "[PathInfo] holds other keys: $(cat "$ini")"
grep -qxF $'PELDepth=16\r' "$ini" || fail "devprep did not record the 16-bit choice: $(cat "$ini")"
delay="$(sed -n 's/^FadeLoopDelay=\([0-9]*\).*/\1/p' "$ini")"
[ -n "$delay" ] && [ "$delay" -ge 900 ] && [ "$delay" -le 1100 ] || fail "FadeLoopDelay=$delay"
grep -qxF $'DigitalVideoBoard=None\r' "$ini" || fail "no board choice written"

# The program group and its four items.
menu="$tmp/config/menus/applications-merged/corvane-corvane.menu"
[ -f "$menu" ] || fail "no merged menu"
desktop-file-validate "$tmp/data/desktop-directories/corvane-corvane.directory" || fail "the group's folder file is invalid"
for item in corvane hardware-setup readme showpiece-demo; do
  entry="$tmp/data/applications/corvane-corvane-$item.desktop"
  [ -f "$entry" ] || fail "no item $item"
  desktop-file-validate "$entry" || fail "$entry is invalid"
  grep -q "<Filename>corvane-corvane-$item.desktop</Filename>" "$menu" || fail "the menu lacks $item"
done
grep -qxF "Exec=$dest/obwin" "$tmp/data/applications/corvane-corvane-corvane.desktop" ||
  fail "Corvane item: $(cat "$tmp/data/applications/corvane-corvane-corvane.desktop")"
grep -qxF "Exec=xdg-open $dest/readme.wri" "$tmp/data/applications/corvane-corvane-readme.desktop" ||
  fail "Readme item: $(cat "$tmp/data/applications/corvane-corvane-readme.desktop")"

echo "PASS"
