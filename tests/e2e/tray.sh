#!/usr/bin/env bash
# Hiding to the notification area and back, as a person does it: with the watch running and Notepad open,
# the window is minimised from its system menu (Alt+Space, then n); it disappears and its icon shows in the
# notification area; a right click on the icon does nothing; a left click brings the window back where it
# was, with the lines logged meanwhile, and the icon is gone.
#
#   tray.sh VANTREL_EXE READER_EXE WORK_DIR
#
# Leaves the screenshot vantrel-tray.png (the notification area holding the icon) in WORK_DIR, and copies it
# to docs/ when VANTREL_UPDATE_SCREENSHOTS=1.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_vantrel
start_watch 200
start_notepad
wait_until 30 "the first line about Notepad" log_line_count_above 1
step "watching every 200 ms with Notepad running"

hide_to_tray

screenshot_of_tray "$work_dir/vantrel-tray.png"
[ -s "$work_dir/vantrel-tray.png" ] || fail "no screenshot of the notification area was taken"
if [ "${VANTREL_UPDATE_SCREENSHOTS:-}" = 1 ]; then
  cp "$work_dir/vantrel-tray.png" "$e2e_root/docs/vantrel-tray.png"
  step "screenshot copied to docs/vantrel-tray.png"
fi

click_icon 3
holds_for 15 "the window staying hidden after a right click on the icon" main_window_hidden
step "a right click on the icon does nothing"

restore_from_tray

kill "$notepad_pid"
close_vantrel
library_loaded shell32 || fail "Wine's trace shows no shell's library, though the program showed its icon"
step "passed"
