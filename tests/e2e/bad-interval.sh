#!/usr/bin/env bash
# A person types "abc" as the interval and clicks Start: a message box says "Please input a number!", Enter
# closes it, and nothing started: the button still reads Start. A number typed then starts the watch.
#
#   bad-interval.sh VANTREL_EXE READER_EXE WORK_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The message box is a window of its own, titled like the program, that was not there before.
message_box_shown() {
  message_box=$(vantrel_x_windows | awk -v main="$main_window" -v known="$windows_before" \
    '$1 > 1 && $2 != main && index(" " known " ", " " $2 " ") == 0 { print $2; exit }')
  [ -n "$message_box" ] && read_dialog
}

# Gone for the program: Wine takes its X window away up to two seconds later when no window manager runs.
message_box_gone() {
  ! read_dialog
}

start_vantrel
windows_before=$(vantrel_x_windows | awk '{ printf "%s ", $2 }')

type_interval abc
click_start_button
wait_until 10 "a message box appearing after Start with 'abc' as the interval" message_box_shown
grep -qxF "Static	Please input a number!" <<<"$dialog_texts" ||
  fail "the message box does not say 'Please input a number!'; it reads: $dialog_texts"
step "'abc' typed, Start clicked: a message box says 'Please input a number!'"

xdotool key --clearmodifiers Return
wait_until 10 "the message box closing on Enter" message_box_gone
read_window
[[ $(button_caption) == Start ]] || fail "the button no longer reads Start"
[[ $(interval_text) == abc ]] || fail "the interval field no longer reads 'abc'"
[[ $(log_lines) == Memo1 ]] || fail "the log changed"
step "Enter closed it: the button still reads Start, the field 'abc', the log 'Memo1'"

type_interval 500
click_start_button
wait_until 5 "the button turning to Pause once a number is typed" caption_is Pause
step "with 500 typed in, Start works: the button reads Pause"

close_vantrel
step "passed"
