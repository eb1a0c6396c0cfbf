#!/usr/bin/env python3
"""Prints the outcome of a play from its trace: what tests/replays/*.expected hold.

    outcome.py TRACE.jsonl
"""
import json
import re
import sys

DIALOGS = ("ObjectiveDLG", "PauseDLG", "LevelCompleteDLG", "LevelFailDLG", "RevivePanel", "RateUSDLG")


def summary(path):
    dialogs, prefs, health = [], {}, {}
    beaten = 0
    last = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            e = json.loads(line)
            last = e["frame"]
            kind = e["type"]
            if kind == "show" and e["object"].startswith("GameManager/") and e["object"].split("/")[-1] in DIALOGS:
                dialogs.append(e["object"].split("/")[-1])
            elif kind == "pref":
                prefs[e["key"]] = e["value"]
            elif kind == "health":
                health[e["object"]] = e["value"]
            elif kind == "log" and re.match(r"^Level\d+: .* (knocked out|beaten)$", e["message"]):
                beaten += 1
    outcome = "complete" if "LevelCompleteDLG" in dialogs else "failed" if "LevelFailDLG" in dialogs else "none"
    out = [
        f"outcome: {outcome}",
        "dialogs: " + " ".join(dialogs),
        "prefs: " + " ".join(f"{k}={json.dumps(v)}" for k, v in sorted(prefs.items())),
        f"enemies beaten: {beaten}",
        "out of health: " + " ".join(sorted(o for o, v in health.items() if o != "Hero" and v <= 0)),
        f"hero health: {health.get('Hero', 'untouched')}",
        f"last frame: {last}",
    ]
    return "\n".join(line.rstrip() for line in out) + "\n"


if __name__ == "__main__":
    sys.stdout.write(summary(sys.argv[1]))
