#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// What a game carries from its old code into its new code when zumvo-run loads a rebuilt game
/// library (GameSave fills it, GameLoad reads it): named values, each a number, a text or raw bytes.
/// A value read as a kind other than the one it was stored as, or not stored at all, gives the
/// fallback. Main thread.
class GameState {
public:
    /// Stores a whole number under `name`, replacing what was stored there.
    void SetInt(const std::string& name, long long value);
    /// Stores a number under `name`.
    void SetDouble(const std::string& name, double value);
    /// Stores a text (UTF-8 or any bytes) under `name`.
    void SetText(const std::string& name, const std::string& value);
    /// Stores raw bytes under `name`, for a game that keeps its own format.
    void SetBytes(const std::string& name, const std::vector<std::byte>& value);

    /// The whole number stored under `name`, or `fallback`.
    long long GetInt(const std::string& name, long long fallback = 0) const;
    /// The number stored under `name`, or `fallback`.
    double GetDouble(const std::string& name, double fallback = 0) const;
    /// The text stored under `name`, or `fallback`.
    std::string GetText(const std::string& name, const std::string& fallback = "") const;
    /// The bytes stored under `name`, or none.
    std::vector<std::byte> GetBytes(const std::string& name) const;

    /// Whether anything is stored under `name`.
    bool Has(const std::string& name) const { return values.contains(name); }
    /// Whether nothing is stored.
    bool IsEmpty() const { return values.empty(); }
    /// Forgets every value.
    void Clear() { values.clear(); }

private:
    enum class Kind { Int, Double, Text, Bytes };
    struct Value {
        Kind kind;
        long long whole = 0;
        double number = 0;
        std::string bytes; // text and raw bytes
    };
    const Value* Find(const std::string& name, Kind kind) const;

    std::map<std::string, Value> values;
};
