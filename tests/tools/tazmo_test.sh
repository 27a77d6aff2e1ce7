#!/usr/bin/env bash
# Runs the script runner on a table of command lines and checks its output and exit code.
# usage: tazmo_test.sh TAZMO SOURCE_DIR
# KET_RUNNER, when set, runs the program (Wine for a Windows build).
set -u
tazmo=$1
run_tazmo() { ${KET_RUNNER:+"$KET_RUNNER"} "$tazmo" "$@"; }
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
    got=$(run_tazmo "$@" < "${input:-/dev/null}" 2>"$work/stderr")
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
    first=$(run_tazmo --seed 1234 -e "$script")
    expect 0 "$first" --seed 1234 -e "$script"
    if [ "$first" = "$(run_tazmo -e 'Range(1, 12)')" ]; then # a real draw, not the first order
        failed=$((failed + 1))
        printf 'FAIL: tazmo --seed 1234 -e %q kept the first order\n' "$script"
    fi
done
expect 0 '12' --seed 1234 -e 'Size(Shuffle(Range(1, 12)))'
expect 0 '5' --seed 1234 -e 'Size(SelectRandom(Range(1, 12), 5))'

# Every built-in of the core table once through the runner: RESULT|SCRIPT rows
# (run with the locale 0x409; dates in literals are day/month/year).
while IFS='|' read -r want script; do
    [ -n "$script" ] && expect 0 "$want" --lcid 0x409 -e "$script"
done <<'ROWS'
3|Size({1;2;3})
0|Taille("abc")
1|Not(0)
0|Non(NR)
-2|Int(-2.7)
3|Entier(3.9)
3|WeekDay(#25/12/2012#)
Tuesday|WeekDayAsString(#25/12/2012#)
December|MonthAsString(#25/12/2012#)
7|CvNrNi(NR, 7)
0|CvDkNa(NR)
3|Len("abc")
6|GetParameter("5;6", 2, ";")
3.25|Val("3,25")
b|On(2, "a", "b", "c")
bcd|Mid("abcdef", 2, 3)
2|InStr("B", "abc")
ABC|UCase("abc")
abc|LCase("ABC")
2;3;4|Range(2.7, 4.2)
12|CDate("12/25/2012 10:30").Month
0|CDate("12/25/2012 10:30").Hour
number|CDate("x").TypeOf()
0.95|Khi2(3.84, 1).Round(2)
-999999.99|Khi2(3, 0)
0.975|Normal(1.96).Round(4)
1.96|NormalInv(0.975).Round(3)
-1.96|NormalInv(0.025).Round(3)
0.7887|Student(1, 2).Round(4)
-999999.99|Student(1, -1)
2|FindIndexIn("1,2.6,3".SplitToNumbers(), 3)
1.5|Moy({1;2})
3|Somme({1;2})
12|Mois(#25/12/2012 15:07:09#)
2012|Annee(#25/12/2012 15:07:09#)
25|Jour(#25/12/2012 15:07:09#)
15|Heure(#25/12/2012 15:07:09#)
7|Minute(#25/12/2012 15:07:09#)
9|Seconde(#25/12/2012 15:07:09#)
3|{4;5;6}.Count
5|"hello".Length
3|#25/12/2012#.DayOfWeek
360|#25/12/2012#.DayOfYear
12|#25/12/2012 15:07:09#.Month
2012|#25/12/2012 15:07:09#.Year
25|#25/12/2012 15:07:09#.Day
15|#25/12/2012 15:07:09#.Hour
7|#25/12/2012 15:07:09#.Minute
9|#25/12/2012 15:07:09#.Second
1;2|{1;2}.ToString()
array|{1;2}.TypeOf()
-3|(-3.9).ToInt()
-2|(-2.5).Round()
2.3|2.25.Round(1)
1.3|1.21.Ceil(1)
-2|(-1.5).Floor()
86400|1.ToSeconds()
1440|1.ToMinutes()
36|1.5.ToHours()
1.5|1.5.ToDays()
ABC|"abc".ToUpperCase()
abc|"ABC".ToLowerCase()
3|"Hello".IndexOf("L")
-999999.99|"Hello".IndexOf("L", 1)
2|"a,b".Split().IndexOf("B")
bcd|"abcdef".SubString(2, 3)
abc|"abc".Left(5)
bc|"abc".Right(2)
3|"a;;b;;".Split(";;").Count
a b|"  a b  ".Trim()
1|"a1b2".IsMatch("[0-9]")
0|"abc".IsMatch("(")
2.5|"2,5".ToNumber()
-999999.99|"1,000.5".ToNumber()
1|" 7 ".IsNumber()
2|{2;4;4;4;5;5;7;9}.StdDev()
1;2;3|{3;1;2}.Sort()
3;2;1|{3;1;2}.SortDesc()
1;2;3;4;8;9|{1;2;3;4}.Insert({8;9})
1;8;9;2;3;4|{1;2;3;4}.InsertAt(2, {8;9})
1;3|{1;2;3;4}.Remove({2;4})
1;3;4|{1;2;3;4}.RemoveAt(2)
1;2;3;8;9|{1;2;3;4}.SetAt(4, {8;9})
1;2;5|{1;2}.Merge({2;5})
1, 2.5, 3|"1,2.5,3".SplitToNumbers().Join(", ")
12|{1;2}.Join("")
1;0;2|"1;;x;;2".SplitToNumbers(";;")
12/25/2012|"25/12/2012".ToDate("dd/MM/yyyy")
date|"Dec 2012".ToDate("dd/MM/yyyy").TypeOf()
15|"03:07 PM".ToDate("hh:mm AMPM").Hour
255,128,0|"#FF8000".ToRGB()
171,205,239,1|"#ABCDEF99".ToRGBA()
#ff8000|"255, 128, 0".ToHexa()
3|Abs(-3)
3|(-3).Abs()
999999980000.0001|Pow(NR, 2)
-999999.99|2.Pow(NR)
x x|"Abc abc".Replace("ABC", "x")
Abc x|Replace("Abc abc", "abc", "x")
1|"25/12/2012 extra".IsDate("dd/MM/yyyy")
0|"Dec 2012".IsDate("dd/MM/yyyy")
1|IsDate("12/25/2012")
1|"a@b.c".IsEmail()
0|IsEmail("a@bc")
1|"SW1A 1AA".IsUKPostcode()
0|IsUKPostcode("M0 1AA")
1,234.50|1234.5.Format("#,##0.00")
Tuesday 25 December 2012, 15:07|#25/12/2012 15:07#.Format("dddd d MMMM yyyy, HH:mm")
25/12/12 3:07 PM|#25/12/2012 15:07#.Format("dd/MM/yy h:mm AMPM")
A7P7|#25/12/2012 15:07#.Format("AmPm")
3.14|Format(3.14159, 2)
1.5|{1;2}.Avg()
3|{1;2}.Sum()
1.5|Avg({1;2})
3|Sum({1;2})
4|{4;9;4}.Min(2)
9|{4;9;4}.Max()
-999999.99|{4;9;4}.Max(4)
1|Min(3, 5, 1)
9|Max({2;9}, 4)
2|{5;3;5}.IndexOfMin()
3|{5;3;5}.IndexOfMax()
-999999.99|{5;3;5}.IndexOfMin(4)
1|IndexOfMax({5;3;5}, 2)
0|IndexOfMin({5;3;5}, 4)
1|{1;2;3}.SelectRandom().Count
1;2;3|SelectRandom({1;2;3}, 9)
ROWS
# The locale of slot 30 reads dates and writes pictures; CDate and the IsDate
# function keep the user's default locale.
expect 0 '4' --lcid 0x40C -e '"03/04/2012".ToDate().Month'
expect 0 '3' --lcid 0x40C -e 'CDate("03/04/2012").Month'
expect 0 '1' --lcid 0x40C -e '"25 décembre 2012".IsDate()'
expect 0 '0' --lcid 0x40C -e 'IsDate("25 décembre 2012")'
expect 0 '1.234,50' --lcid 0x407 -e '1234.5.Format("#,##0.00")'
expect 0 '1234.50' --lcid 0x407 -e 'Format(1234.5, 2)'
# Exact draws of the runtime's generator under a fixed clock.
expect 0 '4;5;7' --seed 5 -e 'SelectRandom(Range(1, 10), 3)'
expect 0 '4;5;7' --seed 5 -e 'Range(1, 10).SelectRandom(3)'
expect 0 '4;7;3;5;1;10;8;2;9;6' --seed 5 -e 'Shuffle(Range(1, 10))'
expect 0 '4;7;3;5;1;10;8;2;9;6' --seed 5 -e 'Range(1, 10).Shuffle()'
expect 0 '6;7;9;10;3;1;8;5;4;2' --seed 5 -e 'Range(1, 10).Shuffle(7)'
expect 0 '7;8;4;2;1;10;5;3;6;9' --seed 6 -e 'Range(1, 10).Shuffle(7)' # the seed joins the clock's
expect 0 '1;2;3;9' -e $'DIM v = {1;2}\nv.Push({3;9})\nv'

# Refused scripts: the error triple.
expect 1 'error 1 1 5' -e '1.2.3'
expect 1 'error 10 5 1' -e '1 + "abc'
expect 1 'error 4 1 6' -e '??Q1??'
expect 1 'error 13 1 7' -e 'nothing'

# Scripts across the stages: RC|OUTPUT|SCRIPT rows, \n a line break; positions are UTF-16 units.
while IFS='|' read -r rc want script; do
    [ -n "$script" ] && expect "$rc" "$want" -e "$(printf '%b' "$script")"
done <<'ROWS'
0|1;2;3|DIM x = {3;1;2}\nIF 1 THEN\nx.Sort()\nENDIF\nx
0|3;2;1|DIM x = {3;1;2}\nIF 0 THEN\nx.Sort()\nELSE\nx.SortDesc()\nENDIF\nx
0|1;2;3|DIM x = {3;1;2}\nIF 1 THEN x.Sort() ENDIF\nx
0|4|DIM s = 0\nDIM i = 0\nDIM j = 0\nFOR i = 1 To 3\nFOR j = 1 To 3\nIF j = 3 THEN\nEXIT FOR\nENDIF\ns = s + 1\nNEXT j\nIF i = 2 THEN\nEXIT FOR\nENDIF\nNEXT i\ns
0|4|DIM x = 0\nIF 0 THEN\nx = 1\nELSEIF 0 THEN\nx = 3\nELSEIF 1 THEN\nx = 4\nENDIF\nx
0|5|DIM i = 0\nFOR i = 1 To 3\nIF i = 2 THEN\nRETURN 5\nENDIF\nNEXT\nRETURN 0
0|0|ForSum("i", -2, i)
0|-999999.99|ForMax("i", -1, i)
0||ForSet("i", 0, i)
0|15|ForSum("i", 3, ForSum("j", i, ForSum("k", j, k)))
0|1|3 HasAll 3 And 3 HasAndNoOther 3 And Not(5 HasAll 3)
0|-888888.88|ForSum("i", 3, On(i, 1, -888888.88, NR))
0|0|Not1
1|error 13 8 3|"😀" + foo
1|error 106 13 2|DIM x = 7\nx -0
1|error 146 38 4|DIM x = 0\nIF 0 THEN\nx = 1\nELSE\nx = 2\nELSE\nx = 3\nENDIF\nx
1|error 106 29 5|DIM x = {3;1;2}\nIF 1 THEN\nx.Count\nENDIF\nx
ROWS

# An empty script compiles to no code, which does not run.
expect 2 'run error 0' -e ''
# The host's limits stop a run with their own run errors.
doubling=$'DIM s = "x"\nDIM i\nFOR i = 1 To 40\n  s = s + s\nNEXT\ns.Length'
expect 2 'run error 1002' --memory-limit 1048576 -e "$doubling"
expect 0 '1048576' --memory-limit 4194304 -e $'DIM s = "x"\nDIM i\nFOR i = 1 To 20\n  s = s + s\nNEXT\ns.Length'
expect 2 'run error 1001' --step-limit 1000 -e $'DIM i\nFOR i = 1 To Pow(10, 400)\nNEXT\ni'
expect 2 'run error 1001' --step-limit 1000 -e 'Range(1, 100000).Sum()'
expect 0 '5000050000' --step-limit 30000 -e 'Range(1, 100000).Sum()'
expect 0 '0' -e $'DIM i\nDIM n = 0\nFOR i = 1 To Pow(-1, 0.5)\n  n = n + 1\nNEXT\nn'
expect 64 '' --step-limit -1 -e '1'
expect 64 '' --memory-limit x -e '1'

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
