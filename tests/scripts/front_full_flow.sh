#!/usr/bin/env bash
# The whole first run as a player drives it, and the second run on the same preferences file:
# run 1 from the splash (the default scene) answers the consent question, picks the first level in
# the menu's carousel, skips its opening cut scene with SKIP part-way, and does the tutorial to
# "TUTDone"; run 2 is asked nothing, shows no cut scene and no tutorial.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_fresh flow front_full_flow_first
mv "$work/flow.jsonl" "$work/first.jsonl"
run_fresh flow front_full_flow_second
mv "$work/flow.jsonl" "$work/second.jsonl"

python3 - "$src" "$work/first.jsonl" "$work/second.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
msg = "Tutorial/MSG/MSG_Txt"
hud = "PlayerControls/HUD/"

splash = t.at("scene", name="Splash", index=0)
asked = t.at("show", splash, object="Splash/TermsPanel")
yes = t.at("pref", asked, key="userConsent", value=1)
menu = t.at("scene", yes, name="MainMenu", index=2)
opened = t.at("show", menu, object="MainMenu/LevelSelection")
played = t.at("log", opened, message="lvl0")
level = t.at("scene", played, name="GamePlay")
t.at("show", level, object="GameLevels/Level1")

# The opening cut scene types its lines letter by letter; SKIP ends it part-way.
opening = t.at("show", level, object="CutSceneUI")
over = t.at("hide", opening, object="CutSceneUI")
typed = [l["value"] for l in t.lines[opening:over] if l["type"] == "text" and l["object"] == "CutSceneUI/CutSceneText"]
line = "Downtown, 9:40 PM. The Fifth Street gang owns these blocks now."
assert line in typed and line[:1] in typed and line[:2] in typed, typed[:3]
assert 5.5 < t[over]["time"] - t[level]["time"] < 6.5, "SKIP ended it, not its own end"
t.at("pref", opening, key="Cutscene", value=1)
dialog = t.at("show", over, object="GameManager/ObjectiveDLG")

# START runs the tutorial, each step's control then its message, each hidden by the player's act.
started = t.at("hide", dialog, object="GameManager/ObjectiveDLG")
at = started
for control, words in [("CameraTouchArea", "Drag across"), ("MoveStick", "Push the stick"), ("Jump", "Tap JUMP"),
                       ("Climb", "Walk back to the brick wall"), ("CombatControls/MeleeControls/ActionButton", "Tap HIT"),
                       ("CombatControls/MeleeControls/Attack1", "Tap JAB"), ("Swing", "Tap SWING")]:
    shown = t.at("show", at, object=hud + control)
    text = t.at("text", shown, object=msg)
    assert t[text]["value"].startswith(words), (control, t[text]["value"])
    at = t.at("hide", text, object="Tutorial/MSG")
done = t.at("pref", at, key="TUTDone", value=1)
t.at("show", at, object="Tutorial/TutorialDone")
assert t.where("scene")[-1] == level

s = Trace(sys.argv[3])
assert not s.where("show", object="Splash/TermsPanel"), "the second run asks nothing"
assert not s.where("pref", key="userConsent"), "the stored answer stays"
menu = s.at("scene", name="MainMenu")
level = s.at("scene", s.at("log", menu, message="lvl0"), name="GamePlay")
assert not s.where("show", object="CutSceneUI"), "the opening cut scene plays once"
assert not s.where("text", object="CutSceneUI/CutSceneText")
dialog = s.at("show", level, object="GameManager/ObjectiveDLG")
started = s.at("hide", dialog, object="GameManager/ObjectiveDLG")
assert not s.where("show", object="Tutorial/MSG") and not s.where("text", object=msg), "no tutorial"
assert not s.where("pref", key="TUTDone") and not s.where("pref", key="Cutscene")
s.at("show", started, object="PlayerControls/HUD/CombatControls")
print("first run from the splash to TUTDone, second run straight to the level ok")
PY
