# shellcheck shell=bash
# Helpers of the end-to-end tests: they drive the real Vantrel.exe under Wine from outside, with the mouse and
# the keyboard of the X display, and read its window back with ReadWindowText.exe.
#
# A test script sources this file with its own arguments: VANTREL_EXE READER_EXE WORK_DIR (for its logs).
# It runs in the tests' private Wine world and display, which it starts if they are not running yet (CTest's
# wine_session fixture starts them before and stops them after the tests; by hand, scripts/wine-session stop).
set -Eeuo pipefail
# A command that fails unexpectedly ends the test; say which.
trap 'echo "FAIL: exit status $? at ${BASH_SOURCE[0]}:$LINENO: $BASH_COMMAND" >&2' ERR

[ $# -eq 3 ] || { echo "usage: $(basename "$0") VANTREL_EXE READER_EXE WORK_DIR" >&2; exit 2; }
vantrel_exe=$(realpath "$1") reader_exe=$(realpath "$2") work_dir=$3
mkdir -p "$work_dir"

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$e2e_root/scripts/wine-session" start
eval "$("$e2e_root/scripts/wine-session" env)"
# How every Wine program of the tests starts (scripts/fixed-addresses says why).
wine=("$e2e_root/scripts/fixed-addresses" "$WINELOADER")

# Vantrel's client area and the middle of each control a person clicks in it, from the layout's figures.
eval "$("${wine[@]}" "$reader_exe" --places </dev/null)"
readonly client_width client_height interval_edit_xy start_button_xy log_xy

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${window_texts-}" ]; then
    echo "Vantrel's window read last:" >&2
    local lines
    mapfile -t lines <<<"$window_texts"
    printf '    %s\n' "${lines[@]}" >&2
  fi
  exit 1
}

# Microseconds since the epoch, from bash's own clock: polling must not start a process for the time.
now_us() {
  local now=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$now))
}

started_us=$(now_us)
step() {
  local tenths=$((($(now_us) - started_us) / 100000))
  printf '%4d.%ds  %s\n' $((tenths / 10)) $((tenths % 10)) "$*"
}

# Every process a test starts is ended when it ends, whichever way it ends.
started_pids=()
end_started_processes() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap end_started_processes EXIT

# start_background LOG COMMAND...: starts COMMAND with its output in LOG and leaves its process id in $started_pid.
start_background() {
  local log=$1
  shift
  "$@" </dev/null >"$log" 2>&1 &
  started_pid=$!
  started_pids+=("$started_pid")
}

# A child that has ended may stay a zombie until it is waited for: kill -0 alone would still find it.
process_running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  # The state follows the command name, which is in parentheses.
  [[ ${stat##*) } != Z* ]]
}

# How many times longer than the 64-bit program the program under test may take to answer: a 32-bit one runs
# under emulation here.
e2e_patience=1

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails saying WHAT after SECONDS (times
# e2e_patience).
wait_until() {
  local seconds=$(($1 * e2e_patience)) what=$2
  shift 2
  local deadline=$(($(now_us) + seconds * 1000000))
  until "$@"; do
    (($(now_us) < deadline)) || fail "$what did not happen within $seconds s"
    sleep 0.1
  done
}

# holds_for TENTHS WHAT COMMAND...: checks that COMMAND keeps succeeding for TENTHS tenths of a second; fails
# saying WHAT as soon as it does not.
holds_for() {
  local tenths=$1 what=$2
  shift 2
  local end=$(($(now_us) + tenths * 100000))
  while (($(now_us) < end)); do
    "$@" || fail "$what no longer held"
    sleep 0.1
  done
}

# --- reading the window --------------------------------------------------------------------------------------

# Sets $window_texts to what ReadWindowText prints for the main window ("class<TAB>text" lines). Where the
# addresses cannot be fixed, Wine now and then fails a process start (scripts/fixed-addresses), which would read
# as a window gone: a read that fails is made once more, and only a second failure counts.
read_window() {
  window_texts=$("${wine[@]}" "$reader_exe" </dev/null) && return 0
  echo "reading the window failed (exit status $?); reading it once more" >&2
  window_texts=$("${wine[@]}" "$reader_exe" </dev/null)
}

# Sets $dialog_texts the same way, from the message box.
read_dialog() {
  # shellcheck disable=SC2034  # read by the test scripts
  dialog_texts=$("${wine[@]}" "$reader_exe" --dialog </dev/null) || return 1
}

# Texts of the controls of one class, one a line, from the last read_window.
texts_of() {
  awk -F '\t' -v class="$1" '$1 == class { sub(/^[^\t]*\t/, ""); print }' <<<"$window_texts"
}

button_caption() { texts_of Button; }
interval_text() { texts_of Edit; }
log_lines() { texts_of 'Edit(multi-line)'; }
log_line_count() { log_lines | wc -l; }
log_line_count_is() { read_window && (($(log_line_count) == $1)); }
log_line_count_above() { read_window && (($(log_line_count) > $1)); }

caption_is() {
  read_window && [[ $(button_caption) == "$1" ]]
}

interval_is() {
  read_window && [[ $(interval_text) == "$1" ]]
}

log_is_only_its_first_line() {
  read_window && [[ $(log_lines) == Memo1 ]]
}

# --- finding and driving the window --------------------------------------------------------------------------

# X windows named exactly "Vantrel", visible, one a line as "<width*height> <id>".
vantrel_x_windows() {
  local id WIDTH HEIGHT
  for id in $(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=')"
    echo "$((WIDTH * HEIGHT)) $id"
  done
}

# The program's own window of that title is an invisible point: the form is the largest one.
find_main_window() {
  main_window=$(vantrel_x_windows | sort -n | awk '$1 > 1 { id = $2 } END { print id }')
  [ -n "$main_window" ] && read_window || return 1
  # Where the client area starts in the X window: at its corner when a window manager draws the frame, inside
  # the frame when Wine draws it. Windows' frames are as wide left, right and below.
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$main_window" | grep -E '^(WIDTH|HEIGHT)=')"
  client_x=$(((WIDTH - client_width) / 2))
  client_y=$((HEIGHT - client_height - client_x))
}

# start_vantrel: starts the program and waits until its window is there and readable. Wine traces into its log
# every library the program loads, and what of oleacc it lacks.
start_vantrel() {
  [ -z "$(vantrel_x_windows)" ] || fail "a Vantrel window is open already: an earlier run left it"
  start_background "$work_dir/vantrel.log" env WINEDEBUG=-all,+loaddll,fixme+oleacc "${wine[@]}" "$vantrel_exe"
  vantrel_pid=$started_pid
  wait_until 30 "Vantrel's window appearing" find_main_window
  window_at_start=$window_texts
  step "Vantrel runs (process $vantrel_pid, X window $main_window)"
}

vantrel_ended() {
  ! process_running "$vantrel_pid"
}

# The lines of Wine's trace that the program's own thread wrote. The trace also holds the processes Wine starts
# beside it (its desktop's explorer.exe); each line starts with its thread's id.
program_trace() {
  awk -v exe="$(basename "$vantrel_exe")\"" '
    !thread && /:trace:loaddll:.* Loaded / && index($0, exe) { thread = substr($0, 1, index($0, ":")) }
    thread && index($0, thread) == 1' "$work_dir/vantrel.log"
}

# library_loaded NAME: whether the program has loaded the system library NAME (shell32, which it needs only for
# its icon; oleacc and oleaut32, only once a screen reader asks).
library_loaded() {
  program_trace | awk -v library="\\\\$1.dll\"" '
    /:trace:loaddll:.* Loaded / && index(tolower($0), library) { found = 1 }
    END { exit !found }'
}

# name_given WINDOW_NAME: whether the program asked Wine's oleacc to name a window WINDOW_NAME for screen readers.
# Wine's oleacc keeps no such name, and says so in the trace, with the name.
name_given() {
  program_trace | awk -v name="L\"$1\")" '
    /:fixme:oleacc:.*SetHwndPropStr/ && index($0, name) { found = 1 }
    END { exit !found }'
}

# click X Y: a left click at X,Y of Vantrel's client area.
click() {
  xdotool mousemove --window "$main_window" $((client_x + $1)) $((client_y + $2)) click 1
}

# Typed as a person would: click into the field, select what is there, type over it.
type_interval() {
  click "${interval_edit_xy[@]}"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "$1"
  wait_until 5 "the interval field reading '$1'" interval_is "$1"
}

click_start_button() {
  click "${start_button_xy[@]}"
}

# close_vantrel: a click into the log and Alt+F4, as a person would; then waits for the process to end and checks
# that it ended well.
close_vantrel() {
  click "${log_xy[@]}"
  xdotool key --clearmodifiers alt+F4
  wait_until 15 "Vantrel's process ending after Alt+F4" vantrel_ended
  local status=0
  wait "$vantrel_pid" || status=$?
  [ "$status" -eq 0 ] || fail "Vantrel exited with status $status after Alt+F4"
  step "Vantrel closed with Alt+F4 and exited with status 0"
}

# --- the watched program -------------------------------------------------------------------------------------

notepad_window_shown() {
  notepad_window=$(xdotool search --onlyvisible --name ' - Notepad$' 2>/dev/null | head -n 1)
  [ -n "$notepad_window" ]
}

notepad_ended() { ! process_running "$notepad_pid"; }

# start_notepad: starts Wine's Notepad, leaving its process id in $notepad_pid, and moves its window out of
# Vantrel's way, as a person would drag it: it opens over Vantrel and would take the clicks and keys.
start_notepad() {
  start_background "$work_dir/notepad.log" "${wine[@]}" 'C:\windows\system32\notepad.exe'
  notepad_pid=$started_pid
  wait_until 30 "Notepad's window appearing" notepad_window_shown
  xdotool windowmove "$notepad_window" 400 300
}

# --- the steps the tests share -------------------------------------------------------------------------------

# The window as it reads right after the start, its controls sorted.
readonly window_read_at_start='Button	Start
Button(group box)	Settings
Edit	1000
Edit(multi-line)	Memo1
Static	Check Every
Static	MS'

check_window_as_at_start() {
  [[ $(sort <<<"$window_at_start") == "$window_read_at_start" ]] || fail "the window does not read as at start"
  step "the window reads Settings, Check Every [1000] MS, Start and the log Memo1"
}

# The message box is a window of its own, titled like the program, that was not there before.
message_box_shown() {
  message_box=$(vantrel_x_windows | awk -v main="$main_window" -v known="$windows_before_box" \
    '$1 > 1 && $2 != main && index(" " known " ", " " $2 " ") == 0 { print $2; exit }')
  [ -n "$message_box" ] && read_dialog
}

# Gone for the program: Wine takes its X window away up to two seconds later when no window manager runs.
message_box_gone() {
  ! read_dialog
}

# refuse_interval TEXT: TEXT typed as the interval and Start clicked bring a message box saying "Please input
# a number!"; Enter closes it, and nothing else changed: the button, the log, the field still reading TEXT.
refuse_interval() {
  local text=$1 caption log
  read_window
  caption=$(button_caption) log=$(log_lines)
  windows_before_box=$(vantrel_x_windows | awk '{ printf "%s ", $2 }')
  type_interval "$text"
  click_start_button
  wait_until 10 "a message box appearing after Start with '$text' as the interval" message_box_shown
  grep -qxF "Static	Please input a number!" <<<"$dialog_texts" ||
    fail "the message box does not say 'Please input a number!'; it reads: $dialog_texts"
  step "'$text' typed, Start clicked: a message box says 'Please input a number!'"

  xdotool key --clearmodifiers Return
  wait_until 10 "the message box closing on Enter" message_box_gone
  read_window
  [[ $(button_caption) == "$caption" ]] || fail "the button no longer reads $caption"
  [[ $(interval_text) == "$text" ]] || fail "the interval field no longer reads '$text'"
  [[ $(log_lines) == "$log" ]] || fail "the log changed"
  step "Enter closed it: the button still reads $caption, the field '$text', the log as it was"
}

# start_watch MS: types the interval, clicks Start, and waits for the button to read Pause.
start_watch() {
  type_interval "$1"
  click_start_button
  wait_until 5 "the button turning to Pause after a click on Start" caption_is Pause
  step "interval $1 typed in, Start clicked: the button reads Pause"
}

readonly find_line='^Find! [0-9]{2}:[0-9]{2}:[0-9]{2}$'

found_lines() { log_lines | tail -n +2; }

# Two lines stamped with the same second: only an interval under a second gives them.
two_lines_in_one_second() {
  read_window || return 1
  (($(found_lines | wc -l) >= 2)) && [ -n "$(found_lines | sort | uniq -d)" ]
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

# With no taskbar on the display, Wine shows the notification area as a window of its own while it holds an icon.
# Sets icon_shown and, while an icon shows, tray_area (x y width height) and icon_xy, from ReadWindowText --icon,
# which finds them as each Wine makes them. A read that fails is made once more, as read_window's is.
read_icon() {
  local places
  places=$("${wine[@]}" "$reader_exe" --icon </dev/null) || {
    echo "reading the notification area failed (exit status $?); reading it once more" >&2
    places=$("${wine[@]}" "$reader_exe" --icon </dev/null)
  }
  eval "$places"
}
tray_shown() { read_icon && ((icon_shown == 1)); }
tray_gone() { read_icon && ((icon_shown == 0)); }
main_window_hidden() { [ -z "$(vantrel_x_windows | awk '$1 > 1')" ]; }
main_window_back() { [ -n "$(vantrel_x_windows | awk '$1 > 1')" ] && find_main_window; }

geometry_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *\(Position\|Geometry\): //p' | tr '\n' ' '; }

# click_icon BUTTON: a click in the middle of the icon.
click_icon() {
  read_icon && ((icon_shown == 1)) || fail "no icon to click in the notification area"
  xdotool mousemove "${icon_xy[@]}" click "$1"
}

# screenshot_of_tray FILE: the notification area holding the icon, cut from the display.
screenshot_of_tray() {
  read_icon && ((icon_shown == 1)) || fail "no icon in the notification area to take a picture of"
  /usr/bin/import -window root -crop "${tray_area[2]}x${tray_area[3]}+${tray_area[0]}+${tray_area[1]}" +repage "$1"
}

# hide_to_tray: minimises the window from its system menu (Alt+Space, then n); it disappears and the icon
# shows in the notification area. Notes where the window was and how many lines it held.
hide_to_tray() {
  read_window
  place_before=$(geometry_of "$main_window") lines_when_hidden=$(log_line_count)
  click "${log_xy[@]}"
  xdotool key --clearmodifiers alt+space
  sleep 0.5 # the system menu opens on the key's release; n picks Minimize from it
  xdotool key --clearmodifiers n
  wait_until 10 "the window disappearing on Minimize" main_window_hidden
  wait_until 10 "the icon showing in the notification area" tray_shown
  step "minimised from the system menu: the window is gone and the notification area shows the icon"
}

# restore_from_tray: a left click on the icon brings the window back where it was, with lines logged while it
# was hidden, and the icon goes.
restore_from_tray() {
  click_icon 1
  wait_until 10 "the window coming back on a left click on the icon" main_window_back
  wait_until 10 "the icon leaving the notification area" tray_gone
  [[ $(geometry_of "$main_window") == "$place_before" ]] ||
    fail "the window came back at $(geometry_of "$main_window"), not at $place_before"
  read_window
  (($(log_line_count) > lines_when_hidden)) || fail "no line was logged while the window was hidden"
  check_log
  step "a left click brought the window back in place with $(($(log_line_count) - lines_when_hidden)) new lines; the icon is gone"
}
