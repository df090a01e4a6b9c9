#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One round of an arena fight as the server computed it. The attacker names
// a hero of the player's side by its kind, positive when it strikes and
// negative when it is struck; the target names the opponent's hero.
struct FightRound_Structure {
    int attacker = 0;
    int target = 0;
    int damage = 0;
    int critical = 0;  // non-zero: a critical hit

    // Four integers separated by commas or line breaks; missing ones read 0.
    static FightRound_Structure fromText(const std::string& text);
};

// The integers of an arena text ("7469,0,7470" or one a line), at most
// `most` of them; a piece that is no number reads 0, one beyond the int range
// is held at its end.
std::vector<int> readArenaInts(const std::string& text, size_t most);
