#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts Horde.
# With arguments they go to the program as they stand (./run.sh scene Level_01 --dump ...).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target horde
exec ./build/release/horde "$@"
