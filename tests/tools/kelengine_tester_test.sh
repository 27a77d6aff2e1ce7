#!/usr/bin/env bash
# Runs the command-line host on a table of fixture surveys and packages (folders
# and zip archives) and checks its output and exit code.
# usage: kelengine_tester_test.sh KELENGINE_TESTER SOURCE_DIR
set -u
tester=$1
root=$2
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check MODE RC WANT [ARGS...]: MODE "whole" compares the whole standard output
# (carriage returns removed) with WANT, "line" looks for WANT as one of its lines.
check() {
    local mode=$1 rc=$2 want=$3
    shift 3
    local got status ok=0
    got=$("$tester" "$@" 2>"$work/stderr" | tr -d '\r'; exit "${PIPESTATUS[0]}")
    status=$?
    if [ "$status" = "$rc" ]; then
        if [ "$mode" = whole ]; then [ "$got" = "$want" ] && ok=1
        else printf '%s\n' "$got" | grep -qxF -- "$want" && ok=1; fi
    fi
    if [ "$ok" = 1 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: kelengine-tester %s\n  want rc %s and %s %q\n  got  rc %s: %q\n  stderr: %s\n' \
            "$*" "$rc" "$mode" "$want" "$status" "$got" "$(cat "$work/stderr")"
    fi
}
expect() { check whole "$@"; }
expect_line() { check line "$@"; }

# package NAME DESCRIPTOR [MODE/FILE TEXT]...: a folder package and the same zipped as NAME.zip.
package() {
    local name=$1 descriptor=$2
    shift 2
    mkdir -p "$work/$name"
    printf '%s' "$descriptor" > "$work/$name/Config.xml"
    while [ $# -ge 2 ]; do
        mkdir -p "$(dirname "$work/$name/resources/$1")"
        printf '%s' "$2" > "$work/$name/resources/$1"
        shift 2
    done
    (cd "$work/$name" && zip -qr "../$name.zip" .)
}

descriptor() { # OUTPUTS [DEFAULT]
    local default=""
    [ -n "${2:-}" ] && default=" defaultOutput=\"$2\""
    printf '<control version="2"><info><name>P</name></info><outputs%s>%s</outputs></control>' "$default" "$1"
}
text_output() { # ID TEXT-FILE [CONDITION]
    local condition=""
    [ -n "${3:-}" ] && condition="<condition>$3</condition>"
    printf '<output id="%s">%s<content fileName="%s" mode="dynamic" position="placeholder" type="text"/></output>' \
        "$1" "$condition" "$2"
}

cat > "$work/survey.xml" <<'XML'
<Survey>
  <Questions>
    <Question ID="1" Shortcut="INTRO" ElementType="chapter">
      <Questions><Question ID="17" Shortcut="Q1" ElementType="question" QuestionType="closed"/></Questions>
    </Question>
  </Questions>
</Survey>
XML
printf '\xEF\xBB\xBF' > "$work/bom8.xml" && cat "$work/survey.xml" >> "$work/bom8.xml"
printf '\xFF\xFE' > "$work/utf16le.xml" && iconv -f UTF-8 -t UTF-16LE "$work/survey.xml" >> "$work/utf16le.xml"
printf '\xFE\xFF' > "$work/utf16be.xml" && iconv -f UTF-8 -t UTF-16BE "$work/survey.xml" >> "$work/utf16be.xml"
printf '<Survey>' > "$work/broken.xml"
printf '<Questionnaire/>' > "$work/other.xml"

package hello "$(descriptor "$(text_output o t.txt)" o)" dynamic/t.txt 'hello'
# A UTF-8 text file needs its byte-order mark (without one it is read as Windows-1252).
package quoted "$(descriptor "$(text_output o t.txt)" o)" dynamic/t.txt "$(printf '\xEF\xBB\xBFa"b\\c\r\nd\té')"
package choice "$(descriptor "$(text_output edge a.txt 'Browser.Name = "Edge"')$(text_output unanswered b.txt '??17?? = NR')$(text_output last c.txt)" last)" \
    dynamic/a.txt A dynamic/b.txt B dynamic/c.txt C
package nodefault "$(descriptor '')" dynamic/t.txt 'x'
package image "$(descriptor '<output id="o"><content fileName="i.png" mode="dynamic" position="head" type="image"/></output>' o)" \
    dynamic/i.png 'x'
package badcondition "$(descriptor "$(text_output o t.txt '1 +')" o)" dynamic/t.txt 'x'
package binary "$(descriptor '<output id="o"><content fileName="b.bin" mode="static" position="foot" type="binary"/></output>' o)" \
    static/b.bin 'x'
package statictext "$(descriptor '<output id="o"><content fileName="s.txt" mode="static" position="foot" type="text"/></output>' o)" \
    static/s.txt 'x'
mkdir -p "$work/missing" && printf '%s' "$(descriptor "$(text_output o gone.txt)" o)" > "$work/missing/Config.xml"
(cd "$work/missing" && zip -q "../missing.zip" Config.xml)

hello_text='loadSurvey: 0
loadKel: 0
result: 0
outputId: o
--- head

--- placeholder
hello
--- foot'
# $(...) drops the newlines that end the output (here those of the empty foot).
# Plain output, the same from a folder and an archive, with every survey encoding.
for kel in "$work/hello" "$work/hello.zip"; do
    for survey in survey bom8 utf16le utf16be; do
        expect 0 "$hello_text" --survey "$work/$survey.xml" --kel "$kel"
    done
done
expect 0 '{"loadSurvey": 0, "loadKel": 0, "result": 0, "outputId": "o", "head": "", "placeholder": "hello", "foot": ""}' \
    --survey "$work/survey.xml" --kel "$work/hello.zip" --json
# JSON escapes quotes, backslashes and control characters; other text is UTF-8.
expect 0 '{"loadSurvey": 0, "loadKel": 0, "result": 0, "outputId": "o", "head": "", "placeholder": "a\"b\\c\r\nd\té", "foot": ""}' \
    --survey "$work/survey.xml" --kel "$work/quoted" --json

# Output choice: by id, by a browser condition, by a stored-form question ID, by default.
expect_line 0 'outputId: last' --survey "$work/survey.xml" --kel "$work/choice" --output last --identity 'name: Edge'
expect_line 0 'outputId: edge' --survey "$work/survey.xml" --kel "$work/choice" --identity 'NAME: Edge'
expect_line 0 'outputId: unanswered' --survey "$work/survey.xml" --kel "$work/choice.zip" --identity 'name: Opera'
expect_line 0 'outputId: last' --survey "$work/survey.xml" --kel "$work/choice" --output nosuch
expect_line 0 'C' --survey "$work/survey.xml" --kel "$work/choice" --output nosuch

# Compile codes other than 0: exit 1, the message and the error record, no fragments.
no_output='loadSurvey: 0
loadKel: 0
result: 7
message: Error 7 while running content
error: 0 0 0
--- script'
expect 1 "$no_output" --survey "$work/survey.xml" --kel "$work/nodefault"
expect 1 '{"loadSurvey": 0, "loadKel": 0, "result": 7, "message": "Error 7 while running content", "error": {"code": 0, "start": 0, "length": 0, "script": ""}}' \
    --survey "$work/survey.xml" --kel "$work/nodefault.zip" --json
for row in 'image 9' 'badcondition 8' 'binary 10' 'statictext 12'; do
    set -- $row
    expect_line 1 "message: Error $2 while running content" --survey "$work/survey.xml" --kel "$work/$1.zip"
    expect_line 1 "result: $2" --survey "$work/survey.xml" --kel "$work/$1"
done

# Failed loads: exit 2; Compile still runs.
expect 2 "loadSurvey: 0
loadKel: 1
result: 7
message: Error 7 while running content
error: 0 0 0
--- script" --survey "$work/survey.xml" --kel "$work/nothing.zip"
expect_line 2 "'resources/dynamic/gone.txt' is missing" --survey "$work/survey.xml" --kel "$work/missing.zip"
expect_line 2 'loadKel: 4' --survey "$work/survey.xml" --kel "$work/missing.zip"
expect 2 '{"loadSurvey": -1, "loadKel": 0, "result": -1, "error": {"code": 0, "start": 0, "length": 0, "script": ""}}' --survey "$work/broken.xml" --kel "$work/hello" --json
expect 2 '{"loadSurvey": -2, "loadKel": 0, "result": -1, "error": {"code": 0, "start": 0, "length": 0, "script": ""}}' --survey "$work/other.xml" --kel "$work/hello" --json
expect 2 '{"loadSurvey": -1, "loadKel": 0, "result": -1, "error": {"code": 0, "start": 0, "length": 0, "script": ""}}' --survey "$work/none.xml" --kel "$work/hello" --json
grep -q 'cannot read the survey file' "$work/stderr" && passed=$((passed + 1)) ||
    { failed=$((failed + 1)); echo 'FAIL: an unreadable survey file is not reported'; }

# Variables are split at the first '=' (the value may hold more).
expect 0 "$hello_text" --survey "$work/survey.xml" --kel "$work/hello" --var 'a=b=c' --var 'empty=' --question Q1

# Usage.
expect 64 '' --survey "$work/survey.xml"
expect 64 '' --kel "$work/hello"
expect 64 '' --survey "$work/survey.xml" --kel "$work/hello" --var novalue
expect 64 '' --survey "$work/survey.xml" --kel "$work/hello" --frobnicate
expect 64 '' --survey
help=$("$tester" --help)
if [ $? = 0 ] && printf '%s' "$help" | grep -q 'code 0 means no script error in this Compile' &&
    printf '%s' "$help" | grep -q -- '--capabilities TEXT'; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo 'FAIL: --help'
fi

# The bundled example.
expect_line 0 'outputId: stars' --survey "$root/examples/survey.xml" --kel "$root/examples/kel/RatingStars" \
    --capabilities 'javascript: 1'
expect_line 0 'outputId: plain' --survey "$root/examples/survey.xml" --kel "$root/examples/kel/RatingStars"

echo "kelengine-tester: $passed passed, $failed failed"
[ "$failed" = 0 ]
