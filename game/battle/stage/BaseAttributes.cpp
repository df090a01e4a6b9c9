/*
 * Loads a stage file into one shared record and holds it beside the chosen level. getGameBaseData
 * reads the base section first, because its counts decide how many points and wave sections are
 * read next; each wave's entries are then split into fields and their ids gathered. Counts are
 * limited before they drive a loop, and keys that are not found leave the record's defaults.
 */
#include "game/battle/stage/BaseAttributes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/battle/stage/CReadIniFile.h"

namespace {

// Null until the first sharedBaseAttributes call, and again after closedBaseAttributes.
BaseAttributes* s_sharedBaseAttributes = nullptr;

// A set of characters, not a sequence: either one ends a field.
const char* const kSeparator = ";\n";

// A stage file has a few entrances and some dozens of waves. The counts come
// from the file, so a broken one could ask for billions of reads; beyond these
// the lists are cut (a file holds at most 99 sections in all).
constexpr int kMaxPoints = 64;
constexpr int kMaxWaves = CReadIniFile::kMaxSections;
constexpr int kMaxWaveEntries = 256;

void limitCount(const char* file, const char* key, int& count, int limit) {
    // Only the upper side is limited; a zero or negative count passes and its loop simply does not
    // run.
    if (count <= limit) return;
    engine::log("stage file %s: %s %d cut to %d", file ? file : "", key, count, limit);
    count = limit;
}

// Cut to at most max bytes without splitting a UTF-8 character.
void truncateUtf8(std::string& text, size_t max) {
    if (text.size() <= max) return;
    // Steps back while the first byte to be dropped is a continuation byte (binary 10xxxxxx). With
    // one ASCII letter followed by three-byte characters and max 51, byte 51 belongs to the
    // character starting at 49, so 49 bytes remain.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

// Runs of separators count as one and empty items are never returned: "a;;b" gives "a" and "b", so
// a value after an empty field moves up one place.
std::vector<std::string> splitAny(const std::string& text, const char* separators) {
    std::vector<std::string> items;
    size_t pos = 0;
    for (;;) {
        pos = text.find_first_not_of(separators, pos);
        if (pos == std::string::npos) break;
        const size_t end = text.find_first_of(separators, pos);
        items.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end;
    }
    return items;
}

// "name;id;int;decimal;int"; missing values stay 0.
m_enemyData parseEntry(const std::string& value) {
    m_enemyData entry;
    const std::vector<std::string> items = splitAny(value, kSeparator);
    if (items.size() > 0) {
        entry.name = items[0];
        truncateUtf8(entry.name, m_enemyData::kMaxName);
    }
    if (items.size() > 1) entry.id = std::atoi(items[1].c_str());
    if (items.size() > 2) entry.third = std::atoi(items[2].c_str());
    if (items.size() > 3) entry.fourth = std::strtof(items[3].c_str(), nullptr);
    if (items.size() > 4) entry.fifth = std::atoi(items[4].c_str());
    return entry;
}

// Points "<prefix>%d" for 1..count; a missing or short key gives 0 coordinates.
void readPoints(CReadIniFile& ini, const char* prefix, int count, std::vector<engine::Point>& out) {
    char key[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(key, sizeof key, "%s%d", prefix, i);
        int xy[2] = {0, 0};
        ini.ReadIntArray(key, xy, 2);
        out.emplace_back(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
    }
}

}  // namespace

BaseAttributes* BaseAttributes::sharedBaseAttributes() {
    if (!s_sharedBaseAttributes) s_sharedBaseAttributes = new BaseAttributes();
    return s_sharedBaseAttributes;
}

// Frees the level record and stage data too, so pointers obtained from the getters end here. The
// next sharedBaseAttributes call starts with a fresh object.
void BaseAttributes::closedBaseAttributes() {
    delete s_sharedBaseAttributes;
    s_sharedBaseAttributes = nullptr;
}

BaseAttributes::BaseAttributes() : m_levelRecord(new LevelRecord()) {}

BaseAttributes::~BaseAttributes() = default;

m_baseData* BaseAttributes::getGameBaseData(const char* file) {
    // The old record is freed before the new one is built, so a pointer from an earlier call must
    // not be kept across this one.
    m_stageData.reset();
    m_stageData.reset(new m_baseData());
    m_baseData& data = *m_stageData;

    CReadIniFile ini(file, kSeparator);
    ini.Go2Section("base");
    ini.ReadInt("FileType", &data.FileType);
    ini.ReadInt("money", &data.money);
    ini.ReadInt("health", &data.health);
    ini.ReadInt("startCount", &data.startCount);
    ini.ReadInt("endCount", &data.endCount);
    ini.ReadInt("waveCount", &data.waveCount);
    ini.ReadInt("arrowTowerMax", &data.arrowTowerMax);
    ini.ReadInt("poisonTowerMax", &data.poisonTowerMax);
    ini.ReadInt("hammerTowerMax", &data.hammerTowerMax);
    ini.ReadInt("trebuchetTowerMax", &data.trebuchetTowerMax);
    ini.ReadInt("bossID", &data.bossID);
    limitCount(file, "startCount", data.startCount, kMaxPoints);
    limitCount(file, "waveCount", data.waveCount, kMaxWaves);
    // Both lists are counted by startCount.
    readPoints(ini, "start_", data.startCount, data.startPoints);
    readPoints(ini, "end_", data.startCount, data.endPoints);

    char key[64];
    for (int i = 1; i <= data.waveCount; ++i) {
        // The buffer is reused for the entry keys below, which is fine because Go2Section is done
        // with the wave name by then.
        std::snprintf(key, sizeof key, "wave%d", i);
        ini.Go2Section(key);
        m_waveData wave;
        ini.ReadInt("conut", &wave.conut);
        ini.ReadInt("t_conut", &wave.t_conut);
        ini.ReadFloat("w_time", &wave.w_time);
        // Must come before the loop, which trusts t_conut as its bound.
        limitCount(file, "t_conut", wave.t_conut, kMaxWaveEntries);
        for (int j = 1; j <= wave.t_conut; ++j) {
            std::snprintf(key, sizeof key, "enemy_%d", j);
            std::string value;
            ini.ReadString(key, value);
            const m_enemyData entry = parseEntry(value);
            // Ids 3, 1, 3 leave 3, 1 in the list. An entry without a value parses as id 0 and is
            // listed like the others.
            if (std::find(data.enemyIds.begin(), data.enemyIds.end(), entry.id) == data.enemyIds.end()) {
                data.enemyIds.push_back(entry.id);
            }
            // Added even when the key was missing, so positions in enemies match the entry
            // numbers: enemy_1 is at index 0.
            wave.enemies.push_back(entry);
        }
        data.waves.push_back(std::move(wave));
    }
    ini.CloseIniFile();
    return m_stageData.get();
}
