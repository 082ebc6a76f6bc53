#!/usr/bin/env bash
# Builds the game for the browser and writes the folder to serve, build/web/site/:
#
#   scripts/web.sh                 # then serve build/web/site/ (any static file server)
#
# Everything comes from Debian: Emscripten and the tools with apt-get; the libraries (SDL2,
# SDL2_ttf, SDL2_mixer, FreeType, libpng, zlib, SQLite, Box2D) built from Debian's source
# packages into a cache folder once ($SALON_WEB_CACHE, else ~/.cache/salon-web), reused
# after; the assets from the native release build, in packages the page fetches. Emscripten's own ports are never used:
# they download from the internet. A cold run takes about 7.5 minutes on 4 cores (the libraries
# 4.5, the game 3), given a native release build for the assets.
set -euo pipefail
cd "$(dirname "$0")/.."

CACHE=${SALON_WEB_CACHE:-$HOME/.cache/salon-web}
JOBS=${JOBS:-4}

# --- what the build needs from Debian
bash scripts/setup.sh
PACKAGES=(emscripten tcl dpkg-dev nodejs node-acorn gzip)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# The libraries are built from Debian's source packages: a deb-src entry for the suites the
# machine already uses.
SRC_LIST=/etc/apt/sources.list.d/salon-web-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "web: adding a deb-src entry ($SRC_LIST)"
  $SUDO tee "$SRC_LIST" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  need_update=1
fi
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then need_update=1; fi
if ((need_update)) || ((${#missing[@]})); then
  $SUDO apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- the libraries, once
JOBS=$JOBS bash scripts/web/deps.sh "$CACHE"

# --- the assets: the native release build's (the asset pipeline runs on this machine), and
# its packer for the page
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target salon_assets salon_sounds web_asset_packs

# --- the game (a build folder made against another prefix is made afresh: CMake keeps what
# it found there)
export NODE_PATH=/usr/share/nodejs
if [ -f build/web/CMakeCache.txt ] &&
   ! grep -qx "SALON_WEB_PREFIX:PATH=$CACHE/prefix" build/web/CMakeCache.txt; then
  rm -rf build/web
fi
cmake --preset web -DSALON_WEB_PREFIX="$CACHE/prefix" >/dev/null
cmake --build --preset web -j "$JOBS" --target salon

# --- the folder to serve
SITE=build/web/site
rm -rf "$SITE"
mkdir -p "$SITE"
cp build/web/salon.html "$SITE/index.html"
cp build/web/salon.js build/web/salon.wasm "$SITE/"
# The assets in packages: "common" before the first frame, each level's as it opens.
build/release/web_asset_packs build/release/assets "$SITE" >/dev/null
size() { stat -c %s "$1"; }
gz() { gzip -9 -c "$1" | wc -c; }
for f in "$SITE"/salon.wasm "$SITE"/salon.js "$SITE"/packages.json "$SITE"/*.data; do
  printf 'web: %-30s %9d bytes, %9d gzipped\n' "${f#"$SITE"/}" "$(size "$f")" "$(gz "$f")"
done
echo "web: the page is in $SITE/ (serve it, e.g. python3 -m http.server -d $SITE -b 127.0.0.1)"
