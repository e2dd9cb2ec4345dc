#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks the installation file
# by file: the programs, the private libraries with the capture drivers
# (and their run paths), the pictures and the first settings file, the
# launcher, menu entries, icons, AppStream metainfo and manual pages, with
# the freedesktop and AppStream validators; nothing else may be installed.
# Then it runs the installed launcher with a stand-in panel to check how it
# prepares the working folder.
#
#   install_layout_test.sh BUILD-DIR EXPECTED-FILES PREFIX BINDIR LIBDIR DATADIR
# EXPECTED-FILES lists every installed file, relative to the prefix.
set -uo pipefail

build=$1 expected=$2 prefix=$3 bindir=$4 libdir=$5 datadir=$6
scratch=$(mktemp -d /tmp/telvana-install-XXXXXX)
dest="$scratch/dest"
root="$dest$prefix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if ! DESTDIR="$dest" cmake --install "$build" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  fail "cmake --install failed"
  exit 1
fi

# -- Every file in its place, and no other ----------------------------------------
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$scratch/installed"
sort -u "$expected" >"$scratch/expected"
if ! diff -u "$scratch/expected" "$scratch/installed" >"$scratch/diff"; then
  fail "the installed files differ from the expected list (- missing, + unexpected):"
  grep '^[-+][^-+]' "$scratch/diff" >&2
fi
for program in marvex vexel listora telvana; do
  [ -x "$root/$bindir/$program" ] || fail "$bindir/$program is not an executable"
done

# -- Run paths: programs reach the private folder, libraries their own ------------
private="$libdir/telvana"
rel=$(realpath -m --relative-to="/$bindir" "/$private")
for elf in "$root/$bindir"/marvex "$root/$bindir"/vexel "$root/$bindir"/listora "$root/$private"/*.so; do
  runpath=$(readelf -d "$elf" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  case "$elf" in
    *.so) want='$ORIGIN' ;;
    *) want="\$ORIGIN/$rel" ;;
  esac
  [ "$runpath" = "$want" ] || fail "$(basename "$elf") has run path '$runpath', not '$want'"
  missing=$(ldd "$elf" 2>&1 | grep 'not found')
  [ -z "$missing" ] || fail "$(basename "$elf") misses libraries: $missing"
done
# The video client loads its driver by name through the platform library's
# run path: the driver must sit beside it.
[ -f "$root/$private/atidrv32.so" ] && [ -f "$root/$private/dva32.so" ] || fail "capture drivers missing in $private"

# -- The first settings file names the installed video client ----------------------
ini="$root/$datadir/telvana/MARVEX.INI"
grep -qx "Run=$prefix/$bindir/vexel" "$ini" || fail "MARVEX.INI does not name $prefix/$bindir/vexel: $(grep '^Run=' "$ini")"
grep -qx "Driver32=ATIDRV32.DLL" "$ini" || fail "MARVEX.INI names no capture driver"

# -- Menu entries, icons, metainfo, manual pages --------------------------------------
for entry in "$root/$datadir"/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $(basename "$entry")"
  exec_line=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root/$bindir/$exec_line" ] || fail "$(basename "$entry") starts '$exec_line', which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/$datadir/icons/hicolor/48x48/apps/$icon.png" ] || fail "$(basename "$entry"): no icon $icon"
done
for icon in "$root/$datadir"/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  info=$(file -b "$icon")
  case "$info" in
    "PNG image data, ${size%x*} x ${size#*x}, 8-bit/color RGBA"*) ;;
    *) fail "$icon is not a ${size} RGBA PNG: $info" ;;
  esac
done
for meta in "$root/$datadir"/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$meta" >"$scratch/appstream.log" 2>&1 || {
    cat "$scratch/appstream.log" >&2
    fail "appstreamcli refuses $(basename "$meta")"
  }
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$meta")
  [ -f "$root/$datadir/applications/$launchable" ] || fail "$(basename "$meta") launches the missing $launchable"
done
for page in "$root/$datadir"/man/man1/*.1.gz; do
  warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# -- The launcher prepares the working folder ------------------------------------------
# A stand-in panel in a copy of the installation records where it was
# started; the copy's settings file names the copy's video client, as an
# installation at that prefix would.
cp -a "$root" "$scratch/tree"
tree="$scratch/tree"
sed -i "s|^Run=.*|Run=$tree/$bindir/vexel|" "$tree/$datadir/telvana/MARVEX.INI"
printf '#!/bin/sh\npwd > "$TELVANA_TEST_RECORD"\n' >"$tree/$bindir/marvex"
printf '#!/bin/sh\necho listora > "$TELVANA_TEST_RECORD"\n' >"$tree/$bindir/listora"
export TELVANA_TEST_RECORD="$scratch/record"
data="$scratch/data"
work="$data/telvana"
launch() { env XDG_DATA_HOME="$data" HOME="$scratch/home" "$tree/$bindir/telvana" "$@"; }

launch >/dev/null || fail "the launcher failed on the first run"
[ "$(cat "$TELVANA_TEST_RECORD")" = "$work" ] || fail "the panel did not start in $work"
cmp -s "$work/MARVEX.INI" "$tree/$datadir/telvana/MARVEX.INI" || fail "the first run did not copy MARVEX.INI"
for picture in "$tree/$datadir"/telvana/*.bmp "$tree/$datadir"/telvana/*.ico "$tree/$datadir"/telvana/*.cur; do
  name=$(basename "$picture")
  [ "$(readlink "$work/$name")" = "$picture" ] || fail "$name is not linked to the suite's picture"
done

# The user's edits survive the next run; a stale picture copy is replaced.
echo "Station2=My own station" >>"$work/MARVEX.INI"
cp "$work/MARVEX.INI" "$scratch/edited"
rm "$work/Pink.bmp" && echo "old" >"$work/Pink.bmp"
launch >/dev/null || fail "the launcher failed on the second run"
cmp -s "$work/MARVEX.INI" "$scratch/edited" || fail "the second run changed the user's MARVEX.INI"
[ -L "$work/Pink.bmp" ] || fail "the second run did not link Pink.bmp again"

# A settings file whose video client is gone is pointed at this one; only
# that key changes, CRLF line ends stay.
sed 's|^Run=.*|Run=/nowhere/build/bin/vexel|; s/$/\r/' "$scratch/edited" >"$work/marvex.ini"
rm "$work/MARVEX.INI"
launch >/dev/null || fail "the launcher failed with a missing video client"
expected_ini=$(sed "s|^Run=.*|Run=$tree/$bindir/vexel|; s/$/\r/" "$scratch/edited")
[ "$(cat "$work/marvex.ini")" = "$expected_ini" ] || fail "the missing video client was not replaced alone: $(grep -a '^Run=' "$work/marvex.ini")"
[ ! -e "$work/MARVEX.INI" ] || fail "a second settings file was made beside marvex.ini"

# Listora starts through the launcher too; bad arguments are refused.
launch listora >/dev/null && [ "$(cat "$TELVANA_TEST_RECORD")" = listora ] || fail "telvana listora did not start Listora"
launch tv >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown program name was not refused with status 2"
# A relative XDG_DATA_HOME is ignored, as the base directory rules say.
(cd "$scratch" && env XDG_DATA_HOME=relative HOME="$scratch/home" "$tree/$bindir/telvana" >/dev/null) || fail "launcher failed with a relative XDG_DATA_HOME"
[ -f "$scratch/home/.local/share/telvana/MARVEX.INI" ] || fail "a relative XDG_DATA_HOME was not replaced by ~/.local/share"
[ ! -e "$scratch/relative" ] || fail "the relative XDG_DATA_HOME was used"

if [ "$failures" -eq 0 ]; then
  echo "installation checked: $(wc -l <"$scratch/installed") files in their places"
  rm -rf "$scratch"
  exit 0
fi
echo "$failures failures; the installation is left in $scratch" >&2
exit 1
