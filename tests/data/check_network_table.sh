#!/bin/sh
# The shipped table of local networks is what tools/network_centres.py
# makes of the published files in data/onb/, byte for byte.
# usage: check_network_table.sh SOURCE_DIR
set -eu
source_dir=$1
python=$(command -v python3 || true)
if [ -z "$python" ]; then
  echo "skip: no python3"
  exit 77
fi
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$python" "$source_dir/tools/network_centres.py" "$source_dir/data/onb" >"$made"
if cmp -s "$made" "$source_dir/data/ortsnetze.txt"; then
  echo "ok: data/ortsnetze.txt is the script's output"
else
  echo "data/ortsnetze.txt differs from what tools/network_centres.py makes:"
  diff "$source_dir/data/ortsnetze.txt" "$made" | head -20
  exit 1
fi
