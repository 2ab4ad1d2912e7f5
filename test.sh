#!/usr/bin/env bash
# Installs what is missing, checks the format of the tracked sources, builds the sanitizer
# build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
export SDL_AUDIODRIVER=dummy
ctest --preset ci -j "$(nproc)" "$@"
