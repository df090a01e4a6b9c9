#!/usr/bin/env bash
# Installs what is missing, checks that the changed files are formatted
# (scripts/check-format.sh), builds and runs every test: a normal build with
# warnings as errors, the same suites under address and undefined
# sanitizers, the fuzzing harnesses for a bounded time, and the host's first
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check-format.sh

jobs="$(nproc)"

bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_WERROR=ON
ctest --test-dir build/release --output-on-failure --parallel "$jobs" --timeout 300

bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DAMBERTIDE_WERROR=ON \
  -DAMBERTIDE_SANITIZE=ON -DAMBERTIDE_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 300

# A test build (test displays, test-only requests and buttons): the suites
# again, so the branches that exist only there run too.
bash scripts/build.sh build/testversion -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_WERROR=ON \
  -DAMBERTIDE_TEST_VERSION=ON -DAMBERTIDE_BUILD_BENCH=OFF
ctest --test-dir build/testversion --output-on-failure --parallel "$jobs" --timeout 300

# Every libFuzzer harness for a bounded time (FUZZ_SECONDS, 60 s each).
bash scripts/fuzz.sh

# The host's main road (the default of scripts/run.sh): title, login, castle
# hub, city map, stage menu, lineup, the battle of level 1 won, its result
# screen and the stage menu again, on the virtual clock against the loopback
# game server; the scenes in this order and the battle's result.
out="$(bash scripts/first-run.sh 2>&1)" || { echo "$out"; echo "main road: the host failed"; exit 1; }
road="$(grep -aE '^(scene|battle):' <<<"$out" | sed -E 's/^scene: ([A-Za-z]+).*/\1/' | uniq | tr '\n' ' ')"
want='GameHomeLayer CMyCastle SysMenu StageMenu CHeroSetingScene StageMenu GameLayer '
want+='battle: won castle=2/5 kills=7 towers=3 upgrades=1 skills=1 StageMenu '
if [[ "$road" != "$want" ]]; then
  echo "$out"
  echo "main road: scenes and result \"$road\", want \"$want\""
  exit 1
fi
grep -aE '^(scene|battle|player):' <<<"$out"
echo "main road: passed"

# The first run: title, notice board and account login up to the castle hub
# with its status panel.
out="$(bash scripts/first-run.sh --fast --script host/demo/first-run.script 2>&1)" || { echo "$out"; echo "first run: the host failed"; exit 1; }
for expected in 'scene: GameHomeLayer' 'scene: CMyCastle' 'text="18/20"' 'player: connected=1 usersn="20001"'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "$out"
    echo "first run: missing \"$expected\""
    exit 1
  fi
done
grep -E '^(scene|player):' <<<"$out"
echo "first run: passed"

# From the castle hub's drill field to the hero equipment screen: a bag piece
# tapped and equipped lands in the weapon slot, with the stats of the reply.
out="$(bash scripts/first-run.sh --fast --script host/demo/equipment.script 2>&1)" ||
  { echo "$out"; echo "equipment run: the host failed"; exit 1; }
for expected in 'scene: CEquipmentMenu' 'CItem tag=-1 z=12 pos=(125,343)' 'texture=icon_item12.png' 'text="280"'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "$out"
    echo "equipment run: missing \"$expected\""
    exit 1
  fi
done
echo "equipment run: passed"

# The whole tour: from the title through the login to the castle hub, then
# every screen the castle, its strip and the city map open, one action each.
out="$(bash scripts/first-run.sh --fast --script host/demo/tour.script 2>&1)" ||
  { echo "$out"; echo "tour: the host failed"; exit 1; }
tour_scenes="$(grep '^scene: ' <<<"$out" | sed 's/^scene: //' | tr '\n' ',')"
tour_want='CMyCastle,GoldShop,CMyCastle,CStorageEquipment,CStorageItem,CMosaicMenu,CEnchantMenu,CEquipmentMenu,'
tour_want+='CTacticsMenu,CEquipmentShop,CMyCastle,CPlayerMenu,CMyCastle,CHelpMenu,CMyCastle,CIllustrations_Enemy,'
tour_want+='CIllustrations_Skill,CMyCastle,SysMenu HUD,StageMenu,SysMenu HUD,CMyCastle,'
case "$tour_scenes" in
  GameHomeLayer*",$tour_want") ;;
  *) echo "$out"; echo "tour: scenes $tour_scenes, expected the title, then $tour_want"; exit 1 ;;
esac
for expected in 'text="获得200刀币"' 'text="领取成功，请在仓库查收"' 'text="300元宝"' 'text="获得1点扫荡机会"' \
  'text="购买成功，请在仓库查收"' 'text="所向披靡"' 'text="在空地上建造箭塔。"' 'text="点燃一片敌军。"' 'text="2/10"'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "$out"
    echo "tour: missing \"$expected\""
    exit 1
  fi
done
grep '^scene:' <<<"$out"
echo "tour: passed"
