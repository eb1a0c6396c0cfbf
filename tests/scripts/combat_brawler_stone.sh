#!/usr/bin/env bash
# A brawler between 50 and 20 health stops punching and fetches a stone: it walks to the nearest
# loose stone, picks it up and throws the rock at the hero, which hurts him by the rock's 12.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace combat_brawler_stone --scene GamePlay --level 0

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
brawler = [(i, t[i]["value"]) for i in t.where("health", object="GameLevels/Level1/Brawler1")]
assert [v for _, v in brawler] == [80, 60, 35], f"three blows: {brawler}"
hero = [(i, t[i]["value"]) for i in t.where("health", object="Hero")]
before = [v for i, v in hero if i < brawler[-1][0]]
after = [(i, v) for i, v in hero if i > brawler[-1][0]]
assert after, "the hero is hit again"
last = before[-1] if before else 100
i, v = after[0]
assert abs((last - v) - 12) < 1e-3, f"a rock, not a punch (6 or 8): {last} -> {v}"
assert t[i]["time"] - t[brawler[-1][0]]["time"] > 2, "after fetching the stone"
print("the brawler fetched a stone and hit the hero with it")
PY
