#!/usr/bin/env bash
# Makes sure the Debian packages that building, running and testing Telvana
# need are installed. As root it installs what is missing with apt-get;
# otherwise it prints the one apt-get line to run and fails.
# Source it or run it; it exits non-zero when something is still missing.
set -euo pipefail

TELVANA_PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev libxfixes-dev libfreetype-dev libfontconfig-dev libpng-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth x11-utils x11-xserver-utils xdotool xclip openbox trayer imagemagick
  clang libclang-rt-14-dev
  libavformat-dev libavcodec-dev libavfilter-dev libavutil-dev libswscale-dev libswresample-dev
  libpulse-dev libasound2-dev ffmpeg pulseaudio
)

missing=()
for pkg in "${TELVANA_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
