#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts Horde: in a window when a
# display is present, else the headless run of every level.
# With arguments they go to the program as they stand (./run.sh scene Level_01 --dump ...).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target horde
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec ./build/release/horde play
fi
exec ./build/release/horde "$@"
