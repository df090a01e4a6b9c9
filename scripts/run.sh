#!/usr/bin/env bash
# Installs what is missing, builds and runs the desktop host.
# Arguments go to the host, for example: scripts/run.sh --fast --frame 480x320
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/release/host/ambertide "$@"
