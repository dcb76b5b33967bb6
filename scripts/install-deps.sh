#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Quillmark need.
# Only packages that are missing are installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config g++ clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libpcre2-dev nlohmann-json3-dev libutf8proc-dev
  libhunspell-1.7-0 hunspell-en-us hunspell-en-gb
  codespell
  python3-jsonschema
  xvfb xauth xdotool xclip fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
