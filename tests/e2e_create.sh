#!/usr/bin/env bash
# End-to-end creation of objects by the real obwin under an X server: on a file set written by
# python3-dbf, every item of the Objects, HyperButtons and Extensions menus is chosen by its keys and
# opens its dialog under its caption; a Text, a Box, a Data Field and a button of every kind are made
# by filling their dialogs with clicks and keys (the Document button's by keys alone) and pressing
# Enter; the other objects' dialogs are cancelled. On the way: the Display Mode notice for a new button only (an Attributes edit of it shows
# none and keeps its size), the Video dialog's analog list with the shipped serial.ob, the Animation
# dialog's Play on the main window's animation control with an FLI written here, Enter on a link delay
# of 100000 and on a font that is none, and lists filled from the file sets beside. File > Save writes
# the set, and Perl's XBase and python3-dbf read kinds, numbers, rectangles and fields of the objects
# and the data field's new folder column. Dialogs, menus and the animation control are followed
# through obwin's CORVANE_TEST_STATE; what the program says, through its CORVANE_TEST_PROMPTER record.
# Usage: e2e_create.sh <path of obwin>
set -uo pipefail
obwin="$1"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/e2e_common.sh"
state="$tmp/create.state"
msg="$tmp/create.msg"
# (On stderr, so that a failure inside a command substitution is seen too.)
fail() {
  {
    echo "FAIL: $*"
    [ -f "$state" ] && grep -v '^menu \|^list cboFontSize=' "$state"
    [ -f "$msg" ] && cat "$msg"
  } >&2
  exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v convert >/dev/null || fail "ImageMagick's convert is not installed"
perl -MXBase -e 1 2>/dev/null || fail "Perl XBase (libdbd-xbase-perl) is not installed"

# The program directory, copied so that its ob.ini can turn AdvDevelop on (the Task Switch item).
mkdir -p "$tmp/bin" "$tmp/set"
cp -r "$(dirname "$obwin")"/. "$tmp/bin/"
sed -i 's/^AdvDevelop=.*/AdvDevelop=True\r/' "$tmp/bin/ob.ini"
grep -q '^AdvDevelop=True' "$tmp/bin/ob.ini" || fail "no AdvDevelop key in the program's ob.ini"
perl -MXBase -e 'my $t = XBase->new(shift) or die XBase->errstr; exit($t->last_record < 0 ? 0 : 1)' \
  "$tmp/bin/serial.ob" || fail "the program directory's serial.ob is not the empty table the build ships"

# The file set MAKE (one folder, one screen, no objects) and, beside it, OTHER with a data field "Reply".
/usr/bin/python3 "$here/e2e_fileset.py" "$tmp/set" MAKE || fail "python3-dbf could not write MAKE"
/usr/bin/python3 "$here/e2e_fileset.py" "$tmp/set" OTHER '[{"dbObjName": "Reply", "dbObjType": 10, "dbObjNum": 1,
  "dbX1": 10, "dbY1": 10, "dbX2": 120, "dbY2": 40, "dbOwnFID": 0, "dbOwnScrn": 1, "dbOptions": "2", "dbLevel": 3,
  "dbCommon2N": 10}]' || fail "python3-dbf could not write OTHER"

# SPIN.FLI: 64 x 40, four frames, frame k filled with palette entry k of a 64-level palette whose entry
# k is (2k + 2, 15 - 2k, 3k), on the screen (8k + 8, 60 - 8k, 12k) at eight bits.
/usr/bin/python3 - "$tmp/set/SPIN.FLI" <<'PY' || fail "could not write the FLI"
import struct, sys
w, h, n = 64, 40, 4
def chunk(kind, data):
    if len(data) & 1:
        data += b'\0'
    return struct.pack('<IH', 6 + len(data), kind) + data
palette = bytearray(768)
for k in range(1, n + 1):
    palette[3 * k:3 * k + 3] = bytes((2 * k + 2, 15 - 2 * k, 3 * k))
frames = b''
for k in range(1, n + 1):
    rows = b''.join(bytes((1, w, k)) for _ in range(h))  # one packet a row: a run of w
    body = chunk(11, struct.pack('<HBB', 1, 0, 0) + bytes(palette)) + chunk(15, rows)
    frames += struct.pack('<IHH', 16 + len(body), 0xF1FA, 2).ljust(16, b'\0') + body
header = struct.pack('<IHHHHHHH', 128 + len(frames), 0xAF11, n, w, h, 8, 0, 5).ljust(128, b'\0')
open(sys.argv[1], 'wb').write(header + frames)
PY
colour() { printf '#%02x%02x%02x' $((8 * $1 + 8)) $((60 - 8 * $1)) $((12 * $1)); }
frame_colours=" $(colour 1) $(colour 2) $(colour 3) $(colour 4) "

cd "$tmp/set"
start_obwin create "$tmp/bin/obwin" "$tmp/set/MAKE"
await 5 'editmode=8'
read_canvas_position

# ---- The open dialog, as the state shows it --------------------------------------------------------
# A control's state line: "x y w h|shown|enabled|value" (a combo box's value is "index|text").
control() {
  local line
  line="$(grep -F -m1 "control $1=" "$state")" || fail "the dialog has no control $1"
  echo "${line#control "$1"=}"
}
control_value() { control "$1" | cut -d'|' -f4-; }
entries() { grep -F -m1 "list $1=" "$state" | cut -d= -f2-; }
# Waits until the control's value is $2 (a combo box's text, when $1 is one).
await_value() {
  local until=$((SECONDS + 5)) v
  while :; do
    refresh
    v="$(control_value "$1")"
    grep -qF "list $1=" "$state" && v="${v#*|}"
    [ "$v" = "$2" ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "$1 holds '$v', expected '$2'"
  done
}
# Where a click on the control goes, into $at, from the last state: its middle; a check box's or option
# button's mark (8 pixels in from its left); with $2 "arrow", a combo box's arrow (8 in from its right).
point_of() {
  local x y w h shown enabled rest
  IFS='| ' read -r x y w h shown enabled rest <<<"$(control "$1")"
  [ "$shown" = 1 ] && [ "$enabled" = 1 ] || fail "$1 is not shown and enabled"
  x=$((x + w / 2))
  [ "${2:-}" = arrow ] && x=$((x + w / 2 - 8))
  case "$1" in chk* | opt*) x=$((x - w / 2 + 8)) ;; esac
  at="$x $((y + h / 2))"
}
click_control() {
  point_of "$@"
  xdotool mousemove $at sleep 0.02 click --delay 1 1
}
await_closed() {
  local until=$((SECONDS + 5))
  while :; do
    refresh
    grep -q '^dialog=' "$state" || return 0
    [ "$SECONDS" -lt "$until" ] || fail "$1: the dialog is still open"
  done
}
await_focus() {
  local until=$((SECONDS + 5))
  until [ "$(value focus)" = "$1" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "$1 did not get the focus"
    refresh
  done
}
said() { grep -qxF -- "$1" "$msg" 2>/dev/null; }
said_times() { grep -cxF -- "$1" "$msg" 2>/dev/null; }
# Waits for a dialog of that caption and gives its window the keyboard.
await_dialog() {
  local until=$((SECONDS + 5)) window
  while :; do
    refresh
    [ "$(value dialog | cut -d'|' -f2-)" = "$1" ] && break
    [ "$SECONDS" -lt "$until" ] || fail "no dialog '$1' opened; dialog=$(value dialog)"
  done
  window="$(xdotool search --all --onlyvisible --pid "$pid" --name "^$(sed 's/[][\.*^$()+?{}|/]/\\&/g' <<<"$1")\$" | head -1)"
  [ -n "$window" ] || fail "no window is captioned '$1'"
  xdotool windowfocus --sync "$window"
  refresh
}

# ---- The steps, one a line: a verb and its arguments -----------------------------------------------
#   open K,E,Y CAPTION      the menu item of those keys opens the dialog of that caption
#   dialog CAPTION          a dialog of that caption opens
#   type BOX TEXT           a click into the box, all of it selected, TEXT typed
#   keys BOX TEXT           TEXT typed into the box, which has the focus
#   tab CONTROL             Tab takes the focus to the control
#   pick LIST ENTRY         the entry chosen from the drop-down list by its keys
#   click CONTROL VALUE     a check box or option button clicked; it then holds VALUE (1 or 0)
#   list LIST ENTRIES       the list offers exactly these entries ("|" between them)
#   has CONTROL VALUE       the control holds VALUE (less trailing blanks)
#   focus CONTROL           a click gives the control the focus
#   options                 the Options button shows the Options panel
#   play COLOURS            the Animation dialog's Play: the canvas's control plays (see below)
#   enter / escape          Enter (OK) or Escape (Cancel) closes the dialog
#   said MESSAGE            the program asked or told that (through the prompter)
#   refused MESSAGE         Enter makes the program say that, and the dialog stays open
#   hasfocus CONTROL        the control has the focus
#   state LINE              the program's state has that line
#   mode K,E,Y MODE         an Edit menu item puts the canvas in that edit mode
#   clickat X Y             a click on canvas point (X, Y)
type_text() {
  point_of "$1"
  xdotool mousemove $at sleep 0.02 click --delay 1 1 key ctrl+a type --delay 4 -- "$2"
  await_value "$1" "$2"
}
pick() {
  local list index=0 found="" entry popup
  refresh
  IFS='|' read -r -a list <<<"$(entries "$1")"
  for entry in "${list[@]}"; do
    [ "$entry" = "$2" ] && { found=1; break; }
    index=$((index + 1))
  done
  [ -n "$found" ] || fail "$1 offers no '$2': $(entries "$1")"
  click_control "$1" arrow
  await_popup "" "list of $1"
  xdotool key Home $(for _ in $(seq 1 "$index"); do echo Down; done) Return
  await_value "$1" "$2"
}
options() {
  click_control cmdOptions
  local until=$((SECONDS + 5))
  until [ "$(control txtLinkDelay | cut -d'|' -f2)" = 1 ]; do
    [ "$SECONDS" -lt "$until" ] || fail "Options did not show the Options panel"
    refresh
  done
}
# Play: the preview shows the canvas's control, visible and playing SPIN.FLI with EndLoop $1 and Speed
# $2, centred on the 640 x 480 picture of the canvas; the screen under it shows the FLI's frames; the
# control is hidden when the play is over.
play() {
  local until=$((SECONDS + 5)) seen="" a c ax ay aw ah
  click_control cmdPlay
  until grep -q '^animate=Visible=true Play=true ' "$state"; do
    [ "$SECONDS" -lt "$until" ] || fail "Play did not start the animation: $(value animate)"
    refresh
  done
  a="$(value animate)"
  for expected in "EndLoop=$1" "Speed=$2" "FullScreen=false" "HideAnimation=true" "FrameCount=4" \
    "Animation=$tmp/set/SPIN.FLI"; do
    [[ " $a " == *" $expected "* ]] || fail "the preview did not set $expected: $a"
  done
  read -r ax ay aw ah <<<"$(sed 's/.* Left=\([-0-9]*\) Top=\([-0-9]*\) Width=\([0-9]*\) Height=\([0-9]*\) .*/\1 \2 \3 \4/' <<<"$a")"
  [ "$ax" = $((320 - aw / 2)) ] && [ "$ay" = $((240 - ah / 2)) ] || fail "the preview is not centred on the picture: $a"
  # While it plays, the screen at the control's middle shows the frames' colours.
  until=$((SECONDS + 10))
  while grep -q '^animate=Visible=true Play=true ' "$state"; do
    c="$(import -window root -depth 8 -crop "1x1+$((left + ax + aw / 2))+$((top + ay + ah / 2))" txt:- 2>/dev/null |
      grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr 'A-F' 'a-f')"
    [[ "$frame_colours" == *" $c "* ]] && [[ " $seen " != *" $c "* ]] && seen="$seen $c"
    [ "$SECONDS" -lt "$until" ] || fail "the preview did not end: $(value animate)"
    refresh
  done
  [ "$(wc -w <<<"$seen")" -ge 2 ] || fail "the screen under the control showed the frames '$seen' of$frame_colours"
  until=$((SECONDS + 5))
  until grep -q '^animate=Visible=false Play=false ' "$state"; do
    [ "$SECONDS" -lt "$until" ] || fail "the control is not hidden after Play: $(value animate)"
    refresh
  done
}

run_steps() {
  local verb a b v until
  while read -r verb a b; do
    [ -n "${E2E_TRACE:-}" ] && echo "$EPOCHREALTIME $verb $a $b" >&2
    case "$verb" in
    "" | "#"*) ;;
    open)
      IFS=, read -r -a keys <<<"$a"
      choose "${keys[@]}"
      await_dialog "$b"
      ;;
    dialog) await_dialog "$a${b:+ $b}" ;;
    type) type_text "$a" "$b" ;;
    pick) pick "$a" "$b" ;;
    click)
      click_control "$a"
      await_value "$a" "$b"
      ;;
    list)
      refresh
      [ "$(entries "$a")" = "$b" ] || fail "$a offers '$(entries "$a")', expected '$b'"
      ;;
    has)
      refresh
      v="$(control_value "$a" | sed 's/ *$//')"
      grep -qF "list $a=" "$state" && v="${v#*|}"
      [ "$v" = "$b" ] || fail "$a holds '$v', expected '$b'"
      ;;
    keys)
      await_focus "$a"
      xdotool type --delay 4 -- "$b"
      await_value "$a" "$b"
      ;;
    tab)
      xdotool key Tab
      await_focus "$a"
      ;;
    options) options ;;
    focus)
      click_control "$a"
      await_focus "$a"
      ;;
    play) play $a $b ;;
    enter)
      xdotool key Return
      await_closed "Enter"
      ;;
    escape)
      xdotool key Escape
      await_closed "Escape"
      ;;
    said) said "$a${b:+ $b}" || fail "not said: $a${b:+ $b}" ;;
    refused)
      v="$(said_times "$a${b:+ $b}")"
      xdotool key Return
      until=$((SECONDS + 5))
      until [ "$(said_times "$a${b:+ $b}")" -gt "$v" ]; do
        [ "$SECONDS" -lt "$until" ] || fail "Enter did not say: $a${b:+ $b}"
        sleep 0.02
      done
      refresh
      grep -q '^dialog=' "$state" || fail "the dialog closed after: $a${b:+ $b}"
      ;;
    hasfocus) await_focus "$a" ;;
    state) await 5 "$a${b:+ $b}" ;;
    mode)
      IFS=, read -r -a keys <<<"$a"
      choose "${keys[@]}"
      await 5 "editmode=$b"
      ;;
    clickat) canvas_click "$a" "$b" ;;
    *) fail "unknown step: $verb" ;;
    esac
  done
}

notice='MSGBOX|64|Corvane|This Feature is only Applicable to DOS Run-Time Applications'
delay_message='MSGBOX|48|Corvane|Link Delay Cannot Exceed 99,999.99 Seconds'

# The objects, in the order of their numbers 1 to 26.
run_steps <<'STEPS'
open o,t Enter Text Information
keys txtText Welcome
type txtShadow 3
enter
state editmode=2
state menu mnuEditItem(2)=&Move|1|1

open o,b Enter Box Information
has optFrame 1
click opt2D 1
click optClear 1
click optGlobal 1
click optLevel(5) 1
enter

open o,d Enter Data Field Information
type txtObjName Price
click optNumeric 1
pick cboFormat 0.00
enter

open b,g Enter GoTo Button Information
keys txtObjName Go
has cboGotoFile <Current>
pick cboFadeEffect Left to Right
type txtSpeed 3
type txtTimeOut 2.5
click chkBookmark 1
options
click chkShowName 0
type txtLinkDelay 100000
enter
said MSGBOX|48|Corvane|Link Delay Cannot Exceed 99,999.99 Seconds

open b,s Enter Sound Button Information
type txtObjName Chime
type txtFilename CHIME.WAV
click chkStopSound 1
enter

open b,v Enter Video Button Information
type txtObjName Clip
list cboCommand None
has cboCommand None
pick cboMPEGCommand Play
type txtFilename CLIP.MPG
type txtMPEGWindow Screen
type txtStartAddress 100
type txtStopAddress 250
click chkAutoExec 1
enter

open b,d Enter Document Button Information
keys txtObjName Read
tab txtWindowName
keys txtWindowName Pane
tab txtFilename
keys txtFilename README.TXT
enter

open b,a Enter Animation Button Information
type txtObjName Spin
type txtFilename SPIN.FLI
type txtAniWin Stage
type txtLoops 3
type txtSpeed 9
play 2 100
focus txtObjName
enter

open b,w Enter View Button Information
type txtObjName Find
has chkClearSearch 1
list cboSearchName {Execute}|{Menu}|{User-Definable}
type cboSearchName {Menu}
type cboTableName Grid
click chkClearSearch 0
click chkDelayExecute 1
enter

open b,p Enter Print Button Information
type txtObjName Report
type cboTableName SUMMARY
click chkORExpression 1
enter

open b,n Enter Answer Button Information
type txtObjName Yes
list cboAnswerFile OTHER
type cboAnswerFile OTHER
focus cboAnswerField
list cboAnswerField Reply
type cboAnswerField Reply
has chkNewFolder 1
enter

open b,r Enter Run Button Information
type txtObjName Launch
has chkClearScreen 1
type txtCommand EDIT.EXE /R
enter

open b,q Enter Quit Button Information
type txtObjName Bye
type txtFontName Nofont
refused MSGBOX|48|Corvane|Invalid Font Name
hasfocus txtFontName
type txtFontName Times New Roman
enter

open b,m Enter Display Mode Button Information
said MSGBOX|64|Corvane|This Feature is only Applicable to DOS Run-Time Applications
type txtObjName Change display mode
type cboFontSize 14
pick cboDisplayMode 800x600x256
options
click optLevel(9) 1
enter

open b,e,c Enter Capture Button Information
type txtObjName Snap
type cboImageField Photo
click optImport 1
enter

open b,e,d Enter Data Button Information
type txtObjName Add
list cboFieldName Price
pick cboFieldName Price
click chkAddFolder 1
click chkEditData 1
enter

open b,e,o Enter Compare Button Information
type txtObjName Check
list cboCompareField Price
pick cboCompareField Price
pick cboOperator >  Is Greater Than
type txtCompareValue 100
type cboYesLinkButton Go
type cboNoLinkButton Bye
enter

open b,e,k Enter Keypad Button Information
type txtObjName Pad
list cboAnswerFile MAKE|OTHER
type cboAnswerFile OTHER
type cboAnswerField Reply
list cboAnswerField Reply
click chkMaskedEntry 1
enter

open b,e,s Enter Serial Port Button Information
type txtObjName Port
type txtCommand PLAY 1
type txtDevice LASER
type txtStatusFile STATUS.TXT
enter

open b,e,m Enter Menu Button Information
type txtObjName Menu
pick cboOption Screen:  Overview
enter

open b,e,b Enter Keyboard Button Information
type txtObjName Keys
type txtWindowName Board
pick cboAction New Line
type txtParameters abc
enter

open b,e,r Enter Write Button Information
type txtObjName Save
type txtFilename OUT.TXT
pick cboDataField Price
click optAppend 1
enter

open b,e,w Enter Place Window Information
type txtObjName Board
click optGlobal 1
enter

open b,e,i Enter Place Image Button Information
type txtObjName Show
has chkClearWindow 1
type txtWindowName Board
type txtImageName PIC.TGA
pick cboFadeEffect Bottom to Top
type txtSpeed 4
click chkClearWindow 0
enter

open b,e,t Enter Place Text Button Information
type txtObjName Tell
type txtWindowName Board
type txtFilename NOTE.TXT
pick cboFadeEffect Vertical Curtain
type txtShadow 4
enter

open b,e,a Task Switch Button
type txtObjName Swap
type txtSWTask Calculator
enter
STEPS
[ "$(said_times "$notice")" = 1 ] || fail "the Display Mode notice was not shown once for the new button"

# The other object kinds open their dialogs and are cancelled.
run_steps <<'STEPS'
open o,c Enter Circle Information
escape
open o,i Enter Image Field Information
escape
open o,l Enter Video Window Information
escape
open o,m Enter MPEG/AVI Video Window Information
escape
open o,a Enter Animation Window Information
escape
open o,o Enter Document Window Information
escape
STEPS

# Attributes on the Display Mode button, where its long name takes it past the others: no notice; a
# new name and mode are stored, the rectangle is kept.
run_steps <<'STEPS'
mode e,a 6
clickat 230 70
dialog Enter Display Mode Button Information
has txtObjName Change display mode
has cboDisplayMode 800x600x256
type txtObjName Mode
pick cboDisplayMode 640x480x16
enter
STEPS
[ "$(said_times "$notice")" = 1 ] || fail "the Display Mode notice was shown for an existing button"

# What the window shows is the composed picture of all of them.
await 5 'windowisbuffer=1'
save_skipping_icons
exit_obwin

# ---- What Save left, read by two independent readers ------------------------------------------------
# Each object as "#number|kind|name" and the fields that differ from a new object's defaults (the
# settings' font, bevel and colours, local to folder 1, level 3, Solid, shown and clickable).
defaults="owner=dbOwnFID=1 level=dbLevel=3 attr=dbObjAttr=2 opt=dbOptions= fgc=dbObjFGC=65535
  bgc=dbObjBGC=12632256 file=dbFileName= win=dbWinName= fld=dbFldName= link=dbLinkButt= delay=dbLinkDel=0
  img=dbButtImg= show=dbShowName=1 click=dbClickOK=1 font=dbFntName=System size=dbFntSize=10 style=dbFntStyle=1
  bevel=dbBevelWid=3 shade=dbBevelSha=40 shadow=dbShadowDe=1 act=dbModAct=0 scr=dbOwnScrn=1
  c1=dbCommon1C= c2=dbCommon2C= c3=dbCommon3C= c4=dbCommon4C= c5=dbCommon5C= c6=dbCommon6C=
  n1=dbCommon1N=0 n2=dbCommon2N=0 n3=dbCommon3N=0 n4=dbCommon4N=0 drawfade=dbDrawFade=0 drawdel=dbDrawDel=0
  drawspeed=dbDrawSpee=1 erasefade=dbEraseFad=0 erasedel=dbEraseDel=0 erasespeed=dbEraseSpe=1"
cp MAKE.STU make_stu.dbf && cp MAKE.DBF make_dbf.dbf && cp MAKE.DEF make_def.dbf || fail "Save left no tables"
perl - "$tmp/set" "$defaults" <<'PERL' >"$tmp/perl.out" 2>&1 || fail "Perl XBase: $(cat "$tmp/perl.out")"
use strict; use XBase;
my ($d, $defaults) = @ARGV;
my @fields = map { [split /=/, $_, 3] } split ' ', $defaults;
my $t = XBase->new("$d/make_stu.dbf") or die XBase->errstr;
for my $i (0 .. $t->last_record) {
    my $r = $t->get_record_as_hash($i);
    next if $r->{_DELETED};
    my $trim = sub { my $v = shift; $v = "" unless defined $v; $v =~ s/\s+$//; $v };
    my $line = join("|", "#" . $r->{DBOBJNUM}, $r->{DBOBJTYPE}, $trim->($r->{DBOBJNAME}));
    for my $f (@fields) {
        my $v = $trim->($r->{uc $f->[1]});
        $line .= "|$f->[0]=$v" if $v ne $f->[2];
    }
    print "$line\n";
    print "rect #$r->{DBOBJNUM} $r->{DBX1} $r->{DBY1} $r->{DBX2} $r->{DBY2}\n";
}
for my $table (qw(dbf def)) {
    my $f = XBase->new("$d/make_$table.dbf") or die XBase->errstr;
    for my $name ($f->field_names) {
        next unless $name =~ /^F\d+$/;
        printf "%s %s %s(%d,%d)\n", $table, $name, $f->field_type($name), $f->field_length($name), $f->field_decimal($name);
    }
}
PERL
/usr/bin/python3 - "$tmp/set" "$defaults" <<'PY' >"$tmp/py.out" 2>&1 || fail "python3-dbf: $(cat "$tmp/py.out")"
import sys, dbf
d, defaults = sys.argv[1], sys.argv[2]
fields = [f.split("=", 2) for f in defaults.split()]
t = dbf.Table(d + "/make_stu.dbf")
t.open()
for r in t:
    if dbf.is_deleted(r):
        continue
    text = lambda v: ("%d" % v if isinstance(v, (int, float)) else (v or "")).rstrip()
    line = "|".join(["#%d" % r.dbobjnum, "%d" % r.dbobjtype, text(r.dbobjname)])
    for key, name, default in fields:
        v = text(r[name.lower()])
        if v != default:
            line += "|%s=%s" % (key, v)
    print(line)
    print("rect #%d %d %d %d %d" % (r.dbobjnum, r.dbx1, r.dby1, r.dbx2, r.dby2))
t.close()
for table in ("dbf", "def"):
    f = dbf.Table(d + "/make_%s.dbf" % table)
    for name in f.field_names:
        if name[0] == "f" and name[1:].isdigit():
            kind, length, decimals = f.field_info(name)[:3]
            print("%s %s %s(%d,%d)" % (table, name.upper(), chr(kind), length, decimals))
PY
diff "$tmp/perl.out" "$tmp/py.out" >/dev/null || fail "the two readers differ: $(diff "$tmp/perl.out" "$tmp/py.out")"

# Kinds, numbers in the order of creation, names and the fields each dialog set (new objects' defaults
# included: a text's black background, a data field's yellow label and ten characters, Clear Search,
# New Folder, Clear Screen and Clear Window checked, the check boxes left alone stored as 0).
expected='#1|40||bgc=0|shadow=3|c1=Welcome
#2|25||owner=0|level=5|attr=1|bevel=0|shade=0
#3|10|Price|owner=0|opt=1|shade=32|c1=0.00|n1=65535|n2=10
#4|15|Go|opt=1|delay=99999990|show=0|c2=FOLDER1|c3=1|n1=3|n2=2500|n3=7
#5|51|Chime|opt=1|file=CHIME.WAV
#6|60|Clip|opt=1|file=CLIP.MPG|win=Screen|c1=None|c2=100|c3=250|c4=Play
#7|75|Read|file=README.TXT|win=Pane
#8|55|Spin|opt=0|file=SPIN.FLI|win=Stage|n1=3|n2=9
#9|85|Find|opt=0010|c1={Menu}|c3=Grid
#10|90|Report|opt=1001|c3=SUMMARY
#11|20|Yes|opt=1|fld=Reply|c1=OTHER
#12|48|Launch|opt=1|file=EDIT.EXE /R
#13|45|Bye|font=Times New Roman
#14|70|Mode|level=9|size=14|n1=8
#15|120|Snap|opt=3|fld=Photo
#16|100|Add|opt=101|fld=Price
#17|150|Check|fld=Price|c2=100|c3=Go|c4=Bye|n1=3
#18|115|Pad|opt=11|file=OTHER|fld=Reply
#19|155|Port|file=STATUS.TXT|c1=PLAY 1|c2=LASER
#20|185|Menu|n1=4
#21|190|Keys|win=Board|c1=abc|n1=3
#22|170|Save|opt=2|file=OUT.TXT|fld=Price
#23|3|Board|owner=0
#24|53|Show|opt=0|file=PIC.TGA|win=Board|n1=4|n2=4
#25|54|Tell|opt=1|file=NOTE.TXT|win=Board|n1=14|n2=1|n3=4
#26|200|Swap|c1=Calculator
dbf F3 N(10,2)
def F3 C(10,0)'
[ "$(grep -v '^rect ' "$tmp/py.out")" = "$expected" ] ||
  fail "the saved objects differ: $(diff <(echo "$expected") <(grep -v '^rect ' "$tmp/py.out"))"

# Rectangles. The font System of 10 points is Liberation Sans Bold of 13 pixels (14 points: 18), Times
# New Roman is Liberation Serif; ImageMagick measures them here, within 3 pixels of the program's measure.
fonts=/usr/share/fonts/truetype/liberation
[ -f "$fonts/LiberationSans-Bold.ttf" ] && [ -f "$fonts/LiberationSerif-Bold.ttf" ] || fail "no Liberation fonts in $fonts"
measure() { convert -font "$fonts/Liberation${3:-Sans}-Bold.ttf" -pointsize "$2" label:"$1" -format '%w %h' info:; }
near() { [ "$1" -ge $(($2 - $3)) ] && [ "$1" -le $(($2 + $3)) ]; }
rect() { sed -n "s/^rect #$1 //p" "$tmp/py.out"; }
check_rect() {  # number, the rectangle's description, x1 y1 width height as found, then as expected, tolerance
  [ "$3 $4" = "50 50" ] && near "$5" "$7" "$9" && near "$6" "$8" "$9" ||
    fail "object $1 ($2) is $5 x $6 at $3,$4, not $7 x $8 at 50,50 (within $9)"
}
# A new button: 2 x (ButtonBevelWidth 3 + ButtonBezelOffset 4) + 6 wider and 2 x 7 + 4 higher than its
# name. The Display Mode button keeps the size of the name it was made with, "Change display mode".
for button in 4:Go 5:Chime 6:Clip 7:Read 8:Spin 9:Find 10:Report 11:Yes 12:Launch 13:Bye:13:Serif \
  "14:Change display mode:18" 15:Snap 16:Add 17:Check 18:Pad 19:Port 20:Menu 21:Keys 22:Save 24:Show 25:Tell 26:Swap; do
  IFS=: read -r number name px face <<<"$button"
  read -r tw th <<<"$(measure "$name" "${px:-13}" "$face")"
  read -r x1 y1 x2 y2 <<<"$(rect "$number")"
  check_rect "$number" "button '$name'" "$x1" "$y1" $((x2 - x1)) $((y2 - y1)) $((tw + 20)) $((th + 18)) 3
done
# The text: its extent in its font plus the shadow of 3.
read -r tw th <<<"$(measure Welcome 13)"
read -r x1 y1 x2 y2 <<<"$(rect 1)"
check_rect 1 "text" "$x1" "$y1" $((x2 - x1)) $((y2 - y1)) $((tw + 3)) $((th + 3)) 3
# The data field: its label (name and an average character, about an "x"), ten digits 8 and two bevels
# of 3 wide; one line of its font and the bevels high.
read -r tw th <<<"$(measure Price 13)"
read -r xw _ <<<"$(measure x 13)"
read -r dw _ <<<"$(measure 8888888888 13)"
read -r x1 y1 x2 y2 <<<"$(rect 3)"
check_rect 3 "data field" "$x1" "$y1" $((x2 - x1 + 1)) $((y2 - y1 + 1 - 6)) $((tw + xw + dw + 6)) $((th + 4)) 5
# The box and the place window keep the default rectangle.
[ "$(rect 2)" = "50 50 200 200" ] && [ "$(rect 23)" = "50 50 200 200" ] || fail "box $(rect 2), place window $(rect 23)"
echo "PASS"
