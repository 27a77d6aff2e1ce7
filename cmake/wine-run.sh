#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine: wine-run.sh PROGRAM ARGS...
# With --prepare alone it makes the prefix when it is missing and starts Wine's
# own services with no output of theirs: started by a test instead, they would
# hold that test's output open as long as the Wine server runs.
# The prefix is KET_WINEPREFIX, else wineprefix/ in the current folder's build
# tree (the nearest folder up with a CMakeCache.txt); it is made on first use,
# once even when several tests start together. Wine's debug output, its
# debugger and its .NET and HTML engine installers stay off. Windows are drawn
# by Wine's null display driver (set before its services start), so dialogs
# open without a display.
set -euo pipefail
wine=$(command -v /usr/lib/wine/wine64 wine64 | head -n 1)
[ -n "$wine" ] || { echo "wine-run.sh: wine64 not found" >&2; exit 127; }
wineserver=$(command -v /usr/lib/wine/wineserver wineserver | head -n 1)
if [ -z "${KET_WINEPREFIX:-}" ]; then
  dir=$(pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || dir=$(pwd)
  KET_WINEPREFIX=$dir/wineprefix
fi
# Without its debugger a program that crashes ends at once with a failing exit
# code (the debugger would wait for a person, or report the crash as exit 0).
export WINEPREFIX=$KET_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d;winedbg.exe=d"
# The marker names the settings the prefix was made with: a prefix made with
# older ones (before the null driver) is set up again.
ready=$WINEPREFIX/.ket-ready-null-driver
if [ ! -f "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
      "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1 || true
      # The desktop of the first boot took no driver: the session ends, so that
      # the next starts with the null driver (a run that asked for a lasting
      # server by --prepare gets one again).
      "$wineserver" -k 2>/dev/null || true
      [ "${1:-}" = --prepare ] && "$wineserver" -p
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
if [ "${1:-}" = --prepare ] && [ $# -eq 1 ]; then
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
  exit 0
fi
exec "$wine" "$@"
