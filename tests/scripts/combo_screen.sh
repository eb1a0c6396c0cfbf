#!/usr/bin/env bash
# The combo screen: opened from the main menu, arranged on its own screen (keys and drags) and confirmed, the arrangement is
# stored and the next level's action button plays the moves in that order ("id" 3 1 4 2); arranged
# inside a level behind the COMBO button, the game is frozen while the screen is up, confirm
# resumes it and the hero plays the new order at once.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game alone combo_screen --scene MainMenu
cp "$work/alone.prefs.json" "$work/after.prefs.json"
run_game after combat_combo --scene GamePlay --level 0
run_game inlevel combo_screen_level --scene GamePlay --level 0

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace

def hero_ids(t, start=0):
    return [t[i]["value"] for i in t.where("anim", object="Hero", parameter="id") if i >= start]

def preview_ids(t):
    return [t[i]["value"] for i in t.where("anim", object="MoveSelection/PreviewStage/PreviewHero", parameter="id")]

# On its own screen.
t = Trace(os.path.join(sys.argv[2], "alone.jsonl"))
prefs = t.where("pref", key="comboArrangement")
assert [t[i]["value"] for i in prefs] == ["3142"], [t[i] for i in prefs]
refused = t.where("log", message="NoNext")
assert len(refused) == 1 and refused[0] < prefs[0], "the early confirm is refused and stores nothing"
assert t.where("show", object="MoveSelection/ComboCanvas/ComboUI/NoGoMsg")
assert preview_ids(t)[:5] == [3, 1, 4, 2, 0], f"the preview plays the arranged moves: {preview_ids(t)}"
assert t.where("log", message="Combo =3142")
combo = t.where("scene", name="ComboSelection")
assert len(combo) == 1 and combo[0] < refused[0], "the menu's combo button opens the screen"
menu = t.where("scene", name="MainMenu")
assert len(menu) == 2 and menu[1] > prefs[0], "confirm returns to the main menu"
print("combo screen: 3 1 (keys) 4 2 (drags) stored as 3142, back to the main menu")

# The next level plays the stored order.
t = Trace(os.path.join(sys.argv[2], "after.jsonl"))
assert hero_ids(t) == [3, 1, 4, 2, 0, 3, 0], f"ids {hero_ids(t)}"
print("in the level the action button plays 3 1 4 2")

# Inside a level.
t = Trace(os.path.join(sys.argv[2], "inlevel.jsonl"))
scales = [(i, t[i]["value"]) for i in t.where("timescale")]
opened = t.where("show", object="MoveSelection")
assert len(opened) == 2, "opened twice"
frozen = [i for i, v in scales if v == 0 and i < opened[0]]
assert frozen and frozen[-1] > t.where("timescale", value=1.0)[0], "the combo button freezes the game"
stored = t.where("pref", key="comboArrangement", value="4321")
assert len(stored) == 1
resumed = [i for i, v in scales if v == 1 and i > stored[0]]
assert resumed, "confirm resumes the game"
assert t[resumed[0]]["time"] == t[opened[0]]["time"], "no game time passes behind the screen"
assert preview_ids(t)[:5] == [4, 3, 2, 1, 0], f"the preview plays while the level is frozen: {preview_ids(t)}"
assert not [i for i in t.where("anim", object="Hero", parameter="id") if opened[0] < i < resumed[0]]
assert hero_ids(t, resumed[0])[:5] == [4, 3, 2, 1, 0], f"ids {hero_ids(t, resumed[0])}"
assert t.where("show", object="PlayerControls") and t.where("hide", object="PlayerControls")
# The second time: the back key leaves, the game resumes, nothing is stored.
second = [i for i, v in scales if i > opened[1]]
assert [t[i]["value"] for i in second] == [1.0], [t[i] for i in second]
assert t[second[0]]["frame"] > t[opened[1]]["frame"]
assert len(t.where("pref", key="comboArrangement")) == 2, "the first start's default, then 4321 only"
print("in the level: frozen behind the screen, 4 3 2 1 confirmed and played at once; back resumes")
PY
