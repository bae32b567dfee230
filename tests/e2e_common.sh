# Sourced by the end-to-end scripts before anything else: runs the script again on an X server of its
# own (so that windows of tests running beside it are never seen there), makes a temp folder that is
# removed at exit after the program whose process id is in $pid is ended, and gives the program a
# home, settings folder and runtime folder inside it, with no corvane.ini and Qt's own platform.
if [ -z "${CORVANE_E2E_OWN_X:-}" ]; then
  CORVANE_E2E_OWN_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

tmp="$(mktemp -d)"
pid=""
e2e_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap e2e_cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
export CORVANE_INI="$tmp/no-corvane.ini"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# ---- Following a program started with CORVANE_TEST_STATE="$state" as process $pid --------------------
# A value of the state as last written.
value() { sed -n "s/^$1=//p" "$state"; }
# Asks obwin for its state and waits until it has written it anew.
refresh() {
  local before after until=$((SECONDS + 5))
  before="$(value seq)"
  kill -USR1 "$pid" 2>/dev/null || fail "obwin ended"
  while :; do
    after="$(value seq)"
    [ -n "$after" ] && [ "$after" != "$before" ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "obwin wrote no state on request"
    sleep 0.005
  done
}
# Waits up to $1 seconds until each further argument is a whole line of the state.
await() {
  local until=$((SECONDS + $1)) line ok
  shift
  while :; do
    refresh
    ok=1
    for line in "$@"; do grep -qxF -- "$line" "$state" || { ok=0; break; }; done
    [ "$ok" -eq 1 ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "expected: $*"
  done
}
# Waits until a popup other than $1 is on show (a menu by its name, a list by its class) and leaves
# it in $popup; $2 names what was to open.
await_popup() {
  local until=$((SECONDS + 5))
  while :; do
    refresh
    popup="$(value popup)"
    [ -n "$popup" ] && [ "$popup" != "$1" ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "no $2 opened"
  done
}
# A menu item chosen by its keys in the main window $main: the menu's Alt key, then each further
# key once the menu (or submenu) it opens is on show.
choose() {
  local key popup=""
  xdotool windowfocus --sync "$main" key "alt+$1"
  shift
  for key in "$@"; do
    await_popup "$popup" "menu"
    xdotool key "$key"
  done
}
# File > Save asks which screen icons to update (UseIcons 2); answers No Update by Escape.
skip_icon_update() {
  local update=""
  for _ in $(seq 1 200); do
    update="$(xdotool search --onlyvisible --name '^Update Screen Icons$' | head -1)"
    [ -n "$update" ] && break
    sleep 0.05
  done
  [ -n "$update" ] || fail "Save offered no icon update"
  xdotool windowfocus --sync "$update" key Escape
}
