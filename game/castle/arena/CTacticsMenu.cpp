#include "game/castle/arena/CTacticsMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

using namespace engine;

const int kTacticsFieldMasks[5][9] = {
    {1, 0, 0, 1, 1, 0, 0, 1, 1},  // 7164
    {0, 1, 1, 1, 0, 1, 1, 0, 0},  // 7165
    {0, 1, 0, 1, 0, 1, 1, 0, 1},  // 7166
    {1, 0, 1, 0, 1, 0, 1, 0, 1},  // 7167
    {1, 0, 1, 1, 0, 1, 0, 1, 0},  // 7168
};

Scene* CTacticsMenu::scene() {
    Scene* scene = Scene::create();
    if (CTacticsMenu* layer = CTacticsMenu::create()) scene->addChild(layer);
    return scene;
}

CTacticsMenu* CTacticsMenu::create() { return createWithInit<CTacticsMenu>(); }

bool CTacticsMenu::init() { return Layer::init(); }

bool CTacticsMenu::isKnownTactics(int tag) { return tag >= kFirstTactics && tag < kFirstTactics + kTacticsCount; }

int CTacticsMenu::tacticsRow(int tag) { return (isKnownTactics(tag) ? tag : kDefaultTactics) - kFirstTactics; }

bool CTacticsMenu::isActiveCell(int tag, int cell) {
    return cell >= 0 && cell < kCells && kTacticsFieldMasks[tacticsRow(tag)][cell] == 1;
}

int CTacticsMenu::positionOf(int tag, int cell) {
    if (!isActiveCell(tag, cell)) return 0;
    int position = 0;
    for (int c = 0; c <= cell; ++c) position += kTacticsFieldMasks[tacticsRow(tag)][c];
    return position;
}

int CTacticsMenu::cellOfPosition(int tag, int position) {
    for (int c = 0; c < kCells; ++c)
        if (positionOf(tag, c) == position && position > 0) return c;
    return -1;
}

std::vector<int> CTacticsMenu::reseat(int /*oldTag*/, int newTag, const std::vector<bool>& occupiedPlaces) {
    std::vector<int> seats(kCells, -1);
    int next = 0;  // the next card of the taken-off list
    int count = 0;
    for (bool held : occupiedPlaces) count += held ? 1 : 0;
    size_t k = 0;
    for (int c = 0; c < kCells && next < count; ++c) {
        if (!isActiveCell(newTag, c)) continue;
        if (k < occupiedPlaces.size() && occupiedPlaces[k]) seats[c] = next++;
        ++k;
    }
    return seats;
}
