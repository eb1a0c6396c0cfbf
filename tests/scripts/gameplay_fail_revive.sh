#!/usr/bin/env bash
# Failure: refusing the revive leads to the fail dialog; watching the rewarded video to the end
# revives once, and the next failure goes straight to the fail dialog.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for flow in refuse revive; do
    "$bin" --headless --scene GamePlay --prefs "$work/$flow.prefs.json" --seed 1 \
        --script "$src/tests/scripts/gameplay_fail_$flow.script" --trace "$work/$flow.jsonl"
done

python3 - "$work/refuse.jsonl" "$work/revive.jsonl" <<'PY'
import json, sys

def load(path):
    return [json.loads(l) for l in open(path)]

def at(lines, kind, start=0, **fields):
    for i in range(start, len(lines)):
        l = lines[i]
        if l["type"] == kind and all(l.get(k) == v for k, v in fields.items()):
            return i
    sys.exit(f"no {kind} {fields} after trace line {start}")

def where(lines, kind, **fields):
    return [i for i, l in enumerate(lines) if l["type"] == kind and all(l.get(k) == v for k, v in fields.items())]

# Refused.
t = load(sys.argv[1])
death = at(t, "log", message="Player Death")
offer = at(t, "show", death, object="GameManager/RevivePanel")
assert t[offer]["time"] - t[death]["time"] >= 1.95, "the offer waits WaitBeforeLF"
frozen = at(t, "timescale", offer, value=0.0)
declined = at(t, "hide", frozen, object="GameManager/RevivePanel")
at(t, "timescale", frozen + 1, value=1.0)
failed = at(t, "show", declined, object="GameManager/LevelFailDLG")
at(t, "ad", failed, call="showInterstitial", placement=1)
assert not where(t, "ad", call="showRewardedVideo"), "no video when refused"
print("refused revive ok")

# Revived, then failed for good.
t = load(sys.argv[2])
death = at(t, "log", message="Player Death")
offer = at(t, "show", death, object="GameManager/RevivePanel")
video = at(t, "ad", offer, call="showRewardedVideo", placement=2)
done = at(t, "ad", video, call="rewardedVideoCompleted", placement=2)
revived = at(t, "timescale", done, value=1.0)
hidden = at(t, "hide", done, object="GameManager/RevivePanel")
failed = at(t, "show", hidden, object="GameManager/LevelFailDLG")
assert t[failed]["time"] - t[revived]["time"] >= 2.9, "played on after the revive"
assert len(where(t, "show", object="GameManager/RevivePanel")) == 1, "no second revive offer"
at(t, "ad", failed, call="showInterstitial", placement=1)
print("revive then final failure ok")
PY
