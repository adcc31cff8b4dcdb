/*
 * Keeps named values in one map, each entry tagged with the kind it was stored as. The setters
 * build a whole new entry, and the getters go through Find, which checks name and kind together
 * before a field is read.
 */
#include "engine/core/GameState.h"

#include <cstring>

// The old entry is replaced along with its kind: after SetInt("a", 5) and SetText("a", "x"),
// GetInt("a", 7) gives 7.
void GameState::SetInt(const std::string& name, long long value) { values[name] = Value{Kind::Int, value, 0, {}}; }

void GameState::SetDouble(const std::string& name, double value) { values[name] = Value{Kind::Double, 0, value, {}}; }

void GameState::SetText(const std::string& name, const std::string& value) {
    values[name] = Value{Kind::Text, 0, 0, value};
}

void GameState::SetBytes(const std::string& name, const std::vector<std::byte>& value) {
    std::string bytes(value.size(), '\0');
    if (!value.empty()) std::memcpy(bytes.data(), value.data(), value.size());
    values[name] = Value{Kind::Bytes, 0, 0, std::move(bytes)};
}

const GameState::Value* GameState::Find(const std::string& name, Kind kind) const {
    const auto found = values.find(name);
    // Kinds are not converted: a 3 stored by SetInt is not found by GetDouble, which returns its
    // fallback.
    if (found == values.end() || found->second.kind != kind) return nullptr;
    return &found->second;
}

long long GameState::GetInt(const std::string& name, long long fallback) const {
    const Value* value = Find(name, Kind::Int);
    return value ? value->whole : fallback;
}

double GameState::GetDouble(const std::string& name, double fallback) const {
    const Value* value = Find(name, Kind::Double);
    return value ? value->number : fallback;
}

std::string GameState::GetText(const std::string& name, const std::string& fallback) const {
    const Value* value = Find(name, Kind::Text);
    return value ? value->bytes : fallback;
}

std::vector<std::byte> GameState::GetBytes(const std::string& name) const {
    const Value* value = Find(name, Kind::Bytes);
    // A missing name and a stored empty vector both read as empty; Has tells them apart.
    if (!value) return {};
    std::vector<std::byte> bytes(value->bytes.size());
    if (!bytes.empty()) std::memcpy(bytes.data(), value->bytes.data(), bytes.size());
    return bytes;
}
