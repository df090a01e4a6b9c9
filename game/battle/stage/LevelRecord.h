#pragma once

// The stage the player chose: written by the campaign screens before a battle.
struct LevelRecord {
    int city = 0;        // 1-12
    int lv = 0;          // level number 1-72 that the server knows the level by
    int stage = 0;       // 1-2
    int difficulty = 0;  // 1-3
};
