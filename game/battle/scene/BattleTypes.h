#pragma once

// Kinds shared by the battle's units and screens.

// Facing of a walking unit.
enum Direction {
    kDirectionDown = 0,
    kDirectionLeft = 1,
    kDirectionRight = 2,
    kDirectionUp = 3,
};

enum _EnemyState {
    kEnemyAlive = 1,
    kEnemyDead = 2,
};

// 0 normal, 1 speed changed; 5 marks an enemy struck by skill 4.
typedef int EnemyDamageState;

enum GAME_STATE {
    kGameRunning = 0,
    kGameWon = 1,
    kGameLost = 2,
};

// What the end of a battle hands to the result screen.
struct GAME_STATE_STRUCT {
    int castleHealth = 0;  // at the end
    int startHealth = 0;   // at the start
    int difficulty = 0;
    int lv = 0;
    int city = 0;
};
