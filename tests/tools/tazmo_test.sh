#!/usr/bin/env bash
# Runs the script runner on a table of command lines and checks its output and exit code.
# usage: tazmo_test.sh TAZMO SOURCE_DIR
set -u
tazmo=$1
root=$2
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect RC STDOUT [ARGS...]; standard input comes from $input when set.
expect() {
    local rc=$1 want=$2
    shift 2
    local got status
    got=$("$tazmo" "$@" < "${input:-/dev/null}" 2>"$work/stderr")
    status=$?
    if [ "$status" = "$rc" ] && [ "$got" = "$want" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: tazmo %s\n  want rc %s: %q\n  got  rc %s: %q\n  stderr: %s\n' \
            "$*" "$rc" "$want" "$status" "$got" "$(cat "$work/stderr")"
    fi
}

# Values.
expect 0 '3' -e '1 + 2'
expect 0 'ab' -e '"a" + "b"'
expect 0 '3' -e '"abc".Length'
expect 0 '1;2;3' -e '{1 To 3}'
expect 0 '2.5' -e '5 / 2'
# The locale of slot 30, decimal or hex.
expect 0 '2,5' --lcid 0x40C -e '5 / 2'
expect 0 '2,5' --lcid 1036 -e '5 / 2'
expect 0 '1' --seed 42 -e '1'
# --seed fixes the clock, so two runs draw the same Shuffle and SelectRandom orders.
for script in 'Shuffle(Range(1, 12))' 'SelectRandom(Range(1, 12), 5)'; do
    first=$("$tazmo" --seed 1234 -e "$script")
    expect 0 "$first" --seed 1234 -e "$script"
    if [ "$first" = "$("$tazmo" -e 'Range(1, 12)')" ]; then # a real draw, not the first order
        failed=$((failed + 1))
        printf 'FAIL: tazmo --seed 1234 -e %q kept the first order\n' "$script"
    fi
done
expect 0 '12' --seed 1234 -e 'Size(Shuffle(Range(1, 12)))'
expect 0 '5' --seed 1234 -e 'Size(SelectRandom(Range(1, 12), 5))'

# Refused scripts: the error triple.
expect 1 'error 1 1 5' -e '1.2.3'
expect 1 'error 10 5 1' -e '1 + "abc'
expect 1 'error 4 1 6' -e '??Q1??'
expect 1 'error 13 1 7' -e 'nothing'

# An empty script compiles to no code, which does not run.
expect 2 'run error 0' -e ''

# Standard input and files, with CR LF or LF line ends, and a byte order mark.
printf 'DIM x = 3\r\nx * 2\r\n' > "$work/crlf.tzs"
printf '\xEF\xBB\xBFDIM x = 3\nx * 2\n' > "$work/lf.tzs"
input="$work/crlf.tzs" expect 0 '6' -
expect 0 '6' "$work/crlf.tzs"
expect 0 '6' "$work/lf.tzs"
expect 0 "$(cat "$root/tests/tools/hello.expected")" "$root/examples/hello.tzs"

# Bad usage.
expect 64 ''
expect 64 '' -e
expect 64 '' -e '1' -e '2'
expect 64 '' -e '1' "$work/lf.tzs"
expect 64 '' --lcid
expect 64 '' --lcid 12x -e '1'
expect 64 '' --lcid 0x -e '1'
expect 64 '' --lcid -1 -e '1'
expect 64 '' --seed abc -e '1'
expect 64 '' --frobnicate -e '1'
expect 66 '' "$work/missing.tzs"
expect 66 '' "$work"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
