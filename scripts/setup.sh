#!/usr/bin/env bash
# Installs the Debian packages the project needs (only when some are missing),
# then configures and builds.
# Usage: scripts/setup.sh [--tests] [--configure-only] [BUILD_DIR [CMAKE ARGS...]]
#   --tests           also installs what the tests and benchmarks need (Xvfb, peers, clang)
#   --configure-only  configures without building
set -euo pipefail
cd "$(dirname "$0")/.."

want_tests=0
configure_only=0
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --tests) want_tests=1 ;;
    --configure-only) configure_only=1 ;;
    *) echo "setup: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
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

jobs="${QK_JOBS:-$(nproc)}"  # QK_JOBS caps the build on a shared machine
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
if (( ! configure_only )); then
  cmake --build "$build_dir" -j "$jobs"
fi
