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

# With no window manager, Wine shows the notification area as a window of its own.
tray_window() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n 1; }
tray_shown() { [ -n "$(tray_window)" ]; }
tray_gone() { ! tray_shown; }
main_window_hidden() { [ -z "$(vantrel_x_windows | awk '$1 > 1')" ]; }
main_window_back() { [ -n "$(vantrel_x_windows | awk '$1 > 1')" ] && find_main_window; }
log_line_count_above() { read_window && (($(log_line_count) > $1)); }

geometry_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *\(Position\|Geometry\): //p' | tr '\n' ' '; }

# click_icon BUTTON: a click on the first icon, which sits in the first cell of the tray's client area, below
# the caption Wine draws; the cell is as high as the client area.
click_icon() {
  local tray WIDTH HEIGHT X Y
  tray=$(tray_window)
  eval "$(xdotool getwindowgeometry --shell "$tray" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
  local cell=$((HEIGHT * 2 / 5))
  xdotool mousemove $((X + cell / 2 + 2)) $((Y + HEIGHT - cell / 2 - 1)) click "$1"
}

start_vantrel
type_interval 200
click_start_button
wait_until 5 "the button turning to Pause" caption_is Pause
start_notepad
wait_until 30 "the first line about Notepad" log_line_count_above 1
place_before=$(geometry_of "$main_window")
step "watching every 200 ms with Notepad running; the window is at $place_before"

click "${log_xy[@]}"
xdotool key --clearmodifiers alt+space
sleep 0.5  # the system menu opens on the key's release; n picks Minimize from it
xdotool key --clearmodifiers n
wait_until 10 "the window disappearing on Minimize" main_window_hidden
wait_until 10 "the icon showing in the notification area" tray_shown
step "minimised from the system menu: the window is gone and the notification area shows the icon"

/usr/bin/import -window "$(tray_window)" "$work_dir/vantrel-tray.png"
[ -s "$work_dir/vantrel-tray.png" ] || fail "no screenshot of the notification area was taken"
if [ "${VANTREL_UPDATE_SCREENSHOTS:-}" = 1 ]; then
  cp "$work_dir/vantrel-tray.png" "$e2e_root/docs/vantrel-tray.png"
  step "screenshot copied to docs/vantrel-tray.png"
fi

click_icon 3
holds_for 15 "the window staying hidden after a right click on the icon" main_window_hidden
step "a right click on the icon does nothing"

lines_when_hidden=$(log_line_count)
click_icon 1
wait_until 10 "the window coming back on a left click on the icon" main_window_back
wait_until 10 "the icon leaving the notification area" tray_gone
[[ $(geometry_of "$main_window") == "$place_before" ]] ||
  fail "the window came back at $(geometry_of "$main_window"), not at $place_before"
read_window
(($(log_line_count) > lines_when_hidden)) || fail "no line was logged while the window was hidden"
[[ $(log_lines | head -n 1) == Memo1 ]] || fail "the log lost its first line"
step "a left click brought the window back in place with $(($(log_line_count) - lines_when_hidden)) new lines; the icon is gone"

kill "$notepad_pid"
close_vantrel
step "passed"
