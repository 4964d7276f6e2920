#!/usr/bin/env bash
# An installer or update closes Vantrel while it is hidden behind its icon, as Windows' Restart Manager does:
# the program says yes to ending, then ends as a close does, its icon gone and with exit status 0.
#
#   closed-for-update.sh VANTREL_EXE READER_EXE WORK_DIR CLOSE_FOR_UPDATE_EXE
set -euo pipefail
close_for_update_exe=$(realpath "$4")
set -- "$1" "$2" "$3"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_vantrel
hide_to_tray

"${wine[@]}" "$close_for_update_exe" </dev/null || fail "Vantrel did not agree to close for an update"
step "asked to close for an update: every window said yes"
wait_until 15 "Vantrel's process ending after it was asked to close for an update" vantrel_ended
status=0
wait "$vantrel_pid" || status=$?
[ "$status" -eq 0 ] || fail "Vantrel exited with status $status after it was asked to close for an update"
wait_until 10 "the icon leaving the notification area" tray_gone
step "Vantrel ended with exit status 0 and its icon is gone"
step "passed"
