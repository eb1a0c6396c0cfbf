#!/usr/bin/env bash
# A player who leaves the complete dialog before the rate prompt appears keeps "levelCount" at 2,
# and the prompt comes with the next completion; the count goes back to 0 only once it is shown.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace gameplay_rate_prompt_missed --scene GamePlay

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

dialogs = t.where("show", object="GameManager/LevelCompleteDLG")
assert len(dialogs) == 4, f"four completions, saw {len(dialogs)}"
counts = [t[i]["value"] for i in t.where("pref", key="levelCount")]
assert counts == [1, 2, 0], counts
assert not t.between("pref", dialogs[2], dialogs[3], key="levelCount"), "leaving early keeps the count"
prompts = t.where("show", object="GameManager/RateUSDLG")
assert len(prompts) == 1, f"one rate dialog, saw {len(prompts)}"
assert prompts[0] > dialogs[3], "the missed prompt comes with the fourth completion"
reset = t.at("pref", dialogs[3], key="levelCount", value=0)
assert reset > prompts[0], "the count goes back to 0 after the prompt is shown"
t.at("ad", reset, call="showInterstitial", placement=1)
print("missed rate prompt ok")
PY
