#!/usr/bin/env bash
# Complete a level by kill reports: "MaxLevelPref" is written, the complete dialog and the
# interstitial at placement 1 follow. Restart from the complete dialog shows no interstitial;
# restart from the pause dialog does.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_complete --scene GamePlay

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
unlocked = t.at("pref", started, key="MaxLevelPref", value=1)
dialog = t.at("show", unlocked, object="GameManager/LevelCompleteDLG")
assert t[dialog]["time"] - t[unlocked]["time"] >= 1.95, "the dialog waits WaitBeforeLC"
t.at("pref", unlocked, key="levelCount", value=1)
advert = t.at("ad", dialog, call="showInterstitial", placement=1)
assert not t.between("ad", 0, advert), "no advert before the completion's"
assert not t.between("show", dialog, advert + 1, object="GameManager/RateUSDLG"), "no rate prompt on a first completion"

closed = t.at("ad", advert, call="interstitialClosed")
second = t.at("scene", closed, name="GamePlay")
assert not t.between("ad", closed + 1, second), "restart from the complete dialog shows no interstitial"

paused = t.at("show", second, object="GameManager/PauseDLG")
third = t.at("scene", paused, name="GamePlay")
assert [l["call"] for l in t.between("ad", paused, third)] == ["showInterstitial"], "restart from pause shows one"
assert t.between("ad", paused, third)[0]["placement"] == 1
print("completion and restart flows ok")
PY
