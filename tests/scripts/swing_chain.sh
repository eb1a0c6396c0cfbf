#!/usr/bin/env bash
# Chained swings: each press starts a swing ("doSwing", "Swing"), each swing ends in a fall
# ("FallingFromSwing") before the next press, and two swings carry the hero over 60 m from the
# start, the web drawn to the hook surfaces above.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace swing_chain --scene GamePlay --level 4

python3 - "$src" "$work/trace.jsonl" <<'PY'
import math, os, sys
from tracecheck import Trace
t = Trace(sys.argv[2])
hero = {"object": "Hero"}
presses = t.where("anim", parameter="doSwing", value=True, **hero)
assert len(presses) == 2, f"two swings: {len(presses)}"
ends = [i for i in range(len(t)) if t[i]["type"] == "log" and t[i]["message"].startswith("Swing ended at")]
assert len(ends) == 2, f"each swing ends: {len(ends)}"
for press, end in zip(presses, ends):
    assert press < end
    t.at("anim", press, parameter="Swing", value=True, **hero)
    assert t[t.at("anim", end, parameter="FallingFromSwing", value=True, **hero)]["frame"] == t[end]["frame"]
    assert t[t.at("anim", end, parameter="Swing", value=False, **hero)]["frame"] == t[end]["frame"]
assert ends[0] < presses[1], "the second swing starts in the first one's fall"
assert not t.between("anim", ends[0], presses[1], parameter="IsGrounded", value=True, **hero), "no landing between"
x, y, z = (float(v) for v in t[ends[-1]]["message"].split()[-3:])
travelled = math.hypot(x, z)
assert travelled >= 60, f"the swings carried the hero {travelled:.0f} m"
assert not t.where("log", message="Swing Ending on RayCast"), "nothing stood in the way"
print(f"two swings carried the hero {travelled:.0f} m")
PY
