/*
 * Maps a text with its format and width to a finished Pango layout and owns one reference to each.
 * Find renews an entry's frame number, NextFrame releases the entries left behind, and the
 * destructor releases the rest. After a miss, Insert takes over the caller's reference.
 */
#include "engine/platform/canvas/LayoutCache.h"

#include <pango/pango.h>

#include <functional>

namespace platform {

namespace {
void Combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace

std::size_t LayoutCache::KeyHash::operator()(const Key& key) const {
    std::size_t seed = std::hash<std::wstring_view>{}(key.text);
    Combine(seed, std::hash<std::uint64_t>{}(key.formatId));
    Combine(seed, std::hash<std::uint64_t>{}(key.formatRevision));
    Combine(seed, std::hash<int>{}(key.width));
    return seed;
}

LayoutCache::~LayoutCache() {
    for (auto& [key, entry] : entries) g_object_unref(entry.layout);
}

PangoLayout* LayoutCache::Find(const Key& key) {
    const auto found = entries.find(key);
    if (found == entries.end()) return nullptr;
    found->second.lastUsed = frame;
    return found->second.layout;
}

void LayoutCache::Insert(const Key& key, PangoLayout* layout) {
    auto [position, inserted] = entries.try_emplace(
        StoredKey{key.formatId, key.formatRevision, key.width, std::wstring(key.text)}, Entry{layout, frame});
    // try_emplace leaves an existing entry as it was, so its old layout is released before the new
    // one replaces it.
    if (!inserted) {
        g_object_unref(position->second.layout);
        position->second = Entry{layout, frame};
    }
}

void LayoutCache::NextFrame() {
    ++frame;
    std::erase_if(entries, [this](auto& item) {
        // A layout last used in frame 5 is released when frame 8 starts.
        const bool stale = item.second.lastUsed + 2 < frame;
        if (stale) g_object_unref(item.second.layout);
        return stale;
    });
}

} // namespace platform
