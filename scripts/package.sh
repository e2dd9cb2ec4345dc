#!/usr/bin/env bash
# Builds the Debian package of the suite, build/telvana_<version>_<arch>.deb,
# with CPack from the build in build/ (configured for the prefix /usr, so
# the libraries go to /usr/lib/<multiarch>/telvana). Install it with
#   sudo apt-get install ./build/telvana_*.deb
#
# With --check (as root, as CI runs it) the package is then installed with
# apt-get, its files are checked, the installed suite is started through
# /usr/bin/telvana on a private Xvfb (the installed-suite test), and the
# package is removed again. Nothing is fetched: the package's dependencies
# are among the packages scripts/deps.sh installs. A telvana package that
# was installed before is left alone and the check is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: bash scripts/package.sh [--check]" >&2; exit 2 ;;
esac

bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j "$jobs"
rm -f build/telvana_*.deb
(cd build && cpack -G DEB >cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
deb=$(ls build/telvana_*.deb)
echo "Built $deb:"
dpkg-deb --field "$deb" Package Version Architecture Depends

$check || exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "package check: needs root to install the package; skipped." >&2
  exit 0
fi
if dpkg-query -W -f='${Status}' telvana 2>/dev/null | grep -q 'install ok installed'; then
  echo "package check: a telvana package is installed on this machine already; it is left alone, check skipped." >&2
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
remove() { apt-get remove -y -qq --purge telvana >/dev/null 2>&1 || true; }
trap remove EXIT
echo "== installing $deb with apt-get =="
apt-get install -y -qq --no-install-recommends "./$deb"

failures=0
for f in /usr/bin/telvana /usr/bin/marvex /usr/bin/vexel /usr/bin/listora \
         /usr/share/telvana/MARVEX.INI /usr/share/applications/org.telvana.Marvex.desktop \
         /usr/share/metainfo/org.telvana.Marvex.metainfo.xml /usr/share/man/man1/telvana.1.gz \
         /usr/share/icons/hicolor/48x48/apps/org.telvana.Marvex.png; do
  dpkg -S "$f" >/dev/null 2>&1 || { echo "FAIL: $f is not installed by the package" >&2; failures=$((failures + 1)); }
done
lib=$(dpkg -L telvana | grep '/telvana/libplatform.so$' || true)
case "$lib" in
  /usr/lib/*-linux-*/telvana/libplatform.so) ;;
  *) echo "FAIL: libplatform.so is not in /usr/lib/<multiarch>/telvana: '$lib'" >&2; failures=$((failures + 1)) ;;
esac
grep -qx 'Run=/usr/bin/vexel' /usr/share/telvana/MARVEX.INI || { echo "FAIL: the installed MARVEX.INI does not name /usr/bin/vexel" >&2; failures=$((failures + 1)); }

echo "== the installed suite, started through /usr/bin/telvana =="
TELVANA_INSTALLED_PREFIX=/usr build/tests/packaging_installed_suite_test || failures=$((failures + 1))

remove
trap - EXIT
if dpkg-query -W -f='${Status}' telvana 2>/dev/null | grep -q 'install ok installed' || [ -e /usr/bin/telvana ]; then
  echo "FAIL: the package was not removed" >&2
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
  echo "package check: $failures failures" >&2
  exit 1
fi
echo "package check: built, installed with apt-get, ran, removed."
