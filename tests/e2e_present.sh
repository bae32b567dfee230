#!/usr/bin/env bash
# End-to-end presentation of the bundled demo by the real obwin under an X server: Application > Preview
# (from the menu bar, by its keys) shows screen 1 in the presentation window; a click on the "Next
# Screen" Goto button moves to screen 2 with its left-to-right wipe; the X screen shows the composed
# bitmap, pixel for pixel once scaled back to the display, with black bands around it; Escape returns
# to the editor on screen 2.
# Each step is read from obwin's CORVANE_TEST_STATE file, rewritten on SIGUSR1, with the composed
# bitmap saved beside it.
# Usage: e2e_present.sh <path of obwin> <demo folder>
set -uo pipefail
obwin="$1"
demo="$2"

source "$(dirname "$0")/e2e_common.sh"
command -v xdotool >/dev/null || fail "xdotool is not installed"
[ -f "$demo/DEMO.app" ] || fail "no demo in $demo"
cp -r "$demo" "$tmp/demo"
cd "$tmp/demo"

start_obwin present "$obwin" "$tmp/demo/DEMO"

# The X screen's picture area equals the composed bitmap scaled to it; retried until painted.
shows_composed() {
  local until=$((SECONDS + 3)) area w h x y diff
  area="$(value area)"
  read -r x y w h <<<"$area"
  [ -n "${h:-}" ] && [ -f "$state.png" ] || fail "no picture area or composed bitmap in the state"
  while :; do
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$tmp/shot.png" 2>/dev/null
    convert "$state.png" -sample "${w}x${h}!" "$tmp/composed.png"
    # 8-bit expansions of the display's 5-6-5 colours may differ in their low bits, nothing more.
    diff="$(compare -metric AE -fuzz 3% "$tmp/shot.png" "$tmp/composed.png" null: 2>&1)"
    [ "$diff" = "0" ] && return 0
    if [ "$SECONDS" -ge "$until" ]; then
      compare -fuzz 3% "$tmp/shot.png" "$tmp/composed.png" -compose Src -highlight-color white \
        -lowlight-color black "$tmp/diff.png" 2>/dev/null
      fail "$1: $diff pixels of the screen differ from the composed bitmap, within $(convert "$tmp/diff.png" \
        -alpha off -format '%@' info: 2>/dev/null) of the picture area"
    fi
    sleep 0.1
  done
}

# 1. Application > Preview from the menu bar's keys: screen 1 presented, its window as composed.
choose a p
await 5 'presentation=1' 'previewing=1' 'canvas=presentation' 'screen=1' 'action=0' 'displayeffect=0' \
  'windowisbuffer=1'
sweeps_before="$(value sweeps)"
shows_composed "screen 1"
# The bands that the scaled display leaves on the screen (above it, or left of it) are black.
read -r bx by bw bh <<<"$(value area)"
for band in "$((bx + bw))x${by}+0+0" "${bx}x$((by + bh))+0+0"; do
  case "$band" in 0x* | *x0+*) continue ;; esac
  import -window root -crop "$band" +repage "$tmp/band.png" 2>/dev/null
  [ "$(convert "$tmp/band.png" -format '%[fx:maxima]' info: 2>/dev/null)" = "0" ] ||
    fail "the band $band around the picture is not black"
done

# 2. A click on "Next Screen" (display pixels 30,400 - 169,433): screen 2 after one full-width wipe.
read -r ax ay _ _ <<<"$(value area)"
scale="$(value scale)"
read -r cx cy <<<"$(awk -v x="$ax" -v y="$ay" -v s="$scale" 'BEGIN { printf "%d %d", x + 100.5 * s, y + 416.5 * s }')"
xdotool mousemove --sync "$cx" "$cy" click 1
await 8 'screen=2' 'previewing=1' 'presentation=1' 'action=0' 'displayeffect=0' 'windowisbuffer=1'
sweeps="$(value sweeps)"
[ "$sweeps" = "${sweeps_before:+$sweeps_before,}640" ] ||
  fail "the move to screen 2 was not one left-to-right wipe of 640 columns: '$sweeps_before' -> '$sweeps'"
shows_composed "screen 2"

# 3. Escape ends the presentation: the editor's canvas on screen 2.
xdotool key Escape
await 5 'presentation=0' 'previewing=0' 'screen=2' 'action=0'
grep -q '^title=Corvane - .*DEMO' "$state" || fail "caption after the presentation: $(value title)"
[ -n "$(xdotool search --onlyvisible --name '^Corvane - ')" ] || fail "the main window is not shown"

only_serial_notice "$msg" "the presentation"
echo "PASS"
