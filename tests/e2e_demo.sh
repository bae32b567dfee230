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

start_obwin demo "$obwin" "$tmp/demo/DEMO"
grep -q '^title=Corvane - .*DEMO$' "$state" || fail "caption: $(head -1 "$state")"
# The window system shows the caption as the program set it, with nothing appended; the program's
# windows carry the product title as their class.
name="$(xprop -id "$main" _NET_WM_NAME)"
[[ "$name" == *'DEMO"' ]] || fail "the window system's caption has more than the program's: $name"
xprop -id "$main" WM_CLASS | grep -q '= "obwin", "Corvane"$' || fail "class: $(xprop -id "$main" WM_CLASS)"
only_serial_notice "$msg" "opening the demo"
echo "ok"
