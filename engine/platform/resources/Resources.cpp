/*
 * Searches the registered tables one after another, in the order they were added, under one mutex
 * that guards the list of spans. Registration appends a span and removal erases it; the entries
 * themselves are not copied, so a result points straight into the embedded bytes. The list is
 * created by whichever call comes first.
 */
#include "engine/platform/resources/Resources.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::span<const EmbeddedResource>> tables;
};

// Tables register from static constructors of the executable, so the registry must exist before any
// of them runs, whatever the order of initialisation.
Registry& TheRegistry() {
    // Construction finishes inside the first registering constructor, so at exit the list is
    // destroyed after that static object, whose destructor still uses it.
    static Registry registry;
    return registry;
}

wchar_t FoldAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameType(const wchar_t* stored, std::wstring_view wanted) {
    if (stored == nullptr) return false;
    const std::wstring_view name(stored);
    return std::ranges::equal(name, wanted, [](wchar_t a, wchar_t b) { return FoldAscii(a) == FoldAscii(b); });
}

// Ids compare modulo 65536: 65537 finds 1, and -1 finds 65535.
std::uint16_t ResourceNumber(int id) { return static_cast<std::uint16_t>(static_cast<unsigned>(id) & 0xFFFFu); }
} // namespace

std::optional<std::span<const std::byte>> FindResource(int id, std::wstring_view type) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& table : registry.tables) {
        for (const EmbeddedResource& entry : table) {
            if (ResourceNumber(entry.id) == ResourceNumber(id) && SameType(entry.type, type)) {
                return std::span(reinterpret_cast<const std::byte*>(entry.data), entry.size);
            }
        }
    }
    return std::nullopt;
}

void RegisterResources(std::span<const EmbeddedResource> table) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.tables.push_back(table);
}

void UnregisterResources(std::span<const EmbeddedResource> table) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Tables are matched by address and length, not by content; a table registered twice loses one
    // registration per call.
    const auto found = std::ranges::find_if(
        registry.tables, [&](const auto& t) { return t.data() == table.data() && t.size() == table.size(); });
    if (found != registry.tables.end()) registry.tables.erase(found);
}

} // namespace platform
