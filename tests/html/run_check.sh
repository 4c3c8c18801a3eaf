#!/bin/sh
# Runs durvo2 --html on a log in a scratch directory, the way a user would,
# and hands the page to check_page.py.
#
#   sh run_check.sh DURVO2 PYTHON WORKDIR TABLE LOG [OPTION...]
#
# WORKDIR is emptied first; the table goes in as durvo.cfg, the log under
# its own name, and the page, its screenshot and its PDF stay there to be
# looked at. PYTHON must be one that loads html5lib.
#
# Exit status: that of check_page.py (0, 1, or 77 to skip), or 1 when the
# run itself fails or leaves no page.
set -u

if [ "$#" -lt 5 ]; then
  printf 'usage: sh run_check.sh DURVO2 PYTHON WORKDIR TABLE LOG [OPTION...]\n' >&2
  exit 2
fi
durvo2=$1
python=$2
workdir=$3
table=$4
log=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$workdir" && mkdir -p "$workdir" || exit 1
cp "$table" "$workdir/durvo.cfg" || exit 1
log_name=$(basename "$log")
cp "$log" "$workdir/$log_name" || exit 1

cd "$workdir" || exit 1
"$durvo2" "$@" --html page.html "$log_name" </dev/null >listing.txt 2>errors.txt
status=$?
if [ "$status" -ne 0 ]; then
  printf 'FAIL: durvo2 %s --html page.html %s ended with status %s:\n' \
    "$*" "$log_name" "$status"
  cat errors.txt
  exit 1
fi
if [ ! -s page.html ] || [ -e page.html.durvo2-tmp ]; then
  printf 'FAIL: the run left no page, or its temporary file\n'
  ls -la
  exit 1
fi
exec "$python" "$here/check_page.py" page.html "$workdir"
