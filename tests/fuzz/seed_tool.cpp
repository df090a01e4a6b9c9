// fuzz_seed_tool [--json] OUT_DIR SCENARIO...
// Writes the reply bodies of the loopback server's scenarios as they go over
// the wire ("<prefix>^<compact JSON>^" for envelopes, plain texts as they
// are) as seeds for the reply harness: each body once behind each of its
// 7 two-byte headers (scene id 0-6, transfer completed). With --json only
// the envelopes, as bare JSON, one file each (seeds for the record harness).
#include <json/json.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

int g_written = 0;
bool g_jsonOnly = false;

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

void write(const std::string& dir, const std::string& stem, const std::string& body) {
    const int copies = g_jsonOnly ? 1 : 7;
    for (int scene = 0; scene < copies; ++scene) {
        std::ofstream out(dir + "/" + stem + "_" + std::to_string(g_written++), std::ios::binary);
        if (!g_jsonOnly) out << char(scene) << char(0);
        out << body;
    }
}

void reply(const std::string& dir, const std::string& stem, const std::string& prefix, const Json::Value& value) {
    auto envelope = [&](const std::string& own, const Json::Value& json) {
        write(dir, stem, g_jsonOnly ? compact(json) : own + "^" + compact(json) + "^");
    };
    if (value.isString()) {
        if (!g_jsonOnly) write(dir, stem, value.asString());
    } else if (value.isObject() && value.isMember("code")) {
        envelope(prefix, value);
    } else if (value.isObject()) {
        if (value.isMember("envelope")) envelope(value.get("prefix", prefix).asString(), value["envelope"]);
        if (value["body"].isString() && !g_jsonOnly) write(dir, stem, value["body"].asString());
    }
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--json") {
        g_jsonOnly = true;
        first = 2;
    }
    if (argc < first + 2) {
        std::cerr << "usage: fuzz_seed_tool [--json] OUT_DIR SCENARIO...\n";
        return 2;
    }
    const std::string dir = argv[first];
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    for (int i = first + 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        Json::Value scenario;
        std::string errors;
        if (!in || !Json::parseFromStream(builder, in, &scenario, &errors)) {
            std::cerr << "fuzz_seed_tool: cannot read " << argv[i] << ": " << errors << "\n";
            return 1;
        }
        std::string stem = argv[i];
        stem = stem.substr(stem.find_last_of('/') + 1);
        const std::string prefix = scenario.get("prefix", "td").asString();
        for (const Json::Value& rule : scenario["rules"]) {
            if (rule.isMember("reply")) reply(dir, stem, prefix, rule["reply"]);
            for (const Json::Value& each : rule["replies"]) reply(dir, stem, prefix, each);
        }
    }
    std::cout << g_written << " seeds\n";
    return 0;
}
