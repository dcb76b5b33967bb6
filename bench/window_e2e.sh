#!/usr/bin/env bash
# The window driven as a user drives it, under Xvfb, with the real executable: on a generated
# tree of 2,000 sources and 500 forms it runs all checks and cancels the run once it is under
# way (the running check must say it was cancelled, the next must not run), reopens the folder
# from the recent list, runs all checks to the end, sorts, filters and steps through findings.
# Throughout, the window measures how long its event loop keeps input waiting; the worst delay
# is the figure reported. Target: 100 ms.
#
# Usage: bench/window_e2e.sh [build folder]   (default: build)
# Needs xvfb, xauth, xdotool and xclip (installed with apt-get when missing).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
[[ -x $build/quillmark ]] || { echo "window_e2e: no $build/quillmark (build with scripts/build.sh)" >&2; exit 2; }
for tool in xvfb-run xdotool xclip; do
  command -v "$tool" >/dev/null || apt-get install -y xvfb xauth xdotool xclip >/dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$repo/bench/gen_window_tree.py" "$work/tree"
# The program reads its settings beside itself: a copy keeps the user's settings out of it.
cp "$build/quillmark" "$build/quillmark-window.so" "$work/"
cp -r "$build/dict" "$work/"
cat >"$work/quillmark.cfg" <<'CFG'
{ "general": { "checkOnOpen": false },
  "frmMain": { "x": 0, "y": 0, "width": 1100, "height": 700, "maximized": false } }
CFG

cat >"$work/drive.sh" <<'SH'
set -eu
unset QT_QPA_PLATFORM
cd "$1"
QUILLMARK_EVENT_LOOP_REPORT="$1/delay.txt" ./quillmark "$1/tree" >program.log 2>&1 &
pid=$!
fail() { echo "window_e2e: $*" >&2; kill "$pid" 2>/dev/null; exit 1; }
main=$(timeout 30 xdotool search --sync --onlyvisible --name 'Quillmark$' | head -n 1)
[ -n "$main" ] || fail "the main window did not open"
key() { xdotool windowfocus --sync "$main"; xdotool key --clearmodifiers "$@"; }

# The log window's text, copied as a user would copy it.
log=""
read_log() {
  key alt+v l
  log_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Log$' | head -n 1)
  xdotool windowfocus --sync "$log_window"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  log=$(xclip -o -selection clipboard 2>/dev/null || true)
  xdotool key --clearmodifiers Escape
}
wait_for_log() {
  for _ in $(seq 1 30); do
    read_log
    case "$log" in *"$1"*) return 0 ;; esac
    sleep 1
  done
  printf '%s\n' "$log" | tail -n 5 >&2
  fail "the log never said \"$1\""
}

# 1. Run all checks and cancel at once: the TabOrder check of this tree takes about 100 ms, so
# the cancel finds it under way; the spelling check must then not run at all.
key shift+F5
sleep 0.02
key Escape
wait_for_log "Cancelled: findings of"
sleep 1
read_log
case "$log" in
  *"TabOrder: Cancelled: findings of "*)
    case "$log" in *"Spelling: cancelled before it started"*) ;; *) fail "Spelling did not say it was cancelled" ;; esac ;;
  *) echo "window_e2e: the cancel came after the TabOrder check had ended; Spelling was cancelled instead" ;;
esac
case "$log" in *"Spelling: checked"*) fail "Spelling ran to the end after the cancel" ;; esac
printf '%s\n' "$log" | grep -E 'Cancelled|cancelled' | sed 's/^[0-9:.]* /Cancelled run: /'

# 2. Reopen the folder from the recent list and run everything to the end.
key alt+f o Return
sleep 1
key shift+F5
wait_for_log "Spelling: checked"
printf '%s\n' "$log" | grep -o '[A-Za-z]*: checked .*' | tail -n 2

# 3. Triage: sort by each column, filter, step through findings, clear the filter.
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
for x in 60 200 420 700; do
  xdotool mousemove --window "$main" "$x" 150 click 1
  sleep 0.3
done
key ctrl+Tab
key ctrl+f
xdotool type --delay 50 "recieve"
sleep 1
for _ in 1 2 3 4 5; do key F8; sleep 0.1; done
key ctrl+f ctrl+a BackSpace
sleep 1
key ctrl+q
wait "$pid" || true
echo "Window: $geometry"
SH

xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/drive.sh" "$work"
delay=$(sed -n 's/worst event-loop delay: \([0-9]*\) ms/\1/p' "$work/delay.txt")
[[ -n $delay ]] || { echo "window_e2e: the window wrote no delay report" >&2; exit 1; }
verdict=met
((delay <= 100)) || verdict=MISSED
echo "Worst event-loop delay over the whole session: $delay ms (target <= 100 ms: $verdict)"
