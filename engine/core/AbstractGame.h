#pragma once

#include "engine/core/GameState.h"
#include "engine/platform/WinTypes.h"
#include "engine/types/String.h"

/// The interface every game implements. Every operation has a default body, so a game overrides only
/// what it needs. All callbacks run on the main thread except KeyStroke, which runs on the keyboard
/// thread; the engine never runs KeyStroke at the same time as another callback of the game.
class AbstractGame {
public:
    virtual ~AbstractGame() = default;

    /// Configures the engine (title, icons, size, keys, switches) before the window exists. The default
    /// sets the title "Game Engine version 2_13 jan 2014", icons 1000 and 1001 and a 640 x 480 client area.
    virtual void GameConfigure(HINSTANCE instance);
    /// Runs once after the window and the device resources exist.
    virtual void GameBegin() {}
    /// Runs once after the loop has ended.
    virtual void GameFinish() {}
    /// A left (isLeft) or right button went down (isDown) or up at client coordinates x, y.
    virtual void MouseButtonEvent(bool isLeft, bool isDown, int x, int y, WPARAM flags) {
        (void)isLeft, (void)isDown, (void)x, (void)y, (void)flags;
    }
    /// The mouse moved to client coordinates x, y.
    virtual void MouseMoveEvent(int x, int y, WPARAM flags) { (void)x, (void)y, (void)flags; }
    /// The mouse wheel turned by `distance` (120 a notch, positive away from the user) with the mouse at
    /// client coordinates x, y; `flags` are the MK_ flags of the held buttons and modifiers. Not called
    /// for horizontal wheels, nor over a shown control.
    virtual void MouseWheelEvent(int x, int y, int distance, WPARAM flags) {
        (void)x, (void)y, (void)distance, (void)flags;
    }
    /// A button (GAMEPAD_BUTTON_...) of gamepad `pad` went down (isDown) or up. The held buttons of a pad
    /// that is unplugged go up.
    virtual void GamepadButtonEvent(int pad, int button, bool isDown) { (void)pad, (void)button, (void)isDown; }
    /// Every frame of the frame loop, before GameUpdate.
    virtual void PollKeyboard() {}
    /// A watched key was released; key is its virtual-key code. Keyboard thread.
    virtual void KeyStroke(wchar_t key) { (void)key; }
    /// A key went down: any key, by its virtual-key code (F1 to F24 and the keypad included; Shift,
    /// Ctrl and Alt as VK_SHIFT, VK_CONTROL and VK_MENU). isRepeat is true for the keyboard's
    /// auto-repeat of a key already held. Main thread, as the window's messages are handled, before the
    /// frame's PollKeyboard and GameUpdate; also while a control has the focus.
    virtual void KeyDownEvent(int virtualKey, bool isRepeat) { (void)virtualKey, (void)isRepeat; }
    /// A key went up, also when the window loses the focus while it is held. Main thread, as
    /// KeyDownEvent.
    virtual void KeyUpEvent(int virtualKey) { (void)virtualKey; }
    /// Text was typed (with the layout, Shift and dead keys applied): one character or more. Main
    /// thread, as KeyDownEvent, after the key's KeyDownEvent.
    virtual void TextEvent(String text) { (void)text; }
    /// Paints the picture; clientRect is (0, 0, width, height).
    virtual void GamePaint(RECT clientRect) { (void)clientRect; }
    /// Every frame of the frame loop; seconds since the previous frame, at most 0.05.
    virtual void GameUpdate(double seconds) { (void)seconds; }
    /// Live reload (zumvo-run, docs/guide/live-reload.md): before the game's old code is unloaded, puts
    /// what the new code should carry on with into `state`. False (the default) keeps nothing, and the
    /// new code starts from GameBegin. Main thread.
    virtual bool GameSave(GameState& state) {
        (void)state;
        return false;
    }
    /// Live reload: the new code's game takes the state its old code saved, instead of GameBegin. False
    /// (the default) rejects it: the state is dropped and GameBegin runs instead. Main thread.
    virtual bool GameLoad(const GameState& state) {
        (void)state;
        return false;
    }
};
