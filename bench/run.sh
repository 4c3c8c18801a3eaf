#!/usr/bin/env bash
# Times a whole durvo2 run on a large generated log against `wc -l` on the
# same log, and reports the ratio and the peak memory.
#
# usage: bench/run.sh [SIZE_MB]     (default 1024; needs about 3 x SIZE_MB
#                                     of free disk for log, index and report)
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024}
work=${BENCH_DIR:-build/bench}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target durvo2 >/dev/null

if [ ! -f "$work/mailer.log" ] || [ "$(cat "$work/size" 2>/dev/null)" != "$size" ]; then
  python3 bench/generate_log.py "$work" "$size"
  echo "$size" >"$work/size"
fi

cd "$work"
cat mailer.log >/dev/null  # both runs start from a warm page cache

now() { date +%s.%N; }
t0=$(now); wc -l mailer.log >/dev/null; t1=$(now)
/usr/bin/time -f '%M' -o time.txt ../durvo2 mailer.log </dev/null >console.txt
t2=$(now)

awk -v a="$t0" -v b="$t1" -v c="$t2" -v peak="$(tail -n 1 time.txt)" \
    -v calls="$(grep -c 'Kosten -->' kosten.txt)" 'BEGIN {
  wc = b - a; run = c - b;
  printf "wc -l:      %.2f s\n", wc;
  printf "durvo2:     %.2f s  (%d call entries)\n", run, calls;
  printf "ratio:      %.1f x wc -l\n", run / wc;
  printf "peak RSS:   %.1f MB\n", peak / 1024;
}'
