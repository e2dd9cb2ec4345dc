#!/usr/bin/env bash
# Builds Telvana and runs the suite on the built-in simulated tuner, or,
# given a playlist (scripts/run.sh PLAYLIST.m3u), on that playlist's streams.
#
# 1. Installs the Debian packages that are missing (scripts/deps.sh).
# 2. Builds the suite in build/.
# 3. Prepares the working folder ${XDG_DATA_HOME:-~/.local/share}/telvana:
#    MARVEX.INI is copied from build/bin once, when the folder has none (a
#    settings file that is there already is never replaced); the pictures
#    are refreshed from build/bin on every run.
# 4. Starts Marvex in that folder; Marvex starts Vexel.
#
# With a display (DISPLAY set and answering) Marvex runs there until the
# user closes it. Without one the script starts a private Xvfb with a
# window manager, lets the suite run for a few seconds, saves a screenshot
# of the whole screen, closes the panel with its Exit button, and ends
# everything it started.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"

if [ ! -x build/bin/marvex ]; then
  echo "build/bin/marvex was not built; see the build output above." >&2
  exit 1
fi

data_home=${XDG_DATA_HOME:-}
case "$data_home" in /*) ;; *) data_home="$HOME/.local/share" ;; esac
work="$data_home/telvana"
mkdir -p "$work"
if [ ! -e "$work/MARVEX.INI" ]; then
  # The first settings file: the build's, which places the panel where the
  # frame and the picture above it are on a 1024 x 768 screen.
  cp build/bin/MARVEX.INI "$work/MARVEX.INI"
  echo "Made $work/MARVEX.INI from build/bin/MARVEX.INI."
fi
cp -f build/bin/*.bmp "$work/"
if [ $# -gt 0 ]; then
  # The playlist becomes the cable band's channel list (a link, so it stays
  # the user's file) and the stream driver the one Vexel loads.
  [ -f "$1" ] || { echo "No playlist at $1." >&2; exit 1; }
  if [ -e "$work/Cable.m3u" ] && [ ! -L "$work/Cable.m3u" ]; then
    echo "$work/Cable.m3u is a file of its own; it is left as it is." >&2; exit 1
  fi
  ln -sfn "$(realpath "$1")" "$work/Cable.m3u"
  sed -i 's/^Driver32=.*/Driver32=STREAM32.DLL/' "$work/MARVEX.INI"
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting Marvex in $work on $DISPLAY."
  cd "$work"
  exec "$root/build/bin/marvex"
fi

# -- No display: a private Xvfb, a few seconds of the suite, a screenshot. -----
seconds=${TELVANA_RUN_SECONDS:-6}
shot="$work/telvana-screenshot.png"
xvfb_pid=""
wm_pid=""
marvex_pid=""
tmp=$(mktemp -d)

finish() {
  # The video client is Marvex's child; it is ended with it if still there.
  if [ -n "$marvex_pid" ] && kill -0 "$marvex_pid" 2>/dev/null; then
    for child in $(pgrep -P "$marvex_pid" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
    kill "$marvex_pid" 2>/dev/null || true
    wait "$marvex_pid" 2>/dev/null || true
  fi
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap finish EXIT

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
echo "No display here: started Xvfb on $DISPLAY."

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

echo "Starting Marvex in $work."
(cd "$work" && exec "$root/build/bin/marvex") &
marvex_pid=$!
sleep "$seconds"

if ! kill -0 "$marvex_pid" 2>/dev/null; then
  echo "Marvex ended before the screenshot (see the messages above)." >&2
fi
import -window root "$shot"
echo "Screenshot of the screen after $seconds seconds: $shot"

# Close the panel as a user does, with its Exit button: the panel writes its
# settings, then tells the video client to close.
panel=$(xdotool search --onlyvisible --name '^Telvana$' 2>/dev/null | head -n1 || true)
if [ -n "$panel" ]; then
  xdotool mousemove --window "$panel" 313 42 click 1 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$marvex_pid" 2>/dev/null || break
    sleep 0.1
  done
fi
if kill -0 "$marvex_pid" 2>/dev/null; then
  echo "Marvex did not close on its Exit button; ending it." >&2
else
  wait "$marvex_pid" 2>/dev/null || true
  marvex_pid=""
  echo "Marvex closed; its settings are in $work/MARVEX.INI."
fi
