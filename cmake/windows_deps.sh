#!/usr/bin/env bash
# Builds the libraries that Debian ships for Linux only, from Debian's own source
# packages, with the MinGW-w64 toolchain, into a prefix of the build tree:
#   windows_deps.sh DIR JOBS PACKAGE...
# DIR/src holds the unpacked sources, DIR/prefix the static libraries, headers
# and package files. A package already built (its stamp in DIR/prefix) is kept.
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
prefix=$dir/prefix
mkdir -p "$dir/src" "$prefix"

# Extra CMake settings of each package: static libraries only, no programs,
# tests or documents; PCRE2 with the 16-bit library the language layer uses;
# the JSON library is headers only, installed with its CMake package.
package_args() {
  case "$1" in
    pugixml) echo "-DPUGIXML_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=OFF" ;;
    pcre2) echo "-DBUILD_SHARED_LIBS=OFF -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=ON
                 -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF" ;;
    nlohmann-json3) echo "-DJSON_BuildTests=OFF -DJSON_Install=ON" ;;
    *) echo "windows_deps.sh: no build settings for $1" >&2; exit 2 ;;
  esac
}

for package in "$@"; do
  stamp=$prefix/.built-$package
  [ -f "$stamp" ] && continue
  rm -rf "${dir:?}/src/$package" && mkdir -p "$dir/src/$package"
  (cd "$dir/src/$package" && apt-get source -qq "$package" >/dev/null)
  source=$(find "$dir/src/$package" -mindepth 2 -maxdepth 2 -name CMakeLists.txt -printf '%h\n' | head -n 1)
  [ -n "$source" ] || { echo "windows_deps.sh: no CMake project in the $package sources" >&2; exit 1; }
  # shellcheck disable=SC2046
  cmake -S "$source" -B "$dir/build/$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    $(package_args "$package") >/dev/null
  cmake --build "$dir/build/$package" -j "$jobs" >/dev/null
  cmake --install "$dir/build/$package" >/dev/null
  touch "$stamp"
done
