#!/usr/bin/env bash
# A revive bought after the countdown ran out starts it again from the level's full time; the next
# time-out fails the level for good.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_timeout_revive --scene GamePlay --level 3

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
clock = "ObjectiveHUD/TimerPanel/TimerText"

first_out = t.at("text", object=clock, value="0 : 0")
offer = t.at("show", first_out, object="GameManager/RevivePanel")
done = t.at("ad", offer, call="rewardedVideoCompleted", placement=2)
again = t.at("text", done, object=clock, value="1 : 30")
second_out = t.at("text", again, object=clock, value="0 : 0")
assert t[second_out]["time"] - t[again]["time"] >= 89.9, "a full countdown after the revive"
assert not t.between("show", done, second_out, object="GameManager/LevelFailDLG"), "no failure while time is left"
failed = t.at("show", second_out, object="GameManager/LevelFailDLG")
assert len(t.where("show", object="GameManager/RevivePanel")) == 1, "no second revive offer"
t.at("ad", failed, call="showInterstitial", placement=1)
print("time-out revive ok")
PY
