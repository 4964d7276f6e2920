#!/usr/bin/env bash
# A watch from start to end, as a person runs one: Vantrel starts, a 300 ms interval is typed in, Start is
# clicked; nothing is logged until Notepad runs, then "Find! hh:mm:ss" lines arrive; Pause stops them, Start
# brings them back, and they stop once Notepad has ended; Alt+F4 closes the program.
#
#   watch.sh VANTREL_EXE READER_EXE WORK_DIR
#
# Leaves its logs and the screenshot vantrel-watching.png in WORK_DIR, and copies the screenshot to docs/
# when VANTREL_UPDATE_SCREENSHOTS=1.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly find_line='^Find! [0-9]{2}:[0-9]{2}:[0-9]{2}$'

found_lines() { log_lines | tail -n +2; }

log_line_count_is() { read_window && (($(log_line_count) == $1)); }
log_line_count_above() { read_window && (($(log_line_count) > $1)); }

# Two lines stamped with the same second: only an interval under a second gives them.
two_lines_in_one_second() {
  read_window || return 1
  (($(found_lines | wc -l) >= 2)) && [ -n "$(found_lines | sort | uniq -d)" ]
}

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

seconds_of_day() {
  local h m s
  IFS=: read -r h m s <<<"$1"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}

# Every line after "Memo1" is "Find! hh:mm:ss", stamped with this machine's local time, in order.
check_log() {
  [[ $(log_lines | head -n 1) == Memo1 ]] || fail "the log's first line is no longer 'Memo1'"
  local line now previous='' stamp
  now=$(seconds_of_day "$(date +%H:%M:%S)")
  while IFS= read -r line; do
    [[ $line =~ $find_line ]] || fail "log line '$line' is not 'Find! hh:mm:ss'"
    stamp=$(seconds_of_day "${line#Find! }")
    (((now - stamp + 86400) % 86400 < 60)) || fail "log line '$line' is not the local time (now $(date +%T))"
    [ -z "$previous" ] || (((stamp - previous + 86400) % 86400 < 60)) || fail "log line '$line' is out of order"
    previous=$stamp
  done < <(found_lines)
}

start_vantrel
read_window
expected_start='Button	Start
Button(group box)	Settings
Edit	1000
Edit(multi-line)	Memo1
Static	Check Every
Static	MS'
[[ $(sort <<<"$window_texts") == "$expected_start" ]] || fail "the window does not read as at start"
step "the window reads Settings, Check Every [1000] MS, Start and the log Memo1"

type_interval 300
click_start_button
wait_until 5 "the button turning to Pause after a click on Start" caption_is Pause
step "interval 300 typed in, Start clicked: the button reads Pause"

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
step "passed"
