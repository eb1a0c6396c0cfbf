#!/usr/bin/env bash
# A first start of level index 0 (consent answered and the cut scene seen, no "TUTDone") runs the
# tutorial behind START, step by step as the player does each thing, and writes "TUTDone" at its
# end; a second start with the same preferences does not run it.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

printf '{\n  "values": {\n    "Cutscene": {\n      "int": 1\n    },\n    "TermsShown": {\n      "int": 1\n    },\n    "userConsent": {\n      "int": 1\n    }\n  },\n  "version": 1\n}\n' > "$work/first.prefs.json"
run_game first tutorial_first_run --scene GamePlay --level 0
cp "$work/first.prefs.json" "$work/second.prefs.json"
run_game second tutorial_second_start --scene GamePlay --level 0

python3 - "$src" "$work/first.jsonl" "$work/second.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
msg = "Tutorial/MSG/MSG_Txt"
hud = "PlayerControls/HUD/"

started = t.at("hide", object="GameManager/ObjectiveDLG")
assert not t.where("text", object=msg) or t.where("text", object=msg)[0] > started, "nothing before START"
for hidden in ["ObjectiveHUD/Navigator", hud + "RageBar", hud + "Jump", hud + "Swing", hud + "WebShoot",
               hud + "MoveStick", "GameLevels/Level1/StreetFight"]:
    assert not t.shown(hidden, t.at("show", started, object="TutorialArea/TutorialMarker")), hidden + " waits its turn"

# Each step: its control shows, then its message; the action hides the message.
steps = [("CameraTouchArea", "Drag across"), ("MoveStick", "Push the stick"), ("Jump", "Tap JUMP"),
         ("Climb", "Walk back to the brick wall"), ("CombatControls/MeleeControls/ActionButton", "Tap HIT"),
         ("CombatControls/MeleeControls/Attack1", "Tap JAB"), ("Swing", "Tap SWING")]
at = started
times = {}
for control, words in steps:
    shown = t.at("show", at, object=hud + control)
    line = t.at("text", shown, object=msg)
    assert t[line]["value"].startswith(words), (control, t[line]["value"])
    done = t.at("hide", line, object="Tutorial/MSG")
    times[control] = (t[line]["time"], t[done]["time"], line, done)
    at = done

# The drag must last 2 s of play; the stick's step goes on once the hero reaches the ring, and
# until then a hint says so.
ring = t.at("hide", started, object="TutorialArea/TutorialMarker")
assert times["MoveStick"][3] < ring < times["Jump"][2], "the ring reached after the push, before the jump step"
walk_hint = t.at("text", times["MoveStick"][2], object="Tutorial/Hint/HintText", value="Walk into the glowing ring.")
assert walk_hint < ring and not t.shown("Tutorial/Hint", times["Jump"][2])
look_start, look_done, _, _ = times["CameraTouchArea"]
assert look_done - look_start >= 1.99, "a drag of 2 seconds completes the camera step"
# The pause steps freeze with their message until the control is pressed.
for control in ["Jump", "CombatControls/MeleeControls/ActionButton"]:
    _, _, line, done = times[control]
    frozen = t.at("timescale", line, value=0.0)
    released = t.at("timescale", frozen, value=1.0)
    assert t[frozen]["frame"] == t[line]["frame"] and t[released]["frame"] == t[done]["frame"], control
    assert t[done]["frame"] - t[frozen]["frame"] >= 30, "frozen until the press"
t.at("anim", times["Jump"][3], object="Hero", parameter="Jump", value=True)
# The climb step goes on only after climbing out over the top of the wall.
_, climb_done, climb_line, climb_hide = times["Climb"]
out = t.at("anim", climb_line, object="Hero", parameter="ClimbOutID", value=1)
assert out < t.where("text", object=msg, value=t[t.at("text", climb_hide + 1, object=msg)]["value"])[0]
# Climbing, the message has gone: the hint says what is left to do until the climb-out.
hint = t.at("text", climb_hide - 2, object="Tutorial/Hint/HintText", value="Push the stick up to climb over the top.")
assert t[hint]["frame"] == t[climb_hide]["frame"] and t.shown("Tutorial/Hint", hint + 1)
assert not t.shown("Tutorial/Hint", times["CombatControls/MeleeControls/ActionButton"][2]), "gone with the next step"
t.at("anim", times["CombatControls/MeleeControls/ActionButton"][2], object="Hero", parameter="id", value=1)
t.at("anim", times["Swing"][2], object="Hero", parameter="doSwing", value=True)

done = t.where("pref", key="TUTDone")
assert len(done) == 1 and done[0] > times["Swing"][3], "TUTDone once, after the last step"
for back in ["GameLevels/Level1/StreetFight", "ObjectiveHUD/Navigator", "Tutorial/TutorialDone"]:
    t.at("show", times["Swing"][3], object=back)
word = t.at("show", times["Swing"][3], object="Tutorial/TutorialDone")
gone = t.at("hide", word, object="Tutorial/TutorialDone")
assert abs((t[gone]["frame"] - t[word]["frame"]) / 60 - 3) < 0.05, "the closing word goes after 3 real seconds"

again = Trace(sys.argv[3])
again.at("hide", object="GameManager/ObjectiveDLG")
assert not again.where("text", object=msg), "a second start shows no tutorial"
assert not again.where("show", object="Tutorial/MSG")
assert not again.where("pref", key="TUTDone")
assert not again.where("hide", object="GameLevels/Level1/StreetFight")
again.at("show", object="PlayerControls/HUD/CombatControls")
print("tutorial first run and second start ok")
PY
