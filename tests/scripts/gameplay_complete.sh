#!/usr/bin/env bash
# Complete a level by kill reports: "MaxLevelPref" is written, the complete dialog and the
# interstitial at placement 1 follow. Restart from the complete dialog shows no interstitial;
# restart from the pause dialog does.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --scene GamePlay --prefs "$work/prefs.json" --seed 1 \
    --script "$src/tests/scripts/gameplay_complete.script" --trace "$work/trace.jsonl"

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]

def at(kind, start=0, **fields):
    for i in range(start, len(lines)):
        l = lines[i]
        if l["type"] == kind and all(l.get(k) == v for k, v in fields.items()):
            return i
    sys.exit(f"no {kind} {fields} after trace line {start}")

def between(kind, start, end, **fields):
    return [l for l in lines[start:end] if l["type"] == kind and all(l.get(k) == v for k, v in fields.items())]

started = at("hide", object="GameManager/ObjectiveDLG")
unlocked = at("pref", started, key="MaxLevelPref", value=1)
dialog = at("show", unlocked, object="GameManager/LevelCompleteDLG")
assert lines[dialog]["time"] - lines[unlocked]["time"] >= 1.95, "the dialog waits WaitBeforeLC"
at("pref", unlocked, key="levelCount", value=1)
advert = at("ad", dialog, call="showInterstitial", placement=1)
assert not between("ad", 0, advert), "no advert before the completion's"
assert not between("show", dialog, advert + 1, object="GameManager/RateUSDLG"), "no rate prompt on a first completion"

closed = at("ad", advert, call="interstitialClosed")
second = at("scene", closed, name="GamePlay")
assert not between("ad", closed + 1, second), "restart from the complete dialog shows no interstitial"

paused = at("show", second, object="GameManager/PauseDLG")
third = at("scene", paused, name="GamePlay")
assert [l["call"] for l in between("ad", paused, third)] == ["showInterstitial"], "restart from pause shows one"
assert between("ad", paused, third)[0]["placement"] == 1
print("completion and restart flows ok")
PY
