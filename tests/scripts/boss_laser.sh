#!/usr/bin/env bash
# The laser boss: below 20 health it opens the dodge prompt, dashes, winds up and fires its beam
# once. A dive on the shown swipe leaves the hero's health as it was; an ignored prompt costs him
# the beam's 100.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game dodge boss_laser_dodge --scene GamePlay --level 4
run_game ignored boss_laser_ignored --scene GamePlay --level 4

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace
beam = "GameLevels/Level5/LaserBoss/LaserBeam"
for name in ("dodge", "ignored"):
    t = Trace(os.path.join(sys.argv[2], name + ".jsonl"))
    hit = t.at("health", object="GameLevels/Level5/LaserBoss", value=15.0)
    shown = t.where("show", object=beam)
    assert len(shown) == 1, f"{name}: the beam fires once: {shown}"
    assert shown[0] > hit
    wind_up = t[shown[0]]["time"] - t[hit]["time"]
    assert 0.8 < wind_up < 1.2, f"{name}: the beam fires after its wind-up, {wind_up} s"
    hero = t.where("health", object="Hero")
    if name == "dodge":
        dive = t.at("anim", hit, object="Hero", parameter="DiveRight", value=True)
        assert dive < shown[0], "the dive comes before the beam"
        t.at("hide", shown[0], object=beam)
        assert not hero, f"the dodged beam leaves the hero's health unchanged: {[t[i] for i in hero]}"
    else:
        assert not t.where("anim", object="Hero", parameter="DiveRight")
        struck = t.at("health", shown[0], object="Hero", value=0.0)
        assert t[struck]["frame"] - t[shown[0]]["frame"] <= 2, "the beam strikes at once"
        assert hero == [struck], "the beam alone hurts him"
print("laser dodged and taken")
PY
