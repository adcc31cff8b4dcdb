// One Zumvo frame: the engine's paint pass offscreen, the same picture drawn with Cairo and Pango
// directly (the floor), DrawString with and without kept layouts, and the present through a window.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/drawing/FrameTimes.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"
#include "game/GameZumvo.h"

namespace {

constexpr int kFrames = 1000;

// The engine with the puzzle begun, offscreen.
GameEngine* PuzzleEngine() {
    static GameEngine* engine = [] {
        GameEngine* e = GameEngine::Instance();
        auto* game = new GameZumvo;
        e->SetGame(game);
        game->GameConfigure(nullptr);
        e->CreateDeviceResources();
        game->GameBegin();
        return e;
    }();
    return engine;
}

// A whole frame: a repaint before each pass makes it draw everything, as a changed picture does.
void BM_ZumvoPaintPass(benchmark::State& state) {
    GameEngine* engine = PuzzleEngine();
    bench_support::FrameTimes frames(state);
    for (auto _ : state)
        frames.Measure([engine] {
            engine->HandleMessage(engine->GetWindowHandle(), WM_PAINT, 0, 0);
            engine->PaintFrame();
        });
}
BENCHMARK(BM_ZumvoPaintPass)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// A frame like the last, as while the puzzle waits for a key: recorded, compared, nothing drawn.
void BM_ZumvoUnchangedFrame(benchmark::State& state) {
    GameEngine* engine = PuzzleEngine();
    engine->PaintFrame();
    bench_support::FrameTimes frames(state);
    for (auto _ : state) frames.Measure([engine] { engine->PaintFrame(); });
}
BENCHMARK(BM_ZumvoUnchangedFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The picture of a new board, drawn with Cairo and Pango calls only: no engine, a fresh layout per
// text as a direct program would make it.
struct DirectPainter {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 500, 700);
    cairo_t* cr = cairo_create(surface);
    PangoFontDescription* tile = Describe(40);
    PangoFontDescription* score = Describe(25);
    PangoFontDescription* logo = Describe(70);

    static PangoFontDescription* Describe(double size) {
        PangoFontDescription* d = pango_font_description_from_string("Verdana");
        pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
        return d;
    }
    ~DirectPainter() {
        pango_font_description_free(tile);
        pango_font_description_free(score);
        pango_font_description_free(logo);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Colour(int r, int g, int b, int a) { cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, a / 255.0); }
    void RoundedRect(double l, double t, double r, double b, double radius) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, r - radius, t + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, r - radius, b - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, l + radius, b - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, l + radius, t + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    void Text(const char* text, const PangoFontDescription* font, double l, double t, double r, double b) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_text(layout, text, -1);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, static_cast<int>((r - l) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        cairo_save(cr);
        cairo_rectangle(cr, l, t, r - l, b - t);
        cairo_clip(cr);
        cairo_move_to(cr, l, t + (b - t - height) / 2);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        g_object_unref(layout);
    }
    void Frame() {
        Colour(255, 245, 234, 255);
        cairo_paint(cr);
        Colour(187, 173, 160, 255);
        RoundedRect(0, 100, 500, 600, 10);
        RoundedRect(300, 10, 395, 90, 5);
        RoundedRect(400, 10, 495, 90, 5);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const bool two = (r == 0 && c == 1) || (r == 3 && c == 2);
                if (two) {
                    Colour(238, 228, 218, 255);
                } else {
                    Colour(238, 228, 218, 90);
                }
                const double l = 15 * (c + 1) + 106 * c, t = 15 * (r + 1) + 106 * r + 100;
                RoundedRect(l, t, 121 * (c + 1), 121 * (r + 1) + 100, 5);
                if (two) {
                    Colour(119, 110, 101, 255);
                } else {
                    Colour(238, 228, 218, 255);
                }
                Text(two ? "2" : "0", tile, l, t, 121 * (c + 1), 121 * (r + 1) + 100);
            }
        Colour(238, 228, 218, 255);
        Text("Score\r\n0", score, 300, 10, 395, 90);
        Text("High\r\n0", score, 400, 10, 495, 90);
        Colour(119, 110, 101, 255);
        Text("Use your arrow keys to move the tiles. When two tiles with the same number touch, they merge into one!",
             score, 0, 600, 500, 700);
        Text("Zumvo", logo, 5, 5, 260, 95);
        cairo_surface_flush(surface);
    }
};

void BM_DirectCairoPango(benchmark::State& state) {
    DirectPainter painter;
    bench_support::FrameTimes frames(state);
    for (auto _ : state) frames.Measure([&painter] { painter.Frame(); });
}
BENCHMARK(BM_DirectCairoPango)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// One score-box text per iteration, laid out anew (arg 0) or kept from the previous frame (arg 1).
void BM_DrawString(benchmark::State& state) {
    auto factory = platform::TextFactory::Create();
    auto renderer = factory->CreateRenderer();
    auto canvas = platform::Canvas::Create(500, 700);
    auto format = factory->CreateTextFormat(L"Verdana", 25);
    format->SetTextAlignment(platform::TextAlignment::Center);
    format->SetParagraphAlignment(platform::ParagraphAlignment::Center);
    renderer->EnableCache(state.range(0) != 0);
    const platform::SolidBrush brush({0.47f, 0.43f, 0.4f, 1.0f});
    canvas->BeginDraw();
    for (auto _ : state) {
        renderer->BeginFrame();
        renderer->DrawText(*canvas, L"Score\r\n2048", *format, 300, 10, 395, 90, brush);
    }
    canvas->EndDraw();
}
BENCHMARK(BM_DrawString)->Arg(0)->Arg(1)->ArgName("cached");

// Presenting the puzzle's picture through a real window (needs a display, e.g. Xvfb), without and
// with the paint pass before it. Pacing is off so the figure is the present's own cost.
void PresentFrames(benchmark::State& state, bool paint) {
    GameEngine* engine = PuzzleEngine();
    platform::WindowSettings settings{"Zumvo bench", 500, 700, {}};
    std::string error;
    auto window = platform::Window::Create(settings, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->SetPresentPacing(false);
    const platform::Canvas& canvas = *engine->GetRenderTarget();
    engine->PaintFrame();
    bench_support::FrameTimes frames(state);
    for (auto _ : state)
        frames.Measure([&] {
            if (paint) {
                engine->HandleMessage(engine->GetWindowHandle(), WM_PAINT, 0, 0);
                engine->PaintFrame();
            }
            window->Present(canvas.GetPixels(), canvas.GetStride());
        });
    state.SetLabel(window->IsAccelerated() ? "accelerated renderer" : "window surface");
}

void BM_Present(benchmark::State& state) { PresentFrames(state, false); }
BENCHMARK(BM_Present)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_PaintAndPresent(benchmark::State& state) { PresentFrames(state, true); }
BENCHMARK(BM_PaintAndPresent)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace
