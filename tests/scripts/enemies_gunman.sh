#!/usr/bin/env bash
# A gunman that sees the hero chases and shoots: each shot shows his muzzle flash and takes 5 of
# the hero's health; when the hero backs out of his range the shots stop until he has run after
# the hero, then go on.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_gunman --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

started = t.at("hide", object="GameManager/ObjectiveDLG")
flashes = t.where("show", object="GameLevels/Level3/Gunman2/MuzzleFlash")
hits = t.where("health", object="Hero")
values = [t[i]["value"] for i in hits]
assert len(hits) >= 4, f"several shots hit the hero: {values}"
assert values == [100 - 5 * (n + 1) for n in range(len(values))], f"each shot takes 5: {values}"
flashFrames = {t[f]["frame"] for f in flashes}
assert all(t[h]["frame"] in flashFrames for h in hits), "every hit comes with the muzzle flash"
times = [t[i]["time"] for i in hits]
gaps = [b - a for a, b in zip(times, times[1:])]
assert min(gaps) > 0.9, "a shot a second at most"
assert max(gaps) > 2.5, f"the shots pause while he runs after the backing hero: {gaps}"
after = [x for x in times if x > 9.5]
assert len(after) >= 2, "he shoots again once he has caught up"
assert not t.where("log", message="Player Death")
print(f"gunman shot the hero {len(hits)} times, chasing him in between")
PY
