#!/usr/bin/env bash
# Arrests and kills complete the kill-and-capture level: a web makes the docks' boss surrender
# (the arrest), a web each brings two of his gunmen down while a third, who has seen the hero,
# shoots at him. The first kill lets the runner out: he dashes for the west gate past the hero,
# who catches him there; the runner turns to fight, and beaten on his road (a combat area, the
# fists out) he is the third kill, which completes the mission.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_kill_capture --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
shots = t.where("anim", object="Hero", parameter="WebShoot", value=True)
assert len(shots) == 3, f"three web shots: {len(shots)}"
arrest = t.at("health", shots[0], object="GameLevels/Level3/Boss", value=40.0)
kill1 = t.at("health", shots[1], object="GameLevels/Level3/Gunman1", value=0.0)
t.at("hide", kill1, object="GameLevels/Level3/Gunman1/HealthBG")
kill2 = t.at("health", shots[2], object="GameLevels/Level3/Gunman3", value=0.0)
assert arrest < shots[1] and kill1 < shots[2], "each shot meets its man"
assert t.where("health", object="Hero"), "the patrolling gunman shoots meanwhile"
out = t.at("log", message="Runner breaks for the getaway")
assert t[out]["frame"] == t[kill1]["frame"], "the first kill lets the runner out"
caught = t.at("log", out, message="Runner caught: he turns to fight")
assert 2 < t[caught]["time"] - t[out]["time"] < 4, "he runs past the start, 14 m from where he broke out"
fight = t.at("show", caught, object="PlayerControls/HUD/CombatControls")
blows = [l["value"] for l in t.between("health", fight, len(t)) if l["object"] == "Runner"]
assert blows[:4] == [80.0, 60.0, 40.0, 20.0] and blows[-1] == 0.0, f"beaten: {blows}"
beaten = t.at("log", fight, message="Runner beaten")
assert not t.where("log", message="Level-Fail"), "he never reached the gate"
complete = t.at("show", object="GameManager/LevelCompleteDLG")
assert complete > beaten and complete > kill2, "not complete before the third kill"
assert t[complete]["time"] - t[beaten]["time"] < 3, "the runner, the third kill, completes the level"
assert not t.where("log", message="Player Death")
assert not t.where("show", object="GameManager/RevivePanel")
print("boss arrested, two gunmen down, the runner caught and beaten, kill-and-capture level complete")
PY
