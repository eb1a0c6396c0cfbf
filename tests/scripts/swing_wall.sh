#!/usr/bin/env bash
# A swing at a wall: "doSwing" and "Swing" at the press, the head probe's "Swing Ending on
# RayCast" and a climb at once; on the wall the HUD shows the climbing layout of the level (none
# on index 1; on index 3 the climb button, and the web button too with both sticks released).
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

for level in 1 3; do
    run_game "level$level" swing_wall --scene GamePlay --level "$level"
done

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace
hud = "PlayerControls/HUD/"
buttons = ["Climb", "WebShoot", "Swing", "Jump"]
hero = {"object": "Hero"}
held = {1: set(), 3: {"Climb"}}
released = {1: set(), 3: {"Climb", "WebShoot"}}
for level in (1, 3):
    t = Trace(os.path.join(sys.argv[2], f"level{level}.jsonl"))
    def last_line_of(frame):
        return max(i for i in range(len(t)) if t[i]["frame"] <= frame)
    def layout(i):
        return {b for b in buttons if t.shown(hud + b, i)}
    press = t.at("anim", 0, parameter="doSwing", value=True, **hero)
    assert t[t.at("anim", press, parameter="Swing", value=True, **hero)]["frame"] == t[press]["frame"]
    wall = t.at("log", press, message="Swing Ending on RayCast")
    assert t[wall]["time"] - t[press]["time"] < 2.5, "the wall stops the swing on its way"
    assert t[t.at("anim", wall, parameter="Swing", value=False, **hero)]["frame"] == t[wall]["frame"]
    climbing = t.at("anim", wall, parameter="isClimbing", value=True, **hero)
    assert t[climbing]["frame"] == t[wall]["frame"], f"level {level}: the swing ends as a climb"
    assert not t.between("log", press, climbing, message="Swing ended at 0"), "no normal end before the wall"
    free = t.at("camera", climbing, state="ClimbFree")
    got = layout(last_line_of(t[free]["frame"] + 2))
    assert got == released[level], f"level {level} climbing, sticks released: {sorted(got)}"
    up = t.at("camera", free, state="Climb")
    got = layout(last_line_of(t[up]["frame"] + 2))
    assert got == held[level], f"level {level} climbing with the stick held: {sorted(got)}"
print("swing into a wall ends as a climb ok")
PY
