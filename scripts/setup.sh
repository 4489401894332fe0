#!/usr/bin/env bash
# Installs what building, running and testing need (Debian packages; clang
# and its runtime libraries of the same version for the fuzz targets).
set -euo pipefail
pkgs=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev
      libgtest-dev libbenchmark-dev console-setup-linux freedoom chocolate-doom
      xvfb xauth xdotool ccache clang-14 libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
