#!/usr/bin/env bash
# Compares two folders of window pictures (as scripts/screenshots.sh writes
# them) pixel by pixel:
#
#   bash scripts/compare_screenshots.sh BEFORE_DIR AFTER_DIR [DIFF_DIR]
#
# For every PNG in either folder it prints one line: the name, "same",
# "differs" (with the number of differing pixels, or the two sizes when they
# differ in size) or "missing" (with the folder that lacks it). For each
# picture that differs it writes DIFF_DIR/NAME (default AFTER_DIR/diff/):
# the two pictures side by side with ImageMagick's difference picture
# (differing pixels in red) between them. Exits 1 when any picture differs
# or is missing, 2 on wrong use, 0 when all are the same.
set -uo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: bash scripts/compare_screenshots.sh BEFORE_DIR AFTER_DIR [DIFF_DIR]" >&2
  exit 2
fi
before=$1 after=$2 diffs=${3:-$2/diff}
for dir in "$before" "$after"; do
  if [ ! -d "$dir" ]; then
    echo "compare_screenshots: $dir is not a folder." >&2
    exit 2
  fi
done
for tool in compare identify convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "compare_screenshots: $tool (ImageMagick) is missing: bash scripts/deps.sh installs it." >&2
    exit 2
  fi
done

names=$(find "$before" "$after" -maxdepth 1 -type f -name '*.png' -printf '%f\n' | sort -u)
if [ -z "$names" ]; then
  echo "compare_screenshots: no PNG in $before or $after." >&2
  exit 2
fi

same=0 differs=0 missing=0
while IFS= read -r name; do
  a="$before/$name" b="$after/$name"
  if [ ! -f "$a" ]; then
    printf '%-36s missing in %s\n' "$name" "$before"
    missing=$((missing + 1))
    continue
  fi
  if [ ! -f "$b" ]; then
    printf '%-36s missing in %s\n' "$name" "$after"
    missing=$((missing + 1))
    continue
  fi
  size_a=$(identify -format '%wx%h' "$a" 2>/dev/null) size_b=$(identify -format '%wx%h' "$b" 2>/dev/null)
  if [ -z "$size_a" ] || [ -z "$size_b" ]; then
    printf '%-36s differs: not a readable picture\n' "$name"
    differs=$((differs + 1))
    continue
  fi
  mkdir -p "$diffs"
  if [ "$size_a" != "$size_b" ]; then
    printf '%-36s differs: size %s before, %s after\n' "$name" "$size_a" "$size_b"
    convert "$a" "$b" -background '#404040' -splice 8x0 +append "$diffs/$name"
    differs=$((differs + 1))
    continue
  fi
  # compare prints the count on stderr and exits 1 when pictures differ.
  pixels=$(compare -metric AE "$a" "$b" "$diffs/.$name" 2>&1)
  if [ "$pixels" = 0 ]; then
    printf '%-36s same\n' "$name"
    same=$((same + 1))
    rm -f "$diffs/.$name"
  else
    printf '%-36s differs: %s pixels\n' "$name" "$pixels"
    convert "$a" "$diffs/.$name" "$b" -background '#404040' -splice 8x0 +append "$diffs/$name"
    rm -f "$diffs/.$name"
    differs=$((differs + 1))
  fi
done <<<"$names"
rmdir "$diffs" 2>/dev/null || true

echo "$same same, $differs differ, $missing missing."
[ "$differs" -eq 0 ] && [ "$missing" -eq 0 ]
