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
