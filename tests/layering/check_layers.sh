#!/usr/bin/env bash
# Checks the include rule of the layers: a folder's quoted includes name only
# its own folder and the folders below it. tests/ may include any layer and
# anything under tests/; bench/ any layer and tests/support. A library layer's
# sources sit in its own folder, never in a subfolder (one folder, one layer);
# tools/, which builds programs and no library, may keep a tool in a subfolder.
# A system back-end folder (platform/posix/, platform/win/, control/com/) is part
# of its layer, built for one target only: only the Windows ones include the
# Win32 headers, and only a back-end includes a back-end's own headers. The COM
# client's tests (tests/control/com/, Windows only) count as a back-end folder.
# A top-level folder with C++ sources that is no layer of the order fails, so a
# new layer is placed in the order before it builds; layers not made yet are
# skipped. Build trees (holding a CMakeCache.txt) and dot-folders are ignored.
# Usage: check_layers.sh ROOT   Exit 0 when the rule holds, 1 with the faults listed.
set -uo pipefail

root=${1:?usage: check_layers.sh ROOT}
cd "$root" || exit 2

# From the bottom up.
order=(platform language survey kel interview generation control tools)

# The back-end folders, and those of them that may see the Win32 headers.
backends=(platform/posix platform/win control/com tests/control/com)
win32_folders=(platform/win control/com tests/control/com)
# The Win32 and COM headers of the system (an angle include's name).
win32_headers='windows|win[a-z0-9]*|shellapi|shlwapi|shlobj|ole[a-z0-9]*|objbase|objidl|unknwn|oaidl|ocidl|olectl|wtypes[a-z]*|commctrl|combaseapi|minwindef|basetsd|rpc[a-z]*|servprov|docobj|exdisp|mshtml[a-z]*'

faults=0
fault() {
  echo "layering: $*" >&2
  faults=$((faults + 1))
}

is_source() { case "$1" in *.h | *.hpp | *.cpp | *.cc | *.inc) return 0 ;; esac; return 1; }

# Prints FILE:LINE:TARGET for each quoted include under the folder.
quoted_includes() {
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$1" |
    sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/'
}

# check FOLDER ALLOWED...: every include's first component must be allowed; an
# allowed entry "a/b" admits only includes under a/b/. An include without a
# folder is one of the same folder.
check() {
  local folder=$1; shift
  local line file target ok allowed
  while IFS= read -r line; do
    target=${line##*:}
    file=${line%:*}
    [[ $target == */* ]] || continue
    ok=0
    for allowed in "$@"; do
      [[ $target == "$allowed"/* ]] && ok=1 && break
    done
    [ $ok -eq 1 ] || fault "$file includes \"$target\", which $folder/ may not include"
  done < <(quoted_includes "$folder")
}

in_list() { # WORD LIST...
  local word=$1 w; shift
  for w in "$@"; do [ "$w" = "$word" ] && return 0; done
  return 1
}

# Win32 headers outside the folders that may see them, and back-end headers
# included from outside a back-end folder.
check_system_includes() {
  local line file target folder
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>.*/\1/' <<<"$line")
    folder=$(dirname "$file")
    in_list "$folder" "${win32_folders[@]}" && continue
    grep -qiE "^($win32_headers)\.h$" <<<"$target" && fault "$file includes <$target>, a Win32 header, outside ${win32_folders[*]}"
  done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inc' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' . 2>/dev/null | sed 's|^\./||' |
             grep -vE '^(build|\.[^/]*)/' )
  local b
  for b in "${backends[@]}"; do
    while IFS= read -r line; do
      file=${line%%:*}
      folder=$(dirname "$file")
      in_list "$folder" "${backends[@]}" && continue
      fault "$file includes a header of $b/, which only a back-end folder may include"
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"'"$b"'/' . 2>/dev/null |
               sed 's|^\./||' | grep -vE '^(build|\.[^/]*)/')
  done
}

below=()
present=()
for layer in "${order[@]}"; do
  below+=("$layer")
  [ -d "$layer" ] || continue
  present+=("$layer")
  check "$layer" "${below[@]}"
  [ "$layer" = tools ] && continue
  while IFS= read -r nested; do
    fault "$nested: a layer's sources sit in its own folder (a new layer gets a folder of its own)"
  done < <(find "$layer" -mindepth 2 -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) |
             while IFS= read -r f; do in_list "$(dirname "$f")" "${backends[@]}" || echo "$f"; done)
done
check_system_includes

for dir in */; do
  dir=${dir%/}
  case " ${order[*]} " in *" $dir "*) continue ;; esac
  case "$dir" in
  tests) check tests "${order[@]}" tests ;;
  bench) check bench "${order[@]}" tests/support bench ;;
  CMakeFiles) ;;
  *)
    [ -n "$(find "$dir" -maxdepth 2 -name CMakeCache.txt -print -quit)" ] && continue
    while IFS= read -r file; do
      if is_source "$file"; then
        fault "$dir/ holds C++ sources but is no layer of the order (${order[*]})"
        break
      fi
    done < <(find "$dir" -type f)
    ;;
  esac
done

if [ $faults -gt 0 ]; then
  echo "layering: $faults fault(s)" >&2
  exit 1
fi
echo "layering: the includes of ${present[*]} tests bench hold"
