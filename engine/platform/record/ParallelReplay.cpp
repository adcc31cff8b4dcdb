#include "engine/platform/record/ParallelReplay.h"

#include <algorithm>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/CanvasBand.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/record/PaintRecord.h"
#include "engine/platform/text/TextFactory.h"

namespace platform {

namespace {
// Frames of fewer calls are drawn on one thread: handing them to the others costs more than it saves
// (measured with bench/scenes' zumvo_scene_bench). Text does not count: Cairo draws the glyphs of one
// font under one lock, so text drawn in bands only waits for itself.
constexpr std::size_t kHeavyCalls = 2000;
} // namespace

std::unique_ptr<ParallelReplay> ParallelReplay::Create(int width, int height, int threads) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<ParallelReplay> replay(new ParallelReplay(width, height, threads));
    if (replay->Bands() < 2) return nullptr;
    return replay;
}

ParallelReplay::ParallelReplay(int pictureWidth, int pictureHeight, int threads)
    : width(pictureWidth), height(pictureHeight), workers(threads) {
    const int count = std::min(workers.Count(), height);
    for (int i = 0; i < count && count > 1; ++i) {
        Band band;
        band.fonts = TextFactory::Create();
        if (band.fonts) band.text = band.fonts->CreateRenderer();
        band.rows = CanvasBand::Create(width, height, height * i / count, height * (i + 1) / count);
        if (!band.text || !band.rows) {
            bands.clear();
            return;
        }
        band.rows->GetCanvas().UseTextRenderer(band.text.get());
        bands.push_back(std::move(band));
    }
}

ParallelReplay::~ParallelReplay() = default;

void ParallelReplay::RefreshFonts() const {
    for (const Band& band : bands) band.fonts->RefreshFonts();
}

bool ParallelReplay::IsHeavy(const PaintRecord& record) {
    return record.CallCount() - record.TextCallCount() > kHeavyCalls;
}

void ParallelReplay::Replay(const PaintRecord& record, Canvas& target) {
    if (target.GetWidth() != width || target.GetHeight() != height) {
        platform::Replay(record, PixelRect{0, 0, target.GetWidth(), target.GetHeight()}, target);
        return;
    }
    // Taken here, on the target's thread; the bands then touch only their own rows of the memory.
    std::uint32_t* pixels = CanvasBand::OpenPixels(target);
    const int stride = target.GetStride();
    const bool shortcuts = target.ShortcutsEnabled();
    const AntialiasMode antialias = target.GetAntialiasMode();
    const bool opaque = record.StartsOpaque();
    workers.Run([&](int share) {
        if (share >= Bands()) return;
        Band& band = bands[static_cast<std::size_t>(share)];
        Canvas& canvas = band.rows->GetCanvas();
        // The band starts from the target's rows, as a replay into the target itself would, unless the
        // frame covers them first.
        if (!opaque) band.rows->LoadRows(pixels, stride);
        canvas.EnableShortcuts(shortcuts);
        canvas.SetAntialiasMode(antialias);
        canvas.BeginDraw();
        band.text->BeginFrame();
        platform::Replay(record, PixelRect{0, band.rows->GetTop(), width, band.rows->GetBottom()}, canvas);
        canvas.EndDraw();
        band.rows->StoreRows(pixels, stride);
    });
    CanvasBand::AdoptPixels(target);
}

} // namespace platform
