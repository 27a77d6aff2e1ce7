// JsonCheck: over nlohmann/json's ordered form, which keeps members in order.
#include "tests/support/JsonCheck.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

std::string JsonError(const std::string& utf8) {
    try {
        const Json parsed = Json::parse(utf8);
        (void)parsed;
        return std::string();
    } catch (const Json::exception& e) {
        return e.what();
    }
}

std::string JsonRewritten(const std::string& utf8) {
    try {
        // dump without an indent writes no spaces between tokens, so { "b": 1, "a": 2 } becomes
        // {"b":1,"a":2}.
        return Json::parse(utf8).dump();
    } catch (const Json::exception& e) {
        return std::string("invalid: ") + e.what();
    }
}

std::string JsonAt(const std::string& utf8, const std::string& pointer) {
    Json value;
    // Parsing has its own try block so that a broken text gives "invalid" and only a failed lookup
    // gives "absent".
    try {
        value = Json::parse(utf8);
    } catch (const Json::exception&) {
        return "invalid";
    }
    try {
        // A malformed pointer raises here too and therefore also ends as "absent".
        const Json& at = value.at(Json::json_pointer(pointer));
        return at.is_string() ? at.get<std::string>() : at.dump();
    } catch (const Json::exception&) {
        return "absent";
    }
}
