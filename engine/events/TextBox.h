#pragma once

#include <memory>

#include "engine/events/Caller.h"
#include "engine/platform/WinTypes.h"
#include "engine/platform/controls/ChildWindowOperations.h"
#include "engine/platform/controls/ControlTypes.h"
#include "engine/types/COLOR.h"
#include "engine/types/RECT2.h"
#include "engine/types/String.h"

/// A single-line text field drawn over the game's picture, a child of the engine's window. Hidden and
/// 0 x 0 until SetBounds and Show. Edits like a desktop text field (caret, selection by mouse and
/// Shift+arrows, Home/End, Backspace/Delete, cut, copy and paste, horizontal scrolling). Notifies its
/// listeners on every key-down of Enter (repeats included) while it has the focus, and inserts no
/// carriage return; Tab and Shift+Tab move the focus to the next or previous control and insert
/// nothing; Escape gives the focus back to the game's window. Create it after the engine's window
/// exists. Main thread only.
class TextBox : public Caller {
public:
    /// A hidden single-line edit box holding `text`, in the engine's window.
    explicit TextBox(String text);
    TextBox();
    ~TextBox() override;

    /// CallerType::TextBox.
    CallerType GetCallerType() const override { return CallerType::TextBox; }

    /// Places the field (x, y: its top-left corner, border included) in the window's client area.
    void SetBounds(int x, int y, int width, int height);
    /// The client area inside the border: left and top as given, width and height 2 pixels smaller.
    RECT2 GetBounds() const;
    /// Replaces the text (its first 30,000 characters, the most a box holds; typing beyond does
    /// nothing and a paste is cut to fit); the caret goes to its start.
    void SetText(String text);
    /// The text as edited.
    String GetText() const;
    /// Face (31 characters at most are kept), styles and pixel height (0: the default size; any
    /// other value counts by its size, laid out at 1024 pixels at most).
    void SetFont(String fontName, bool bold, bool italic, bool underline, int size);
    /// Each component keeps its low 8 bits (300 becomes 44).
    void SetBackgroundColor(int red, int green, int blue);
    /// The colour of the text (each 0 to 255).
    void SetForegroundColor(int red, int green, int blue);
    /// The stored colours, alpha 255; white and black until set.
    COLOR GetBackgroundColor() const;
    /// The colour of the text.
    COLOR GetForegroundColor() const;
    /// A disabled field is greyed and takes no input.
    void SetEnabled(bool enable);
    /// Makes the box visible.
    void Show();
    /// Hides the box; a hidden box takes no input.
    void Hide();
    /// Draws the field again with the next picture.
    void Refresh();

private:
    static LRESULT TextBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int boundsLeft = 0;
    int boundsTop = 0;
    HWND controlWindow = nullptr;
    platform::WindowProcedure previousProc = nullptr;
    COLORREF backgroundColor = RGB(255, 255, 255);
    COLORREF foregroundColor = RGB(0, 0, 0);
    std::unique_ptr<platform::ControlBrush> backgroundBrush;
    platform::ControlFontPtr font;
    platform::HFONT previousFont = nullptr;
};
