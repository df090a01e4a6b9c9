#!/usr/bin/env bash
# Installs what is missing, builds and runs the host: the main road against
# the loopback game server (see scripts/first-run.sh). Arguments go to the
# host in place of the demo script, e.g. scripts/run.sh --fast --script host/demo/stage.script
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
exec bash scripts/first-run.sh "$@"
