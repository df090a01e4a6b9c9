/*
 * Builds a wave node from one set-up record and steps through the wave list in DataModel. The
 * position in that list is kept per Wave object, so two waves asked in turn advance independently.
 */
#include "game/battle/scene/Wave.h"

#include <climits>

#include "engine/base/Create.h"
#include "game/core/app/DataModel.h"

Wave* Wave::initWithCreep(const game_data::_class_wave& record) {
    Wave* wave = engine::createWithInit<Wave>();
    if (!wave) return nullptr;
    wave->m_spawnRate = kSpawnRate;
    // Clamped before the cast, so a count of 3000000000 becomes 2147483647 instead of a wrapped
    // value.
    wave->m_totalEnemy = static_cast<int>(record.count < INT_MIN   ? INT_MIN
                                          : record.count > INT_MAX ? INT_MAX
                                                                   : record.count);
    wave->m_record = record;
    wave->m_index = 0;
    return wave;
}

Wave* Wave::getCurrentWave() const {
    const std::vector<Wave*>& waves = DataModel::getModel()->waves;
    if (m_index < 0 || static_cast<size_t>(m_index) >= waves.size()) return nullptr;
    return waves[static_cast<size_t>(m_index)];
}

// Indexes run 0, 1, 2, 0. With two waves in the list, index 2 gives null and the following call
// returns the first wave again.
Wave* Wave::getNextWave() {
    ++m_index;
    if (m_index > 2) m_index = 0;
    return getCurrentWave();
}
