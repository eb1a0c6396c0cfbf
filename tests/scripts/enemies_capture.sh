#!/usr/bin/env bash
# Arrests complete the capture level: two web shots, one at each robber, make them surrender (a
# web's 20 damage leaves a civilian standing), and the second arrest completes the mission.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_capture --scene GamePlay --level 1

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
shots = t.where("anim", object="Hero", parameter="WebShoot", value=True)
assert len(shots) == 2, f"two web shots: {len(shots)}"
second = t.at("health", started, object="GameLevels/Level2/Robber2", value=40.0)
first = t.at("health", started, object="GameLevels/Level2/Robber1", value=40.0)
assert second > shots[0] and first > shots[1], "each robber is hit by its shot"
complete = t.at("show", object="GameManager/LevelCompleteDLG")
assert complete > first, "not complete before the second arrest"
assert t[complete]["time"] - t[first]["time"] < 3, "the second arrest completes the level"
assert not t.where("log", message="Player Death")
print("two robbers webbed and arrested, capture level complete")
PY
