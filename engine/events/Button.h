#pragma once

#include "engine/events/Caller.h"
#include "engine/platform/WinTypes.h"
#include "engine/platform/controls/ChildWindowOperations.h"
#include "engine/platform/controls/ControlTypes.h"
#include "engine/types/RECT2.h"
#include "engine/types/String.h"

/// A push button drawn over the game's picture, a child of the engine's window. Hidden and 0 x 0 until
/// SetBounds and Show. Notifies its listeners when the left button is released over it after a press
/// on it, and on every key-down of Space (repeats included) while it has the focus; Tab and Shift+Tab
/// move the focus to the next or previous control, Escape gives it back to the game's window.
/// Create it after the engine's window exists. Main thread only.
class Button : public Caller {
public:
    /// A hidden push button labelled `text`, in the engine's window.
    explicit Button(String text);
    Button();
    ~Button() override;

    /// CallerType::Button.
    CallerType GetCallerType() const override { return CallerType::Button; }

    /// Places the button (x, y: its top-left corner, border included) in the window's client area.
    void SetBounds(int x, int y, int width, int height);
    /// The client area inside the border: left and top as given, width and height 2 pixels smaller.
    RECT2 GetBounds() const;
    /// Replaces the label.
    void SetText(String text);
    /// The label.
    String GetText() const;
    /// Face (31 characters at most are kept), styles and pixel height (0: the default size).
    void SetFont(String fontName, bool bold, bool italic, bool underline, int size);
    /// A disabled button is greyed and takes no input.
    void SetEnabled(bool enable);
    /// Makes the button visible.
    void Show();
    /// Hides the button; a hidden button takes no input.
    void Hide();
    /// Draws the button again with the next picture.
    void Refresh();

private:
    static LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int boundsLeft = 0;
    int boundsTop = 0;
    HWND controlWindow = nullptr;
    platform::WindowProcedure previousProc = nullptr;
    bool pressed = false;
    platform::ControlFontPtr font;
    platform::HFONT previousFont = nullptr;
};
