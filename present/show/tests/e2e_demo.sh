#!/usr/bin/env bash
# End-to-end start of the real obwin on a copy of the bundled demo under an X server: the program opens
# the demo application's start file (a file is open, the caption names it) without any message.
# Usage: e2e_demo.sh <path of obwin> <demo folder>
set -uo pipefail
obwin="$1"
demo="$2"

# An X server of its own, so that windows of tests running beside it are never seen here.
if [ -z "${CORVANE_E2E_OWN_X:-}" ]; then
  CORVANE_E2E_OWN_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

tmp="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
export CORVANE_INI="$tmp/no-corvane.ini"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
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
grep -q '^title=Corvane - .*DEMO' "$tmp/demo.state" || fail "caption: $(head -1 "$tmp/demo.state")"
if [ -s "$tmp/demo.msg" ]; then
  [ "$(grep -vc 'SERIAL.OB' "$tmp/demo.msg")" -eq 0 ] || fail "opening the demo showed: $(cat "$tmp/demo.msg")"
fi
echo "ok"
