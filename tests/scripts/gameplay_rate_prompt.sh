#!/usr/bin/env bash
# The rate dialog comes with the third completion; once the player rated ("rateus" is -1) it never
# comes again, while "levelCount" keeps cycling.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --scene GamePlay --prefs "$work/prefs.json" --seed 1 \
    --script "$src/tests/scripts/gameplay_rate_prompt.script" --trace "$work/trace.jsonl"

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]

def at(kind, start=0, **fields):
    for i in range(start, len(lines)):
        l = lines[i]
        if l["type"] == kind and all(l.get(k) == v for k, v in fields.items()):
            return i
    sys.exit(f"no {kind} {fields} after trace line {start}")

def where(kind, **fields):
    return [i for i, l in enumerate(lines) if l["type"] == kind and all(l.get(k) == v for k, v in fields.items())]

dialogs = where("show", object="GameManager/LevelCompleteDLG")
assert len(dialogs) == 6, f"six completions, saw {len(dialogs)}"
counts = [lines[i]["value"] for i in where("pref", key="levelCount")]
assert counts == [1, 2, 0, 1, 2, 0], counts
prompts = where("show", object="GameManager/RateUSDLG")
assert len(prompts) == 1, f"one rate dialog, saw {len(prompts)}"
assert dialogs[2] < prompts[0] < dialogs[3], "with the third completion"
advert = at("ad", dialogs[2], call="showInterstitial", placement=1)
assert advert > prompts[0], "the interstitial follows the rate dialog"
rated = at("pref", prompts[0], key="rateus", value=-1)
at("ad", prompts[0], call="rateUs")
assert rated < dialogs[3], "rated before the fourth completion"
print("rate prompt flow ok")
PY
