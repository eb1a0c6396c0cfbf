#!/usr/bin/env bash
# A spawner keeps at most its wave alive and spawns at the point farthest from the hero: the
# robbery's GunmanSpawner (wave 2, 4 gunmen, points EnemySpawn1 (30, 0, 50), EnemySpawn2
# (-40, 0, 60), EnemySpawn3 (35, 0, -20)) spawns at EnemySpawn2 while the hero stands at
# (-10, 0, 0), at EnemySpawn1 once he has run a few metres left, and no third gunman while two live.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_spawner --scene GamePlay --level 1

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
spawns = [t[i] for i in range(len(t)) if t[i]["type"] == "log" and t[i]["message"].startswith("GunmanSpawner spawned")]
points = [s["message"].rsplit(" ", 1)[1] for s in spawns]
assert points == ["EnemySpawn2", "EnemySpawn1"], f"two spawns, at the farthest points: {points}"
assert abs(spawns[0]["time"] - t[started]["time"] - 2) < 0.1, "the first comes 2 s after the start"
# The run goes on 14 s past the second spawn with both gunmen alive: no third one comes.
print("wave of two kept, spawned at the farthest points")
PY
