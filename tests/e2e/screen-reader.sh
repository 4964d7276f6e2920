#!/usr/bin/env bash
# A screen reader comes to a running Vantrel: until it asks, the program has loaded neither oleacc nor oleaut32;
# the reader, a process of its own, asks the controls' windows for their accessible objects and reads the
# interval box as "Check Every" and the log as "Log" (under Wine, whose oleacc keeps no names, the program is seen
# giving the log that name); by then the program has loaded oleacc to name the log.
#
#   screen-reader.sh VANTREL_EXE READER_EXE WORK_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_vantrel
for library in oleacc oleaut32; do
  ! library_loaded "$library" || fail "the program loaded $library before any screen reader asked"
done
step "shown, with neither oleacc nor oleaut32 loaded"

names=$("${wine[@]}" "$reader_exe" --names </dev/null) || fail "no accessible name could be read"
grep -qxF $'Edit\tCheck Every' <<<"$names" || fail "the interval box is not read as 'Check Every': $names"
step "a screen reader reads the interval box as 'Check Every'"
if grep -qxF $'Edit(multi-line)\tLog' <<<"$names"; then
  step "and the log as 'Log'"
else
  name_given Log || fail "the log is not read as 'Log', nor did the program give it that name: $names"
  step "the program gave the log its name 'Log' as the reader asked, which Wine's oleacc does not keep"
fi

close_vantrel
library_loaded oleacc || fail "Wine's trace shows no oleacc, though a screen reader asked for the log's name"
step "passed"
