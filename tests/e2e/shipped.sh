#!/usr/bin/env bash
# The exe a Windows user downloads, the 32-bit one, started once as a person starts it, does in that one run
# what the 64-bit one is tested for one thing at a time: "12a" as the interval is refused with a message box
# and changes nothing; a 250 ms watch logs well-formed lines while Notepad runs; minimised, the window hides
# behind its notification-area icon, and a left click on the icon brings it back. Alt+F4 ends it.
#
#   shipped.sh VANTREL_EXE READER_EXE WORK_DIR
#
# VANTREL_EXE is the 32-bit Vantrel.exe; READER_EXE a 64-bit ReadWindowText.exe, which reads a 32-bit program's
# windows as well. Here 32-bit code runs only under emulation, where every start of a 32-bit process takes
# about a minute: the reader is started at every read, Vantrel once.
#
# Runs in a Wine world of its own that can start 32-bit programs, made once and kept under build/ (making it
# takes minutes); stops that world's processes and display when it ends. Exits 77 (skipped), saying why, where
# this machine cannot start 32-bit Windows programs.
set -euo pipefail

skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ -x /usr/lib/wine/wine ] || skip "32-bit Wine is not installed (wine32:i386; scripts/install-deps installs it)"
/usr/lib/wine/wine --version >/dev/null 2>&1 ||
  skip "this machine does not start 32-bit Linux programs, so 32-bit Wine cannot run" \
    "(scripts/install-deps, run as root, registers qemu-i386 with binfmt_misc for them)"

export VANTREL_WINE_WOW64=1
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
trap 'end_started_processes; "$e2e_root/scripts/wine-session" stop' EXIT
# Under emulation the program takes a minute to start on an idle machine, minutes on a busy one.
e2e_patience=20
step "the Wine world for 32-bit programs is ready: $WINEPREFIX"

start_vantrel
check_window_as_at_start

refuse_interval 12a
[[ $(button_caption) == Start && $(log_lines) == Memo1 ]] || fail "the window no longer reads as at start"

start_watch 250
holds_for 10 "the log staying at 'Memo1' while Notepad is not running" log_is_only_its_first_line
step "no line in 1 s while Notepad is not running"

start_notepad
wait_until 10 "two log lines within one second (the 250 ms interval at work)" two_lines_in_one_second
check_log
step "Notepad runs: the log reads $(found_lines | tr '\n' ' ')"

hide_to_tray
holds_for 10 "the window staying hidden" main_window_hidden
restore_from_tray

kill "$notepad_pid"
close_vantrel
step "passed"
