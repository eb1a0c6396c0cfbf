#!/usr/bin/env bash
# The skip button ends the opening mid-shot, clicked by name or pressed by its keys (Escape, the
# back key; Return, the focused button); the objective dialog follows at once and nothing of the
# cut scene comes back.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

fresh_prefs() {
    printf '{"values": {"TUTDone": {"int": 1}, "TermsShown": {"int": 1}, "userConsent": {"int": 1}}, "version": 1}\n' \
        > "$work/$1.prefs.json"
}
for run in button escape return played; do fresh_prefs "$run"; done
run_game button cutscene_skip_button --scene GamePlay --level 2
run_game escape cutscene_skip_escape --scene GamePlay --level 3
run_game return cutscene_skip_return --scene GamePlay --level 4
# Skipped, then played: the harbour's four thugs webbed as in hero_web_thugs count as kills.
{ printf 'wait 1\nclick CutSceneUI/SkipButton\n'; cat "$src/tests/scripts/hero_web_thugs.script"; } > "$work/played.script"
"$bin" --headless --scene GamePlay --level 4 --prefs "$work/played.prefs.json" --seed 1 --script "$work/played.script" \
    --trace "$work/played.jsonl"

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace

for run, level, at in (("button", 3, 6), ("escape", 4, 2), ("return", 5, 2)):
    t = Trace(os.path.join(sys.argv[2], run + ".jsonl"))
    over = t.at("hide", object="CutSceneUI")
    assert abs(t[over]["time"] - at) < 0.1, f"{run}: skipped when pressed, at {t[over]['time']}"
    t.at("hide", object=f"GameLevels/Level{level}/OpeningCutScene")
    dialog = t.at("show", over, object="GameManager/ObjectiveDLG")
    assert t[dialog]["frame"] == t[over]["frame"], run
    assert len(t.where("show", object="GameManager/ObjectiveDLG")) == 1, f"{run}: one briefing"
    assert len(t.where("show", object="CutSceneUI")) == 1, run
    last = [l["value"] for l in t.lines if l["type"] == "text" and l["object"] == "CutSceneUI/CutSceneText"][-1]
    assert last == "", f"{run}: the subtitle is cleared"

t = Trace(os.path.join(sys.argv[2], "button.jsonl"))
started = t.at("hide", t.at("show", object="GameManager/ObjectiveDLG"), object="GameManager/ObjectiveDLG")
assert not t.between("timescale", started + 1, len(t), value=0.0), "play is not frozen again"
t = Trace(os.path.join(sys.argv[2], "played.jsonl"))
over = t.at("hide", object="CutSceneUI")
assert not t.between("health", 0, over, object="Hero"), "nothing reaches the hero during the cut scene"
back = t.at("show", object="Hero")
assert t[back]["frame"] == t[over]["frame"], "the hero is back when the cut scene ends"
t.at("text", back, object="PlayerControls/KillLine/KillText", value="Kill 7 Thugs")
print("skip by name, Escape and Return; the level plays on after a skip")
PY
