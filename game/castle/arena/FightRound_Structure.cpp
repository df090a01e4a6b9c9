/*
 * Turns integers separated by commas or line breaks into a bounded list of values, and the first
 * four of them into one fight round.
 */
#include "game/castle/arena/FightRound_Structure.h"

#include <climits>
#include <cstdlib>

std::vector<int> readArenaInts(const std::string& text, size_t most) {
    std::vector<int> values;
    size_t start = 0;
    // An empty piece counts as 0, a closing separator adds nothing: "5,,6" gives 5, 0, 6 and "5,"
    // gives just 5.
    while (values.size() < most && start < text.size()) {
        size_t end = text.find_first_of(",\n", start);
        if (end == std::string::npos) end = text.size();
        // strtoll skips the leading blanks and stops at a "\r".
        const std::string piece = text.substr(start, end - start);
        const long long value = std::strtoll(piece.c_str(), nullptr, 10);
        values.push_back(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value));
        start = end + 1;
    }
    return values;
}

FightRound_Structure FightRound_Structure::fromText(const std::string& text) {
    const std::vector<int> values = readArenaInts(text, 4);
    FightRound_Structure round;
    // The order here is the order in the text. The limit of 4 passed above keeps i inside this
    // array.
    int* fields[] = {&round.attacker, &round.target, &round.damage, &round.critical};
    for (size_t i = 0; i < values.size(); ++i) *fields[i] = values[i];
    return round;
}
