#!/usr/bin/env bash
# Rooftop zombies: they wake when the hero nears their street, walk up and bite; each dies on its
# third blow (100 health, 40 a blow), and its body is removed 4 s later.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game zombie boss_zombie --scene GamePlay --level 3

python3 - "$src" "$work/zombie.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
t.at("show", object="GameLevels/Level4/Zombie1")
bites = t.where("health", object="Hero")
assert bites, "the zombies bite"
for z in ("Zombie1", "Zombie2"):
    hits = [t.at("log", message=f"{z} hit, health {h}") for h in (60, 20, -20)]
    assert hits == sorted(hits)
    dead = t.where("log", message=f"Level4: {z} beaten")
    assert len(dead) == 1 and hits[1] < dead[0] and dead[0] - hits[2] <= 3, f"{z} dies on its third hit"
    assert len([i for i in t.where("log") if t[i]["message"].startswith(z + " hit")]) == 3
    removed = t.at("show", dead[0], object=f"GameLevels/Level4/{z}/Remover/Removed")
    assert abs(t[removed]["time"] - t[dead[0]]["time"] - 4) < 0.1, "removed 4 s after its death"
print("each zombie fell to its third blow")
PY
