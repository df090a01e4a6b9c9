#!/usr/bin/env bash
# Installs what is missing, builds the library and the host, and plays the
# first run: the loopback game server with the demo scenario, the host on a
# generated demo asset folder, the title screen, the notice board and an
# account login up to the screen the title opens next.
#
# The host is built with the server login (AMBERTIDE_360_VERSION=OFF): the
# store channel's login needs the Java activity. Arguments replace the demo
# run's host options, e.g. scripts/run.sh --frame 480x320 --seconds 5
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/host -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_360_VERSION=OFF \
  -DAMBERTIDE_BUILD_BENCH=OFF

demo=build/host/demo
rm -rf "$demo"
mkdir -p "$demo"
build/host/host/ambertide --make-demo-assets "$demo/assets"

build/host/tests/server/ambertide_test_server --scenario tests/fixtures/scenarios/demo.json \
  --port-file "$demo/port" >"$demo/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$demo/port" ] && break
  sleep 0.05
done
if [ ! -s "$demo/port" ]; then
  echo "the demo server did not start:" >&2
  cat "$demo/server.log" >&2
  exit 1
fi
port="$(cat "$demo/port")"

args=(--resources "$demo/assets" --writable "$demo/writable" --server "http://127.0.0.1:$port")
if [ $# -gt 0 ]; then
  args+=("$@")
else
  args+=(--fast --script host/demo/first-run.script)
fi
build/host/host/ambertide "${args[@]}"
