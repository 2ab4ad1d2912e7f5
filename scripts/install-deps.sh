#!/usr/bin/env bash
# Installs the Debian packages Horde builds, tests and runs with.
# Idempotent: when everything is present it prints nothing and touches nothing.
#   --web  also what the browser build and its test need (scripts/build-web.sh): Emscripten,
#          Chromium, the tools that fetch and unpack Debian's source packages, a deb-src entry
#          for this machine's own suite, and Playwright's driver (playwright-core, no browser
#          download) in the web cache folder.
set -euo pipefail
web=0
for arg in "$@"; do
  case $arg in
    --web) web=1 ;;
    *) echo "install-deps: unknown option $arg (expected --web)" >&2; exit 2 ;;
  esac
done

packages=(
  cmake ninja-build g++ pkg-config
  libglm-dev nlohmann-json3-dev libsqlite3-dev libbullet-dev librecast-dev
  libfmt-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev fonts-dejavu-core libstb-dev
  googletest libgmock-dev libbenchmark-dev clang-format
  xvfb xauth xdotool libgl1-mesa-dri
  clang libclang-rt-dev
)
if [ $web -eq 1 ]; then
  # dpkg-dev unpacks source packages; tcl generates SQLite's single-file source.
  packages+=(emscripten node-acorn chromium dpkg-dev tcl make)
fi

missing=()
for p in "${packages[@]}"; do
  # dpkg-query reports "install ok installed" only for fully configured packages.
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

sudo=""
as_root() {
  if [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo to $*" >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo "$@"
}
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "install-deps: done"
fi
[ $web -eq 1 ] || exit 0

# The web build compiles its libraries from Debian's source packages of this machine's suite:
# a deb-src entry beside each deb entry that names the suite.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2'; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "install-deps: cannot tell this machine's suite" >&2; exit 1; }
  entry=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$(basename "$f")" = horde-deb-src.sources ] && continue
    # deb822 stanzas of type deb for the suite, as deb-src.
    awk -v suite="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      $0 ~ "(^|\n)Types:[^\n]*deb" && $0 ~ "(^|\n)Suites:[^\n]*" suite {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$entry"
  done
  if [ ! -s "$entry" ] && [ -e /etc/apt/sources.list ]; then
    grep -E "^deb[[:space:]].*[[:space:]]$codename([[:space:]]|$)" /etc/apt/sources.list |
      sed 's/^deb[[:space:]]/deb-src /' >"$entry.list" || true
    mv "$entry.list" "$entry"
    target=/etc/apt/sources.list.d/horde-deb-src.list
  else
    target=/etc/apt/sources.list.d/horde-deb-src.sources
  fi
  [ -s "$entry" ] || { echo "install-deps: no deb entry for $codename to add a deb-src entry beside" >&2; exit 1; }
  echo "install-deps: adding $target (Debian's source packages for $codename)"
  as_root install -m 644 "$entry" "$target"
  rm -f "$entry"
  as_root apt-get update -qq
fi

# Playwright's driver for the browser test; it drives the Chromium installed above.
cache=${HORDE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/horde-web}
playwright=1.66.1
if [ ! -e "$cache/node/node_modules/playwright-core/package.json" ] ||
  ! grep -q "\"version\": \"$playwright\"" "$cache/node/node_modules/playwright-core/package.json"; then
  echo "install-deps: installing playwright-core $playwright into $cache/node"
  mkdir -p "$cache/node"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$cache/node" --no-save --no-package-lock \
    --no-audit --no-fund --silent "playwright-core@$playwright"
fi
