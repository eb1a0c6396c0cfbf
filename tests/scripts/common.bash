# Sourced by the gameplay_*.sh checks, which CTest runs as: bash script.sh <skyline> <source-dir>.
# Not named *.sh so CTest does not pick it up as a test of its own.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Importing tracecheck must not leave a __pycache__ in the source tree.
export PYTHONDONTWRITEBYTECODE=1

# run_game NAME SCRIPT [ARGS...]: run tests/scripts/SCRIPT.script headless with ARGS (scene, level)
# and fresh prefs, writing the trace to $work/NAME.jsonl.
run_game() {
    local name=$1 script=$2
    shift 2
    "$bin" --headless "$@" --prefs "$work/$name.prefs.json" --seed 1 \
        --script "$src/tests/scripts/$script.script" --trace "$work/$name.jsonl"
}
