#!/usr/bin/env bash
# Headless Sandbox run: the hero walks to a thug, is punched, and knocks the thug out with its own
# punches; a second run with the same seed must write the same trace.
set -euo pipefail
skyline="$1"
source_dir="$2"
script="$source_dir/tests/scripts/sandbox_knockout.script"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
    "$skyline" --headless --scene Sandbox --prefs "$work/prefs-$1.json" --seed 1 --script "$script" --trace "$work/trace-$1.jsonl"
}

run a
run b

trace="$work/trace-a.jsonl"
fail() {
    echo "sandbox_knockout: $1" >&2
    exit 1
}
grep -q '"message":"Sandbox: Thug1 knocked out"' "$trace" || fail "Thug1 was not knocked out"
grep -q '"object":"Hero","parameter":"WeakAttack","value":true' "$trace" || fail "the hero never attacked"
grep -q '"object":"Hero","parameter":"TriggerReaction","value":true' "$trace" || fail "the hero was never punched"
if grep -q '"message":"Sandbox: hero down"' "$trace"; then fail "the hero went down"; fi
cmp -s "$trace" "$work/trace-b.jsonl" || fail "two runs with the same seed wrote different traces"
echo "sandbox_knockout: ok"
