#!/usr/bin/env bash
# The rate dialog comes with the third completion; once the player rated ("rateus" is -1) it never
# comes again, while "levelCount" keeps cycling.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_rate_prompt --scene GamePlay

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

dialogs = t.where("show", object="GameManager/LevelCompleteDLG")
assert len(dialogs) == 6, f"six completions, saw {len(dialogs)}"
counts = [t[i]["value"] for i in t.where("pref", key="levelCount")]
assert counts == [1, 2, 0, 1, 2, 0], counts
prompts = t.where("show", object="GameManager/RateUSDLG")
assert len(prompts) == 1, f"one rate dialog, saw {len(prompts)}"
assert dialogs[2] < prompts[0] < dialogs[3], "with the third completion"
advert = t.at("ad", dialogs[2], call="showInterstitial", placement=1)
assert advert > prompts[0], "the interstitial follows the rate dialog"
rated = t.at("pref", prompts[0], key="rateus", value=-1)
t.at("ad", prompts[0], call="rateUs")
assert rated < dialogs[3], "rated before the fourth completion"
print("rate prompt flow ok")
PY
