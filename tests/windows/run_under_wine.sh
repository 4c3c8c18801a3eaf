#!/usr/bin/env bash
# Runs the Windows build through wine: its unit tests, then the bundled
# example and the start-up and failure paths end to end, the way a user
# runs durvo2.exe, and checks that the report's bytes equal the Linux
# build's.
#
# usage: tests/windows/run_under_wine.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
cd "$(dirname "$0")/../.."
windows_build=$(realpath "$1")
linux_build=$(realpath "$2")
examples=$PWD/examples

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine || true)
if [ -z "$wine" ]; then
  echo "windows: wine not found" >&2
  exit 1
fi
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$windows_build/wine-prefix}
# One server for the whole script, started before any wine program: a
# program started as a server of its own times out is cut off ("recvmsg:
# Connection reset by peer") and its test fails for no fault of its own.
# The prefix is made, and wine's background services started, with their
# output going nowhere: a service started under ctest would hold ctest's
# output pipe open, and ctest would wait for it for ever.
wineserver=$(dirname "$(realpath "$wine")")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)
mkdir -p "$WINEPREFIX"
[ -z "$wineserver" ] || "$wineserver" -p || true
"$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -z "$wineserver" ] || "$wineserver" -k 2>/dev/null || true' EXIT

passed=0
failed=0
check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

echo "windows: unit tests"
ctest --test-dir "$windows_build" --output-on-failure -E man_page
passed=$((passed + 1))

exe=$windows_build/durvo2.exe

# run DIR ARGS...: durvo2.exe in DIR, output to DIR/.out, DIR/.err, status
# to DIR/.status. Standard input is empty, as in a script.
run() {
  local dir=$1
  shift
  local status=0
  (cd "$dir" && "$wine" "$exe" "$@" </dev/null >.out 2>.err) || status=$?
  echo "$status" >"$dir/.status"
}

same() { cmp -s "$1" "$2"; }
# Standard error stays in text mode, as with any Windows program: its lines
# end in CR LF there. Only the words are compared.
same_err() { tr -d '\r' <"$1/.err" | cmp -s - "$2"; }
status_is() { [ "$(cat "$1/.status")" = "$2" ]; }
empty_file() { [ -f "$1" ] && [ ! -s "$1" ]; }

# The bundled example, byte for byte.
mkdir "$work/example"
cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/example/"
run "$work/example" mailer.log
check "example: exit status 0" status_is "$work/example" 0
check "example: report" same "$work/example/kosten.txt" "$examples/expected/kosten.txt"
check "example: console" same "$work/example/.out" "$examples/expected/console.txt"
check "example: index left empty" empty_file "$work/example/delme.txt"
printf '%s\n' \
  'durvo2: Warnung: in mailer.log liegt das Datum von 3 Anrufen vor dem des Anrufs davor (Zeilen 27, 39, 121); das Jahr wurde dort nicht weitergezaehlt.' \
  'durvo2: Warnung: 2 Anrufe wurden nicht berechnet, weil die Vorwahl in durvo.cfg fehlt: 02214711, 0441 (256 km von 0221, wohl FERN).' \
  >"$work/example-err"
check "example: warning on standard error" same_err "$work/example" "$work/example-err"

# The report's bytes equal the Linux build's on the same input.
mkdir "$work/linux"
cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/linux/"
# -q: only its report counts here, and its warning would only clutter this
# script's output.
(cd "$work/linux" && "$linux_build/durvo2" -q mailer.log </dev/null >/dev/null)
check "report equals the Linux build's" same "$work/example/kosten.txt" "$work/linux/kosten.txt"

# The page: written under a temporary name and renamed over an earlier
# page, which Windows refuses unless asked to replace it; its bytes equal
# the Linux build's.
mkdir "$work/page"
cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/page/"
echo '<meta name="generator" content="durvo2"> an earlier page' >"$work/page/page.html"
run "$work/page" -q --html page.html mailer.log
check "page: exit status 0" status_is "$work/page" 0
(cd "$work/linux" && "$linux_build/durvo2" -q --html page.html mailer.log </dev/null >/dev/null)
check "page: equals the Linux build's" same "$work/page/page.html" "$work/linux/page.html"
no_temporary_file() { ! ls "$1" | grep -q '\.durvo2-'; }
check "page: no temporary file left" no_temporary_file "$work/page"

# A file the tool did not write is never replaced: a log taken for the
# CSV's name.
mkdir "$work/refused"
cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/refused/"
cp "$examples/mailer.log" "$work/refused/other.log"
run "$work/refused" --csv other.log mailer.log
check "refused: exit status 2" status_is "$work/refused" 2
check "refused: the log kept" same "$work/refused/other.log" "$examples/mailer.log"
check "refused: no report" test ! -e "$work/refused/kosten.txt"

# Start-up messages.
mkdir "$work/no-log"
cp "$examples/durvo.cfg" "$work/no-log/"
run "$work/no-log"
printf '\nKeine Logdatei angegeben! Aufruf z.B. DURVO2.EXE C:\\MAILER\\LOGS\\XENIA.LOG\n\n\n' >"$work/message-a"
check "no log: message A" same "$work/no-log/.out" "$work/message-a"
printf 'durvo2: keine Logdatei angegeben. Aufruf: durvo2 [OPTION]... LOGDATEI... (Hilfe: durvo2 --help)\n' >"$work/no-log-err"
check "no log: line on standard error" same_err "$work/no-log" "$work/no-log-err"
check "no log: exit status 1" status_is "$work/no-log" 1

mkdir "$work/no-table"
cp "$examples/mailer.log" "$work/no-table/"
run "$work/no-table" mailer.log
printf 'Das Configfile DURVO.CFG muss im selben Pfad wie DURVO2.EXE vorhanden sein!\n\n' >"$work/message-b"
check "no table: message B" same "$work/no-table/.out" "$work/message-b"
# Named by its absolute path: the run directory, as Windows spells it.
check "no table: line on standard error" grep -q '^durvo2: die Vorwahltabelle [A-Z]:\\.*\\no-table\\durvo\.cfg laesst sich nicht lesen: ' "$work/no-table/.err"
check "no table: exit status 1" status_is "$work/no-table" 1

# An I/O failure: the report cannot be created.
mkdir -p "$work/io-failure/kosten.txt"
cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/io-failure/"
run "$work/io-failure" mailer.log
check "I/O failure: exit status 216" status_is "$work/io-failure" 216
check "I/O failure: German message" grep -q "^durvo2: Ein-/Ausgabefehler bei Datei kosten.txt: " "$work/io-failure/.err"
check "I/O failure: run-time error line" grep -q "^durvo2: Laufzeitfehler 216" "$work/io-failure/.err"

# A reader that goes away early (`| more` ended) is no failure.
mkdir "$work/pipe"
cp "$examples/durvo.cfg" "$work/pipe/"
for _ in $(seq 100); do cat "$examples/mailer.log"; done >"$work/pipe/big.log"
pipe_status() {
  (cd "$work/pipe" && set -o pipefail &&
   "$wine" "$exe" big.log </dev/null 2>.err | head -c 100 >/dev/null)
}
check "closed pipe: exit status 0" pipe_status
check "closed pipe: report finished" grep -q "Die Gesamtkosten betragen" "$work/pipe/kosten.txt"

# Packed logs. A build made with the libraries of tools/build_windows_deps.sh
# (its CMake cache names their prefix) reads them as the Linux build does:
# the same report, listing and messages for a gzip file, a zip whose member
# is named ARCHIVE:MEMBER, and a gzip file cut short; a gzip file through a
# pipe, copied into the user's temporary folder first. A build without them
# refuses them before the report is touched, and says so.
archives=$work/archives
mkdir "$archives"
gzip -c "$examples/mailer.log" >"$archives/mailer.log.gz"
(cd "$examples" && python3 -c '
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as archive:
    archive.write("mailer.log")
' "$archives/logs.zip")
head -c 400 "$archives/mailer.log.gz" >"$archives/cut.log.gz"
# packed_run NAME ARGS...: durvo2.exe in $work/packed-NAME and the Linux
# build in $work/packed-NAME-linux, on the same files. The Linux build's
# words in the ASCII form, as Windows writes them to a file.
packed_run() {
  local name=$1
  shift
  for dir in "$work/packed-$name" "$work/packed-$name-linux"; do
    mkdir "$dir"
    cp "$examples/durvo.cfg" "$archives"/* "$dir/"
  done
  run "$work/packed-$name" "$@"
  (cd "$work/packed-$name-linux" &&
   LC_ALL=C "$linux_build/durvo2" "$@" </dev/null >.out 2>.err) || true
}
same_as_linux() {  # same_as_linux NAME FILE: FILE of both runs, CR LF aside
  tr -d '\r' <"$work/packed-$1/$2" | cmp -s - "$work/packed-$1-linux/$2"
}
windows_deps=$(sed -n 's/^DURVO_WINDOWS_DEPS:PATH=//p' "$windows_build/CMakeCache.txt")
if [ -n "$windows_deps" ]; then
  packed_run gzip mailer.log.gz
  check "packed gzip: exit status 0" status_is "$work/packed-gzip" 0
  check "packed gzip: report" same "$work/packed-gzip/kosten.txt" "$examples/expected/kosten.txt"
  check "packed gzip: console" same "$work/packed-gzip/.out" "$examples/expected/console.txt"
  check "packed gzip: standard error equals the Linux build's" same_as_linux gzip .err

  packed_run zip --summary logs.zip
  check "packed zip: exit status 0" status_is "$work/packed-zip" 0
  check "packed zip: report" same "$work/packed-zip/kosten.txt" "$examples/expected/kosten.txt"
  check "packed zip: the member named ARCHIVE:MEMBER" grep -q '^logs\.zip:mailer\.log: ' "$work/packed-zip/.out"
  check "packed zip: listing and summary equal the Linux build's" same_as_linux zip .out
  check "packed zip: standard error equals the Linux build's" same_as_linux zip .err

  packed_run cut cut.log.gz
  check "packed, cut short: exit status 1" status_is "$work/packed-cut" 1
  check "packed, cut short: standard error equals the Linux build's" same_as_linux cut .err
  check "packed, cut short: no report" test ! -e "$work/packed-cut/kosten.txt"
  mkdir "$work/packed-pipe"
  cp "$examples/durvo.cfg" "$work/packed-pipe/"
  piped() {  # piped FILE: FILE through a pipe as standard input
    local status=0
    (cd "$work/packed-pipe" &&
     cat "$archives/$1" | "$wine" "$exe" - >.out 2>.err) || status=$?
    echo "$status" >"$work/packed-pipe/.status"
  }
  piped mailer.log.gz
  check "packed, through a pipe: exit status 0" status_is "$work/packed-pipe" 0
  check "packed, through a pipe: report" same "$work/packed-pipe/kosten.txt" "$examples/expected/kosten.txt"
  piped cut.log.gz
  check "packed and cut short, through a pipe: exit status 1" status_is "$work/packed-pipe" 1
  check "packed and cut short, through a pipe: the earlier report kept" same "$work/packed-pipe/kosten.txt" "$examples/expected/kosten.txt"
  check "packed: help says they are read" sh -c "cd '$work' && '$wine' '$exe' --help </dev/null 2>/dev/null | grep -q 'Ein Log darf gepackt sein'"

  # The workbook, read back as a spreadsheet user's programs read it and
  # held to the same run's CSV and report; made in a working folder whose
  # name has an umlaut, which the library must be given in the ANSI code
  # page.
  # The prefix outlives a run of this script: the folder is made anew.
  rm -rf "$WINEPREFIX/drive_c/tmp-ü"
  mkdir "$work/workbook" "$work/workbook-no-tmp" "$WINEPREFIX/drive_c/tmp-ü"
  cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/workbook/"
  cp "$examples/durvo.cfg" "$examples/mailer.log" "$work/workbook-no-tmp/"
  # with_tmp DIR FOLDER ARGS...: durvo2.exe with TMP and TEMP set inside
  # Windows (wine takes them from its registry, not from the environment).
  windows_exe="Z:$(printf '%s' "$exe" | tr / '\\')"
  with_tmp() {
    local dir=$1 folder=$2 status=0
    shift 2
    (cd "$dir" && "$wine" cmd /c "set TMP=$folder&& set TEMP=$folder&& $windows_exe $*" \
       </dev/null >.out 2>.err) || status=$?
    echo "$status" >"$dir/.status"
  }
  with_tmp "$work/workbook" 'C:\tmp-ü' -q --xlsx book.xlsx --csv out.csv mailer.log
  check "workbook: exit status 0" status_is "$work/workbook" 0
  check "workbook: nothing left in the working folder" test -z "$(ls -A "$WINEPREFIX/drive_c/tmp-ü")"
  with_tmp "$work/workbook-no-tmp" 'C:\nicht-da' -q --xlsx book.xlsx mailer.log
  check "workbook, no temporary folder: exit status 216" status_is "$work/workbook-no-tmp" 216
  check "workbook, no temporary folder: the workbook named" grep -q 'bei Datei book.xlsx (ihr Arbeitsordner' "$work/workbook-no-tmp/.err"
  workbook_agrees() {
    local python=/usr/bin/python3 status=0
    [ -x "$python" ] || python=python3
    "$python" tests/xlsx/check_workbook.py "$work/workbook/book.xlsx" \
      "$work/workbook/out.csv" "$work/workbook/kosten.txt" \
      "$work/workbook/check" >"$work/workbook/check.txt" 2>&1 || status=$?
    # 77: no openpyxl here to read it with.
    [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || { cat "$work/workbook/check.txt"; false; }
  }
  check "workbook: agrees with the CSV and the report" workbook_agrees
  check "workbook: help offers it" sh -c "cd '$work' && '$wine' '$exe' --help </dev/null 2>/dev/null | grep -q 'eine Arbeitsmappe fuer die Tabellenkalkulation'"
else
  mkdir "$work/packed"
  cp "$examples/durvo.cfg" "$archives/mailer.log.gz" "$work/packed/"
  run "$work/packed" mailer.log.gz
  check "packed: exit status 1" status_is "$work/packed" 1
  check "packed: said on standard error" grep -q 'mailer.log.gz laesst sich nicht lesen: Gepackt: diese Ausgabe von durvo2 kann nicht entpacken' "$work/packed/.err"
  check "packed: no report" test ! -e "$work/packed/kosten.txt"
  check "packed: help says so" sh -c "cd '$work/packed' && '$wine' '$exe' --help </dev/null 2>/dev/null | grep -q 'liest keine gepackten Logs'"
  check "workbook: help says there is none" sh -c "cd '$work/packed' && '$wine' '$exe' --help </dev/null 2>/dev/null | grep -q 'schreibt keine Arbeitsmappen'"
fi

# Help answers at once.
mkdir "$work/help"
run "$work/help" --help
check "help: usage text" grep -q "^Aufruf: durvo2" "$work/help/.out"
check "help: no file touched" test -z "$(ls "$work/help")"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
