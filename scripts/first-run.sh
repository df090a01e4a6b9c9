#!/usr/bin/env bash
# Builds the library and the host, and plays the main road: the loopback game
# server with the demo scenario, the host on a generated demo asset folder,
# and host/demo/road.script from the title screen and an account login through
# the castle hub, the city map, the stage menu and the lineup to a battle won
# and the stage menu again.
#
# The host is built with the server login (AMBERTIDE_360_VERSION=OFF): the
# store channel's login needs the Java activity. Arguments replace the demo
# run's host options, e.g. scripts/run.sh --fast --script host/demo/first-run.script
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
echo "building the host (build/host, log in build/host-build.log)"
if ! bash scripts/build.sh build/host -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_360_VERSION=OFF \
  -DAMBERTIDE_BUILD_BENCH=OFF >build/host-build.log 2>&1; then
  tail -50 build/host-build.log >&2
  exit 1
fi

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
  args+=(--fast --script host/demo/road.script)
fi
build/host/host/ambertide "${args[@]}"
