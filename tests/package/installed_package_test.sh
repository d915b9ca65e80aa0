#!/usr/bin/env bash
# The package as a user meets it: installed with apt-get, its programs run from /usr/bin, its
# pages found by man, its menu entry valid, its user unit verified by systemd-analyze, its udev
# rule applied by udev to an FT232R, and then purged, with nothing of it left behind. Installs
# into this machine (as root, or through sudo) and purges again even when a step fails; an
# ftlcd package that this test did not install is left alone, and the test skipped (failed in
# CI, where every step must run).
#   installed_package_test.sh DEB INSTALLED_CHECK_MAIL
set -euo pipefail
deb=$(realpath "$1")
check_mail=$(realpath "$2")
tests=$(dirname "$(realpath "$0")")/..

fail() { echo "installed_package_test: $*" >&2; exit 1; }

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
apt_get() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"; }

if status=$(dpkg-query -W -f='${db:Status-Status}' ftlcd 2>/dev/null) &&
    [ "$status" != not-installed ]; then
    found="an ftlcd package is on this machine already ($status, version $(dpkg-query -W \
-f='${Version}' ftlcd)); the package test installs and purges one of its own and leaves that one \
alone: \`sudo apt purge ftlcd\` to let it run"
    [ -z "${CI:-}" ] || fail "$found"
    echo "installed_package_test: skipped: $found"
    exit 0
fi

work=$(mktemp -d)
installed=
pids=()
cleanup() {
    [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
    [ -z "$installed" ] || apt_get purge ftlcd >/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

installed=yes
apt_get install "$deb" >/dev/null || fail "apt-get install $deb failed"
dpkg-query -L ftlcd >"$work/files"

# The programs, from where the package put them (a developer's /usr/local may come first).
shown=$(/usr/bin/ftlcd-send --simulate --show --text X | head -n 1) || fail "ftlcd-send failed"
[ "${shown%%[[:space:]]*}" = X ] || fail "ftlcd-send --simulate --show --text X showed \"$shown\""
version=$(dpkg-query -W -f='${Version}' ftlcd)
[ "$(/usr/bin/ftlcd --version)" = "ftlcd ${version%%-*}" ] ||
    fail "ftlcd --version says \"$(/usr/bin/ftlcd --version)\", the package is $version"
"$check_mail" /usr/bin/ftlcd || fail "the installed ftlcd --check-mail did not count"

for page in ftlcd ftlcd-send; do
    [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] ||
        fail "man -w $page finds \"$(man -w "$page" 2>&1)\""
done

entry=/usr/share/applications/ftlcd.desktop
desktop-file-validate "$entry" || fail "the desktop entry is invalid"
[ -f /usr/share/icons/hicolor/scalable/apps/ftlcd.svg ] || fail "the menu entry's icon is missing"

# The mail watch's user unit, as a user's service manager would load it, its manual page found
# by man; there for each user to enable, and enabled for none by the install.
"$tests/systemd/verify_unit.sh" /usr/lib/systemd/user/ftlcd-watch.service ||
    fail "the installed user unit does not verify"
enabled=$(find /etc/systemd/user -name ftlcd-watch.service 2>/dev/null || true)
[ -z "$enabled" ] || fail "the install enabled the mail watch for every user: $enabled"

# The menu entry's command opens the window, on an X server of the test's own, with settings
# of its own: the window module and what it needs came with the package.
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
command=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
mkdir -m 700 "$work/config"
# shellcheck disable=SC2086 # the entry's command line, split as a launcher splits it
DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME="$work/config" PATH=/usr/bin:/bin \
    $command --simulate >"$work/window.log" 2>&1 &
pids+=($!)
DISPLAY=":$(cat "$work/display")" timeout 30 xdotool search --sync --onlyvisible \
    --name '^Test Bit Bang$' >/dev/null ||
    fail "the menu entry's \"$command\" showed no window: $(cat "$work/window.log")"
kill "${pids[@]}"
wait "${pids[@]}" 2>/dev/null || true
pids=()

# What a permission failure names is installed where it says.
for named in /usr/lib/udev/rules.d/60-ftlcd.rules /usr/share/doc/ftlcd/hardware.md; do
    grep -qaF "$named" /usr/bin/ftlcd-send || fail "a permission failure does not name $named"
    [ -f "$named" ] || fail "$named is named by a permission failure but not installed"
done

# udev's own verdict on a plugged-in device, emulated by umockdev. udevadm test writes udev's
# database and /dev links, so it runs in a mount namespace of its own with empty ones.
udev_verdict() {  # VENDOR PRODUCT: what udevadm test says of such a USB device
    cat >"$work/device.umockdev" <<DEVICE
P: /devices/pci0000:00/0000:00:14.0/usb1/1-1
N: bus/usb/001/002
E: SUBSYSTEM=usb
E: DEVTYPE=usb_device
E: DEVNAME=/dev/bus/usb/001/002
E: PRODUCT=${1#0}/$2/600
E: MAJOR=189
E: MINOR=1
A: idVendor=$1
A: idProduct=$2
A: dev=189:1
DEVICE
    # shellcheck disable=SC2016 # expanded by the inner shell
    "${as_root[@]}" unshare --mount --propagation private bash -c '
        set -e
        devices=$2
        mkdir "$devices"
        mount --bind /dev "$devices"
        mount -t tmpfs tmpfs /dev
        for node in null zero random urandom; do
            touch "/dev/$node"
            mount --bind "$devices/$node" "/dev/$node"
        done
        mount -t tmpfs tmpfs /run
        umockdev-run -d "$1" -- udevadm test /sys/devices/pci0000:00/0000:00:14.0/usb1/1-1
        ' udev_verdict "$work/device.umockdev" "$work/devices" 2>&1
    rmdir "$work/devices"
}
plugdev=$(getent group plugdev | cut -d: -f3)
rule='/usr/lib/udev/rules.d/60-ftlcd.rules:[0-9]+'
while read -r vendor product name expected; do
    verdict=$(udev_verdict "$vendor" "$product")
    case $expected in
        given)
            # udevadm test of systemd 257 (Debian 13) indents the properties under a heading.
            for line in "$rule GROUP $plugdev" "$rule MODE 0660" "73-seat-late.rules:[0-9]+ RUN 'uaccess'" \
                "^ *TAGS=.*:uaccess:"; do
                grep -qE "$line" <<<"$verdict" || fail "udev on $name: no \"$line\" in: $verdict"
            done
            ;;
        untouched)
            ! grep -qE "$rule " <<<"$verdict" || fail "the rule matches $name: $verdict"
            ;;
    esac
done <<'DEVICES'
0403 6001 an-FT232R given
0403 6014 an-FT232H given
0403 6010 an-FT2232 untouched
0403 6011 an-FT4232 untouched
0403 6015 an-FT-X untouched
0403 6e00 another-FTDI-product untouched
046d c52b a-Logitech-receiver untouched
DEVICES

# The purge beside a udev of its own, as none runs here: a socket where udevd's control socket
# is, and over udevadm (dpkg gives maintainer scripts a PATH of its own) one that notes each
# call and whether the rule was gone by then.
cat >"$work/udevadm" <<UDEVADM
#!/bin/sh
[ -e /usr/lib/udev/rules.d/60-ftlcd.rules ] && rule=present || rule=gone
echo "\$* (rule \$rule)" >>"$work/udev-calls"
UDEVADM
chmod +x "$work/udevadm"
# shellcheck disable=SC2016 # expanded by the inner shell
"${as_root[@]}" unshare --mount --propagation private bash -c '
    set -e
    mount -t tmpfs tmpfs /run
    mkdir /run/udev
    python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" \
        /run/udev/control
    mount --bind "$1" "$(command -v udevadm)"
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq purge ftlcd >/dev/null
    ' purge "$work/udevadm" || fail "apt-get purge ftlcd failed"
installed=
# A chip plugged in while the rule goes loses what it gave at once.
expected_calls="control --reload-rules (rule gone)
trigger --action=change --subsystem-match=usb --attr-match=idVendor=0403 (rule gone)"
calls=$(cat "$work/udev-calls" 2>/dev/null || true)
[ "$calls" = "$expected_calls" ] ||
    fail "the removal had udev do \"$calls\", not \"$expected_calls\""
if status=$(dpkg-query -W -f='${db:Status-Status}' ftlcd 2>/dev/null) &&
    [ "$status" != not-installed ]; then
    fail "dpkg still has ftlcd after the purge: $status"
fi
# Every path the package had is gone, but for folders that other packages still hold.
while read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ ! -d "$path" ] || ! dpkg-query -S "$path" >/dev/null 2>&1; then
        fail "left after the purge: $path"
    fi
done <"$work/files"
echo "installed_package_test: installed, run, checked by udev and purged without a trace"
