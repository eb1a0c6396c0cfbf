#!/usr/bin/env bash
# Start frozen behind the objective dialog and released by its start button; pause and resume.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --scene GamePlay --prefs "$work/prefs.json" --seed 1 \
    --script "$src/tests/scripts/gameplay_start_pause.script" --trace "$work/trace.jsonl"

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]

def at(kind, start=0, **fields):
    for i in range(start, len(lines)):
        l = lines[i]
        if l["type"] == kind and all(l.get(k) == v for k, v in fields.items()):
            return i
    sys.exit(f"no {kind} {fields} after trace line {start}")

frozen = at("timescale", value=0.0)
dialog = at("show", object="GameManager/ObjectiveDLG")
assert lines[frozen]["frame"] == 1 and lines[dialog]["frame"] == 1, "frozen from the first frame"
released = at("hide", dialog, object="GameManager/ObjectiveDLG")
assert lines[released]["frame"] >= 120, "held for two real seconds"
assert lines[released]["time"] < 0.05, "no game time passed behind the dialog"
unfrozen = at("timescale", frozen + 1, value=1.0)
assert lines[unfrozen]["frame"] == lines[released]["frame"], "the start button unfreezes, nothing earlier"
at("show", released, object="PlayerControls")

paused = at("timescale", released + 1, value=0.0)
at("show", paused - 1, object="GameManager/PauseDLG")
resumed = at("hide", paused, object="GameManager/PauseDLG")
back = at("timescale", resumed, value=1.0)
assert lines[back]["frame"] - lines[paused]["frame"] >= 60, "paused for a real second"
assert lines[back]["time"] == lines[paused]["time"], "no game time passed while paused"
print("start and pause flows ok")
PY
