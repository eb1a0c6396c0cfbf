#!/usr/bin/env bash
# Arrests and kills complete the kill-and-capture level: a web makes the docks' boss surrender
# (the arrest), and a web each brings two of his gunmen down (the kills) while a third, who has
# seen the hero, shoots at him; the last of the three completes the mission.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_kill_capture --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tests", "scripts"))
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
shots = t.where("anim", object="Hero", parameter="WebShoot", value=True)
assert len(shots) == 3, f"three web shots: {len(shots)}"
arrest = t.at("health", shots[0], object="GameLevels/Level3/Boss", value=40.0)
kill1 = t.at("health", shots[1], object="GameLevels/Level3/Gunman3", value=0.0)
t.at("hide", kill1, object="GameLevels/Level3/Gunman3/HealthBG")
kill2 = t.at("health", shots[2], object="GameLevels/Level3/Gunman1", value=0.0)
assert arrest < shots[1] and kill1 < shots[2], "each shot meets its man"
assert t.where("health", object="Hero"), "the patrolling gunman shoots meanwhile"
complete = t.at("show", object="GameManager/LevelCompleteDLG")
assert complete > kill2, "not complete before the second kill"
assert t[complete]["time"] - t[kill2]["time"] < 3, "the second kill completes the level"
assert not t.where("log", message="Player Death")
print("boss arrested, two gunmen down, kill-and-capture level complete")
PY
