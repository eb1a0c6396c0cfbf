#!/usr/bin/env bash
# Interleaved runs of the crowd fight against the peer engine's same scenario, one line per run,
# then the medians as a Markdown table.
#
#   bench/compare_crowd.sh CROWD_FIGHT PEER_RUN_SH [N:RUNS ...]
#
# e.g. bench/compare_crowd.sh build/release/crowd_fight ../shared/peers/godot-crowd/run.sh 10:5 100:5 1000:3 3000:3
# Each round runs every N whose run count is not yet reached, ours first, then the peer's.
set -euo pipefail
ours=$1
peer=$2
shift 2
crowd_sizes=("$@")
[ ${#crowd_sizes[@]} -gt 0 ] || crowd_sizes=(10:5 100:5 1000:3 3000:3)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
rounds=0
for s in "${crowd_sizes[@]}"; do rounds=$(( ${s#*:} > rounds ? ${s#*:} : rounds )); done
for ((r = 1; r <= rounds; ++r)); do
    for s in "${crowd_sizes[@]}"; do
        n=${s%%:*}
        [ "$r" -le "${s#*:}" ] || continue
        # Assigned first, so that a side that fails stops the comparison.
        line=$("$ours" "$n")
        echo "ours $line" | tee -a "$log"
        line=$("$peer" "$n")
        echo "peer $line" | tee -a "$log"
    done
done
python3 - "$log" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    side, *fields = line.split()
    f = dict(x.split("=", 1) for x in fields)
    runs.setdefault((int(f["N"]), side), []).append((float(f["ms_per_frame"]), f["enters"], f["exits"]))
print("| N | ours, ms per frame | peer, ms per frame | peer / ours | enters / exits (ours; peer) | runs |")
print("|---|---|---|---|---|---|")
for n in sorted({k[0] for k in runs}):
    o, p = runs.get((n, "ours"), []), runs.get((n, "peer"), [])
    if not o or not p:
        continue
    mo = statistics.median(x[0] for x in o)
    mp = statistics.median(x[0] for x in p)
    ev = lambda rs: ",".join(sorted({f"{e}/{x}" for _, e, x in rs}))
    print(f"| {n} | {mo:.3f} | {mp:.3f} | {mp / mo:.1f} | {ev(o)}; {ev(p)} | {len(o)} + {len(p)} |")
PY
