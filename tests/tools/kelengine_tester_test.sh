#!/usr/bin/env bash
# Runs the command-line host on a table of fixture surveys and packages (folders
# and zip archives) and checks its output and exit code.
# usage: kelengine_tester_test.sh KELENGINE_TESTER SOURCE_DIR
# KET_RUNNER, when set, runs the program (Wine for a Windows build).
set -u
tester=$1
run_tester() { ${KET_RUNNER:+"$KET_RUNNER"} "$tester" "$@"; }
root=$2
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check MODE RC WANT [ARGS...]: MODE "whole" compares the whole standard output,
# byte for byte, with WANT; "line" looks for WANT as one of its lines (carriage
# returns removed, as the texts of the red error block end in CR LF).
check() {
    local mode=$1 rc=$2 want=$3
    shift 3
    local got status ok=0
    got=$(run_tester "$@" 2>"$work/stderr")
    status=$?
    if [ "$status" = "$rc" ]; then
        if [ "$mode" = whole ]; then [ "$got" = "$want" ] && ok=1
        else printf '%s\n' "$got" | tr -d '\r' | grep -qxF -- "$want" && ok=1; fi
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

# Paths and values beyond ASCII reach the engine whole (under Windows through the
# wide command line and the wide file calls).
mkdir -p "$work/dossier-é" && cp -r "$work/hello" "$work/dossier-é/" && cp "$work/survey.xml" "$work/dossier-é/enquête.xml"
expect 0 "$hello_text" --survey "$work/dossier-é/enquête.xml" --kel "$work/dossier-é/hello"

# Variables are split at the first '=' (the value may hold more).
expect 0 "$hello_text" --survey "$work/survey.xml" --kel "$work/hello" --var 'a=b=c' --var 'empty=' --question Q1

# The text passes through the host: templates, inline expressions, answer
# markers, browser members and host variables; engine errors -3 to -6 with the
# error record (a fresh process has none before the first script error).
props='<properties><property id="label" type="text"><value>none</value></property></properties>'
two_texts='<output id="o"><content fileName="t.txt" mode="dynamic" position="placeholder" type="text"/><content fileName="u.txt" mode="dynamic" position="foot" type="text"/></output>'
passes() { # NAME PLACEHOLDER-TEXT FOOT-TEXT
    package "$1" "<control version=\"2\"><info><name>P</name><author>A</author></info><outputs defaultOutput=\"o\">$two_texts</outputs>$props</control>" \
        dynamic/t.txt "$2" dynamic/u.txt "$3"
}
passes expand '{%=CurrentKEL.PropValue("label")%}|!!Browser.Name!!|??RESPATH??|{% Write(1/4) %}' '!!CurrentKEL.PropValue("label")!!'
passes scripterror 'a{% x = %}b' '!!CurrentKEL.PropValue("gone")!!'
passes property '[!!CurrentKEL.PropValue("gone")!!]' 'a{% x = %}b'
passes content '!!CurrentKEL.GetContent("dynamic/none.txt").Mode!!' ''
passes loop '{%:=CurrentKEL.GetContent("dynamic/t.txt").ToText()%}' ''
red='<div style=\"color:red;display:block;font-weight:bold\">Error in KEL P\r\nThe TazmoScript produced the following error code:13\r\nPlease fix the KEL or contact the KEL creator\r\nA\r\n</div>'
for kel in "$work/expand" "$work/expand.zip"; do
    expect 0 '{"loadSurvey": 0, "loadKel": 0, "result": 0, "outputId": "o", "head": "", "placeholder": "&lt;b&gt;|Edge|../Resources/Survey/|0.25", "foot": "<b>"}' \
        --survey "$work/survey.xml" --kel "$kel" --var 'label=<b>' --identity 'name: Edge' --json
done
expect_line 0 '&lt;b&gt;|Edge|../Resources/Survey/|0.25' --survey "$work/survey.xml" --kel "$work/expand" \
    --var 'label=<b>' --identity 'name: Edge'
expect 0 '{"loadSurvey": 0, "loadKel": 0, "result": 0, "outputId": "o", "head": "", "placeholder": "&ccedil;a|Edge|../Resources/Survey/|0.25", "foot": "ça"}' \
    --survey "$work/survey.xml" --kel "$work/expand" --var 'label=ça' --identity 'name: Edge' --json
expect 1 "{\"loadSurvey\": 0, \"loadKel\": 0, \"result\": -3, \"message\": \"Error in script near 'x'\", \"outputId\": \"o\", \"head\": \"\", \"placeholder\": \"a${red}b\", \"foot\": \"\", \"error\": {\"code\": 13, \"start\": 2, \"length\": 1, \"script\": \" x = \\r\\n\"}}" \
    --survey "$work/survey.xml" --kel "$work/scripterror.zip" --json
for want in 'result: -3' "message: Error in script near 'x'" 'error: 13 2 1' ' x = ' 'A' '</div>b'; do
    expect_line 1 "$want" --survey "$work/survey.xml" --kel "$work/scripterror"
done
# The first error wins: the script error of the foot is reported but not recorded.
expect 1 "{\"loadSurvey\": 0, \"loadKel\": 0, \"result\": -4, \"message\": \"Unkown property 'gone'\", \"outputId\": \"o\", \"head\": \"\", \"placeholder\": \"[]\", \"foot\": \"a${red}b\", \"error\": {\"code\": 0, \"start\": 0, \"length\": 0, \"script\": \"\"}}" \
    --survey "$work/survey.xml" --kel "$work/property" --json
expect_line 1 "message: Unkown property 'gone'" --survey "$work/survey.xml" --kel "$work/property.zip"
expect_line 1 'result: -5' --survey "$work/survey.xml" --kel "$work/content.zip"
expect 1 "{\"loadSurvey\": 0, \"loadKel\": 0, \"result\": -5, \"message\": \"Unkown content 'dynamic/none.txt'\", \"outputId\": \"o\", \"head\": \"\", \"placeholder\": \"\", \"foot\": \"\", \"error\": {\"code\": 0, \"start\": 0, \"length\": 0, \"script\": \"\"}}" \
    --survey "$work/survey.xml" --kel "$work/content" --json
loop_text='{%:=CurrentKEL.GetContent(\"dynamic/t.txt\").ToText()%}'
expect 1 "{\"loadSurvey\": 0, \"loadKel\": 0, \"result\": -6, \"message\": \"Infinite loop '$loop_text'\", \"outputId\": \"o\", \"head\": \"\", \"placeholder\": \"$loop_text\", \"foot\": \"\", \"error\": {\"code\": 0, \"start\": 0, \"length\": 0, \"script\": \"\"}}" \
    --survey "$work/survey.xml" --kel "$work/loop.zip" --json
expect_line 1 'result: -6' --survey "$work/survey.xml" --kel "$work/loop"

# Usage.
expect 64 '' --survey "$work/survey.xml"
expect 64 '' --kel "$work/hello"
expect 64 '' --survey "$work/survey.xml" --kel "$work/hello" --var novalue
expect 64 '' --survey "$work/survey.xml" --kel "$work/hello" --frobnicate
expect 64 '' --survey
help=$(run_tester --help)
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
