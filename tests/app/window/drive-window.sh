#!/bin/sh
# Runs `horde play` on the X display of xvfb-run and presses the pointer where a player would:
#   drive-window.sh HORDE OUT_DIR "X,Y@T key=NAME@T ..." [horde play arguments...]
# Each X,Y is a real X press and release (xdotool) at window pixel X,Y (from the top left),
# each key=NAME a press and release of that key (an X key name: Escape, space; it goes to the
# window under the pointer, as Xvfb has no window manager to give the focus), T seconds
# after the window appeared, in the order given. Then it waits for the program, whose
# --screenshot and --frames options end the run, and exits with its exit code. The program's
# output goes to OUT_DIR/play.out and play.err. Never leaves the program running.
set -u
horde=$1 out=$2 clicks=$3
shift 3
"$horde" play "$@" >"$out/play.out" 2>"$out/play.err" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT INT TERM
window=""
for _ in $(seq 1 400); do
  window=$(xdotool search --pid "$pid" --name '^Horde$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -n "$window" ]; then
  elapsed=0
  for click in $clicks; do
    at=${click#*@}
    xy=${click%@*}
    wait_for=$(awk -v a="$at" -v e="$elapsed" 'BEGIN { d = a - e; print (d < 0 ? 0 : d) }')
    sleep "$wait_for"
    elapsed=$at
    kill -0 "$pid" 2>/dev/null || break
    case $xy in
      key=*) xdotool key "${xy#key=}" ;;
      *) xdotool mousemove --window "$window" "${xy%,*}" "${xy#*,}" click 1 ;;
    esac
  done
fi
wait "$pid"
code=$?
trap - EXIT INT TERM
exit "$code"
