// Wire records: the "data" of a reply (or the whole text) parsed with the
// strict bounded reader (whole, and its "data" alone) and decoded into every record; the battle set-up and the
// hero records must also come back unchanged from their own text form. The typed reading (decodeMember,
// straight from the text) must give every record exactly as the value tree and decode() do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/core/records/JsonField.h"
#include "game/core/records/enemy_data.h"
#include "game/core/records/gameOver_data.h"
#include "game/core/records/game_data.h"
#include "game/core/records/gk_data.h"
#include "game/core/records/hero_data.h"
#include "game/core/records/lodin_data.h"
#include "game/core/records/tower_data.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Values the records hold before the typed and the generic reading, so both must keep what the text leaves out.
const char kBefore[] = R"({"blood":7,"username":"a","usersn":"1","enemy":[{"id":3,"name":"x","skillBase":{"CD":2}}],)"
                       R"("ArrowTower":[{"id":1}],"wave":[{"count":2,"enem":[{"ID":[5,6]}]}],"money":9,)"
                       R"("Skill":[{"ID":4}],"hero":[{"ID":7469,"name":"h"}],"prize":[{"exp":1}],"attain":[{"ID":1}],)"
                       R"("item":[{"ID":2}],"first":1,"name":"n","skill":2})";

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "records_fuzzer: %s\n", what);
    std::abort();
}

void decodeAll(const Json::Value& value) {
    lodin_data login;
    login.decode(value);
    login.decode(value);  // reused for every login

    enemy_data enemies;
    enemies.decode(value);
    tower_data towers;
    towers.decode(value);
    gk_data stage;
    stage.decode(value);
    hero_data heroes;
    heroes.decode(value);
    gameOver_data result;
    result.decode(value);

    game_data setup;
    setup.decode(value);
    // The battle copies its set-up through the styled text.
    game_data copy;
    check(copy.decode(JsonField::styled(setup.encode())), "game_data text does not parse");
    check(copy == setup, "game_data changed through encode and decode");

    for (const gk_data::_class_hero& hero : stage.hero) {
        hero_data::_class_hero back;
        check(back.decode(hero.encode2string()), "hero text does not parse");
        check(static_cast<const HeroRecord&>(back) == static_cast<const HeroRecord&>(hero),
              "hero changed through encode2string and decode");
    }
}

// The typed reading (whole text and its "data") against parse, the member and decode(), into a record
// that is not fresh (so members the text leaves out must keep their values).
template <class Record>
void typedAgreesAll(const char* begin, const char* end, bool parsed, const Json::Value& root, const Record& start) {
    static const Json::Value null;
    // The whole text.
    {
        Record typed = start;
        check(JsonField::decodeMember(begin, end, {}, typed) == parsed, "decodeMember and parse disagree");
        Record generic = start;
        if (parsed) generic.decode(root);
        check(JsonField::equal(typed, generic), "decodeMember of the root differs from decode");
    }
    // Its "data".
    {
        Record typed = start;
        check(JsonField::decodeMember(begin, end, {"data"}, typed) == parsed, "decodeMember and parse disagree");
        Record generic = start;
        if (parsed) {
            const Json::Value* inner = JsonField::member(root, "data");
            generic.decode(inner ? *inner : null);
        }
        check(JsonField::equal(typed, generic), "decodeMember of data differs from decode");
    }
}

template <class Record>
Record filled(const Json::Value& from) {
    Record record;
    record.decode(from);
    return record;
}

void typedReadings(const char* begin, const char* end, bool parsed, const Json::Value& root) {
    // A record that already holds values: decode keeps what the text leaves out.
    Json::Value before;
    JsonField::parse(kBefore, kBefore + std::strlen(kBefore), before);
    typedAgreesAll(begin, end, parsed, root, filled<lodin_data>(before));
    typedAgreesAll(begin, end, parsed, root, filled<enemy_data>(before));
    typedAgreesAll(begin, end, parsed, root, filled<tower_data>(before));
    typedAgreesAll(begin, end, parsed, root, filled<game_data>(before));
    typedAgreesAll(begin, end, parsed, root, filled<gk_data>(before));
    typedAgreesAll(begin, end, parsed, root, filled<hero_data>(before));
    typedAgreesAll(begin, end, parsed, root, filled<gameOver_data>(before));
    typedAgreesAll(begin, end, parsed, root, enemy_data::_class_enemy());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    Json::Value root;
    const bool parsed = JsonField::parse(begin, begin + size, root);
    check(parsed == JsonField::isValid(begin, begin + size), "parse and isValid disagree");
    // One member read from the text is the member of the whole value.
    Json::Value member;
    check(JsonField::parseMember(begin, begin + size, {"data"}, member) == parsed, "parseMember and parse disagree");
    typedReadings(begin, begin + size, parsed, root);
    if (parsed) {
        const Json::Value* inner = JsonField::member(root, "data");
        check(inner ? member == *inner : member.isNull(), "parseMember differs from the member of parse");
        decodeAll(root);
        if (inner) decodeAll(*inner);
    }

    // The two records that read text themselves.
    const std::string text(begin, size);
    game_data setup;
    setup.decode(text);
    hero_data::_class_hero hero;
    hero.decode(text);
    fuzzsupport::endOfInput();
    return 0;
}
