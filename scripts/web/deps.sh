#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType, SDL2_mixer for
# WAV, libpng, zlib, SQLite, Box2D) from Debian's own source packages with Emscripten, as
# static libraries installed into one prefix. Each library is built once: a stamp in the
# cache says which source version it came from, and a later run skips it.
#
#   scripts/web/deps.sh CACHE_DIR      (the prefix is CACHE_DIR/prefix)
#
# Emscripten's own ports download from the internet and are never used.
set -euo pipefail

CACHE=${1:?usage: deps.sh CACHE_DIR}
mkdir -p "$CACHE"
CACHE=$(cd "$CACHE" && pwd)
SRC=$CACHE/src
BUILD=$CACHE/build
PREFIX=$CACHE/prefix
STAMPS=$CACHE/stamps
JOBS=${JOBS:-4}
mkdir -p "$SRC" "$BUILD" "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$STAMPS"

# Release builds (CMake's Release flags; -O2 where emcc is called here). -sUSE_SDL=0: not the
# SDL 1 headers Emscripten puts first on the include path otherwise. (No optimisation flag in
# CFLAGS: CMake's checks link with it, and each optimised link takes seconds.)
OPT=-O2
export CFLAGS="-sUSE_SDL=0"
export CXXFLAGS="-sUSE_SDL=0"
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig
export PKG_CONFIG_PATH=
# Emscripten's optimiser runs on node with Debian's acorn, which a node from elsewhere does
# not look for where Debian puts it.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

log() { echo "web-deps: $*"; }

# The source of a Debian package, unpacked once under $SRC/<package>. The newest version the
# archive lists is tried first; where its source is not on the mirror (a security update's can
# be missing), the older versions it lists are tried in turn. Prints the unpacked folder.
fetch_source() {
  local pkg=$1 dir=$SRC/$1
  if [ -f "$dir/.unpacked" ]; then
    cat "$dir/.unpacked"
    return
  fi
  rm -rf "$dir" && mkdir -p "$dir"
  local versions
  versions=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u -r -V)
  if [ -z "$versions" ]; then
    log "no source package $pkg: is the deb-src entry there, and apt-get update run?" >&2
    return 1
  fi
  local v
  for v in $versions; do
    if (cd "$dir" && apt-get source -qq "$pkg=$v" >"$dir/fetch.log" 2>&1); then
      local unpacked
      unpacked=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      echo "$unpacked" >"$dir/.unpacked"
      log "$pkg $v unpacked" >&2
      echo "$unpacked"
      return
    fi
    log "$pkg $v: source not fetched, trying an older version" >&2
    find "$dir" -mindepth 1 -not -name fetch.log -delete
  done
  log "$pkg: no version's source could be fetched (see $dir/fetch.log)" >&2
  return 1
}

# Runs the build of one library unless its stamp says it is built from the same source.
built() { [ -f "$STAMPS/$1" ] && [ "$(cat "$STAMPS/$1")" = "$2" ]; }
stamp() { echo "$2" >"$STAMPS/$1"; }

cmake_lib() {  # name source_dir [cmake options...]
  local name=$1 src=$2
  shift 2
  rm -rf "$BUILD/$name"
  emcmake cmake -S "$src" -B "$BUILD/$name" "${CMAKE_COMMON[@]}" "$@" >"$BUILD/$name.configure.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.configure.log"; return 1; }
  cmake --build "$BUILD/$name" -j "$JOBS" >"$BUILD/$name.build.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.build.log"; return 1; }
  cmake --install "$BUILD/$name" >"$BUILD/$name.install.log" 2>&1
}

write_pc() {  # name version cflags libs [requires]
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 built for the browser
Version: $2
Requires: ${5:-}
Cflags: $3
Libs: $4
PC
}

# --- zlib: its CMake names a resource file the Debian tarball lacks; the C files are few.
build_zlib() {
  local src
  src=$(fetch_source zlib)
  built zlib "$src" && return
  log "building zlib"
  local out=$BUILD/zlib && rm -rf "$out" && mkdir -p "$out"
  local f objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    emcc $OPT $CFLAGS -DHAVE_UNISTD_H -c "$src/$f.c" -o "$out/$f.o"
    objs+=("$out/$f.o")
  done
  rm -f "$PREFIX/lib/libz.a"
  emar rcs "$PREFIX/lib/libz.a" "${objs[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
  write_pc zlib "$version" "-I\${includedir}" "-L\${libdir} -lz"
  stamp zlib "$src"
}

build_libpng() {
  local src
  src=$(fetch_source libpng1.6)
  built libpng "$src" && return
  log "building libpng"
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DM_LIBRARY=
  stamp libpng "$src"
}

build_freetype() {
  local src
  src=$(fetch_source freetype)
  built freetype "$src" && return
  log "building freetype"
  # Against our zlib: FreeType's own copy clashes with it at link time.
  cmake_lib freetype "$src" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
  stamp freetype "$src"
}

build_sdl2() {
  local src
  src=$(fetch_source libsdl2)
  built sdl2 "$src" && return
  log "building SDL2"
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  stamp sdl2 "$src"
}

build_sdl2_ttf() {
  local src
  src=$(fetch_source libsdl2-ttf)
  built sdl2_ttf "$src" && return
  log "building SDL2_ttf"
  cmake_lib sdl2_ttf "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
  # It installs no pkg-config file here.
  local version
  version=$(sed -n '1s/.*(\([0-9.]*\).*/\1/p' "$src/debian/changelog")
  write_pc SDL2_ttf "$version" "-I\${includedir}/SDL2" \
    "-L\${libdir} -lSDL2_ttf -lfreetype -lz" "sdl2"
  stamp sdl2_ttf "$src"
}

build_sdl2_mixer() {
  local src
  src=$(fetch_source libsdl2-mixer)
  built sdl2_mixer "$src" && return
  log "building SDL2_mixer (WAV only)"
  cmake_lib sdl2_mixer "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  local version
  version=$(sed -n '1s/.*(\([0-9.]*\).*/\1/p' "$src/debian/changelog")
  write_pc SDL2_mixer "$version" "-I\${includedir}/SDL2" "-L\${libdir} -lSDL2_mixer" "sdl2"
  stamp sdl2_mixer "$src"
}

build_box2d() {
  local src
  src=$(fetch_source box2d)
  built box2d "$src" && return
  log "building Box2D"
  cmake_lib box2d "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  stamp box2d "$src"
}

# --- SQLite: the amalgamation is generated from the source tree on this machine (needs tcl),
# then compiled with emcc. The page has no threads and loads no extensions.
build_sqlite() {
  local src
  src=$(fetch_source sqlite3)
  built sqlite "$src" && return
  log "building SQLite"
  local out=$BUILD/sqlite && rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && CFLAGS= CXXFLAGS= "$src/configure" >configure.log 2>&1 &&
    make -j "$JOBS" sqlite3.c >amalgamation.log 2>&1) ||
    { tail -n 30 "$out"/*.log; return 1; }
  emcc $OPT -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$PREFIX/include/"
  [ -f "$out/sqlite3ext.h" ] && cp "$out/sqlite3ext.h" "$PREFIX/include/"
  local version
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$out/sqlite3.h")
  write_pc sqlite3 "$version" "-I\${includedir}" "-L\${libdir} -lsqlite3"
  stamp sqlite "$src"
}

# --- header-only libraries: the Debian packages' headers and CMake files, copied into the
# prefix so the cross build finds them and nothing else of the host.
copy_header_libs() {
  mkdir -p "$PREFIX/share/cmake"
  rm -rf "$PREFIX/include/nlohmann" "$PREFIX/include/CLI"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/include/CLI "$PREFIX/include/"
  local d
  for d in nlohmann_json CLI11; do
    rm -rf "$PREFIX/share/cmake/$d"
    # (Their paths are relative to the file: in the prefix they name its include folder.)
    cp -r "/usr/share/cmake/$d" "$PREFIX/share/cmake/"
  done
}

build_zlib
build_libpng
build_freetype
build_sdl2
build_sdl2_ttf
build_sdl2_mixer
build_box2d
build_sqlite
copy_header_libs
log "all libraries are in $PREFIX"
