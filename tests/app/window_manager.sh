#!/usr/bin/env bash
# Runs a test program on a fresh Xvfb display with the Openbox window manager, so that the
# window meets a real window manager: window_manager.sh PROGRAM [ARGUMENTS...]. Without Xvfb or Openbox
# (scripts/install-deps.sh --tests installs both) the program runs offscreen.
set -euo pipefail
# Under AddressSanitizer: xkbcommon, which the X platform loads, hands strndup strings that end
# before the length it gives, which strict string checks take for an overflow.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
if [ "${1:-}" = --on-display ]; then
  shift
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  trap 'kill $wm 2>/dev/null || true' EXIT
  # The window manager owns the screen once it has set its supporting-window property.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  QT_QPA_PLATFORM=xcb "$@"
  exit
fi
if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null ||
  ! command -v xprop >/dev/null; then
  QT_QPA_PLATFORM=offscreen exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --on-display "$@"
