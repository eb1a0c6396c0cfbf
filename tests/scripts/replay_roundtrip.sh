#!/usr/bin/env bash
# A recorded play replays into the same trace, byte for byte: existing scripts are played with
# --record (clicks, taps and timed axes, camera axes, a swipe, the revive's advert, console
# reports), then the recordings are played from the same preferences and seed.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

# check NAME LEVEL [SCRIPT-FILE]: records tests/scripts/NAME.script (or the file), replays, compares.
check() {
    local script=$1 level=$2 file=${3:-$src/tests/scripts/$1.script}
    returning_player "$work/$script.prefs.json"
    cp "$work/$script.prefs.json" "$work/$script.replay.prefs.json"
    "$bin" --headless --scene GamePlay --level "$level" --prefs "$work/$script.prefs.json" --seed 1 \
        --script "$file" --trace "$work/$script.jsonl" --record "$work/$script.recorded"
    "$bin" --headless --scene GamePlay --level "$level" --prefs "$work/$script.replay.prefs.json" --seed 1 \
        --script "$work/$script.recorded" --trace "$work/$script.replay.jsonl"
    if ! cmp "$work/$script.jsonl" "$work/$script.replay.jsonl"; then
        diff "$work/$script.jsonl" "$work/$script.replay.jsonl" | head -20
        echo "the replay of $script diverged"
        exit 1
    fi
    # The header states how to replay it.
    grep -q "^# Replay: skyline --headless --scene GamePlay --level $level --seed 1 " "$work/$script.recorded"
    grep -q '^# start-prefs: {.*"TUTDone"' "$work/$script.recorded"
    tail -n 1 "$work/$script.recorded" | grep -qx quit
    echo "$script: the replay matches"
}

check combat_combo 0
check combat_brawler_stone 0
check hero_web_thugs 4
check boss_laser_dodge 4
check gameplay_fail_revive 0
# Keys: the objective dialog started by Return, a pause and a resume by key, a tap and a look.
cat > "$work/keys.script" <<'KEYS'
waitreal 0.2
key return
waitreal 0.5
key p
waitreal 0.3
key escape
waitreal 0.3
tap Jump
look 30 -2
waitreal 0.5
KEYS
check keys 0 "$work/keys.script"
grep -qx "key return" "$work/keys.recorded"
grep -qx "release Jump" "$work/keys.recorded"
grep -qx "look 30 -2" "$work/keys.recorded"

# The recording of the timed axis holds it, then lets it go, by frames.
grep -qx "axis Vertical 1" "$work/combat_brawler_stone.recorded"
grep -qx "axis Vertical 0" "$work/combat_brawler_stone.recorded"
! grep -q " for \|wait [0-9.]*s\?$\|waitreal" "$work/combat_brawler_stone.recorded"
