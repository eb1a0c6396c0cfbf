#!/usr/bin/env bash
# Once play starts the objective sentences type into their panel, and the kill line counts down
# as the harbour's thugs fall to the web (the web-the-thugs run).
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace hero_web_thugs --scene GamePlay --level 4

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
t.at("show", started, object="PlayerControls/ObjectivePanel")
typed = [l for l in t.lines[started:] if l["type"] == "text" and l["object"] == "PlayerControls/ObjectivePanel/ObjectiveLine"]
assert typed and typed[0]["value"] == "T", typed[:2]
whole = [l["value"] for l in typed if l["value"] == "The harbour water is at your back."]
assert whole, "the first sentence is typed whole"
for a, b in zip(typed, typed[1:]):
    assert b["value"] == "" or b["value"].startswith(a["value"]) or len(b["value"]) == 1, (a, b)

kills = [l["value"] for l in t.lines if l["type"] == "text" and l["object"] == "PlayerControls/KillLine/KillText"]
# The line starts at "Kill 11 Thugs" (built so); each poll that finds fewer left writes it anew.
counted = [int(v.split()[1]) for v in kills]
assert all(b < a for a, b in zip(counted, counted[1:])), f"counts down: {kills}"
assert len(counted) >= 3 and counted[-1] == 7, f"one fewer per thug, four thugs: {kills}"
notes = t.where("show", object="PlayerControls/MSGPanel")
assert len(notes) >= 3, "a note for the kills"
print("objective sentences typed; kill line", " -> ".join(kills))
PY
