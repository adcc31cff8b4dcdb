#pragma once
// The Cairo surfaces that pictures are drawn from, made once per picture rather than once per draw.

#include <cstdint>
#include <unordered_map>

struct _cairo_surface;

namespace platform {

struct ImagePixels;

/// Wraps picture pixels in Cairo image surfaces and keeps them between draws. A surface reads the
/// pixels in place (nothing is copied), so a change to them shows at the next draw; a picture with
/// other pixels, or the same pixels in another layout, gets a surface of its own. A surface that was
/// drawn in neither of the last two passes is dropped when the next pass starts. One thread at a time.
class ImageSurfaceCache {
public:
    ImageSurfaceCache() = default;
    ~ImageSurfaceCache();
    ImageSurfaceCache(const ImageSurfaceCache&) = delete;
    ImageSurfaceCache& operator=(const ImageSurfaceCache&) = delete;

    /// The surface for the pixels (still owned by the cache); null when Cairo cannot make one.
    _cairo_surface* Find(const ImagePixels& image);
    /// Starts a pass: drops the surfaces used in neither of the last two passes.
    void NextPass();
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        int width = 0;
        int height = 0;
        int stride = 0;
        _cairo_surface* surface = nullptr;
        std::uint64_t lastUsed = 0;
    };

    std::unordered_map<const std::uint32_t*, Entry> entries;
    std::uint64_t pass = 0;
};

} // namespace platform
