#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts Horde: in a window when a
# display is present, else ten levels played headless by a bot (horde sim --levels 10).
# With arguments they go to the program as they stand (./run.sh scene Level_01 --dump ...).
set -euo pipefail
cd "$(dirname "$0")"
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
