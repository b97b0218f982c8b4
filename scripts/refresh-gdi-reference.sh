#!/usr/bin/env bash
# Refreshes the repository's copy of the drawing reference cases
# (tests/data/gdi-reference/) from the shared reference folder next to the
# checkout, taking only the scripts (*.txt) and their images (*.ppm), and
# prints which cases were added, changed or removed.
#
#   scripts/refresh-gdi-reference.sh [SOURCE]
#
# SOURCE defaults to ../shared/gdi-reference relative to the repository. When
# it does not exist the copy is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
src="${1:-../shared/gdi-reference}"
dst=tests/data/gdi-reference
folders=(cases arc-cases)

if [[ ! -d "$src" ]]; then
  echo "no reference folder at $src; the copy in $dst is unchanged"
  exit 0
fi

added=0 changed=0 removed=0
for folder in "${folders[@]}"; do
  [[ -d "$src/$folder" ]] || continue
  mkdir -p "$dst/$folder"
  # Cases present in the source: copy what is new or different.
  while IFS= read -r -d '' file; do
    name="$(basename "$file")"
    if [[ ! -e "$dst/$folder/$name" ]]; then
      [[ "$name" == *.txt ]] && { echo "added    $folder/${name%.txt}"; added=$((added + 1)); }
      cp "$file" "$dst/$folder/$name"
    elif ! cmp -s "$file" "$dst/$folder/$name"; then
      echo "changed  $folder/$name"
      changed=$((changed + 1))
      cp "$file" "$dst/$folder/$name"
    fi
  done < <(find "$src/$folder" -maxdepth 1 -type f \( -name '*.txt' -o -name '*.ppm' \) -print0 | sort -z)
  # Cases gone from the source: remove them from the copy.
  while IFS= read -r -d '' file; do
    name="$(basename "$file")"
    if [[ ! -e "$src/$folder/$name" ]]; then
      [[ "$name" == *.txt ]] && { echo "removed  $folder/${name%.txt}"; removed=$((removed + 1)); }
      rm -f "$file"
    fi
  done < <(find "$dst/$folder" -maxdepth 1 -type f \( -name '*.txt' -o -name '*.ppm' \) -print0 | sort -z)
done
echo "cases added: $added, files changed: $changed, cases removed: $removed"
