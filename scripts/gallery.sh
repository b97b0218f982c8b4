#!/usr/bin/env bash
# Sets everything up and runs the gallery: live in a window when a display is
# present, otherwise every page is written as PNG into gallery-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${QK_HOST:-}" != headless ]]; then
  exec build/apps/gallery/quorvelkit-gallery
else
  exec build/apps/gallery/quorvelkit-gallery --png gallery-out
fi
