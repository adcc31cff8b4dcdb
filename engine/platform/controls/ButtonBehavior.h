#pragma once
// What a push button does with the mouse, apart from how it looks.

#include <string>

namespace platform {

/// A press on the button holds it until the release; it looks pushed while held with the cursor over
/// it. Main thread.
class ButtonBehavior {
public:
    explicit ButtonBehavior(std::wstring label = {}) : text(std::move(label)) {}

    const std::wstring& GetText() const { return text; }
    void SetText(std::wstring newText) { text = std::move(newText); }

    /// A left press; `inside` is whether the cursor is over the button.
    void Press(bool inside) {
        held = true;
        over = inside;
    }
    /// The cursor moved while the button may be held.
    void Move(bool inside) { over = inside; }
    /// The left button went up; the hold ends wherever the cursor is.
    void Release() { held = false; }
    /// The hold was taken away (the button was hidden, disabled or lost the mouse).
    void Cancel() { held = false; }

    bool IsHeld() const { return held; }
    bool IsPushed() const { return held && over; }

private:
    std::wstring text;
    bool held = false;
    bool over = false;
};

} // namespace platform
