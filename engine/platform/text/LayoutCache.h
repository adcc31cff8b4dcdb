#pragma once
// Laid-out text kept between frames, so a text drawn again in the same box is not laid out again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

struct _PangoLayout;

namespace platform {

/// Layouts by (format identity and revision, wrapping width, text). A layout that was not used in the
/// current or the previous frame is dropped when the next frame starts. The layouts belong to one
/// Pango context. Main thread.
class LayoutCache {
public:
    struct Key {
        std::uint64_t formatId;
        std::uint64_t formatRevision;
        int width; // Pango units; -1 for no wrapping
        std::wstring text;
        bool operator==(const Key& other) const = default;
    };

    LayoutCache() = default;
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    /// The layout stored under the key, marked as used in this frame; null when there is none.
    _PangoLayout* Find(const Key& key);
    /// Stores the layout (taking over its reference) under the key.
    void Insert(Key key, _PangoLayout* layout);
    /// Starts a frame: drops the layouts used in neither of the last two frames.
    void NextFrame();
    std::size_t Size() const { return entries.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        _PangoLayout* layout;
        std::uint64_t lastUsed;
    };

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::uint64_t frame = 0;
};

} // namespace platform
