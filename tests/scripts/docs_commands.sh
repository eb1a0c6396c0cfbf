#!/usr/bin/env bash
# Every command and path shown in README.md and docs/ works as written (see docs/writing-docs.md).
set -euo pipefail
bin=$1
src=$2
exec python3 "$src/tests/scripts/doccheck.py" "$src" "$(dirname "$bin")"
