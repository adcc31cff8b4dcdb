#pragma once
// The record of one control, private to the control layer.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/platform/canvas/ControlText.h"
#include "engine/platform/controls/ButtonBehavior.h"
#include "engine/platform/controls/ControlTypes.h"
#include "engine/platform/controls/EditBehavior.h"

namespace platform {

enum class ChildClass { Button, Edit };

/// A control's window state; the behaviour of its class lives in `button` or `edit`. Main thread.
struct ChildWindow {
    ChildWindow(HWND handle, ChildClass kind, const std::wstring& text, DWORD style, HWND parent)
        : handle(handle), kind(kind), style(style), parent(parent), button(kind == ChildClass::Button ? text : L"") {
        if (kind == ChildClass::Edit) edit = std::make_unique<EditBehavior>(text, layout);
    }

    const std::wstring& Text() const { return edit ? edit->GetText() : button.GetText(); }
    int ClientWidth() const { return std::max(static_cast<int>(bounds.right - bounds.left) - 2 * kControlBorder, 0); }
    int ClientHeight() const { return std::max(static_cast<int>(bounds.bottom - bounds.top) - 2 * kControlBorder, 0); }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }

    HWND handle;
    ChildClass kind;
    DWORD style;
    HWND parent;
    RECT bounds{0, 0, 0, 0};
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    DeviceContext context;
    ControlText layout; // before `edit`, which measures with it
    ButtonBehavior button;
    std::unique_ptr<EditBehavior> edit;
};

} // namespace platform
