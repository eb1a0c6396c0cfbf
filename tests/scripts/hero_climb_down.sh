#!/usr/bin/env bash
# The climb button starts a climb at a wall the hero stands facing; holding up climbs, with the
# "Climb" camera, letting go of the stick gives "ClimbFree"; climbing back down to the ground
# drops off at the bottom.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace hero_climb_down --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
hero = {"object": "Hero"}

started = t.at("hide", object="GameManager/ObjectiveDLG")
climbing = t.at("anim", started, parameter="isClimbing", value=True, **hero)
free = t.at("camera", climbing, state="ClimbFree")
up = t.at("camera", free, state="Climb")
drop = t.at("anim", up, parameter="ClimbOutID", value=2, **hero)
heights = [l["value"] for l in t.between("anim", climbing, drop, parameter="GroundDistance", **hero)]
assert max(heights) > 1, f"the hero climbed above a metre before coming down: {max(heights)}"
assert t[t.at("anim", drop, parameter="isClimbing", value=False, **hero)]["frame"] == t[drop]["frame"]
ended = t.at("anim", drop, parameter="ClimbOutID", value=0, **hero)
assert abs(t[ended]["time"] - t[drop]["time"] - 1) < 0.05, "the climb ends 1 s after the drop-off"
t.at("anim", drop, parameter="IsGrounded", value=True, **hero)
t.at("camera", drop, state="Default")
assert not t.where("anim", parameter="ClimbOutID", value=1), "a climb down never climbs out over the top"
print("climb and drop-off ok")
PY
