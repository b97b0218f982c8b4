#!/usr/bin/env bash
# Refreshes the README's pictures in docs/images/ from the gallery's image
# output (one picture per component family, and the gallery window), and
# says which ones changed. Look at every changed picture before committing.
# Usage: scripts/refresh-images.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
gallery="$build_dir/apps/gallery/quorvelkit-gallery"
[[ -x "$gallery" ]] || scripts/setup.sh "$build_dir"

pictures=(Gallery Leds Segments DotMatrix Calculator StandardControls MoreControls)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$gallery" --png "$out" >/dev/null

mkdir -p docs/images
changed=0
for p in "${pictures[@]}"; do
  src="$out/$p.png" dst="docs/images/$p.png"
  if [[ ! -f "$src" ]]; then
    echo "refresh-images: the gallery wrote no $p.png" >&2
    exit 1
  fi
  if [[ ! -f "$dst" ]]; then
    echo "new      $dst"
  elif cmp -s "$src" "$dst"; then
    continue
  else
    echo "changed  $dst"
  fi
  cp "$src" "$dst"
  changed=$((changed + 1))
done
echo "refresh-images: $changed of ${#pictures[@]} pictures changed"
