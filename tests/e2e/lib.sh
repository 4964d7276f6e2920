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

# Vantrel's client area and the middle of each control a person clicks in it, from its layout.
readonly client_width=339 client_height=206
readonly interval_edit_xy=(125 44) start_button_xy=(282 44) log_xy=(170 150)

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

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails saying WHAT after SECONDS.
wait_until() {
  local seconds=$1 what=$2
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

# Sets $window_texts to what ReadWindowText prints for the main window ("class<TAB>text" lines).
read_window() {
  window_texts=$("$WINELOADER" "$reader_exe" </dev/null) || return 1
}

# Sets $dialog_texts the same way, from the message box.
read_dialog() {
  # shellcheck disable=SC2034  # read by the test scripts
  dialog_texts=$("$WINELOADER" "$reader_exe" --dialog </dev/null) || return 1
}

# Texts of the controls of one class, one a line, from the last read_window.
texts_of() {
  awk -F '\t' -v class="$1" '$1 == class { sub(/^[^\t]*\t/, ""); print }' <<<"$window_texts"
}

button_caption() { texts_of Button; }
interval_text() { texts_of Edit; }
log_lines() { texts_of 'Edit(multi-line)'; }
log_line_count() { log_lines | wc -l; }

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

# start_vantrel: starts the program and waits until its window is there and readable.
start_vantrel() {
  [ -z "$(vantrel_x_windows)" ] || fail "a Vantrel window is open already: an earlier run left it"
  start_background "$work_dir/vantrel.log" "$WINELOADER" "$vantrel_exe"
  vantrel_pid=$started_pid
  wait_until 30 "Vantrel's window appearing" find_main_window
  step "Vantrel runs (process $vantrel_pid, X window $main_window)"
}

vantrel_ended() {
  ! process_running "$vantrel_pid"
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
  start_background "$work_dir/notepad.log" "$WINELOADER" 'C:\windows\system32\notepad.exe'
  notepad_pid=$started_pid
  wait_until 30 "Notepad's window appearing" notepad_window_shown
  xdotool windowmove "$notepad_window" 400 300
}
