#!/usr/bin/env bash
# End-to-end start of the real obwin under an X server: the main window is titled "Corvane", a
# second start says "Application already running" and ends, and a start without ob.ini anywhere
# says "Could not Find 'ob.ini' File" and ends. Messages are read through obwin's test prompter.
# Usage: e2e_startup.sh <path of obwin>
set -uo pipefail
obwin="$1"

source "$(dirname "$0")/e2e_common.sh"

[ -f "$(dirname "$obwin")/ob.ini" ] || fail "the build put no default ob.ini beside obwin"

# 1. The first start: a window titled Corvane, and the state it reaches when idle.
CORVANE_TEST_PROMPTER="$tmp/first.msg" CORVANE_TEST_STATE="$tmp/first.state" "$obwin" &
pid=$!
window=""
for _ in $(seq 1 150); do
  window="$(xwininfo -root -tree 2>/dev/null | grep -m1 '"Corvane"' | awk '{print $1}')"
  [ -n "$window" ] && [ -s "$tmp/first.state" ] && break
  kill -0 "$pid" 2>/dev/null || fail "obwin ended during start-up: $(cat "$tmp/first.msg" 2>/dev/null)"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Corvane appeared"
xprop -id "$window" WM_NAME | grep -q '= "Corvane"$' || fail "WM_NAME is not Corvane: $(xprop -id "$window" WM_NAME)"
grep -qx 'title=Corvane' "$tmp/first.state" || fail "state: $(head -3 "$tmp/first.state")"
grep -qx 'fileopen=0' "$tmp/first.state" || fail "a file is open after a start without a command line"
grep -qx 'menu mnuHelpItem(4)=About Corvane...|1|0' "$tmp/first.state" || fail "Help menu: $(grep mnuHelpItem "$tmp/first.state")"
grep -qx 'menu mnuFileItem(3)=&Save|0|0' "$tmp/first.state" || fail "File > Save is enabled without a file"
# Without a serial device table the only message is about that table.
only_serial_notice "$tmp/first.msg" "the first start"

# 2. A second start shows its message and ends; the first keeps running.
CORVANE_TEST_PROMPTER="$tmp/second.msg" timeout 30 "$obwin"
rc=$?
[ "$rc" -ne 124 ] || fail "the second instance did not end"
grep -qx 'MSGBOX|48||Application already running' "$tmp/second.msg" || fail "second start: $(cat "$tmp/second.msg" 2>/dev/null)"
kill -0 "$pid" 2>/dev/null || fail "the first instance ended"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""
# The X server takes the first instance's windows away a little after it has ended.
for _ in $(seq 1 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Corvane"' || break
  sleep 0.1
done
xwininfo -root -tree 2>/dev/null | grep -q '"Corvane"' && fail "the first instance's window stayed after it ended"

# 3. No ob.ini in the program directory nor in the Windows directory.
# Its windows go when it ends, so they are looked for while it runs; the state file says whether it
# ever finished starting.
mkdir -p "$tmp/bare"
cp "$obwin" "$tmp/bare/obwin"
CORVANE_TEST_PROMPTER="$tmp/bare.msg" CORVANE_TEST_STATE="$tmp/bare.state" "$tmp/bare/obwin" &
pid=$!
shown=""
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  xwininfo -root -tree 2>/dev/null | grep -q '"Corvane"' && shown=1
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "obwin without ob.ini did not end"
wait "$pid"
rc=$?
pid=""
[ -z "$shown" ] || fail "a main window was shown without ob.ini"
[ ! -e "$tmp/bare.state" ] || fail "obwin without ob.ini finished starting: $(head -3 "$tmp/bare.state")"
[ "$rc" -ne 0 ] || fail "obwin without ob.ini ended with success"
grep -q "|Could not Find 'ob.ini' File\$" "$tmp/bare.msg" || fail "no ob.ini: $(cat "$tmp/bare.msg" 2>/dev/null)"
[ "$(wc -l < "$tmp/bare.msg")" -eq 1 ] || fail "more than the one message: $(cat "$tmp/bare.msg")"

echo "PASS"
