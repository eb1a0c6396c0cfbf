#!/usr/bin/env bash
# The recorded play of each level (tests/replays/levelN.replay) still reaches what it reached when
# it was recorded (levelN.expected: the dialogs, the counters, the last frame). After a level
# changes, re-record with tests/replays/record.sh.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1
source "$src/tests/replays/replay.bash"

diverged=0
for replay in "$src"/tests/replays/level*.replay; do
    name=$(basename "$replay" .replay)
    if ! play_replay "$bin" "$replay" "$work" 2>"$work/$name.err"; then
        tail -5 "$work/$name.err"
        echo "replay $name did not play to its end"
        diverged=1
        continue
    fi
    python3 "$src/tests/replays/outcome.py" "$work/$name.jsonl" > "$work/$name.outcome"
    if ! diff -u "$src/tests/replays/$name.expected" "$work/$name.outcome" > "$work/$name.diff"; then
        cat "$work/$name.diff"
        echo "replay $name diverged from $name.expected (re-record with tests/replays/record.sh if the level changed)"
        diverged=1
    else
        echo "replay $name: $(head -n 1 "$work/$name.outcome")"
    fi
done
exit $diverged
