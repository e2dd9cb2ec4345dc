#!/usr/bin/env bash
# Photographs every window of the suite worth comparing, one PNG per window,
# from the programs of a build, on a private X server:
#
#   bash scripts/screenshots.sh BUILD_DIR OUT_DIR [--wm | --no-wm]
#
# Marvex (with its frame, menu and dialogs), Listora and Vexel's own windows
# run in private working folders made from the build's shipped files, driven
# by keys and clicks as a user drives them. A first pass runs with no window
# manager (OUT_DIR/NAME.png); a second one under openbox writes
# OUT_DIR/NAME_wm.png (--no-wm leaves it out, --wm runs only it). The live
# picture and the clock are painted over in one flat colour, and a caret is
# taken in its shown phase, so two runs on one build give the same pictures
# (scripts/compare_screenshots.sh compares two folders of them).
#
# Exits non-zero when a window did not appear, did not close, or the window
# manager ended; the pictures it did take are kept. TELVANA_SHOTS_CHECK=1
# also watches every window for a second after its picture and reports one
# that still changes; TELVANA_SHOTS_KEEP=1 keeps the working folders and the
# programs' output (its place is printed at the end).
set -uo pipefail

usage() {
  echo "usage: bash scripts/screenshots.sh BUILD_DIR OUT_DIR [--wm | --no-wm]" >&2
  exit 2
}
if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
passes="plain wm"
case "${3:-}" in
  "") ;;
  --wm) passes="wm" ;;
  --no-wm) passes="plain" ;;
  *) usage ;;
esac

here=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -d "$1/bin" ]; then
  echo "screenshots: $1/bin is not there: give the build folder (the one with bin/ in it)." >&2
  exit 1
fi
BIN=$(cd "$1/bin" && pwd)
for program in marvex vexel listora telvana; do
  if [ ! -x "$BIN/$program" ]; then
    echo "screenshots: $BIN/$program is missing: build the suite first." >&2
    exit 1
  fi
done
for tool in Xvfb openbox xdotool xwininfo xprop xsetroot import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshots: $tool is missing: bash scripts/deps.sh installs it." >&2
    exit 1
  fi
done
mkdir -p "$2" || exit 1
OUT=$(cd "$2" && pwd)
WORK=$(mktemp -d /tmp/telvana-shots-XXXXXX)

source "$here/tests/screens/lib.sh"
source "$here/tests/screens/marvex.sh"
source "$here/tests/screens/listora.sh"
source "$here/tests/screens/vexel.sh"

finish() {
  stop_display
  if [ "${TELVANA_SHOTS_KEEP:-}" = 1 ]; then echo "screenshots: kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap finish EXIT
trap 'exit 130' INT TERM

# Each scene on a display of its own, so one that goes wrong leaves nothing
# behind for the next.
run_scene() {
  local scene=$1 wm=$2
  echo "$scene${SUFFIX:+ (openbox)}:"
  if start_display "$wm"; then
    "scene_$scene" || true
  fi
  stop_display
}

for pass in $passes; do
  if [ "$pass" = wm ]; then SUFFIX=_wm; wm=wm; else SUFFIX=""; wm=""; fi
  for scene in marvex listora vexel vexel_errors; do
    run_scene "$scene" "$wm"
  done
done

count=$(find "$OUT" -maxdepth 1 -name '*.png' | wc -l)
if [ "$FAILURES" -gt 0 ]; then
  echo "screenshots: $count pictures in $OUT; $FAILURES problem(s), see above." >&2
  exit 1
fi
echo "screenshots: $count pictures in $OUT."
