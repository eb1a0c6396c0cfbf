#!/usr/bin/env bash
# Webbing thugs: the web button enters aim; a press with a thug under the crosshair shoots a web
# ball that binds it and counts it as a kill. The harbour's four thugs webbed, with no blow struck,
# are four of its 11: the finale is no longer won that way, its bosses and the rest still stand.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace hero_web_thugs --scene GamePlay --level 4

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
aim = t.at("camera", started, state="WebShootAim")
shots = t.where("anim", object="Hero", parameter="WebShoot", value=True)
assert len(shots) == 4, f"four web shots, one per thug: {len(shots)}"
assert all(s > aim for s in shots)
assert not t.between("camera", aim + 1, shots[-1], state="Default"), "aim holds through the shots"
assert not t.where("anim", object="Hero", parameter="WeakAttack"), "no blow is struck"
kills = [l["value"] for l in t.lines if l["type"] == "text" and l["object"] == "PlayerControls/KillLine/KillText"]
assert kills[-1] == "Kill 7 Thugs", f"four kills counted: {kills}"
assert t[len(t) - 1]["time"] - t[shots[-1]]["time"] > 3.5
assert not t.where("show", object="GameManager/LevelCompleteDLG"), "four webbed thugs do not win the finale"
assert not t.where("log", message="Player Death")
print("four thugs webbed, four kills of 11, the level goes on")
PY
