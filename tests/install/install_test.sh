#!/usr/bin/env bash
# The programs as `cmake --install` lays them out: each finds its modules (ftlcd's window, mail
# watch and mail check, ftlcd-send's --png) in the module folder, away from the build tree; the
# pages, the udev rule, the user unit, the desktop entry and the guides (with the pictures they
# show) are where their readers look; and the uninstall target takes every file away again, with
# the folders of ftlcd's own.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }

# The picture: a PNG file, its eight-byte signature first.
"$prefix/bin/ftlcd-send" --simulate --text "NAPIS" --png "$prefix/module.png" ||
    fail "ftlcd-send --png failed"
[ "$(head -c 8 "$prefix/module.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "ftlcd-send --png wrote no PNG"
rm "$prefix/module.png"

# The window: a capture file that cannot be made is refused from inside the window module,
# before any display is needed, so the refusal shows the module was found and ran.
status=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$prefix/bin/ftlcd" --capture "$prefix/no/such/folder/capture.jsonl" 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "ftlcd --capture into a missing folder: status $status: $err"
case $err in
    *"cannot be loaded"*) fail "ftlcd did not find its window module: $err" ;;
esac

# The mail check: with no settings file it makes one and refuses its empty host, from inside the
# check's module. The window's mail watch is a module of its own, beside the window's.
config=$(mktemp -d)
status=0
err=$(XDG_CONFIG_HOME=$config "$prefix/bin/ftlcd" --check-mail 2>&1) || status=$?
rm -rf "$config"
case $err in
    *"cannot be loaded"*) fail "ftlcd did not find its mail check module: $err" ;;
esac
[ "$status" -eq 2 ] || fail "ftlcd --check-mail without settings: status $status: $err"
window_module=$(find "$prefix" -name libftlcd_window.so)
[ -f "$(dirname "$window_module")/libftlcd_mail_watch.so" ] ||
    fail "the mail watch module is not beside the window's"

# udev reads rules from lib/udev/rules.d only, never from a multiarch library folder, and the
# user's service manager units from lib/systemd/user; man finds pages by section; the menu and
# the icon theme look in share/.
for file in lib/udev/rules.d/60-ftlcd.rules lib/systemd/user/ftlcd-watch.service \
    share/man/man1/ftlcd.1 share/man/man1/ftlcd-send.1 \
    share/applications/ftlcd.desktop share/icons/hicolor/scalable/apps/ftlcd.svg \
    share/doc/ftlcd/README.md share/doc/ftlcd/hardware.md; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# The guides read where they are installed: every link from one to a file of its own folder
# (a guide, a picture) finds that file there.
docs=$prefix/share/doc/ftlcd
[ -f "$docs/window.md" ] || fail "not installed: share/doc/ftlcd/window.md"
for guide in "$docs"/*.md; do
    for target in $(grep -oE '\]\([^)#:]+[)#]' "$guide" | sed -E 's/^..(.*).$/\1/'); do
        [ -f "$docs/$target" ] || fail "$(basename "$guide") links $target, not installed beside it"
    done
done

man -l "$prefix/share/man/man1/ftlcd.1" 2>/dev/null | grep -q -- "--check-mail" ||
    fail "man cannot read the installed ftlcd(1)"

cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" -type f -o -type l -o -type d -name ftlcd)
[ -z "$left" ] || fail "left after uninstall: $left"
echo "installed, found and uninstalled"
