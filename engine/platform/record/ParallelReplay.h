#pragma once
// Heavy frames replayed on every core: the picture cut into horizontal bands, one thread per band.

#include <memory>
#include <vector>

#include "engine/platform/record/BandWorkers.h"

namespace platform {

class Canvas;
class CanvasBand;
class PaintRecord;
class TextFactory;
class TextRenderer;

/// Replays a whole frame into a canvas as horizontal bands drawn at once, each band on its own thread
/// into a canvas of its own (CanvasBand: the picture's size, only the band's rows used), with its own
/// drawing context, caches, text layouts and font map (no object of the drawing or text library is
/// shared between threads), then its rows put into the canvas. The pixels are those of a replay on one
/// thread. The threads are BandWorkers'. Main thread.
class ParallelReplay {
public:
    /// Bands for a canvas of this size on `threads` threads (0: ZUMVO_THREADS, or one per processor
    /// up to 8); null when that is one thread, or the bands cannot be made.
    static std::unique_ptr<ParallelReplay> Create(int width, int height, int threads = 0);
    ~ParallelReplay();
    ParallelReplay(const ParallelReplay&) = delete;
    ParallelReplay& operator=(const ParallelReplay&) = delete;

    int Bands() const { return static_cast<int>(bands.size()); }
    /// True when the record has enough calls other than text for the bands to pay for the threads'
    /// hand-over.
    static bool IsHeavy(const PaintRecord& record);
    /// Draws every call of the record into the target (of the size given at creation), between its
    /// BeginDraw and EndDraw, band by band at once, with the target's shortcuts setting.
    void Replay(const PaintRecord& record, Canvas& target);
    /// Makes every band's font map look its families up again, after fonts were added (FontFiles).
    void RefreshFonts() const;

private:
    struct Band {
        std::unique_ptr<TextFactory> fonts;
        std::unique_ptr<TextRenderer> text;
        std::unique_ptr<CanvasBand> rows;
    };

    ParallelReplay(int width, int height, int threads);

    int width;
    int height;
    BandWorkers workers;
    std::vector<Band> bands;
};

} // namespace platform
