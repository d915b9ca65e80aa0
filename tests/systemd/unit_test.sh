#!/usr/bin/env bash
# The user unit as the build makes it for the install verifies, run by the built ftlcd in place
# of the installed one (the package test verifies the installed unit as it is); and the
# verification does catch a broken unit, which systemd-analyze alone passes with a warning.
#   unit_test.sh UNIT INSTALLED_PROGRAM BUILT_PROGRAM
set -euo pipefail
unit=$1 installed=$2 built=$3
verify=$(dirname "$0")/verify_unit.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "unit_test: $*" >&2; exit 1; }

command="ExecStart=$installed --watch"
grep -qxF "$command" "$unit" || fail "$unit does not run \"$command\": $(grep ExecStart "$unit")"

# UNIT with SED_SCRIPT applied, under the unit's own name, as $work/NAME/ftlcd-watch.service.
variant() {  # NAME SED_SCRIPT
    mkdir "$work/$1"
    sed -e "s|^ExecStart=$installed |ExecStart=$built |" -e "$2" "$unit" \
        >"$work/$1/$(basename "$unit")"
    echo "$work/$1/$(basename "$unit")"
}

# The manual page is not installed here; the package test has man check it.
"$verify" "$(variant as-built '')" --man=no || fail "the unit as built does not verify"

while read -r name script; do
    ! "$verify" "$(variant "$name" "$script")" --man=no 2>/dev/null ||
        fail "a unit with $name verifies"
done <<'BROKEN'
a-mistyped-key s/^RestartSec=/RestartSek=/
a-missing-program s|^ExecStart=[^ ]*|&-missing|
an-unknown-section s/^\[Install\]/[Instal]/
a-bad-exit-status s/^RestartPreventExitStatus=.*/RestartPreventExitStatus=two/
BROKEN
echo "the unit verifies, and a broken one does not"
