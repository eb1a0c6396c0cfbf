#!/usr/bin/env bash
# The dialogs driven by keys alone, and the pause dialog's advert surviving the reload.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_keyboard --scene GamePlay

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
paused = t.at("show", started, object="GameManager/PauseDLG")
resumed = t.at("hide", paused, object="GameManager/PauseDLG")
assert t[resumed]["frame"] == t[paused]["frame"] + 1, "P pauses and P resumes"
again = t.at("show", resumed, object="GameManager/PauseDLG")
assert t[again]["time"] - t[resumed]["time"] >= 0.99, "Escape paused after a second of play"

advert = t.at("ad", again, call="showInterstitial", placement=1)
reload = t.at("scene", advert, name="GamePlay")
assert t[reload]["frame"] == t[advert]["frame"], "Tab and Return pressed RESTART"
closed = t.at("hide", reload, object="AdCard")
t.at("ad", closed, call="interstitialClosed", placement=1)
assert t[closed]["frame"] - t[advert]["frame"] >= 180, "the card stayed over the new level for its close delay"
restart_objective = t.at("show", reload, object="GameManager/ObjectiveDLG")
assert restart_objective < closed, "the objective dialog waited under the card"
begun = t.at("hide", closed, object="GameManager/ObjectiveDLG")
assert t[begun]["frame"] == t[closed]["frame"] + 1, "Space pressed START once the card was gone"

complete = t.at("show", begun, object="GameManager/LevelCompleteDLG")
card = t.at("ad", complete, call="showInterstitial", placement=1)
shut = t.at("hide", card, object="AdCard")
last = t.at("scene", shut, name="GamePlay")
assert not t.where("ad", call="showInterstitial")[2:], "no advert for Restart from the complete dialog"
assert t[last]["frame"] == t[shut]["frame"] + 1, "Down and Return pressed the complete dialog's RESTART"
print("keyboard flow ok")
PY
