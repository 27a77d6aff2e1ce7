#!/usr/bin/env bash
# The layering check over small trees: a clean one passes, and each planted
# fault (an upward include, a layer's source in a subfolder, a source folder
# outside the order, a bench include of a layer's tests, a Win32 header or a
# back-end's header where they may not be) fails.
# Usage: check_layers_test.sh CHECKER
set -uo pipefail

checker=${1:?usage: check_layers_test.sh CHECKER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME: a clean tree of three layers (interview and the others not made yet).
tree() {
  local t="$work/$1"
  mkdir -p "$t/platform" "$t/language" "$t/kel" "$t/tests/kel" "$t/tests/support" "$t/bench" "$t/examples"
  echo '#include <vector>' > "$t/platform/A.h"
  printf '#include "platform/A.h"\n#include "language/B.h"\n' > "$t/language/B.cpp"
  echo '#include "language/B.h"' > "$t/kel/C.h"
  printf '#include "kel/C.h"\n#include "tests/support/S.h"\n#include "tests/kel/H.h"\n' > "$t/tests/kel/T.cpp"
  printf '#include "kel/C.h"\n#include "tests/support/S.h"\n' > "$t/bench/bench_c.cpp"
  echo 'not a source' > "$t/examples/readme.txt"
  mkdir -p "$t/build/test/CMakeFiles" && touch "$t/build/test/CMakeCache.txt" "$t/build/test/CMakeFiles/Id.cpp"
  echo "$t"
}

expect() { # pass|fail WHAT ROOT
  local want=$1 what=$2 got=pass
  bash "$checker" "$3" >/dev/null 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAILED: $what: expected $want, got $got" >&2
    failures=$((failures + 1))
  fi
}

expect pass "clean tree" "$(tree clean)"
t=$(tree upward) && echo '#include "kel/C.h"' >> "$t/language/B.cpp"
expect fail "upward include" "$t"
t=$(tree relative) && echo '#include "../kel/C.h"' >> "$t/platform/A.h"
expect fail "include through .." "$t"
t=$(tree intotests) && echo '#include "tests/support/S.h"' >> "$t/kel/C.h"
expect fail "a layer including the tests" "$t"
t=$(tree nested) && mkdir -p "$t/kel/generation" && echo '' > "$t/kel/generation/G.cpp"
expect fail "a source in a layer's subfolder" "$t"
t=$(tree unknown) && mkdir -p "$t/widgets" && echo '' > "$t/widgets/W.h"
expect fail "a source folder outside the order" "$t"
t=$(tree benchtests) && echo '#include "tests/kel/H.h"' >> "$t/bench/bench_c.cpp"
expect fail "bench including a layer's tests" "$t"
t=$(tree tool) && mkdir -p "$t/tools/runner" && echo '#include "kel/C.h"' > "$t/tools/runner/main.cpp"
expect pass "a tool in a subfolder of tools" "$t"
echo '#include "tests/support/S.h"' >> "$t/tools/runner/main.cpp"
expect fail "a tool including the tests" "$t"
t=$(tree later) && mkdir -p "$t/interview" && echo '#include "kel/C.h"' > "$t/interview/I.h"
expect pass "a later layer including one below" "$t"
echo '#include "interview/I.h"' >> "$t/kel/C.h"
expect fail "a layer including a later one" "$t"

t=$(tree backend) && mkdir -p "$t/platform/win" "$t/platform/posix" &&
  printf '#include <windows.h>\n#include "platform/A.h"\n#include "platform/win/W.h"\n' > "$t/platform/win/F.cpp" &&
  printf '#include <unistd.h>\n#include "platform/A.h"\n' > "$t/platform/posix/F.cpp"
expect pass "the system back-ends of the platform" "$t"
t=$(tree win32) && echo '#include <Windows.h>' >> "$t/kel/C.h"
expect fail "a Win32 header outside the Windows back-ends" "$t"
t=$(tree win32posix) && mkdir -p "$t/platform/posix" && echo '#include <shellapi.h>' > "$t/platform/posix/F.cpp"
expect fail "a Win32 header in the POSIX back-end" "$t"
t=$(tree shared) && mkdir -p "$t/platform/win" && echo '' > "$t/platform/win/W.h" &&
  echo '#include "platform/win/W.h"' >> "$t/platform/A.h"
expect fail "shared code including a back-end header" "$t"
t=$(tree otherfolder) && mkdir -p "$t/kel/win" && echo '' > "$t/kel/win/K.cpp"
expect fail "a subfolder named like a back-end in another layer" "$t"

[ $failures -eq 0 ] && echo "layering check: every case as expected"
exit $((failures > 0))
