#pragma once
// Laid-out text kept between frames, so a text drawn again in the same box is not laid out again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct _PangoLayout;

namespace platform {

/// Layouts by (format identity and revision, wrapping width, text). A layout that was not used in the
/// current or the previous frame is dropped when the next frame starts. The layouts belong to one
/// Pango context. Main thread.
class LayoutCache {
public:
    /// The text is borrowed, so a lookup that finds its layout copies nothing.
    struct Key {
        std::uint64_t formatId;
        std::uint64_t formatRevision;
        int width; // Pango units; -1 for no wrapping
        std::wstring_view text;
        bool operator==(const Key& other) const = default;
    };

    LayoutCache() = default;
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    /// The layout stored under the key, marked as used in this frame; null when there is none.
    _PangoLayout* Find(const Key& key);
    /// Stores the layout (taking over its reference) under the key.
    void Insert(const Key& key, _PangoLayout* layout);
    /// Starts a frame: drops the layouts used in neither of the last two frames.
    void NextFrame();
    std::size_t Size() const { return entries.size(); }

private:
    /// A key as the map keeps it, owning its text; it converts to a Key for hashing and comparing.
    struct StoredKey {
        std::uint64_t formatId;
        std::uint64_t formatRevision;
        int width;
        std::wstring text;
        operator Key() const { return {formatId, formatRevision, width, text}; }
    };
    // Transparent, so the map is searched with a Key directly.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a == b; }
    };
    struct Entry {
        _PangoLayout* layout;
        std::uint64_t lastUsed;
    };

    std::unordered_map<StoredKey, Entry, KeyHash, KeyEqual> entries;
    std::uint64_t frame = 0;
};

} // namespace platform
