#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# it refreshes the package lists once and installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  juce-modules-source
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  libpoco-dev libssl-dev librapidxml-dev libutfcpp-dev
  libsqlite3-dev libsqlite3-0 libsndfile1-dev libsndfile1 fst-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxtst-dev
  libfreetype-dev libfontconfig-dev libasound2-dev libgl-dev libgl1-mesa-dri
  zlib1g-dev libpng-dev libjpeg-dev
  libwebkit2gtk-4.0-dev libgtk-3-dev
  xvfb xauth x11-apps imagemagick sox
  fonts-roboto-unhinted fonts-font-awesome python3-fonttools librsvg2-bin
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  openssl valgrind locales
  synthv1-lv2
  ardour
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
else
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Tests read the description's numbers under a decimal-comma locale, as some hosts
# set it.
if ! locale -a | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
