#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, address and undefined-behaviour
# sanitizers) into build/fuzz and runs each for a bounded time, several at
# once. Fails on the first crash, leak, time-out or out-of-memory; the input
# that caused it is kept under build/fuzz/artifacts/.
#
#   scripts/fuzz.sh [HARNESS...]       default: every harness
#
# FUZZ_SECONDS  seconds per harness (default 60)
# FUZZ_JOBS     harnesses run at once (default: the number of cores, fewer
#               when their memory limits would not fit)
# FUZZ_RSS_MB   memory limit of one harness in MiB (default 1536)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
bash scripts/deps.sh

seconds="${FUZZ_SECONDS:-60}"
rss_mb="${FUZZ_RSS_MB:-1536}"
out="$root/build/fuzz"
if [ -n "${FUZZ_JOBS:-}" ]; then
    jobs="$FUZZ_JOBS"
else
    # As many as there are cores, and as fit in memory at their limit (with 2 GiB to spare).
    jobs="$(nproc)"
    avail_mb="$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 0)"
    if [ "${avail_mb:-0}" -gt 0 ]; then
        fit=$(( (avail_mb - 2048) / rss_mb ))
        [ "$fit" -lt 1 ] && fit=1
        [ "$fit" -lt "$jobs" ] && jobs="$fit"
    fi
fi

cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" --parallel "$(nproc)"

# Per harness: longest input, dictionary, seed folders below tests/.
max_len() {
    case "$1" in
        image_header_fuzzer) echo 1024 ;;
        ini_reader_fuzzer|csv_fuzzer|java_text_fuzzer|notice_board_fuzzer) echo 4096 ;;
        stage_file_fuzzer) echo 8192 ;;
        tmx_fuzzer|battle_map_fuzzer) echo 32768 ;;
        tmx_layer_fuzzer) echo 20000 ;;
        *) echo 16384 ;;
    esac
}
dictionary() {
    case "$1" in
        records_fuzzer|http_reply_fuzzer|items_reply_fuzzer|achievements_fuzzer|arena_reply_fuzzer|exp_reward_reply_fuzzer|heroes_reply_fuzzer|rewards_reply_fuzzer) echo json ;;
        stage_file_fuzzer|ini_reader_fuzzer) echo ini ;;
        csv_fuzzer) echo csv ;;
        image_header_fuzzer) echo image ;;
        plist_fuzzer|sprite_sheet_fuzzer|particles_fuzzer) echo plist ;;
        tmx_fuzzer|tmx_layer_fuzzer|battle_map_fuzzer) echo tmx ;;
        java_text_fuzzer|notice_board_fuzzer) echo url ;;
    esac
}
fixtures() {
    local f="tests/fixtures"
    case "$1" in
        stage_file_fuzzer|ini_reader_fuzzer) ls "$f"/battle/*.csv ;;
        image_header_fuzzer) ls "$f"/resources/*.png "$f"/resources/*.jpg "$f"/resources/async/* "$f"/nodes/*.png ;;
        plist_fuzzer) ls "$f"/resources/*.plist "$f"/resources/sheets/*.plist ;;
        sprite_sheet_fuzzer) ls "$f"/resources/sheet*.plist "$f"/resources/sheets/*.plist "$f"/battle/sheets/*.plist ;;
        particles_fuzzer) ls "$f"/resources/fire_forever.plist "$f"/resources/radial_burst.plist \
            "$f"/resources/smoke_trail.plist "$f"/resources/embedded_texture.plist ;;
        tmx_fuzzer) ls "$f"/resources/*.tmx "$f"/resources/maps/*.tmx "$f"/battle/maps/*.tmx ;;
    esac 2>/dev/null || true
}

# The working corpus of each harness starts from the seeds kept in the tree,
# the fixtures and the loopback server's scenarios, and keeps what the runs add.
prepare_corpus() {
    local name="$1" short="${1%_fuzzer}" dir="$out/corpus/$1"
    mkdir -p "$dir"
    if [ -d "tests/fuzz/corpus/$short" ]; then cp -f tests/fuzz/corpus/"$short"/* "$dir"/ 2>/dev/null || true; fi
    local file
    for file in $(fixtures "$name"); do cp -f "$file" "$dir/fixture_$(basename "$file")"; done
    local scenarios=(tests/fixtures/scenarios/*.json)
    if [ -e "${scenarios[0]}" ]; then
        case "$name" in
            http_reply_fuzzer) "$out/fuzz_seed_tool" "$dir" "${scenarios[@]}" >/dev/null ;;
            records_fuzzer) "$out/fuzz_seed_tool" --json "$dir" "${scenarios[@]}" >/dev/null ;;
        esac
    fi
    # The battle map's input starts with the hero's start and target tiles.
    if [ "$name" = battle_map_fuzzer ]; then
        for file in tests/fixtures/battle/maps/*.tmx; do
            [ -e "$file" ] || continue
            { printf '\x05\x02\x0a\x14'; cat "$file"; } >"$dir/fixture_$(basename "$file")"
        done
    fi
}

if [ $# -gt 0 ]; then
    harnesses=("$@")
else
    mapfile -t harnesses < <(grep -v '^$' "$out/fuzzers.txt")
fi

rm -rf "$out/tmp"
mkdir -p "$out/artifacts" "$out/logs" "$out/tmp"
export TMPDIR="$out/tmp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
    local name="$1"
    local args=(-max_total_time="$seconds" -max_len="$(max_len "$name")" -rss_limit_mb="$rss_mb"
                -timeout=10 -print_final_stats=1 -artifact_prefix="$out/artifacts/$name-")
    local dict
    dict="$(dictionary "$name")"
    if [ -n "$dict" ]; then args+=(-dict="$root/tests/fuzz/dict/$dict.dict"); fi
    exec "$out/$name" "${args[@]}" "$out/corpus/$name" >"$out/logs/$name.log" 2>&1
}

summary() {
    local name="$1" log="$out/logs/$1.log"
    local last rate
    last="$(grep -E '^#[0-9]+' "$log" | grep -E 'cov: ' | tail -n 1 || true)"
    rate="$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)"
    printf '%-22s exec/s %-8s %s\n' "$name" "${rate:-?}" \
        "$(echo "$last" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' || echo 'no stats')"
}

for name in "${harnesses[@]}"; do
    if [ ! -x "$out/$name" ]; then
        echo "fuzz: no harness $name" >&2
        exit 2
    fi
    prepare_corpus "$name"
done

echo "fuzz: ${#harnesses[@]} harnesses, ${seconds} s each, ${jobs} at a time"
declare -A running=()
failed=""
pending=("${harnesses[@]}")
stop_all() {
    local pid
    for pid in "${!running[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${!running[@]}"; do wait "$pid" 2>/dev/null || true; done
}
while [ ${#pending[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
    while [ ${#pending[@]} -gt 0 ] && [ ${#running[@]} -lt "$jobs" ]; do
        run_one "${pending[0]}" &
        running[$!]="${pending[0]}"
        pending=("${pending[@]:1}")
    done
    set +e
    wait -n -p done_pid "${!running[@]}"
    status=$?
    set -e
    name="${running[$done_pid]}"
    unset "running[$done_pid]"
    summary "$name"
    if [ "$status" -ne 0 ]; then
        failed="$name"
        stop_all
        break
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz: $failed failed; its log:" >&2
    grep -vE '^#[0-9]+ +(NEW|REDUCE|pulse|RELOAD)' "$out/logs/$failed.log" | tail -n 60 >&2
    echo "fuzz: crash inputs:" >&2
    ls -1 "$out/artifacts/$failed-"* >&2 2>/dev/null || true
    echo "fuzz: replay with $out/$failed <input>" >&2
    exit 1
fi
echo "fuzz: all harnesses ran without a crash"
