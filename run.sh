#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts Horde: in a window when a
# display is present, else ten levels played headless by a bot (horde sim --levels 10).
# With arguments they go to the program as they stand (./run.sh scene Level_01 --dump ...).
# ./run.sh --web builds the browser build (scripts/build-web.sh) when needed and serves it on
# 127.0.0.1 (port $HORDE_WEB_PORT, default 8080) until interrupted.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  ./scripts/install-deps.sh --web
  ./scripts/build-web.sh
  port=${HORDE_WEB_PORT:-8080}
  echo "Horde in the browser: http://127.0.0.1:$port/ (Ctrl-C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target horde
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec ./build/release/horde play
fi
if [ $# -eq 0 ]; then
  exec ./build/release/horde sim --levels 10
fi
exec ./build/release/horde "$@"
