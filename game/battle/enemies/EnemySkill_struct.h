#pragma once

// The ability flags of an enemy, one byte each, all false at creation.
struct EnemySkill_struct {
    bool kindFlagA = false;     // set for some kinds; nothing reads it
    bool poisonImmune = false;  // poison does not take hold
    bool stealth = false;
    bool healOthers = false;
    bool kindFlagB = false;     // set for some kinds; nothing reads it
    bool splitOnDeath = false;  // leaves produceCount enemies of eType
    bool healSelf = false;
    bool hasteOnHit = false;    // the first hit changes its speed factor
    bool spawnOnDeath = false;  // leaves one enemy of id 6
    bool summon = false;
    bool auraFlag = false;  // also set while standing in a protection aura
    bool spareFlag = false;
};
