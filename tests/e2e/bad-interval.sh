#!/usr/bin/env bash
# A person types "abc" as the interval and clicks Start: a message box says "Please input a number!", Enter
# closes it, and nothing started: the button still reads Start. A number typed then starts the watch.
#
#   bad-interval.sh VANTREL_EXE READER_EXE WORK_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_vantrel
refuse_interval abc
[[ $(button_caption) == Start && $(log_lines) == Memo1 ]] || fail "the window no longer reads as at start"

start_watch 500

close_vantrel
step "passed"
