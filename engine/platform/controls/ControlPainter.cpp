/*
 * Draws a parent's buttons and edit fields into the drawing target as filled rectangles and lines
 * of text. PaintChildWindows walks the parent's children and, for a shown control with room inside
 * its border, runs AskColors and then PaintButton or PaintEdit. AskColors has to come first: it
 * lets the parent's window procedure fill the control's device context, and it brings into use the
 * font that the painters measure and centre with. The painters take the control as const and
 * derive its look from its state at that moment: enabled, focused, pushed, selection and scroll.
 */
#include "engine/platform/controls/ControlPainter.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/controls/ChildRegistry.h"
#include "engine/platform/controls/ChildWindows.h"

namespace platform {

namespace {
// A light desktop look: light faces, grey borders, the focus in blue.
constexpr COLORREF kButtonFace = RGB(246, 245, 244);
constexpr COLORREF kButtonPushedFace = RGB(218, 214, 210);
constexpr COLORREF kBorder = RGB(192, 188, 184);
constexpr COLORREF kFocusBorder = RGB(53, 132, 228);
constexpr COLORREF kDisabledFace = RGB(238, 238, 236);
constexpr COLORREF kDisabledText = RGB(150, 152, 152);
constexpr COLORREF kSelection = RGB(53, 132, 228);
constexpr COLORREF kSelectedText = RGB(255, 255, 255);
constexpr COLORREF kWindowBackground = RGB(255, 255, 255);

// A COLORREF carries no alpha, so the result is fully opaque. Channels go from 0..255 to 0..1: 228
// becomes about 0.894.
ColorF ToColorF(COLORREF color) {
    return ColorF{GetRValue(color) / 255.0f, GetGValue(color) / 255.0f, GetBValue(color) / 255.0f, 1.0f};
}

void Fill(DrawingTarget& canvas, int left, int top, int right, int bottom, COLORREF color) {
    // Empty and inverted spans are dropped here, so callers may pass clamped edges without
    // checking them, as PaintEdit does for the caret.
    if (right <= left || bottom <= top) return;
    canvas.FillRectangle(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom), SolidBrush(ToColorF(color)));
}

/// The border over the whole control, then the client area in `face`.
void PaintFrame(DrawingTarget& canvas, const RECT& r, COLORREF border, COLORREF face) {
    Fill(canvas, r.left, r.top, r.right, r.bottom, border);
    // Drawn second so that it covers the middle of the border rectangle and leaves a ring. With
    // bounds from 10 to 30 and a border of 1, columns 10 and 29 keep the border colour and 11 to
    // 28 get the face.
    Fill(canvas, r.left + kControlBorder, r.top + kControlBorder, r.right - kControlBorder, r.bottom - kControlBorder,
         face);
}

/// Restricts drawing to the client area of the control.
void ClipToClient(DrawingTarget& canvas, const ChildWindow& window) {
    // The clip stays in force until the caller pops it, so each call needs its own PopClip.
    const int left = window.bounds.left + kControlBorder;
    const int top = window.bounds.top + kControlBorder;
    canvas.PushClip(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + window.ClientWidth()),
                    static_cast<float>(top + window.ClientHeight()));
}

void DrawLine(DrawingTarget& canvas, const ChildWindow& window, const std::wstring& text, double x, double y,
              COLORREF color) {
    // The control's handle names its line, so the line keeps its layout from frame to frame.
    canvas.DrawTextLine(reinterpret_cast<std::uintptr_t>(window.handle), window.layout.GetFont(), text,
                        static_cast<float>(x), static_cast<float>(y), ToColorF(color));
}

void PaintButton(DrawingTarget& canvas, const ChildWindow& window) {
    const bool enabled = window.Enabled();
    // A disabled control is drawn without the focus border even while it holds the focus.
    const bool focused = GetFocus() == window.handle && enabled;
    const COLORREF face = !enabled ? kDisabledFace : window.button.IsPushed() ? kButtonPushedFace : kButtonFace;
    PaintFrame(canvas, window.bounds, focused ? kFocusBorder : kBorder, face);
    const std::wstring& text = window.Text();
    // Leaving before the clip is pushed keeps pushes and pops paired.
    if (text.empty()) return;
    const int left = window.bounds.left + kControlBorder;
    const int top = window.bounds.top + kControlBorder;
    // A pushed button's label moves one pixel right and down along with the darker face.
    const int offset = window.button.IsPushed() ? 1 : 0;
    const double x = left + (window.ClientWidth() - window.layout.Width(text)) / 2 + offset;
    // The halves are whole pixels: a client height of 20 and a line height of 15 put the text 2
    // pixels below the top. A line taller than the client area starts above it and is cut by the
    // clip.
    const double y = top + (window.ClientHeight() - window.layout.LineHeight()) / 2 + offset;
    ClipToClient(canvas, window);
    DrawLine(canvas, window, text, x, y, enabled ? window.context.textColor : kDisabledText);
    canvas.PopClip();
}

void PaintEdit(DrawingTarget& canvas, const ChildWindow& window, HBRUSH brush) {
    const EditBehavior& edit = *window.edit;
    const bool enabled = window.Enabled();
    const bool focused = GetFocus() == window.handle && enabled;
    // The disabled face wins over the parent's brush, and white stands in when there is no brush.
    const COLORREF background = !enabled ? kDisabledFace : brush != nullptr ? brush->color : kWindowBackground;
    PaintFrame(canvas, window.bounds, focused ? kFocusBorder : kBorder, background);
    const int textLeft = window.bounds.left + kControlBorder + kEditPadding;
    const int top = window.bounds.top + kControlBorder;
    const double y = top + (window.ClientHeight() - window.layout.LineHeight()) / 2;
    const std::wstring& text = window.Text();
    ClipToClient(canvas, window);
    // Drawn even when the text is empty or partly selected; the selection below is painted over
    // it. Subtracting the scroll here matches CaretX, which has it subtracted already: with a
    // scroll of 30, a caret at 50 in the text has CaretX 20 and so meets its character at textLeft
    // + 20.
    DrawLine(canvas, window, text, textLeft - edit.GetScroll(), y, enabled ? window.context.textColor : kDisabledText);
    // An edit field without the focus keeps its selection but doesn't show it.
    if (edit.HasSelection() && focused) {
        // The selected part again, light on the highlight, clipped to its own span.
        const int from = textLeft + edit.CaretX(edit.GetSelectionStart());
        const int to = textLeft + edit.CaretX(edit.GetSelectionEnd());
        Fill(canvas, from, top, to, top + window.ClientHeight(), kSelection);
        canvas.PushClip(static_cast<float>(from), static_cast<float>(top), static_cast<float>(to),
                        static_cast<float>(top + window.ClientHeight()));
        // Same origin as the first drawing, so the light characters land exactly on the dark ones;
        // the inner clip alone limits them to the selected span.
        DrawLine(canvas, window, text, textLeft - edit.GetScroll(), y, kSelectedText);
        canvas.PopClip();
    }
    canvas.PopClip();
    if (focused && !edit.HasSelection()) {
        const int caretX = textLeft + edit.CaretX(edit.GetCaret());
        // The client clip is gone by now, so the caret is cut to the client height by hand. With a
        // client height of 10 and a line height of 16, y is top - 3, and the caret runs from top
        // to top + 10 instead of top - 3 to top + 13.
        const int caretTop = std::max(static_cast<int>(y), top);
        const int caretBottom = std::min(static_cast<int>(y) + window.layout.LineHeight(), top + window.ClientHeight());
        Fill(canvas, caretX, caretTop, caretX + 1, caretBottom, window.context.textColor);
    }
}

/// Resets the colours, asks the parent for the control's own, and brings its font into use.
HBRUSH AskColors(ChildWindow& window, HWND parent, WindowProcedure parentProcedure) {
    // Colours start afresh for each paint, so a parent that sets none gets black text. The font is
    // left alone and stays selected from earlier paints.
    window.context.backgroundColor = kWindowBackground;
    window.context.textColor = RGB(0, 0, 0);
    HBRUSH brush = nullptr;
    if (parentProcedure != nullptr) {
        const UINT message = window.edit ? WM_CTLCOLOREDIT : WM_CTLCOLORBTN;
        const LRESULT answer = parentProcedure(parent, message, reinterpret_cast<WPARAM>(&window.context),
                                               reinterpret_cast<LPARAM>(window.handle));
        // The answer counts as a brush for edit fields alone; a button's answer is ignored and its
        // face comes from the constants above.
        if (window.edit) brush = reinterpret_cast<HBRUSH>(answer);
    }
    // Read after the message, since the parent may have selected another font while answering.
    // UseFont returns true just when the font really differs, and then the edit field's scroll,
    // computed from the old widths, has to be worked out again.
    if (window.layout.UseFont(window.context.font) && window.edit) window.edit->Remeasure();
    return brush;
}
} // namespace

void PaintChildWindows(DrawingTarget& canvas, HWND parent, WindowProcedure parentProcedure) {
    const Matrix3x2F savedTransform = canvas.GetTransform();
    // Control bounds are used as target coordinates, so whatever transform the game left set must
    // not move or scale them.
    canvas.SetTransform(Matrix3x2F{1, 0, 0, 1, 0, 0});
    ChildRegistry& registry = ChildRegistry::Instance();
    for (const HWND handle : EnumChildWindows(parent)) {
        // The colour message may run game code; look the control up again afterwards.
        ChildWindow* window = registry.Find(handle);
        // Skipped before the message goes out, so the parent isn't asked for colours of a control
        // that won't be drawn.
        if (window == nullptr || !window->Visible() || window->ClientWidth() <= 0 || window->ClientHeight() <= 0) {
            continue;
        }
        const HBRUSH brush = AskColors(*window, parent, parentProcedure);
        window = registry.Find(handle);
        if (window == nullptr) continue;
        if (window->edit)
            PaintEdit(canvas, *window, brush);
        else
            PaintButton(canvas, *window);
    }
    canvas.SetTransform(savedTransform);
}

} // namespace platform
