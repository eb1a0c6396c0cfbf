#!/usr/bin/env bash
# Failure: refusing the revive leads to the fail dialog; watching the rewarded video to the end
# revives once, and the next failure goes straight to the fail dialog.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

for flow in refuse revive; do
    run_game "$flow" "gameplay_fail_$flow" --scene GamePlay
done

python3 - "$src" "$work/refuse.jsonl" "$work/revive.jsonl" <<'PY'
import sys
from tracecheck import Trace

# Refused.
t = Trace(sys.argv[2])
death = t.at("log", message="Player Death")
offer = t.at("show", death, object="GameManager/RevivePanel")
assert t[offer]["time"] - t[death]["time"] >= 1.95, "the offer waits WaitBeforeLF"
frozen = t.at("timescale", offer, value=0.0)
declined = t.at("hide", frozen, object="GameManager/RevivePanel")
t.at("timescale", frozen + 1, value=1.0)
failed = t.at("show", declined, object="GameManager/LevelFailDLG")
t.at("ad", failed, call="showInterstitial", placement=1)
assert not t.where("ad", call="showRewardedVideo"), "no video when refused"
print("refused revive ok")

# Revived, then failed for good.
t = Trace(sys.argv[3])
death = t.at("log", message="Player Death")
offer = t.at("show", death, object="GameManager/RevivePanel")
video = t.at("ad", offer, call="showRewardedVideo", placement=2)
done = t.at("ad", video, call="rewardedVideoCompleted", placement=2)
revived = t.at("timescale", done, value=1.0)
hidden = t.at("hide", done, object="GameManager/RevivePanel")
failed = t.at("show", hidden, object="GameManager/LevelFailDLG")
assert t[failed]["time"] - t[revived]["time"] >= 2.9, "played on after the revive"
assert len(t.where("show", object="GameManager/RevivePanel")) == 1, "no second revive offer"
t.at("ad", failed, call="showInterstitial", placement=1)
print("revive then final failure ok")
PY
