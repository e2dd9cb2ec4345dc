# Shell functions of the screenshot harness (sourced by scripts/screenshots.sh
# and the scene files beside this one): a private X server, the programs in
# a private working folder, a user's keys and clicks through xdotool, and one
# PNG per window, cropped to the window and with its live parts painted flat.
#
# Every wait has a timeout; a window that does not come is reported with the
# scene's name and the harness goes on with the next scene, failing at the end.
#
# Variables the caller sets before sourcing: BIN (the build's bin/ folder),
# OUT (where the PNGs go), WORK (a scratch folder of its own), SUFFIX ("" or
# "_wm": the second pass under openbox writes name_wm.png).

# Flat colour painted over live picture areas (the video, the clipboard's copy
# of it): a colour that appears nowhere else in the suite's windows.
MASK_COLOUR="#7f007f"
# Where the pointer rests while a window is photographed: a bare corner of
# the screen, so no control shows a hover look or a hint.
PARK_X=1023
PARK_Y=767

# The X tools, each with a time limit: a server or program that stops
# answering ends the call instead of hanging the run (timeout runs the
# program itself, not these functions).
xdotool() { timeout 10 xdotool "$@"; }
xwininfo() { timeout 10 xwininfo "$@"; }
xprop() { timeout 10 xprop "$@"; }
import() { timeout 20 import "$@"; }

FAILURES=0
XVFB_PID=""
WM_PID=""
PROGRAM_PIDS=()
PROGRAM_NAMES=()

note() { echo "screenshots: $*" >&2; }
fail() {
  note "FAILED: $*"
  FAILURES=$((FAILURES + 1))
  return 1
}

# -- X server and window manager ---------------------------------------------

# Starts Xvfb on a free display (the server picks it, -displayfd) and, with
# "wm" as first argument, openbox on it; exports DISPLAY.
start_display() {
  local wm=${1:-}
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 200); do
    [ -s "$WORK/display" ] && grep -q . "$WORK/display" && break
    sleep 0.05
  done
  if ! grep -q . "$WORK/display" 2>/dev/null; then
    cat "$WORK/xvfb.log" >&2
    XVFB_PID=""
    fail "Xvfb did not start"
    return 1
  fi
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
  # Black background, no cursor image in the pictures (Xvfb draws none into
  # the frame buffer the screenshots read).
  xsetroot -solid black 2>/dev/null || true
  [ "$wm" = wm ] && start_wm
  return 0
}

start_wm() {
  local i
  openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for i in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  # Openbox drops map requests that come before it manages: give it a
  # moment once it has announced itself.
  sleep 0.5
}

# check_wm STEP: under a window manager, fails when it has ended (crashed)
# since the last look, naming the step, and starts it again so the rest of
# the scene can go on.
check_wm() {
  [ -n "$WM_PID" ] || return 0
  kill -0 "$WM_PID" 2>/dev/null && return 0
  local status=0
  wait "$WM_PID" 2>/dev/null || status=$?
  WM_PID=""
  fail "$1: openbox ended (exit status $status); starting it again"
  start_wm
}

# Ends the programs, the window manager and the server started here, each by
# its own id.
stop_display() {
  local pid
  for pid in "${PROGRAM_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${PROGRAM_PIDS[@]}"; do
    wait_gone "$pid" 3 || kill -9 "$pid" 2>/dev/null || true
  done
  PROGRAM_PIDS=()
  PROGRAM_NAMES=()
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=""
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# wait_gone PID SECONDS: true once the process has ended.
wait_gone() {
  local i
  for i in $(seq $(($2 * 20))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  ! kill -0 "$1" 2>/dev/null
}

# -- The programs' working folder ---------------------------------------------

# make_home NAME: a fresh HOME whose working folder holds the shipped
# settings file with `lines` (the rest of the arguments, one key=value each)
# put first in its [TV] section, where the first of two equal keys counts.
make_home() {
  local name=$1
  shift
  HOME_DIR="$WORK/$name"
  rm -rf "$HOME_DIR"
  FOLDER="$HOME_DIR/.local/share/telvana"
  mkdir -p "$FOLDER" "$HOME_DIR/.config"
  local lines="" l
  for l in "$@"; do lines="$lines$l\\n"; done
  awk -v lines="$lines" '
    { print }
    !done && tolower($0) ~ /^\[tv\]/ { printf "%s", lines; done = 1 }
  ' "$BIN/MARVEX.INI" | sed 's/\\n/\n/g' >"$FOLDER/MARVEX.INI"
}

# launch NAME ARGV...: runs a program in the working folder with the private
# HOME; its output goes to WORK/NAME.log.
launch() {
  local name=$1
  shift
  (
    cd "$FOLDER" &&
      exec env -u DBUS_SESSION_BUS_ADDRESS HOME="$HOME_DIR" XDG_DATA_HOME="$HOME_DIR/.local/share" \
        XDG_CONFIG_HOME="$HOME_DIR/.config" "$@"
  ) >"$WORK/$name.log" 2>&1 &
  PROGRAM_PIDS+=($!)
  PROGRAM_NAMES+=("$name")
}

# report_ended: names each program started here that has ended, with the
# last lines it wrote (a crash shows here rather than as a missing window).
report_ended() {
  local i
  for i in "${!PROGRAM_PIDS[@]}"; do
    if ! kill -0 "${PROGRAM_PIDS[i]}" 2>/dev/null; then
      note "${PROGRAM_NAMES[i]} has ended; its last output:"
      tail -n 5 "$WORK/${PROGRAM_NAMES[i]}.log" | sed 's/^/    /' >&2
    fi
  done
}

# -- Windows ------------------------------------------------------------------

# find_window CLASS [NAME] [SECONDS]: prints the id of the first shown window
# whose class (the platform's class name) is CLASS and, when given, whose
# title is NAME (both whole-text matches); fails after the timeout.
find_window() {
  local cls=$1 name=${2:-} seconds=${3:-10} id i
  for i in $(seq $((seconds * 10))); do
    for id in $(xdotool search --onlyvisible --class "^${cls}\$" 2>/dev/null); do
      if [ -z "$name" ] || [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$name" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# window_gone ID [SECONDS]: true once the window is no longer shown.
window_gone() {
  local seconds=${2:-5} i
  for i in $(seq $((seconds * 10))); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.1
  done
  return 1
}

# geometry ID: prints "x y width height" of the window on the screen, its
# window manager's frame included (_NET_FRAME_EXTENTS) when it has one.
geometry() {
  local info x y w h l=0 r=0 t=0 b=0 ext
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [ -n "$ext" ]; then
    IFS=, read -r l r t b <<<"$ext"
  fi
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# The user's hands. Every action ends with the pointer parked and a short
# pause for the programs to answer.
park() { xdotool mousemove "$PARK_X" "$PARK_Y" 2>/dev/null; }
click_at() {  # click_at X Y [BUTTON]
  xdotool mousemove "$1" "$2" 2>/dev/null && sleep 0.1 && xdotool click "${3:-1}" 2>/dev/null
  sleep 0.3
}
# click_in ID X Y [BUTTON]: a click at a point of the window (its top-left
# corner, the window manager's frame included, is 0, 0; a negative X or Y
# counts from the right or bottom edge).
click_in() {
  local g x=$2 y=$3
  read -ra g <<<"$(geometry "$1")"
  [ ${#g[@]} -eq 4 ] || return 1
  [ "$x" -lt 0 ] && x=$((g[2] + x))
  [ "$y" -lt 0 ] && y=$((g[3] + y))
  click_at $((g[0] + x)) $((g[1] + y)) "${4:-1}"
}
# client_origin ID CW CH: prints where on the screen the client area (CW x
# CH) of the window starts. The X window is either the client area itself
# (framed by a window manager) or the whole window with the suite's own
# border and caption painted in: the border is as wide on the left, the right
# and the bottom, and the caption adds to the top.
client_origin() {
  local info x y w h border
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  border=$(((w - $2) / 2))
  echo "$((x + border)) $((y + h - $3 - border))"
}

# click_client ID CW CH X Y [BUTTON]: a click at a point of that client area.
click_client() {
  local o
  read -ra o <<<"$(client_origin "$1" "$2" "$3")"
  [ ${#o[@]} -eq 2 ] || return 1
  click_at $((o[0] + $4)) $((o[1] + $5)) "${6:-1}"
}
keys() {
  local k
  for k in "$@"; do
    xdotool key "$k" 2>/dev/null
    sleep 0.25
  done
}
type_text() {
  xdotool type --delay 40 "$1" 2>/dev/null
  sleep 0.3
}

# -- Pictures -------------------------------------------------------------------

# grab X Y W H MASKS FILE: the screen's rectangle into FILE, each mask
# "x0 y0 x1 y1" (coordinates in the rectangle, the right and bottom edge
# excluded) painted flat.
grab() {
  local x=$1 y=$2 w=$3 h=$4 masks=$5 file=$6 draws=() x0 y0 x1 y1
  while read -r x0 y0 x1 y1; do
    [ -n "$x0" ] || continue
    draws+=(-draw "rectangle $x0,$y0,$((x1 - 1)),$((y1 - 1))")
  done <<<"$masks"
  import -silent -window root "$WORK/root.png" 2>/dev/null || return 1
  convert "$WORK/root.png" -crop "${w}x${h}+${x}+${y}" +repage -fill "$MASK_COLOUR" -stroke none \
    "${draws[@]}" -strip -define png:exclude-chunks=date,time "$file"
}

same_picture() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# shoot NAME ID [--caret] [--client CW CH] [--mask "x0 y0 x1 y1"]...
#       [--mask-client]:
# writes OUT/NAME$SUFFIX.png of the window ID once it has settled: two grabs
# 150 ms apart are the same (5 s at most). --client names the size of the
# window's client area; the masks that follow it count from the client
# area's top-left corner (else from the window's), and --mask-client paints
# the whole client area. With --caret the window holds a blinking caret: the
# picture is the darkest of each pixel over grabs spanning two blink periods,
# which shows the caret's "on" look whatever phase the grabs started in.
shoot() {
  local name=$1 id=$2 caret=0 masks="" g file prev i ox=0 oy=0 cw=0 ch=0 r
  park
  sleep 0.3
  check_wm "$name"
  read -ra g <<<"$(geometry "$id")"
  [ ${#g[@]} -eq 4 ] || { fail "$name: the window went away before its picture"; return 1; }
  shift 2
  while [ $# -gt 0 ]; do
    case "$1" in
      --caret) caret=1 ;;
      --client)
        cw=$2 ch=$3
        shift 2
        local o
        read -ra o <<<"$(client_origin "$id" "$cw" "$ch")"
        ox=$((o[0] - g[0])) oy=$((o[1] - g[1]))
        ;;
      --mask)
        read -ra r <<<"$2"
        # A negative coordinate counts from the window's right or bottom edge.
        for i in 0 2; do [ "${r[i]}" -lt 0 ] && r[i]=$((g[2] - ox + r[i])); done
        for i in 1 3; do [ "${r[i]}" -lt 0 ] && r[i]=$((g[3] - oy + r[i])); done
        masks="$masks$((ox + r[0])) $((oy + r[1])) $((ox + r[2])) $((oy + r[3]))"$'\n'
        shift
        ;;
      --mask-client) masks="$masks$ox $oy $((ox + cw)) $((oy + ch))"$'\n' ;;
    esac
    shift
  done
  file="$OUT/$name$SUFFIX.png"
  prev="$WORK/prev.png"
  grab "${g[@]}" "$masks" "$prev" || { fail "$name: no screen grab"; return 1; }
  for i in $(seq 33); do
    sleep 0.15
    grab "${g[@]}" "$masks" "$file" || break
    same_picture "$prev" "$file" && break
    cp "$file" "$prev"
    [ "$i" = 33 ] && note "$name: the window did not settle in 5 s; kept the last picture"
  done
  if [ "$caret" = 1 ] || [ "${TELVANA_SHOTS_CHECK:-}" = 1 ]; then
    local frames=()
    for i in $(seq 12); do
      grab "${g[@]}" "$masks" "$WORK/burst$i.png" || break
      frames+=("$WORK/burst$i.png")
      sleep 0.1
    done
    if [ "$caret" = 1 ]; then
      convert "${frames[@]}" -evaluate-sequence min -strip -define png:exclude-chunks=date,time "$file"
    else
      for i in "${frames[@]}"; do
        same_picture "$file" "$i" || { fail "$name: the window changes while shown (a caret? live content?)"; break; }
      done
    fi
  fi
  echo "  $name$SUFFIX.png (${g[2]}x${g[3]})"
}

# need_window VAR SCENE CLASS [NAME] [SECONDS]: find_window into VAR, or
# report the scene's missing window and fail.
need_window() {
  local var=$1 scene=$2 id
  shift 2
  if id=$(find_window "$@"); then
    printf -v "$var" '%s' "$id"
    return 0
  fi
  fail "$scene: no window of class $1${2:+ titled \"$2\"} appeared"
  report_ended
  return 1
}

# close_dialog STEP ID KEY: the window's own key closes it.
close_dialog() {
  keys "$3"
  window_gone "$2" 5 || fail "$1: $3 did not close the window"
  sleep 0.2
  check_wm "closing $1 with $3"
}
