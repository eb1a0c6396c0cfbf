#!/usr/bin/env bash
# From empty preferences: the splash and its consent question, the menu, level index 0, and there
# the opening cut scene before the objective dialog, then the tutorial before the objectives.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_fresh trace cutscene_from_splash

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

t.at("pref", key="userConsent", value=1)
level = t.at("scene", name="GamePlay")
opening = t.at("show", level, object="CutSceneUI")
t.at("pref", opening, key="Cutscene", value=1)
first = [l["value"] for l in t.lines[opening:] if l["type"] == "text" and l["object"] == "CutSceneUI/CutSceneText"]
assert "Downtown, 9:40 PM. The Fifth Street gang owns these blocks now." in first, first[-3:]
over = t.at("hide", opening, object="CutSceneUI")
assert 2.9 < t[over]["time"] - t[level]["time"] < 3.4, "Escape skipped it"
dialog = t.at("show", over, object="GameManager/ObjectiveDLG")
assert t[dialog]["frame"] == t[over]["frame"]
started = t.at("hide", dialog, object="GameManager/ObjectiveDLG")
t.at("show", started, object="Tutorial/MSG")
assert not t.between("show", started, len(t), object="PlayerControls/ObjectivePanel"), "the tutorial comes first"
print("splash, consent, menu, opening cut scene, dialog, tutorial")
PY
