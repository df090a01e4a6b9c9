#pragma once

#include <memory>

#include "game/battle/stage/LevelRecord.h"
#include "game/battle/stage/m_baseData.h"

// Process-wide holder of the chosen level and of the stage base data.
class BaseAttributes {
public:
    static BaseAttributes* sharedBaseAttributes();
    static void closedBaseAttributes();

    int initTower() { return 1; }

    // Loads a stage file into a new record, replacing (and freeing) the
    // previous one, and returns it.
    m_baseData* getGameBaseData(const char* file);

    LevelRecord* getLevelRecord() { return m_levelRecord.get(); }
    // The record of the last getGameBaseData, or null.
    m_baseData* getBaseData() { return m_stageData.get(); }

private:
    BaseAttributes();
    ~BaseAttributes();

    std::unique_ptr<LevelRecord> m_levelRecord;
    std::unique_ptr<m_baseData> m_stageData;
};
