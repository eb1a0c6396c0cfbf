#!/usr/bin/env bash
# Re-records every level replay after the levels changed, and writes what each is expected to reach:
#   tests/replays/record.sh [BUILD-DIR]      (default build/release, configured and built first)
# Every level is played by its bot (tests/bots, levelN_complete), which finds its way by what it
# sees, so a redesigned level needs no new play. Each play is recorded with --record into
# levelN.replay, replayed, and the replay's outcome (tests/replays/outcome.py) written to
# levelN.expected. Check the new .expected files before committing them: they are what
# ./run-tests holds the replays to.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/replay.bash"
# The default build is brought up to date first, so one command works from a clean tree.
if [ $# -eq 0 ]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j 8 --target skyline skyline_bots >/dev/null)
fi

returning_player() {
    printf '{"values": {"Cutscene": {"int": 1}, "TUTDone": {"int": 1}, "TermsShown": {"int": 1}, "userConsent": {"int": 1}}, "version": 1}\n' > "$1"
}

for n in 0 1 2 3 4; do
    returning_player "$work/bot$n.prefs.json"
    "$build/skyline_bots" --bot "level${n}_complete" --prefs "$work/bot$n.prefs.json" --trace "$work/bot$n.jsonl" \
        --record "$here/level$n.replay"
done
for n in 0 1 2 3 4; do
    play_replay "$build/skyline" "$here/level$n.replay" "$work" 2>/dev/null
    python3 "$here/outcome.py" "$work/level$n.jsonl" > "$here/level$n.expected"
    echo "level$n: $(head -n 1 "$here/level$n.expected")"
done
