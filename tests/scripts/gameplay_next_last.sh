#!/usr/bin/env bash
# Next on the last level reloads the gameplay scene on level index 4 again; completing the last
# level never writes "MaxLevelPref" and hides the next button.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_next_last --scene GamePlay --level 4

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

levels = [(i, t[i]["object"]) for i in t.where("show") if t[i]["object"].startswith("GameLevels/Level")
          and t[i]["object"].count("/") == 1]
scenes = t.where("scene", name="GamePlay")
assert len(scenes) == 2, f"loaded twice, saw {len(scenes)}"
assert [o for _, o in levels] == ["GameLevels/Level5", "GameLevels/Level5"], levels
assert levels[0][0] > scenes[0] and levels[1][0] > scenes[1]
t.at("hide", object="GameManager/LevelCompleteDLG/NextButton")
dialog = t.at("show", object="GameManager/LevelCompleteDLG")
assert dialog < scenes[1]
assert not t.where("pref", key="MaxLevelPref"), "the last level unlocks nothing"
print("next on the last level ok")
PY
