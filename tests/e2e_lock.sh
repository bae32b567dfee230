#!/usr/bin/env bash
# End-to-end: two real obwin processes as two logins (each with its own settings and runtime folder) on one
# copy of the bundled demo. The first opens the demo application and adds a folder without saving. A second
# that comes to DEMO by the application file, by the .STU's name, or through the "Home" Goto button of the
# TOUR file while presenting is refused with "STU File Already in Use" each time, and the first's work copies
# stay as they are. The first then saves, and Perl's XBase reads the new folder from DEMO.DBF.
# Usage: e2e_lock.sh <path of obwin> <demo folder>
set -uo pipefail
obwin="$1"
demo="$2"

source "$(dirname "$0")/e2e_common.sh"
second=""
cleanup_second() { [ -n "$second" ] && kill "$second" 2>/dev/null; }
trap 'cleanup_second; e2e_cleanup' EXIT

command -v xdotool >/dev/null || fail "xdotool is not installed"
perl -MXBase -e 1 2>/dev/null || fail "Perl XBase (libdbd-xbase-perl) is not installed"
[ -f "$demo/DEMO.app" ] || fail "no demo in $demo"
cp -r "$demo" "$tmp/demo"
cd "$tmp/demo"
printf 'OB Windows Application File Version 4.0\r\nFile:  TOUR\r\nFolder:  TOUR\r\nScreen:  1\r\n' > TOUR.app

# The folder names of a folders table, as Perl's XBase reads them.
folders() {
  perl -MXBase -e 'my $t = XBase->new(shift) or die XBase->errstr; my @n;
    for my $i (0 .. $t->last_record) { my ($d, $f) = $t->get_record($i, "dbGotoFID"); push @n, $f =~ s/\s+$//r unless $d; }
    print join(",", @n), "\n";' "$1"
}

# Starts obwin as login $1 (its own settings and runtime folder) with the arguments that follow; its
# process id is left in $started, its messages in $tmp/$1.msg, its state in $tmp/$1.state.
start_as() {
  local who="$1"
  shift
  mkdir -p "$tmp/$who/config" "$tmp/$who/run"
  chmod 700 "$tmp/$who/run"
  rm -f "$tmp/$who.state" "$tmp/$who.msg"
  XDG_CONFIG_HOME="$tmp/$who/config" XDG_RUNTIME_DIR="$tmp/$who/run" CORVANE_TEST_PROMPTER="$tmp/$who.msg" \
    CORVANE_TEST_STATE="$tmp/$who.state" "$obwin" "$@" &
  started=$!
  local deadline=$((SECONDS + 15))
  until [ -s "$tmp/$who.state" ]; do
    kill -0 "$started" 2>/dev/null || fail "obwin ($who) ended while starting: $(cat "$tmp/$who.msg" 2>/dev/null)"
    [ "$SECONDS" -lt "$deadline" ] || fail "obwin ($who) did not settle"
    sleep 0.05
  done
}
value() { sed -n "s/^$2=//p" "$tmp/$1.state"; }
# Asks obwin ($1, process $2) for a fresh state and waits for it.
refresh() {
  local before after
  before="$(value "$1" seq)"
  kill -USR1 "$2" 2>/dev/null || fail "obwin ($1) ended: $(cat "$tmp/$1.msg" 2>/dev/null)"
  for _ in $(seq 1 100); do
    after="$(value "$1" seq)"
    [ -n "$after" ] && [ "$after" != "$before" ] && return 0
    sleep 0.02
  done
  fail "obwin ($1) wrote no state on request"
}
# Opens a menu of obwin (process $1, main window $2) by its keys ($3): open once a new window of it shows.
open_menu() {
  local windows
  windows="$(xdotool search --onlyvisible --pid "$1" | wc -l)"
  for _ in 1 2 3; do  # a window that has just been shown may not take keys yet: tried again
    xdotool windowfocus --sync "$2" key "$3"
    for _ in $(seq 1 50); do
      [ "$(xdotool search --onlyvisible --pid "$1" | wc -l)" -gt "$windows" ] && return 0
      sleep 0.02
    done
  done
  fail "no menu opened by $3"
}
refused() { grep -q '|STU File Already in Use$' "$tmp/$1.msg" 2>/dev/null; }
end_second() {
  kill "$second" 2>/dev/null
  wait "$second" 2>/dev/null
  second=""
}

# 1. The first login opens the demo application and adds a folder (Screen > Add Folder, the name proposed).
start_as first "$tmp/demo/DEMO"
pid=$started
grep -qx 'fileopen=1' "$tmp/first.state" || fail "the first did not open the demo: $(cat "$tmp/first.msg" 2>/dev/null)"
main="$(xdotool search --all --pid "$pid" --name '^Corvane - ' | head -1)"
[ -n "$main" ] || fail "no main window of the first"
open_menu "$pid" "$main" alt+s
xdotool key f
await_window '^Enter Folder Name'
sleep 0.2
xdotool key Return  # the prompt has the focus, its proposed name selected
for _ in $(seq 1 100); do
  [ "$(folders DEMO.WDB 2>/dev/null)" = "WELCOME,TOUR,FOLDER3" ] && break
  sleep 0.05
done
[ "$(folders DEMO.WDB)" = "WELCOME,TOUR,FOLDER3" ] || fail "the first's work copy: $(folders DEMO.WDB)"
[ "$(folders DEMO.DBF)" = "WELCOME,TOUR" ] || fail "the change reached DEMO.DBF before a save"
held="$(md5sum DEMO.WST DEMO.WSC DEMO.WDB DEMO.WDE)"

# 2. A second login by the application file: refused, the first's work copies untouched.
start_as second "$tmp/demo/DEMO"
second=$started
refused second || fail "the application road was not refused: $(cat "$tmp/second.msg" 2>/dev/null)"
grep -qx 'fileopen=0' "$tmp/second.state" || fail "the second opened the held set"
end_second
[ "$(md5sum DEMO.WST DEMO.WSC DEMO.WDB DEMO.WDE)" = "$held" ] || fail "the application road changed the work copies"

# 3. By the .STU's name (no application file of that name): refused.
mv DEMO.app DEMO.app.aside
start_as second "$tmp/demo/DEMO"
second=$started
mv DEMO.app.aside DEMO.app
refused second || fail "the .STU road was not refused: $(cat "$tmp/second.msg" 2>/dev/null)"
grep -qx 'fileopen=0' "$tmp/second.state" || fail "the second opened the held set by name"
end_second
[ "$(md5sum DEMO.WST DEMO.WSC DEMO.WDB DEMO.WDE)" = "$held" ] || fail "the .STU road changed the work copies"

# 4. Through a Goto button: the second presents TOUR and clicks its "Home" button (display 40,400 - 179,433),
#    which leads to DEMO: refused, and the second stays in TOUR.
start_as second "$tmp/demo/TOUR"
second=$started
grep -qx 'fileopen=1' "$tmp/second.state" || fail "the second did not open TOUR: $(cat "$tmp/second.msg" 2>/dev/null)"
other="$(xdotool search --all --pid "$second" --name '^Corvane - ' | head -1)"
[ -n "$other" ] || fail "no main window of the second"
open_menu "$second" "$other" alt+a
xdotool key p
for _ in $(seq 1 100); do
  refresh second "$second"
  grep -qx 'presentation=1' "$tmp/second.state" && grep -qx 'action=0' "$tmp/second.state" && break
  sleep 0.05
done
grep -qx 'presentation=1' "$tmp/second.state" || fail "the second is not presenting TOUR"
read -r ax ay _ _ <<<"$(value second area)"
scale="$(value second scale)"
read -r cx cy <<<"$(awk -v x="$ax" -v y="$ay" -v s="$scale" 'BEGIN { printf "%d %d", x + 110.5 * s, y + 416.5 * s }')"
xdotool mousemove --sync "$cx" "$cy" click 1
for _ in $(seq 1 100); do
  refused second && break
  sleep 0.05
done
refused second || fail "the Goto road was not refused: $(cat "$tmp/second.msg" 2>/dev/null)"
refresh second "$second"
grep -q '^title=Corvane - .*TOUR' "$tmp/second.state" || fail "the second left TOUR: $(value second title)"
end_second
[ "$(md5sum DEMO.WST DEMO.WSC DEMO.WDB DEMO.WDE)" = "$held" ] || fail "the Goto road changed the work copies"

# 5. The first saves (File > Save): its folder is in DEMO.DBF as Perl reads it.
kill -0 "$pid" 2>/dev/null || fail "the first ended"
open_menu "$pid" "$main" alt+f
xdotool key s
for _ in $(seq 1 100); do
  [ "$(folders DEMO.DBF 2>/dev/null)" = "WELCOME,TOUR,FOLDER3" ] && break
  sleep 0.05
done
[ "$(folders DEMO.DBF)" = "WELCOME,TOUR,FOLDER3" ] || fail "the first's save: $(folders DEMO.DBF) $(cat "$tmp/first.msg" 2>/dev/null)"
only_serial_notice "$tmp/first.msg" "the first"
echo "PASS"
