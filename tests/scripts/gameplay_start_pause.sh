#!/usr/bin/env bash
# Start frozen behind the objective dialog and released by its start button; pause and resume.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_start_pause --scene GamePlay

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

frozen = t.at("timescale", value=0.0)
dialog = t.at("show", object="GameManager/ObjectiveDLG")
assert t[frozen]["frame"] == 1 and t[dialog]["frame"] == 1, "frozen from the first frame"
released = t.at("hide", dialog, object="GameManager/ObjectiveDLG")
assert t[released]["frame"] >= 120, "held for two real seconds"
assert t[released]["time"] < 0.05, "no game time passed behind the dialog"
unfrozen = t.at("timescale", frozen + 1, value=1.0)
assert t[unfrozen]["frame"] == t[released]["frame"], "the start button unfreezes, nothing earlier"
t.at("show", released, object="PlayerControls")

paused = t.at("timescale", released + 1, value=0.0)
t.at("show", paused - 1, object="GameManager/PauseDLG")
resumed = t.at("hide", paused, object="GameManager/PauseDLG")
back = t.at("timescale", resumed, value=1.0)
assert t[back]["frame"] - t[paused]["frame"] >= 60, "paused for a real second"
assert t[back]["time"] == t[paused]["time"], "no game time passed while paused"
print("start and pause flows ok")
PY
