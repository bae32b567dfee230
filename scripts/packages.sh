#!/usr/bin/env bash
# Installs the Debian packages that building and testing Corvane need.
# A second run installs nothing: only missing packages are requested.
set -euo pipefail

PACKAGES=(
  # tool chain
  g++ cmake ninja-build pkg-config git
  clang libclang-rt-14-dev libfuzzer-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 6: widgets, serial ports, multimedia
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev libgl-dev
  # media and images
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavdevice-dev libavfilter-dev
  libmagick++-dev
  # fonts and the virtual X server for end-to-end runs
  fonts-liberation fonts-dejavu-core xvfb xauth x11-utils xdotool
  # independent peers used by the interoperability tests
  libdbd-xbase-perl python3-dbf imagemagick ffmpeg sox poppler-utils desktop-file-utils mscompress
  # media and serial peers: a private sound server with a null sink, its recorder, pseudo-terminal pairs
  pulseaudio pulseaudio-utils socat
  # window activation and window states through the X server
  libxcb1-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
