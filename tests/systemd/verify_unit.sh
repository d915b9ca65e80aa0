#!/usr/bin/env bash
# Checks a user unit as the user's service manager would load it, with `systemd-analyze --user
# verify`: its keys, its command (which must exist and be executable), its targets and, unless
# told otherwise, the manual page it names. Any word of systemd-analyze fails it: an unknown or
# mistyped key is only a warning, with exit status 0.
#   verify_unit.sh UNIT [SYSTEMD_ANALYZE_OPTION...]
# Runs without a user manager (as root in a container, in CI): the user manager's paths need
# a runtime folder, a private one of its own here.
set -euo pipefail
unit=$1
shift
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

status=0
said=$(XDG_RUNTIME_DIR=$runtime systemd-analyze --user "$@" verify "$unit" 2>&1) || status=$?
if [ "$status" -ne 0 ] || [ -n "$said" ]; then
    echo "verify_unit: systemd-analyze --user verify $unit (status $status): $said" >&2
    exit 1
fi
