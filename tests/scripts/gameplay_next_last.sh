#!/usr/bin/env bash
# Next on the last level reloads the gameplay scene on level index 4 again; completing the last
# level never writes "MaxLevelPref" and hides the next button.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --scene GamePlay --level 4 --prefs "$work/prefs.json" --seed 1 \
    --script "$src/tests/scripts/gameplay_next_last.script" --trace "$work/trace.jsonl"

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]

def at(kind, start=0, **fields):
    for i in range(start, len(lines)):
        l = lines[i]
        if l["type"] == kind and all(l.get(k) == v for k, v in fields.items()):
            return i
    sys.exit(f"no {kind} {fields} after trace line {start}")

def where(kind, **fields):
    return [i for i, l in enumerate(lines) if l["type"] == kind and all(l.get(k) == v for k, v in fields.items())]

levels = [(i, lines[i]["object"]) for i in where("show") if lines[i]["object"].startswith("GameLevels/Level")
          and lines[i]["object"].count("/") == 1]
scenes = where("scene", name="GamePlay")
assert len(scenes) == 2, f"loaded twice, saw {len(scenes)}"
assert [o for _, o in levels] == ["GameLevels/Level5", "GameLevels/Level5"], levels
assert levels[0][0] > scenes[0] and levels[1][0] > scenes[1]
at("hide", object="GameManager/LevelCompleteDLG/NextButton")
dialog = at("show", object="GameManager/LevelCompleteDLG")
assert dialog < scenes[1]
assert not where("pref", key="MaxLevelPref"), "the last level unlocks nothing"
print("next on the last level ok")
PY
