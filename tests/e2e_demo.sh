#!/usr/bin/env bash
# End-to-end start of the real obwin on a copy of the bundled demo under an X server: the program opens
# the demo application's start file (a file is open, the caption names it and ends there) without any
# message.
# Usage: e2e_demo.sh <path of obwin> <demo folder>
set -uo pipefail
obwin="$1"
demo="$2"

source "$(dirname "$0")/e2e_common.sh"
[ -f "$demo/DEMO.app" ] || fail "no demo in $demo"
cp -r "$demo" "$tmp/demo"
cd "$tmp/demo"

CORVANE_TEST_PROMPTER="$tmp/demo.msg" CORVANE_TEST_STATE="$tmp/demo.state" "$obwin" "$tmp/demo/DEMO" &
pid=$!
for _ in $(seq 1 150); do
  [ -s "$tmp/demo.state" ] && break
  kill -0 "$pid" 2>/dev/null || fail "obwin ended while opening the demo: $(cat "$tmp/demo.msg" 2>/dev/null)"
  sleep 0.1
done
[ -s "$tmp/demo.state" ] || fail "obwin did not settle after opening the demo"
grep -qx 'fileopen=1' "$tmp/demo.state" || fail "the demo's start file is not open: $(head -2 "$tmp/demo.state")"
grep -q '^title=Corvane - .*DEMO$' "$tmp/demo.state" || fail "caption: $(head -1 "$tmp/demo.state")"
# The window system shows the caption as the program set it, with nothing appended; the program's
# windows carry the product title as their class.
window="$(xdotool search --name '^Corvane - ' | head -1)"
[ -n "$window" ] || fail "no main window named after the demo"
name="$(xprop -id "$window" _NET_WM_NAME)"
[[ "$name" == *'DEMO"' ]] || fail "the window system's caption has more than the program's: $name"
xprop -id "$window" WM_CLASS | grep -q '= "obwin", "Corvane"$' || fail "class: $(xprop -id "$window" WM_CLASS)"
if [ -s "$tmp/demo.msg" ]; then
  [ "$(grep -vc 'SERIAL.OB' "$tmp/demo.msg")" -eq 0 ] || fail "opening the demo showed: $(cat "$tmp/demo.msg")"
fi
echo "ok"
