#!/usr/bin/env bash
# Installs the Debian packages the project needs (only when some are missing),
# then configures and builds. Usage: scripts/setup.sh [--tests] [BUILD_DIR [CMAKE ARGS...]]
#   --tests  also installs what the tests and benchmarks need (Xvfb, peers, clang)
set -euo pipefail
cd "$(dirname "$0")/.."

want_tests=0
if [[ "${1:-}" == "--tests" ]]; then want_tests=1; shift; fi
build_dir="${1:-build}"; shift || true

pkgs=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      libfreetype-dev libfontconfig-dev fontconfig fonts-liberation2 libpng-dev
      libsdl2-dev libpixman-1-dev)
if (( want_tests )); then
  pkgs+=(xvfb xdotool x11-utils dbus clang libclang-rt-14-dev libcairo2-dev libmuparser-dev)
fi

missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if (( ${#missing[@]} )); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "$jobs"
