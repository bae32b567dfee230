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
# Says why the run failed, with the state (less its menu lines) and the messages of the program started
# last, where there are any, and ends the run.
fail() {
  echo "FAIL: $*"
  [ -n "${state:-}" ] && [ -f "$state" ] && grep -v '^menu ' "$state"
  [ -n "${msg:-}" ] && [ -f "$msg" ] && cat "$msg"
  exit 1
}

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
export CORVANE_INI="$tmp/no-corvane.ini"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# Fails unless the message record $1 is empty or holds only the notice of the missing serial device
# table; $2 names what showed them.
only_serial_notice() {
  [ -s "$1" ] || return 0
  [ "$(grep -vc 'SERIAL.OB' "$1")" -eq 0 ] || fail "$2 showed: $(cat "$1")"
}

# ---- Starting and ending obwin -----------------------------------------------------------------------
# Starts program $2 with the further arguments as process $pid, its messages in $msg ($tmp/$1.msg) and
# its state in $state ($tmp/$1.state); waits until it has settled with its file open and leaves its main
# window in $main. Settings for it are given as assignments before the call.
start_obwin() {
  local name="$1" program="$2" deadline=$((SECONDS + 15))
  shift 2
  state="$tmp/$name.state"
  msg="$tmp/$name.msg"
  rm -f "$state"
  CORVANE_TEST_PROMPTER="$msg" CORVANE_TEST_STATE="$state" "$program" "$@" &
  pid=$!
  until [ -s "$state" ]; do
    kill -0 "$pid" 2>/dev/null || fail "$program ended while opening $*"
    [ "$SECONDS" -lt "$deadline" ] || fail "$program did not settle after opening $*"
    sleep 0.05
  done
  grep -qx 'fileopen=1' "$state" || fail "$*: the file is not open"
  main="$(xdotool search --all --pid "$pid" --name '^Corvane - ' | head -1)"
  [ -n "$main" ] || fail "no main window"
}
# File > Exit, and the program ended by it.
exit_obwin() {
  local until=$((SECONDS + 5))
  choose f x
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || fail "obwin did not end after File > Exit"
    sleep 0.05
  done
  pid=""
}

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
# Waits until a window whose title matches $1 is on show and leaves it in $window.
await_window() {
  local until=$((SECONDS + 10))
  while :; do
    window="$(xdotool search --onlyvisible --name "$1" | head -1)"
    [ -n "$window" ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "no window '$1'"
    sleep 0.05
  done
}
# Waits until no window whose title matches $1 is on show.
await_gone() {
  local until=$((SECONDS + 10))
  while [ -n "$(xdotool search --onlyvisible --name "$1" | head -1)" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "window '$1' stayed"
    sleep 0.05
  done
}
# How many windows of the program are on show.
windows_shown() { xdotool search --onlyvisible --pid "$pid" | wc -l; }
# Waits until more than $1 windows of the program are on show.
await_more_windows() {
  local until=$((SECONDS + 10))
  until [ "$(windows_shown)" -gt "$1" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "no further window of obwin opened"
    sleep 0.05
  done
}
# Waits until a line of the message record matches; the arguments are grep's (-F for a plain text).
await_said() {
  local until=$((SECONDS + 10))
  until grep -q "$@" "$msg" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || fail "no message: $*"
    sleep 0.05
  done
}
# File > Save asks which screen icons to update (UseIcons 2); answers No Update by Escape.
skip_icon_update() {
  await_window '^Update Screen Icons$'
  xdotool windowfocus --sync "$window" key Escape
}
# File > Save, its icon question answered No Update, and the save ended.
save_skipping_icons() {
  choose f s
  skip_icon_update
  await 10 'changed=0'
}

# ---- The editor's canvas ----------------------------------------------------------------------------
# Reads where the canvas is on the X screen into $left, $top and $origin (the first canvas row shown).
read_canvas_position() {
  refresh
  read -r left top origin <<<"$(value canvasat)"
  [ -n "${origin:-}" ] || fail "no canvas position in the state"
}
# The X screen point of canvas point (x, y).
canvas_point() { echo "$((left + $1)) $((top + $2 - origin))"; }
# A click on canvas point (x, y). (A synchronous move to where the pointer already is would wait for a
# motion that never comes.)
canvas_click() {
  local x y
  read -r x y <<<"$(canvas_point "$1" "$2")"
  xdotool mousemove "$x" "$y" sleep 0.1 click 1
}
