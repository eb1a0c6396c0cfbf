#!/usr/bin/env bash
# The docks' runner left alone gets away: the first kill lets him out, he runs the road west past
# the start (the hero has stepped off it) to the west gate, and reaching it fails the level.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_runner_escape --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

kill = t.at("health", object="GameLevels/Level3/Gunman3", value=0.0)
out = t.at("log", message="Runner breaks for the getaway")
assert t[out]["frame"] == t[kill]["frame"], "the first kill lets the runner out"
assert not t.where("log", message="Runner caught: he turns to fight"), "nobody caught him"
offer = t.at("show", out, object="GameManager/RevivePanel")
# 66 m of road at 5 m/s, then the game manager's 2 s before the offer.
assert 13 < t[offer]["time"] - t[out]["time"] < 17, f"he got away after {t[offer]['time'] - t[out]['time']} s"
assert not t.where("show", object="GameManager/LevelCompleteDLG")
assert not t.where("log", message="Player Death"), "the level failed, the hero did not die"
print("the runner reached the west gate: level failed")
PY
