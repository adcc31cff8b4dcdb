#pragma once
// Draws the controls over the game's picture.

#include "engine/platform/WinTypes.h"
#include "engine/platform/controls/ControlTypes.h"

namespace platform {

class DrawingTarget;

/// Draws every shown, non-empty child of `parent` into the drawing target in creation order, with the identity
/// transform (the canvas's own transform is restored afterwards). Before drawing a
/// control it asks `parentProcedure` for its colours and font with WM_CTLCOLOREDIT (edit fields) or
/// WM_CTLCOLORBTN (buttons), the control's device context as wParam and its handle as lParam; an edit
/// field's background is the brush of the answer, or white without one. Call it inside a pass, after
/// the game has drawn. Main thread.
void PaintChildWindows(DrawingTarget& canvas, HWND parent, WindowProcedure parentProcedure);

} // namespace platform
