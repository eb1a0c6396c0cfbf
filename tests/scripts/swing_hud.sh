#!/usr/bin/env bash
# On each level index the HUD shows the movement buttons its table gives on the ground, while
# swinging and in the air after a swing; on the streets (index 0) the start lies in a combat area,
# so the HUD starts in combat mode and leaves it as the hero steps out.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

for level in 0 1 2 3 4; do
    run_game "level$level" swing_hud --scene GamePlay --level "$level"
done

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace
hud = "PlayerControls/HUD/"
buttons = ["Climb", "WebShoot", "Swing", "Jump"]
ground = {0: {"Swing", "Jump"}}
swinging = {4: set()}
air = {4: {"Swing"}}
for level in range(5):
    t = Trace(os.path.join(sys.argv[2], f"level{level}.jsonl"))
    def last_line_of(frame):
        return max(i for i in range(len(t)) if t[i]["frame"] <= frame)
    def layout(i):
        return {b for b in buttons if t.shown(hud + b, i)}
    started = t.at("hide", object="GameManager/ObjectiveDLG")
    if level == 0:
        entered = last_line_of(t[t.at("camera", started, state="Combat")]["frame"])
        assert t.shown(hud + "CombatControls", entered), "the streets start in their fight: combat mode"
        assert layout(entered) == set(), f"combat mode hides the movement buttons: {layout(entered)}"
        left = last_line_of(t[t.at("hide", entered, object=hud + "CombatControls")]["frame"])
        assert layout(left) == ground[0], f"out of the fight the ground layout is back: {layout(left)}"
    press = t.at("anim", started, parameter="doSwing", value=True, object="Hero")
    ended = next(i for i in range(press, len(t)) if t[i]["type"] == "log" and t[i]["message"].startswith("Swing ended at"))
    cases = [("on the ground", last_line_of(t[press]["frame"] - 1), ground.get(level, {"WebShoot", "Swing", "Jump"})),
             ("swinging", last_line_of(t[ended]["frame"] - 1), swinging.get(level, {"Swing"})),
             ("in the air", last_line_of(t[ended]["frame"] + 3), air.get(level, set()))]
    for what, i, want in cases:
        got = layout(i)
        assert got == want, f"level {level} {what}: {sorted(got)}, not {sorted(want)}"
    assert not t.shown(hud + "CombatControls", press), f"level {level}: no combat mode outside the fights"
print("HUD layouts by level ok")
PY
