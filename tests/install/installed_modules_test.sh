#!/usr/bin/env bash
# The programs as `cmake --install` lays them out: each finds its module (ftlcd's window,
# ftlcd-send's --png) in the module folder, away from the build tree.
#   installed_modules_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "installed_modules_test: $*" >&2; exit 1; }

# The picture: a PNG file, its eight-byte signature first.
"$prefix/bin/ftlcd-send" --simulate --text "NAPIS" --png "$prefix/module.png" ||
    fail "ftlcd-send --png failed"
[ "$(head -c 8 "$prefix/module.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "ftlcd-send --png wrote no PNG"

# The window: a capture file that cannot be made is refused from inside the window module,
# before any display is needed, so the refusal shows the module was found and ran.
status=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$prefix/bin/ftlcd" --capture "$prefix/no/such/folder/capture.jsonl" 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "ftlcd --capture into a missing folder: status $status: $err"
case $err in
    *"cannot be loaded"*) fail "ftlcd did not find its window module: $err" ;;
esac
echo "installed modules found"
