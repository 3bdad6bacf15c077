#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Allotrace needs.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ lld ccache
  qt6-base-dev libqt6svg6 qt6-svg-dev libqcustomplot-dev libqcustomplot2.1-qt6
  gsoap libgsoap-dev libssl-dev
  libpugixml-dev libsimpleini-dev libeigen3-dev libfftw3-dev libxlsxwriter-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  xvfb xauth x11-utils libxcb1-dev
  poppler-utils staden-io-lib-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
