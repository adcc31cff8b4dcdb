/*
 * Takes a frame from recording to presentation. BeginFrame hands out a record to draw into;
 * EndFrame compares it with the previous one, redraws what differs on the canvas and presents it.
 * Both need CreateSurfaces to have succeeded. Heavy whole frames may be drawn in bands, the others
 * go through FrameRecorder.
 */
#include "engine/platform/record/PaintCycle.h"

#include <chrono>
#include <vector>

#include "engine/platform/PresentTarget.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/record/BandWorkers.h"
#include "engine/platform/record/FrameRecorder.h"
#include "engine/platform/record/ParallelReplay.h"
#include "engine/platform/text/TextFactory.h"

namespace platform {

namespace {
// Half a frame at 60 Hz: a whole frame that takes longer on one thread is drawn in bands after it.
constexpr double kBandsWorthSeconds = 0.008;

std::vector<RECT> ToRects(const DamageList& damage) {
    std::vector<RECT> rects;
    rects.reserve(damage.Rects().size());
    for (const PixelRect& r : damage.Rects()) rects.push_back(RECT{r.left, r.top, r.right, r.bottom});
    return rects;
}
} // namespace

std::unique_ptr<PaintCycle> PaintCycle::Create() {
    auto factory = TextFactory::Create();
    if (!factory) return nullptr;
    return std::unique_ptr<PaintCycle>(new PaintCycle(std::move(factory)));
}

PaintCycle::PaintCycle(std::unique_ptr<TextFactory> factory) : textFactory(std::move(factory)) {}

PaintCycle::~PaintCycle() { ReleaseSurfaces(); }

bool PaintCycle::CreateSurfaces(int width, int height, bool alwaysFull) {
    // Existing surfaces are kept whatever size is asked for, so a new size needs ReleaseSurfaces
    // first.
    if (canvas) return true;
    canvas = Canvas::Create(width, height);
    if (canvas) textRenderer = textFactory->CreateRenderer();
    if (!canvas || !textRenderer) {
        // Leaves no canvas without a renderer: the other methods test only canvas or frames and
        // then use the rest.
        ReleaseSurfaces();
        return false;
    }
    canvas->SetAntialiasMode(antialias);
    canvas->UseTextRenderer(textRenderer.get());
    frames = std::make_unique<FrameRecorder>(width, height);
    scratch = Canvas::Create(width, height);
    if (scratch) scratch->UseTextRenderer(textRenderer.get());
    // Without the scratch surface every frame is drawn whole, as it always can be.
    frames->SetAlwaysFull(alwaysFull || !scratch);
    frames->Record().SetAntialiasMode(antialias);
    return true;
}

void PaintCycle::ReleaseSurfaces() {
    pictureShown = false;
    frames.reset();
    scratch.reset();
    bands.reset();
    bandsTried = false;
    // Forgetting the time makes bands wait for a slow whole frame on the new surfaces, unless they
    // are asked for.
    lastWholeSeconds = 0;
    // The scratch surface is already gone and the canvas lets go here, so neither is left pointing
    // to a destroyed renderer.
    if (canvas) canvas->UseTextRenderer(nullptr);
    textRenderer.reset();
    canvas.reset();
}

void PaintCycle::SetAntialiasMode(AntialiasMode mode) {
    antialias = mode;
    if (canvas) canvas->SetAntialiasMode(mode);
    if (frames) frames->Record().SetAntialiasMode(mode);
}

DrawingTarget* PaintCycle::BeginFrame() {
    if (!frames) return nullptr;
    frames->Begin();
    frames->Record().Clear({1.0f, 1.0f, 1.0f, 1.0f});
    return &frames->Record();
}

DrawingTarget* PaintCycle::Target() const { return frames ? &frames->Record() : nullptr; }

bool PaintCycle::EndFrame(PresentTarget* output) {
    // A loss is reported by a single false; later calls return true and draw nothing.
    if (!canvas || lost) return true;
    // Only what differs from the last frame is drawn again; the canvas keeps the rest.
    if (!frames->Compare().IsEmpty()) {
        canvas->BeginDraw();
        textRenderer->BeginFrame();
        Redraw();
    }
    bool alive = canvas->EndDraw();
    if (alive && output != nullptr) alive = Present(*output);
    pictureShown = alive;
    if (alive) return true;
    lost = true;
    return false;
}

void PaintCycle::Redraw() {
    const bool whole = frames->Damage().CoversAll();
    const bool heavy = whole && ParallelReplay::IsHeavy(frames->Record());
    // Bands pay for frames that take long on one thread, as the last whole frame did, or on asking.
    if (heavy && (lastWholeSeconds > kBandsWorthSeconds || BandWorkers::IsAsked())) {
        // Creation is tried once for each set of surfaces. If it fails, frames keep being drawn on
        // one thread below.
        if (!bandsTried) {
            bandsTried = true;
            bands = ParallelReplay::Create(canvas->GetWidth(), canvas->GetHeight());
        }
        if (bands) {
            bands->Replay(frames->Record(), *canvas);
            return;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    frames->Redraw(*canvas, scratch.get());
    // A partial redraw would look misleadingly fast, so it is not timed. Frames drawn in bands
    // return earlier and leave the last time as it was.
    if (whole) lastWholeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool PaintCycle::Present(PresentTarget& output) {
    const DamageList& damage = frames->Damage();
    if (damage.CoversAll()) return output.Present(canvas->GetPixels(), canvas->GetStride());
    return output.PresentRects(canvas->GetPixels(), canvas->GetStride(), ToRects(damage));
}

void PaintCycle::Invalidate() {
    if (frames) frames->InvalidateAll();
}

void PaintCycle::FontsChanged() {
    textFactory->RefreshFonts();
    if (bands) bands->RefreshFonts();
    // The same text may look different in new fonts, so the next frame is drawn whole whatever the
    // comparison would find.
    Invalidate();
}

void PaintCycle::Exposed(PresentTarget& output) {
    if (!pictureShown || lost) return;
    // Unlike a failure in EndFrame this does not set lost, so the next frame is still drawn and
    // presented.
    if (!output.Present(canvas->GetPixels(), canvas->GetStride())) pictureShown = false;
}

} // namespace platform
