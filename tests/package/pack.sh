#!/usr/bin/env bash
# Packs the game of BUILD_DIR as a .deb with CPack into PACKAGE_DIR: the one package that the
# other package checks (tests/package/*.sh) install, start and hand to Debian's tools. They read
# it through the link PACKAGE_DIR/zorvane.deb, whatever its version and architecture.
# Usage: pack.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
build=$1
packages=$2
rm -rf "$packages" && mkdir -p "$packages"
cpack --config "$build/CPackConfig.cmake" -B "$packages" >"$packages/cpack.log" 2>&1 ||
    { cat "$packages/cpack.log"; echo "FAIL: cpack could not pack the game" >&2; exit 1; }
debs=("$packages"/zorvane_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single zorvane_*.deb" >&2; exit 1; }
ln -s "$(basename "${debs[0]}")" "$packages/zorvane.deb"
echo "packed ${debs[0]}: $(stat -c %s "${debs[0]}") bytes"
