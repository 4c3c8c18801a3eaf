#!/usr/bin/env bash
# Times a whole durvo2 run on large generated logs against two yardsticks
# on the same log: `wc -l` (the log read once, nothing more) and
# durvo_floor (the least I/O the design allows: the log read once, the
# index written and read back, one write() per report piece). Medians of
# ROUNDS rounds, each round timing all three back to back, with the user
# and system time of durvo2 beside its wall time.
#
# Three shapes of log (see bench/generate_log.py), timed one after the
# other in one sitting: "mixed", a Dialling line in seven, a third of them
# connected; "dense", three dial-outs for every connected call, many of
# them foreign; and "real", a mailer's day as its log has it, where most
# lines are notes, failed dial-outs and session chatter that the scan only
# passes over.
#
# usage: bench/run.sh [SIZE_MB]      (default 300)
#   ROUNDS=5             rounds to take the medians over
#   SHAPES="mixed dense real" the shapes to time
#   BENCH_DIR=build/bench  the log of each size and shape is generated
#                          once, into BENCH_DIR/log-<SIZE>mb (mixed) or
#                          BENCH_DIR/log-<SIZE>mb-<SHAPE>, and kept
#
# The index size for the floor is the four log lines (CR LF) of every
# connected call, counted by bench/generate_log.py into index_bytes: the
# run itself leaves delme.txt empty, so it cannot be measured afterwards.
#
# Profiling, in the log's directory (durvo.cfg lies there):
#   perf record -g ../../durvo2 mailer.log </dev/null >console.txt
#   perf report
#   strace -c -f ../../durvo2 mailer.log </dev/null >console.txt
# durvo2 has no switch to time its passes alone; the split between the scan
# into the index and the report pass is read from `perf report` (the
# callers of ExtractCalls against the rest) or from the timestamps of
# `strace -r` (the first read of delme.txt starts the second pass).
set -euo pipefail
export LC_ALL=C  # a decimal point in $EPOCHREALTIME and awk, whatever the locale
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-300}
rounds=${ROUNDS:-5}
cd "$root"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target durvo2 durvo_floor >/dev/null
# DURVO2=path times another build of the tool (an older commit, say)
# against the same log and floor.
durvo2=${DURVO2:-$root/build/durvo2}
floor=$root/build/bench/durvo_floor

mkdir -p "${BENCH_DIR:-build/bench}"
bench_dir=$(cd "${BENCH_DIR:-build/bench}" && pwd)

if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh needs /usr/bin/time (Debian package time)" >&2
  exit 1
fi

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bench_shape() {
  local shape=$1 work
  work=$bench_dir/log-${size}mb
  [ "$shape" = mixed ] || work=$work-$shape
  # A changed generator makes a new log.
  local stamp
  stamp="$size $shape $(cksum <"$root/bench/generate_log.py")"
  if [ "$(cat "$work/stamp" 2>/dev/null)" != "$stamp" ]; then
    python3 "$root/bench/generate_log.py" "$work" "$size" "$shape"
    echo "$stamp" >"$work/stamp"
  fi
  mkdir -p "$work/scratch"
  cd "$work"
  local index_bytes
  index_bytes=$(cat index_bytes)

  cat mailer.log >/dev/null  # every run starts from a warm page cache

  local wc_s=() run_s=() user_s=() sys_s=() floor_s=() peak_kb=0 round
  for ((round = 1; round <= rounds; round++)); do
    local t0 t1 t2
    t0=$EPOCHREALTIME
    wc -l mailer.log >/dev/null
    t1=$EPOCHREALTIME
    # The warnings about missing area codes go to a file, not the screen.
    if ! /usr/bin/time -f '%U %S %M' -o time.txt "$durvo2" mailer.log \
        </dev/null >console.txt 2>warnings.txt; then
      echo "durvo2 failed in round $round; see $work/warnings.txt" >&2
      exit 1
    fi
    t2=$EPOCHREALTIME
    "$floor" mailer.log kosten.txt "$index_bytes" scratch 2>floor.txt

    wc_s+=("$(elapsed "$t0" "$t1")")
    run_s+=("$(elapsed "$t1" "$t2")")
    read -r user sys kb < <(tail -n 1 time.txt)
    user_s+=("$user")
    sys_s+=("$sys")
    if ((kb > peak_kb)); then peak_kb=$kb; fi
    floor_s+=("$(awk '$1 == "total" { print $2 }' floor.txt)")
    echo "$shape round $round/$rounds: wc -l ${wc_s[-1]} s," \
         "durvo2 ${run_s[-1]} s (user $user s, sys $sys s)," \
         "floor ${floor_s[-1]} s" >&2
  done

  local entries notices
  entries=$(grep -ac 'Kosten -->' kosten.txt || true)
  notices=$(grep -ac '^!!! Die Vorwahl' kosten.txt || true)
  awk -v wc="$(median "${wc_s[@]}")" -v run="$(median "${run_s[@]}")" \
      -v user="$(median "${user_s[@]}")" -v sys="$(median "${sys_s[@]}")" \
      -v floor="$(median "${floor_s[@]}")" -v peak="$peak_kb" \
      -v mb="$size" -v rounds="$rounds" -v shape="$shape" 'BEGIN {
    printf "log %d MB, shape %s, medians of %d rounds\n", mb, shape, rounds;
    printf "wc -l:          %8.3f s\n", wc;
    printf "floor:          %8.3f s\n", floor;
    printf "durvo2:         %8.3f s  (user %.3f s, sys %.3f s)\n", run, user, sys;
    printf "durvo2 / wc -l: %8.1f x\n", run / wc;
    printf "durvo2 / floor: %8.1f x\n", run / floor;
    printf "durvo2 peak RSS: %7.1f MB\n", peak / 1024;
  }'
  echo "call entries:   $entries  (and $notices missing-code notices;" \
       "$(cat connected_calls) connected calls in the log)"
  echo "floor, last round:"
  grep -v '^total' floor.txt | sed 's/^/  /'
}

for shape in ${SHAPES:-mixed dense real}; do
  bench_shape "$shape"
  echo
done
