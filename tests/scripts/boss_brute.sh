#!/usr/bin/env bash
# The fighter beaten below 30 becomes the brute, which the hero's lock-on then holds.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game brute boss_brute --scene GamePlay --level 4

python3 - "$src" "$work/brute.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
hit = t.at("health", object="GameLevels/Level5/Fighter", value=25.0)
shown = t.at("show", hit, object="Brute")
assert t[shown]["frame"] - t[hit]["frame"] <= 1
t.at("log", hit, message="Fighter turned into Brute")
locks = t.where("log", message="Lock-on: Brute")
assert len(locks) == 1 and locks[0] > shown, f"the lock-on takes the brute and keeps it: {locks}"
assert not t.between("health", hit + 1, len(t), object="GameLevels/Level5/Fighter"), "the fighter is gone"
print("fighter turned into the brute, locked on")
PY
