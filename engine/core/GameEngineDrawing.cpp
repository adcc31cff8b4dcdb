// The paint cycle, the device resources and the drawing operations of the engine.
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/geometry/HitRegion.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Settings.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/CanvasPath.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/controls/ControlPainter.h"
#include "engine/platform/geometry/GeometryFactory.h"
#include "engine/platform/record/PaintCycle.h"

namespace {

float ToFloat(double value) { return static_cast<float>(value); }

// Maps 0 to 0.0 and 255 to 1.0, the channel range of ColorF.
float ByteToFloat(unsigned char value) { return static_cast<float>(value / 255.0); }

// The fraction is cut off, not rounded: 1.0 gives 255 and 0.5 gives 127.
unsigned char FloatToByte(float value) { return static_cast<unsigned char>(static_cast<int>(value * 255.0f) & 0xFF); }

platform::ColorF ToColorF(COLOR color) {
    return {ByteToFloat(color.red), ByteToFloat(color.green), ByteToFloat(color.blue), ByteToFloat(color.alpha)};
}

// The two point forms of the drawing calls, as the one point type of the platform layer.
platform::Point2F ToPoint(DOUBLE2 point) { return point.ToPoint2F(); }
platform::Point2F ToPoint(POINT point) { return platform::ToPoint2F(point); }

// The type of the points picks the ToPoint overload, so both FillPolygon forms share this code.
// The count must not be negative, since the cast to size_t would turn it into a huge reservation;
// the callers refuse counts below 2 first.
template <typename Point> std::vector<platform::Point2F> ToCorners(const Point* points, int count) {
    std::vector<platform::Point2F> corners;
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) corners.push_back(ToPoint(points[i]));
    return corners;
}

// Curves reach the canvas as cubics, exactly; the tolerance matters only to line-only output.
constexpr float kSimplifyTolerance = 0.25f;

// The path itself is the sink that Simplify writes its lines and cubics into.
platform::CanvasPath ToCanvasPath(const platform::Geometry& geometry) {
    platform::CanvasPath path;
    geometry.Simplify(platform::SimplificationOption::CubicsAndLines, kSimplifyTolerance, path);
    return path;
}

// The region must have a transformed geometry, because the pointer is dereferenced unchecked;
// DrawHitRegion and FillHitRegion test it before they call. Unlike the plain geometry form, the
// path also carries the region's stamp as its source.
platform::CanvasPath ToCanvasPath(const HitRegion& region) {
    platform::CanvasPath path = ToCanvasPath(*region.GetTransformedGeometry());
    path.SetSource(region.GetStamp());
    return path;
}

// ZUMVO_FULL_REDRAW=1 draws and presents every frame whole.
bool FullRedrawAsked() { return platform::Settings::Process().Choice(platform::Setting::FullRedraw) == 1u; }

} // namespace

// Factories and device resources.

void GameEngine::CreateFactories() {
    // Safe to repeat: an existing paint cycle is kept, together with its surfaces.
    if (paintCycle) return;
    paintCycle = platform::PaintCycle::Create();
    if (!paintCycle) {
        ShowMessage("Create WRITE Factory Failed");
        // Failure ends the process here, so a caller that gets control back has a paint cycle.
        std::exit(-1);
    }
}

// After this the three getters below return null and ReadyToDraw fails.
void GameEngine::ReleaseFactories() { paintCycle.reset(); }

platform::TextFactory* GameEngine::GetTextFactory() const {
    return paintCycle ? &paintCycle->GetTextFactory() : nullptr;
}

platform::Canvas* GameEngine::GetRenderTarget() const { return paintCycle ? paintCycle->GetCanvas() : nullptr; }

const platform::FrameRecorder* GameEngine::GetFrameRecorder() const {
    return paintCycle ? paintCycle->GetFrameRecorder() : nullptr;
}

void GameEngine::CreateDeviceResources() {
    // The flag is set at the very end and cleared by ReleaseDeviceResources, so the resources are
    // built once per release.
    if (deviceReady) return;
    // CreateFactories has to run first: a missing paint cycle ends in the same fatal message as
    // surfaces that could not be made.
    if (!paintCycle || !paintCycle->CreateSurfaces(width, height, FullRedrawAsked())) {
        // The explanation applies to the next message, so it has to be given before ShowMessage.
        // It is added only when a missing size is the likely cause.
        if (width <= 0 || height <= 0) {
            platform::ExplainNextMessage(L"the game's GameConfigure set no size: call "
                                         L"AbstractGame::GameConfigure or SetWidth/SetHeight");
        }
        ShowMessage("Create CreateDeviceResources Failed");
        std::exit(-1);
    }
    // EnableAntialiasing may have been called before there were surfaces; the mode it stored takes
    // effect here.
    paintCycle->SetAntialiasMode(antialiasMode);
    if (window) window->SetPresentPacing(verticalSync);
    // The brush starts with the colour that SetColor stored while there was no brush.
    brush = std::make_unique<platform::SolidBrush>(ToColorF(colorBeforeBrush));
    // Consolas is the engine's choice, not the game's: its substitute is no news to the game.
    defaultFont = std::unique_ptr<Font>(new Font(String("Consolas"), 12.0f, false));
    // A borrowed pointer; defaultFont keeps the ownership. Creating the resources again also puts
    // the default font back in place of one chosen with SetFont.
    currentFont = defaultFont.get();
    deviceReady = true;
}

void GameEngine::ReleaseDeviceResources() {
    // Clearing the flag lets CreateDeviceResources run again. The paint cycle itself stays, so the
    // factories need not be rebuilt.
    deviceReady = false;
    // Without a brush ReadyToDraw fails, and SetColor and GetColor work on colorBeforeBrush until
    // a new brush exists.
    brush.reset();
    if (paintCycle) paintCycle->ReleaseSurfaces();
}

// The paint pass.

void GameEngine::PaintFrame() {
    // Opens the frame before the game draws into it. The order is fixed: the game's picture, then
    // the child windows over it, then EndFrame, which finishes the frame with the window.
    BeginFrame();
    const RECT clientRect{0, 0, width, height};
    {
        // A key stroke never runs halfway through a picture.
        auto lock = LockGame();
        // Opens the gate that CanPaint checks. It is raised only around GamePaint, and under the
        // game lock, so drawing calls made at another time are refused.
        painting = true;
        if (game) game->GamePaint(clientRect);
        painting = false;
    }
    // The controls lie over the game's picture.
    if (platform::DrawingTarget* target = paintCycle ? paintCycle->Target() : nullptr)
        platform::PaintChildWindows(*target, windowHandle, &GameEngine::WindowProcedure);
    // A false result means the render target was lost and the user has been told; the engine then
    // asks to quit rather than go on painting.
    if (!EndFrame()) RequestQuit();
}

void GameEngine::BeginFrame() {
    // Without factories a frame is an empty step: this does nothing and EndFrame reports success.
    if (paintCycle) paintCycle->BeginFrame();
}

bool GameEngine::EndFrame() {
    // Only a frame that the paint cycle failed to finish counts as an error. No paint cycle at all
    // returns true, so PaintFrame does not quit over it.
    if (!paintCycle || paintCycle->EndFrame(window.get())) return true;
    ShowMessage(" Direct2D error: RenderTarget lost.\nThe gameEngine terminates the game.\n");
    return false;
}

// Serves an exposed window from the paint cycle, without running GamePaint and so without touching
// the game's state.
void GameEngine::PresentKeptPicture() {
    if (paintCycle && window) paintCycle->Exposed(*window);
}

// Every refused call shows the message again, so a drawing call outside GamePaint is noticed at
// once.
bool GameEngine::CanPaint() {
    if (painting) return true;
    ShowMessage("Painting from outside the GamePaint()...\n\nYOU SHALL NOT PASS!!!");
    return false;
}

// The test that has to come before Target() or *brush is used. CanPaint stands first so that a
// call from outside GamePaint gets its message even when there are no device resources; a missing
// brush or target fails silently.
bool GameEngine::ReadyToDraw() { return CanPaint() && brush && paintCycle && paintCycle->Target(); }

// Dereferences without a check, so it is valid only after ReadyToDraw returned true.
platform::DrawingTarget& GameEngine::Target() const { return *paintCycle->Target(); }

// Drawing state.

void GameEngine::SetColor(COLOR color) {
    // Lets a game choose its colour before the device resources exist; CreateDeviceResources hands
    // it to the new brush.
    if (!brush) {
        colorBeforeBrush = color;
        return;
    }
    brush->SetColor(ToColorF(color));
}

COLOR GameEngine::GetColor() const {
    // Mirrors SetColor: until there is a brush, the stored colour is the current one.
    if (!brush) return colorBeforeBrush;
    const platform::ColorF c = brush->GetColor();
    return COLOR(FloatToByte(c.red), FloatToByte(c.green), FloatToByte(c.blue), FloatToByte(c.alpha));
}

void GameEngine::EnableAntialiasing(bool on) {
    // Stored as well as applied, so that the choice reaches surfaces created later.
    antialiasMode = on ? platform::AntialiasMode::PerPrimitive : platform::AntialiasMode::Aliased;
    if (paintCycle) paintCycle->SetAntialiasMode(antialiasMode);
}

void GameEngine::SetWorldMatrix(MATRIX3X2 matrix) {
    // The matrix is kept even without a target, because DrawSprite multiplies it in and, like the
    // region calls, sets the target back to it afterwards.
    worldMatrix = matrix;
    if (platform::DrawingTarget* target = paintCycle ? paintCycle->Target() : nullptr)
        target->SetTransform(matrix.ToMatrix3x2F());
}

// The mode is read at each image draw, so it affects later DrawBitmap and DrawSprite calls and not
// what is already drawn.
void GameEngine::UseLinearInterpolation() { bitmapInterpolationMode = platform::InterpolationMode::Linear; }
void GameEngine::UseNearestNeighborInterpolation() {
    bitmapInterpolationMode = platform::InterpolationMode::NearestNeighbor;
}

// Shapes.

bool GameEngine::FillWindow(int red, int green, int blue) {
    if (!ReadyToDraw()) return false;
    // Clears with an opaque colour of its own and leaves the brush alone. (255, 128, 0) becomes
    // about (1.0, 0.502, 0.0).
    Target().Clear({ToFloat(red / 255.0), ToFloat(green / 255.0), ToFloat(blue / 255.0), 1.0f});
    return true;
}

// The integer form ends in the DOUBLE2 form with a stroke of 1, as do the integer forms of the
// other outlines. The checks sit in the form that does the drawing.
bool GameEngine::DrawLine(int x1, int y1, int x2, int y2) { return DrawLine(DOUBLE2(x1, y1), DOUBLE2(x2, y2), 1.0); }

bool GameEngine::DrawLine(DOUBLE2 start, DOUBLE2 end, double strokeWidth) {
    if (!ReadyToDraw()) return false;
    Target().DrawLine(ToPoint(start), ToPoint(end), *brush, ToFloat(strokeWidth));
    return true;
}

bool GameEngine::DrawLine(DOUBLE2 start, DOUBLE2 end) { return DrawLine(start, end, 1.0); }

bool GameEngine::DrawPolygon(const POINT* points, int count, bool close) {
    if (!ReadyToDraw()) return false;
    // One point makes no line, and the loop and the closing line below rely on there being a first
    // and a last point.
    if (count < 2) return false;
    // Draws count - 1 separate lines: four points give three, and close adds the fourth from the
    // first point to the last.
    for (int i = 0; i < count - 1; ++i) DrawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    if (close) DrawLine(points[0].x, points[0].y, points[count - 1].x, points[count - 1].y);
    return true;
}

bool GameEngine::DrawPolygon(const DOUBLE2* points, int count, bool close, double strokeWidth) {
    if (!ReadyToDraw()) return false;
    if (count < 2) return false;
    // The same walk as the POINT form, but with the caller's stroke width on every segment. The
    // segments are separate strokes, not one joined outline.
    for (int i = 0; i < count - 1; ++i) DrawLine(points[i], points[i + 1], strokeWidth);
    if (close) DrawLine(points[0], points[count - 1], strokeWidth);
    return true;
}

bool GameEngine::DrawRect(int left, int top, int right, int bottom) {
    // Wrapping the integers in a RECT2 leads to the form that checks and draws; the other
    // rectangle overloads do the same.
    return DrawRect(RECT2(left, top, right, bottom), 1.0);
}

bool GameEngine::DrawRect(double left, double top, double right, double bottom, double strokeWidth) {
    return DrawRect(RECT2(left, top, right, bottom), strokeWidth);
}

bool GameEngine::DrawRect(RECT2 rect, double strokeWidth) {
    if (!ReadyToDraw()) return false;
    // The rectangle goes on as four edges, not as a position and a size.
    Target().DrawRectangle(ToFloat(rect.left), ToFloat(rect.top), ToFloat(rect.right), ToFloat(rect.bottom), *brush,
                           ToFloat(strokeWidth));
    return true;
}

bool GameEngine::DrawRect(RECT rect) { return DrawRect(RECT2(rect.left, rect.top, rect.right, rect.bottom), 1.0); }

bool GameEngine::DrawRoundedRect(int left, int top, int right, int bottom, int radiusX, int radiusY) {
    return DrawRoundedRect(RECT2(left, top, right, bottom), radiusX, radiusY, 1.0);
}

bool GameEngine::DrawRoundedRect(double left, double top, double right, double bottom, int radiusX, int radiusY,
                                 double strokeWidth) {
    return DrawRoundedRect(RECT2(left, top, right, bottom), radiusX, radiusY, strokeWidth);
}

bool GameEngine::DrawRoundedRect(RECT2 rect, int radiusX, int radiusY, double strokeWidth) {
    // The two integer radii become one DOUBLE2, the form in which fractional radii are possible
    // too.
    return DrawRoundedRect(rect, DOUBLE2(radiusX, radiusY), strokeWidth);
}

bool GameEngine::DrawRoundedRect(RECT2 rect, DOUBLE2 radius, double strokeWidth) {
    if (!ReadyToDraw()) return false;
    // Horizontal and vertical corner radius are passed separately, so corners may be elliptical.
    Target().DrawRoundedRectangle(ToFloat(rect.left), ToFloat(rect.top), ToFloat(rect.right), ToFloat(rect.bottom),
                                  ToFloat(radius.x), ToFloat(radius.y), *brush, ToFloat(strokeWidth));
    return true;
}

bool GameEngine::DrawRoundedRect(RECT rect, int radiusX, int radiusY) {
    return DrawRoundedRect(RECT2(rect.left, rect.top, rect.right, rect.bottom), radiusX, radiusY, 1.0);
}

bool GameEngine::DrawEllipse(int centerX, int centerY, int radiusX, int radiusY) {
    return DrawEllipse(static_cast<double>(centerX), static_cast<double>(centerY), radiusX, radiusY, 1.0);
}

bool GameEngine::DrawEllipse(double centerX, double centerY, int radiusX, int radiusY, double strokeWidth) {
    return DrawEllipse(DOUBLE2(centerX, centerY), radiusX, radiusY, strokeWidth);
}

bool GameEngine::DrawEllipse(DOUBLE2 center, double radiusX, double radiusY, double strokeWidth) {
    if (!ReadyToDraw()) return false;
    // The radii are half the width and half the height: centre (50, 50) with radii 20 and 10 spans
    // x from 30 to 70 and y from 40 to 60.
    Target().DrawEllipse(ToPoint(center), ToFloat(radiusX), ToFloat(radiusY), *brush, ToFloat(strokeWidth));
    return true;
}

bool GameEngine::DrawAxes(double size) {
    if (!ReadyToDraw()) return false;
    // Both axes start at the origin of the world matrix and run 30 percent past the size: 100
    // gives lines of length 130. They use the current brush colour.
    DrawLine(DOUBLE2(0, 0), DOUBLE2(1.3 * size, 0), 1.0);
    DrawLine(DOUBLE2(0, 0), DOUBLE2(0, 1.3 * size), 1.0);
    return true;
}

bool GameEngine::FillRect(int left, int top, int right, int bottom) {
    return FillRect(RECT2(left, top, right, bottom));
}

bool GameEngine::FillRect(double left, double top, double right, double bottom) {
    return FillRect(RECT2(left, top, right, bottom));
}

bool GameEngine::FillRect(RECT2 rect) {
    if (!ReadyToDraw()) return false;
    // Fills take no stroke width; otherwise they follow the outline calls, with the same edges and
    // the same brush.
    Target().FillRectangle(ToFloat(rect.left), ToFloat(rect.top), ToFloat(rect.right), ToFloat(rect.bottom), *brush);
    return true;
}

bool GameEngine::FillRect(RECT rect) { return FillRect(RECT2(rect.left, rect.top, rect.right, rect.bottom)); }

bool GameEngine::FillRoundedRect(int left, int top, int right, int bottom, int radiusX, int radiusY) {
    return FillRoundedRect(RECT2(left, top, right, bottom), radiusX, radiusY);
}

bool GameEngine::FillRoundedRect(double left, double top, double right, double bottom, int radiusX, int radiusY) {
    return FillRoundedRect(RECT2(left, top, right, bottom), radiusX, radiusY);
}

bool GameEngine::FillRoundedRect(RECT2 rect, int radiusX, int radiusY) {
    return FillRoundedRect(rect, DOUBLE2(radiusX, radiusY));
}

bool GameEngine::FillRoundedRect(RECT2 rect, DOUBLE2 radius) {
    if (!ReadyToDraw()) return false;
    Target().FillRoundedRectangle(ToFloat(rect.left), ToFloat(rect.top), ToFloat(rect.right), ToFloat(rect.bottom),
                                  ToFloat(radius.x), ToFloat(radius.y), *brush);
    return true;
}

bool GameEngine::FillRoundedRect(RECT rect, int radiusX, int radiusY) {
    return FillRoundedRect(RECT2(rect.left, rect.top, rect.right, rect.bottom), radiusX, radiusY);
}

bool GameEngine::FillEllipse(int centerX, int centerY, int radiusX, int radiusY) {
    // The casts select the overload with a double centre. With plain integers the call would match
    // this very function and recurse without end.
    return FillEllipse(static_cast<double>(centerX), static_cast<double>(centerY), radiusX, radiusY);
}

bool GameEngine::FillEllipse(double centerX, double centerY, int radiusX, int radiusY) {
    return FillEllipse(DOUBLE2(centerX, centerY), radiusX, radiusY);
}

bool GameEngine::FillEllipse(DOUBLE2 center, double radiusX, double radiusY) {
    if (!ReadyToDraw()) return false;
    Target().FillEllipse(ToPoint(center), ToFloat(radiusX), ToFloat(radiusY), *brush);
    return true;
}

bool GameEngine::FillPolygon(const DOUBLE2* points, int count) {
    if (!ReadyToDraw()) return false;
    // Also guarantees that the corner list is not empty, which FillPolygonPath needs for its first
    // corner.
    if (count < 2) return false;
    return FillPolygonPath(ToCorners(points, count));
}

bool GameEngine::FillPolygon(const POINT* points, int count) {
    if (!ReadyToDraw()) return false;
    if (count < 2) return false;
    return FillPolygonPath(ToCorners(points, count));
}

// Shared end of both FillPolygon forms. It expects at least one corner and a successful
// ReadyToDraw, since it uses Target() and the brush without testing them.
bool GameEngine::FillPolygonPath(const std::vector<platform::Point2F>& corners) {
    const std::shared_ptr<platform::PathGeometry> geometry = platform::CreatePathGeometry();
    if (!geometry) {
        ShowMessage("Failed to create path geometry");
        return false;
    }
    // The figure can be written only through the sink, and the geometry is ready for reading once
    // the sink is closed.
    std::unique_ptr<platform::GeometrySink> sink = geometry->Open();
    if (!sink) {
        ShowMessage("Failed to open path geometry");
        return false;
    }
    // One closed, filled figure under the path's default even-odd rule: overlapping parts of a
    // self-intersecting polygon stay empty. The first line has zero length.
    sink->BeginFigure(corners.front(), platform::FigureBegin::Filled);
    for (const platform::Point2F& corner : corners) sink->AddLine(corner);
    sink->EndFigure(platform::FigureEnd::Closed);
    // The result is stored so that the sink can be let go before the outcome is acted on. A figure
    // that failed to close is not drawn.
    const bool closed = sink->Close();
    sink.reset();
    if (!closed) return false;
    // The geometry is turned into a canvas path for this one call, so a polygon drawn each frame
    // is rebuilt each frame.
    Target().FillPath(ToCanvasPath(*geometry), *brush);
    return true;
}

// Text.

void GameEngine::SetFont(Font* font) { currentFont = font; }

// This is null until CreateDeviceResources has made the default font; DrawTextCore then draws
// nothing and returns false.
void GameEngine::SetDefaultFont() { currentFont = defaultFont.get(); }

bool GameEngine::DrawString(String text, int left, int top, int right, int bottom) {
    // Integers convert to double exactly, so -1 for right or bottom keeps its special meaning in
    // DrawTextCore.
    return DrawString(text, DOUBLE2(left, top), right, bottom);
}

bool GameEngine::DrawString(String text, DOUBLE2 topLeft, double right, double bottom) {
    // The view refers to characters without owning them; text is a parameter of this call and so
    // outlives the drawing. The length comes from the String, not from a search for a terminator.
    return DrawTextCore(std::wstring_view(text.ToWideText(), static_cast<std::size_t>(text.GetLength())), topLeft,
                        right, bottom);
}

bool GameEngine::DrawString(String text, RECT2 box) {
    return DrawString(text, DOUBLE2(box.left, box.top), box.right, box.bottom);
}

bool GameEngine::DrawString(std::wstring text, int left, int top, int right, int bottom) {
    // The text is taken by value, so moving it on spares a second copy.
    return DrawString(std::move(text), DOUBLE2(left, top), right, bottom);
}

bool GameEngine::DrawString(std::wstring text, DOUBLE2 topLeft, double right, double bottom) {
    return DrawTextCore(text, topLeft, right, bottom);
}

bool GameEngine::DrawTextCore(std::wstring_view text, DOUBLE2 topLeft, double right, double bottom) {
    if (!ReadyToDraw()) return false;
    // Here -1 stands for the edge of the target: on a target 800 wide, right becomes 800. Right
    // and bottom are edges, not a width and a height.
    if (right == -1) right = Target().GetWidth();
    if (bottom == -1) bottom = Target().GetHeight();
    // No font (a null SetFont, or a font made from a null format) has nothing to draw with.
    const platform::TextFormat* format = currentFont ? currentFont->GetTextFormat() : nullptr;
    // Checked after the edges are filled in but before *format is used below.
    if (format == nullptr) return false;
    Target().DrawText(text, *format, ToFloat(topLeft.x), ToFloat(topLeft.y), ToFloat(right), ToFloat(bottom), *brush);
    return true;
}

// Bitmaps.

bool GameEngine::DrawBitmap(const Bitmap* bitmap) { return DrawBitmap(bitmap, DOUBLE2(0, 0)); }

bool GameEngine::DrawBitmap(const Bitmap* bitmap, int x, int y) { return DrawBitmap(bitmap, DOUBLE2(x, y)); }

bool GameEngine::DrawBitmap(const Bitmap* bitmap, int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom) {
    return DrawBitmap(bitmap, DOUBLE2(x, y), RECT2(srcLeft, srcTop, srcRight, srcBottom));
}

bool GameEngine::DrawBitmap(const Bitmap* bitmap, DOUBLE2 position) {
    // A null bitmap gets an empty source here so that the pointer is not followed; the overload
    // below then refuses it.
    const double bitmapWidth = bitmap ? bitmap->GetWidth() : 0;
    const double bitmapHeight = bitmap ? bitmap->GetHeight() : 0;
    return DrawBitmap(bitmap, position, RECT2(0, 0, bitmapWidth, bitmapHeight));
}

bool GameEngine::DrawBitmap(const Bitmap* bitmap, DOUBLE2 position, RECT2 source) {
    if (!ReadyToDraw()) return false;
    const platform::ImagePixels* pixels = bitmap ? bitmap->GetPixels() : nullptr;
    // Covers a null bitmap and one without pixels. After this test bitmap can be used freely.
    if (pixels == nullptr) return false;
    const float left = ToFloat(position.x);
    const float top = ToFloat(position.y);
    // The target size is the size of the source part, so nothing is scaled: a source from 32 to 64
    // drawn at x = 100 ends at 132.
    const float right = ToFloat(source.right - source.left) + left;
    const float bottom = ToFloat(source.bottom - source.top) + top;
    Target().DrawImage(*pixels, left, top, right, bottom, ToFloat(bitmap->GetOpacity()), bitmapInterpolationMode,
                       ToFloat(source.left), ToFloat(source.top), ToFloat(source.right), ToFloat(source.bottom));
    return true;
}

namespace {
// White at full alpha stands for no tint. White with a lower alpha does count as a tint.
bool IsWhite(COLOR color) { return color.red == 255 && color.green == 255 && color.blue == 255 && color.alpha == 255; }
} // namespace

bool GameEngine::DrawSprite(const Bitmap* bitmap, DOUBLE2 position, const SpriteDraw& how) {
    if (!ReadyToDraw()) return false;
    const platform::ImagePixels* pixels = bitmap ? bitmap->GetD2DBitmap() : nullptr;
    if (pixels == nullptr) return false;
    const RECT2& part = how.source;
    // An empty or inverted part, such as one with all edges 0, stands for the whole bitmap.
    const RECT2 source =
        part.right > part.left && part.bottom > part.top ? part : RECT2(0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    const bool untinted = IsWhite(how.tint);
    // A sprite without tint, turn or scaling needs no transform of its own. Position (100, 50)
    // with origin (16, 16) is a plain bitmap at (84, 34), under the world matrix already set.
    if (untinted && how.angle == 0 && how.scale.x == 1 && how.scale.y == 1) {
        return DrawBitmap(bitmap, position - how.origin, source);
    }
    // The order matters: the origin moves to (0, 0) first, so scaling and turning happen around
    // it, then the sprite moves to its position, and the world matrix comes last. With origin (16,
    // 16), scale 2, no turn and position (100, 50), the top left corner goes to (-16, -16), then
    // (-32, -32), then (68, 18).
    const MATRIX3X2 placement = MATRIX3X2::CreateTranslationMatrix(-how.origin) *
                                MATRIX3X2::CreateScalingMatrix(how.scale) * MATRIX3X2::CreateRotationMatrix(how.angle) *
                                MATRIX3X2::CreateTranslationMatrix(position) * worldMatrix;
    platform::DrawingTarget& target = Target();
    target.SetTransform(placement.ToMatrix3x2F());
    // The image is drawn from (0, 0) in its unscaled size, because the transform already holds
    // position and scale.
    const float partWidth = ToFloat(source.right - source.left);
    const float partHeight = ToFloat(source.bottom - source.top);
    const float opacity = ToFloat(bitmap->GetOpacity());
    if (untinted) {
        target.DrawImage(*pixels, 0, 0, partWidth, partHeight, opacity, bitmapInterpolationMode, ToFloat(source.left),
                         ToFloat(source.top), ToFloat(source.right), ToFloat(source.bottom));
    } else {
        target.DrawTintedImage(*pixels, 0, 0, partWidth, partHeight, opacity, bitmapInterpolationMode,
                               ToFloat(source.left), ToFloat(source.top), ToFloat(source.right), ToFloat(source.bottom),
                               ToColorF(how.tint));
    }
    // The target keeps its transform between calls, so without this line everything drawn
    // afterwards would follow the sprite's placement.
    target.SetTransform(worldMatrix.ToMatrix3x2F());
    return true;
}

// Regions.

bool GameEngine::DrawHitRegion(const HitRegion* region) {
    if (!ReadyToDraw()) return false;
    const platform::Geometry* geometry = region ? region->GetTransformedGeometry() : nullptr;
    // Makes the dereference in ToCanvasPath valid; a null region ends here too.
    if (geometry == nullptr) return false;
    // The outline is one unit wide, as there is no stroke parameter.
    Target().StrokePath(ToCanvasPath(*region), *brush, 1.0f);
    // Leaves the target on the world matrix for the calls that follow.
    Target().SetTransform(worldMatrix.ToMatrix3x2F());
    return true;
}

bool GameEngine::FillHitRegion(const HitRegion* region) {
    if (!ReadyToDraw()) return false;
    const platform::Geometry* geometry = region ? region->GetTransformedGeometry() : nullptr;
    if (geometry == nullptr) return false;
    // Same checks and same path as DrawHitRegion, but the inside is painted instead of the
    // outline.
    Target().FillPath(ToCanvasPath(*region), *brush);
    Target().SetTransform(worldMatrix.ToMatrix3x2F());
    return true;
}
