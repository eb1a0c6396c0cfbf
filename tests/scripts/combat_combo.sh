#!/usr/bin/env bash
# The combo on the real scene: each press of ActionButton sends the next move of the arrangement
# to the hero's animator ("id") and starts it (a weak attack); over a second without a press starts
# the combo over ("id" 0, "RageStart"). Played with the default arrangement and with a stored
# "comboArrangement" of "4321".
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game first combat_combo --scene GamePlay --level 0
printf '{\n  "values": {\n    "Cutscene": {\n      "int": 1\n    },\n    "TUTDone": {\n      "int": 1\n    },\n    "TermsShown": {\n      "int": 1\n    },\n    "userConsent": {\n      "int": 1\n    },\n    "comboArrangement": {\n      "string": "4321"\n    }\n  },\n  "version": 1\n}\n' \
    > "$work/arranged.prefs.json"
run_game arranged combat_combo --scene GamePlay --level 0

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace

def moves(name):
    t = Trace(os.path.join(sys.argv[2], name + ".jsonl"))
    ids = [(i, t[i]["value"]) for i in t.where("anim", object="Hero", parameter="id")]
    attacks = t.where("anim", object="Hero", parameter="WeakAttack", value=True)
    return t, ids, attacks

t, ids, attacks = moves("first")
assert [v for _, v in ids] == [1, 2, 3, 4, 0, 1, 0], f"ids {ids}"
assert len(attacks) == 5, f"every press starts its move: {len(attacks)}"
# Each press writes its move and then starts it, in the same frame.
for (i, _), a in zip([x for x in ids if x[1] != 0], attacks):
    assert t[i]["frame"] == t[a]["frame"]
reset = ids[4][0]
gap = t[reset]["time"] - t[ids[3][0]]["time"]
assert 1.0 < gap < 1.1, f"the combo starts over just after a second without a press: {gap}"
assert t.between("anim", reset, reset + 3, object="Hero", parameter="RageStart", value=True)
print("default combo: ids 1 2 3 4, reset after a second, then 1 again")

t, ids, attacks = moves("arranged")
assert [v for _, v in ids] == [4, 3, 2, 1, 0, 4, 0], f"ids {ids}"
assert len(attacks) == 5
assert not t.where("pref", key="comboArrangement"), "a stored arrangement is kept as it is"
print("arranged combo 4321 plays in that order")
PY
