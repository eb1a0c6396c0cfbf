#!/usr/bin/env bash
# A run killed at any moment while saving leaves the preferences as the old or the new complete
# state, and the next start leaves no temporary file. 200 SIGKILLs at random moments.
set -euo pipefail
bin=$1
writer="$(dirname "$bin")/prefs_writer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/prefs.json"
runs=${PREFS_CRASH_RUNS:-200}
last=0
for ((i = 1; i <= runs; i++)); do
    "$writer" write "$file" 2>/dev/null &
    pid=$!
    # 0 to 20 ms: before the first write, in the middle of one, or between two.
    sleep "0.0$(printf '%02d' $((RANDOM % 20)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    n=$("$writer" check "$file" 2>"$work/check.err") || {
        echo "run $i: the file is damaged or a temporary file was left: $(cat "$work/check.err")"
        exit 1
    }
    [[ "$n" =~ ^[0-9]+$ ]] || { echo "run $i: the check printed \"$n\""; exit 1; }
    if ((n < last)); then
        echo "run $i: the state went back from $last to $n"
        exit 1
    fi
    last=$n
done
echo "prefs crash safety: $runs kills, last state $last"
