#!/usr/bin/env bash
# The spin and the blast fire once each, the first time their boss's health is below the threshold:
# the spin's ring and its three lightning stages show once and the circling boss's lightning costs
# the hero 25; the enraged boss's glow shows once and its blast costs him 20 from 38 m away.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game spin boss_spin --scene GamePlay --level 4
run_game rage boss_rage --scene GamePlay --level 4

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace
t = Trace(os.path.join(sys.argv[2], "spin.jsonl"))
hit = t.at("health", object="GameLevels/Level5/SpinBoss", value=45.0)
ring = t.where("show", object="SpinRing")
assert len(ring) == 1 and t[ring[0]]["frame"] - t[hit]["frame"] <= 1, f"the spin starts at once: {ring}"
stages = [t.where("show", object=f"SpinPivot/Seat/SpinBoss/Lightning{n}") for n in (1, 2, 3)]
assert all(len(s) == 1 for s in stages), f"each lightning stage once: {stages}"
assert t[stages[1][0]]["time"] - t[stages[0][0]]["time"] > 0.9
t.at("health", stages[0][0], object="Hero", value=75.0)
second = t.at("health", hit + 1, value=35.0)
assert not t.between("show", second, len(t), object="SpinRing"), "no second spin"

t = Trace(os.path.join(sys.argv[2], "rage.jsonl"))
hit = t.at("health", object="GameLevels/Level5/RageBoss", value=15.0)
glow = t.where("show", object="GameLevels/Level5/RageBoss/RageGlow")
assert len(glow) == 1 and glow[0] > hit, f"the blast once: {glow}"
blast = t.at("health", hit, object="Hero", value=80.0)
assert t[blast]["frame"] - t[hit]["frame"] <= 30, "the blast follows the threshold"
t.at("health", hit + 1, object="GameLevels/Level5/RageBoss", value=10.0)
assert len(t.where("health", object="Hero")) == 1, "one blast, nothing more"
print("spin and blast each once")
PY
