#pragma once
// The paint cycle behind one door: the picture, where frames are recorded and compared, how they are
// drawn again (on one thread or in bands) and every font map that lays their text out.

#include <memory>

#include "engine/platform/DrawingModes.h"

namespace platform {

class Canvas;
class DrawingTarget;
class FrameRecorder;
class ParallelReplay;
class PresentTarget;
class TextFactory;
class TextRenderer;

/// Owns the text factory (made with the cycle), and once CreateSurfaces ran the canvas that keeps the
/// whole current picture, its text renderer, the frame recorder, the scratch surface of partly changed
/// frames and the bands of heavy ones. A frame is drawn between BeginFrame, which gives the target to
/// draw on, and EndFrame, which compares it with the last one, draws what changed into the canvas and
/// presents that part. Main thread.
class PaintCycle {
public:
    /// The cycle with its text factory; null when the font map cannot be made.
    static std::unique_ptr<PaintCycle> Create();
    ~PaintCycle();
    PaintCycle(const PaintCycle&) = delete;
    PaintCycle& operator=(const PaintCycle&) = delete;

    /// The surfaces of a width x height picture; false when the canvas or its text renderer cannot be
    /// made (then there are none). With `alwaysFull` every frame is drawn and presented whole
    /// (ZUMVO_FULL_REDRAW=1); so it is, too, when the scratch surface cannot be made.
    bool CreateSurfaces(int width, int height, bool alwaysFull);
    /// Releases every surface; the text factory stays.
    void ReleaseSurfaces();
    bool HasSurfaces() const { return canvas != nullptr; }

    TextFactory& GetTextFactory() const { return *textFactory; }
    /// Null before CreateSurfaces.
    Canvas* GetCanvas() const { return canvas.get(); }
    TextRenderer* GetTextRenderer() const { return textRenderer.get(); }
    const FrameRecorder* GetFrameRecorder() const { return frames.get(); }

    /// The antialias mode of what is drawn from now on, in this frame and the next ones.
    void SetAntialiasMode(AntialiasMode mode);

    /// Starts a frame, cleared white under the identity transform, and returns what it is drawn on;
    /// null without surfaces.
    DrawingTarget* BeginFrame();
    /// The current frame's target; null without surfaces.
    DrawingTarget* Target() const;
    /// Finishes the frame: what differs from the last one is drawn into the canvas and presented to
    /// `output` (none: offscreen). False the first time the target is found lost; after that nothing is
    /// drawn or presented and it returns true.
    bool EndFrame(PresentTarget* output);
    /// Whether a finished picture is in the canvas and was presented.
    bool IsPictureShown() const { return pictureShown; }
    /// Whether the target was lost.
    bool IsLost() const { return lost; }

    /// The next frame is drawn and presented whole: what is on the screen is no guide (a new size, full
    /// screen, a repaint asked for).
    void Invalidate();
    /// Fonts were added: every font map forgets what it resolved (the engine's and each band's), and the
    /// next frame is drawn whole, as text may now be drawn in other faces.
    void FontsChanged();
    /// Part of the window was uncovered: the kept picture is presented again, whole, without drawing.
    void Exposed(PresentTarget& output);

private:
    explicit PaintCycle(std::unique_ptr<TextFactory> factory);
    /// Draws the damaged part of the frame into the canvas: a heavy whole frame on every core.
    void Redraw();
    bool Present(PresentTarget& output);

    std::unique_ptr<TextFactory> textFactory;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<TextRenderer> textRenderer; // lays text out for the canvas and the scratch surface
    // Frames are recorded here; EndFrame replays what changed into the canvas.
    std::unique_ptr<FrameRecorder> frames;
    std::unique_ptr<Canvas> scratch; // where a partly changed frame is drawn first
    // Heavy whole frames are replayed in bands on several threads; made at the first such frame.
    std::unique_ptr<ParallelReplay> bands;
    bool bandsTried = false;
    double lastWholeSeconds = 0; // how long the last whole frame took on one thread
    AntialiasMode antialias = AntialiasMode::Aliased;
    bool lost = false;         // reported once; nothing is presented after it
    bool pictureShown = false; // a finished picture was presented and is still in the canvas
};

} // namespace platform
