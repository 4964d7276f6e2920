#!/usr/bin/env bash
# A watch from start to end, as a person runs one: Vantrel starts, a 300 ms interval is typed in, Start is
# clicked; nothing is logged until Notepad runs, then "Find! hh:mm:ss" lines arrive; Pause stops them, Start
# brings them back, and they stop once Notepad has ended; Alt+F4 closes the program, which never loaded the
# shell's library, as it never hid, nor oleacc and oleaut32, as no screen reader asked.
#
#   watch.sh VANTREL_EXE READER_EXE WORK_DIR
#
# Leaves its logs and the screenshot vantrel-watching.png in WORK_DIR, and copies the screenshot to docs/
# when VANTREL_UPDATE_SCREENSHOTS=1.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Succeeds once the log has not grown for 1.5 s.
log_went_quiet() {
  read_window || return 1
  local count
  count=$(log_line_count)
  if [[ $count != "${quiet_count-}" ]]; then
    quiet_count=$count
    quiet_since=$(now_us)
    return 1
  fi
  (($(now_us) - quiet_since >= 1500000))
}

start_vantrel
check_window_as_at_start
start_watch 300

holds_for 15 "the log staying at 'Memo1' while Notepad is not running" log_is_only_its_first_line
step "no line in 1.5 s while Notepad is not running"

start_notepad
step "Notepad runs (process $notepad_pid) and is moved aside"

wait_until 20 "two log lines within one second (the 300 ms interval at work)" two_lines_in_one_second
check_log
step "the log reads: $(found_lines | tr '\n' ' ')"

click_start_button
wait_until 5 "the button turning to Start after a click on Pause" caption_is Start
paused_count=$(log_line_count)
holds_for 15 "the log staying at $paused_count lines while paused" log_line_count_is "$paused_count"
step "Pause clicked: the button reads Start, and no line came in 1.5 s though Notepad runs"

click_start_button
wait_until 5 "the button turning to Pause after a second click on Start" caption_is Pause
wait_until 10 "a new line after watching again" log_line_count_above "$paused_count"
check_log
step "Start clicked again: lines arrive again"

xdotool windowraise "$main_window"
/usr/bin/import -window "$main_window" "$work_dir/vantrel-watching.png"
[ -s "$work_dir/vantrel-watching.png" ] || fail "no screenshot was taken"
step "screenshot: $work_dir/vantrel-watching.png"
if [ "${VANTREL_UPDATE_SCREENSHOTS:-}" = 1 ]; then
  cp "$work_dir/vantrel-watching.png" "$e2e_root/docs/vantrel-watching.png"
  step "screenshot copied to docs/vantrel-watching.png"
fi

kill "$notepad_pid"
wait_until 10 "Notepad's process ending" notepad_ended
wait_until 10 "the log going quiet once Notepad had ended" log_went_quiet
check_log
step "Notepad ended: no new line since, the log holds $(found_lines | wc -l) lines after Memo1"

close_vantrel
! library_loaded shell32 || fail "a run that never hid loaded the shell's library"
step "the run never hid, and never loaded the shell's library"
for library in oleacc oleaut32; do
  ! library_loaded "$library" || fail "a run that no screen reader asked loaded $library"
done
step "no screen reader asked, and the run loaded neither oleacc nor oleaut32"
step "passed"
