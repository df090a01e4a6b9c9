// XML property lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/PlistReader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Walks the whole value as a reader of it would.
size_t visit(const engine::Value& value, int depth) {
    // The value itself counts as one and a container adds its contents, so a map holding two
    // strings gives 3.
    size_t count = 1;
    switch (value.getType()) {
    case engine::Value::Type::Map:
        for (const auto& entry : value.asValueMap()) count += visit(entry.second, depth + 1);
        break;
    case engine::Value::Type::Vector:
        for (const engine::Value& item : value.asValueVector()) count += visit(item, depth + 1);
        break;
    default:
        // The results are dropped; the point is that each conversion runs on whatever the file
        // held, such as asInt on text.
        value.asInt();
        value.asFloat();
        value.asBool();
        value.asString();
        break;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::Value value = engine::PlistReader::readBytes(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    visit(value, 0);
    // Copying comes after the walk, and both trees are destroyed at return, so duplication and
    // teardown are exercised too.
    const engine::Value copy = value;
    fuzzsupport::endOfInput();
    return 0;
}
