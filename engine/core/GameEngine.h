#pragma once
// The engine a game talks to: one process-wide object, reached through GameEngine::Instance().
//
// Its public part is grouped as the guide (docs/guide) presents it:
//   Getting started ........ Instance, SetGame, Run; the settings GameConfigure makes and their getters
//   Loop and threads ....... keys (IsKeyHeld), the mouse, the window, its messages and the frame loop
//   Drawing and text ....... the paint cycle, the drawing state, shapes, DrawString
//   Bitmaps ................ DrawBitmap
//   Regions ................ DrawHitRegion, FillHitRegion
//   Controls ............... the focus order of buttons and text boxes
//   The console ............ OpenConsole, ConsolePrint, the console's colours and cursor
//   Full screen ............ EnterFullScreen, LeaveFullScreen, the window's position
//   Everyday features ...... MeasureString, font files, gamepads, SaveScreenshot
//   Troubleshooting ........ ShowMessage, DebugOutput
//   Sound effects .......... StopVoice, SetVoiceVolume, IsVoicePlaying, StopAllVoices, SetEffectsVolume
// Sound (Audio, SoundEffect) and timers (Timer, StopWatch) are classes of their own. The private part holds the
// helpers first, then the fields, in the order they are made and (reversed) destroyed.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/AbstractGame.h"
#include "engine/drawing/SpriteDraw.h"
#include "engine/platform/DrawingModes.h"
#include "engine/platform/GamepadCodes.h"
#include "engine/platform/WinTypes.h"
#include "engine/types/COLOR.h"
#include "engine/types/DOUBLE2.h"
#include "engine/types/MATRIX3X2.h"
#include "engine/types/RECT2.h"
#include "engine/types/String.h"

class StopWatch;
class Font;
class Bitmap;
class HitRegion;
namespace platform {
class Canvas;
class Console;
class DrawingTarget;
class DrivenRun;
class FrameRecorder;
class KeyFrames;
class Backend;
class EventSource;
class PaintCycle;
class Gamepads;
class GameWindow;
struct PostedMessage;
class SolidBrush;
class SyntheticInput;
class TextFactory;
} // namespace platform

/// The process-wide engine: owns the window, the loops, the device resources and the game. Reached
/// through Instance(); created on the first call and deleted at the end of Run. Everything but
/// IsKeyHeld and the keyboard thread's own work runs on the main thread.
class GameEngine {
public:
    // Getting started: the engine, the game and the settings.
    /// The single engine, constructed on the first call. Main thread.
    static GameEngine* Instance();

    virtual ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    /// Installs the game; the engine owns it from now on and deletes it when the engine is deleted.
    void SetGame(AbstractGame* game);

    /// Runs the program: configure, window, device resources, GameBegin, the loop, GameFinish. Deletes
    /// the engine at its end. Returns the quit code; 1, with the cause on standard error, when the window
    /// could not be created (no display, or SDL failed), and then the engine is not deleted. The ZUMVO_*
    /// run settings (RunSettings.h) are read first: one that does not fit returns 2, with the cause on
    /// standard error, before GameConfigure, and the engine is not deleted. While it runs, SIGINT and
    /// SIGTERM end the loop as a closed window does; a program that cannot end within 2 seconds, has a
    /// message box open or gets a second signal ends at once (platform::SignalWatch).
    int Run(HINSTANCE instance, int showCommand);

    // Live reload (GameEngineReload.cpp), what the zumvo-run host swaps a game's code with. Main thread.
    /// Called between frames: before each frame of a driven run with that frame's number, and on every
    /// pass of the ordinary loop, frames running or not, with 0. Nothing is called until it is set.
    void SetBetweenFramesHook(std::function<void(long long frame)> hook);
    /// Runs `work` with the game held still: no KeyStroke and no timer callback is under way or starts
    /// meanwhile.
    void HoldGameStill(const std::function<void()>& work);
    /// The installed game, or null.
    AbstractGame* GetGame() const { return game.get(); }
    /// Deletes the installed game; DrawString uses the default font again and the next frame is drawn
    /// whole, so that nothing of the game's is used after it.
    void DeleteGame();

    // Settings: read when the window and the render target are created, so they take effect inside
    // GameConfigure.
    /// The window caption and the message boxes' caption.
    void SetTitle(String title);
    /// The window icon: the id of an embedded "ICON" resource.
    void SetIcon(WORD id);
    /// The small icon, used when no large icon is found.
    void SetSmallIcon(WORD id);
    /// The client width in pixels.
    void SetWidth(int pixels);
    /// The client height in pixels.
    void SetHeight(int pixels);
    /// On: GameUpdate and a paint pass every frame; off: paint only when asked (RequestRepaint).
    void EnableFrameLoop(bool on);
    /// One character per watched key, as its virtual-key code; lower-case letters mean their key.
    void SetWatchedKeys(String keys);
    /// The watched keys by virtual-key code, taken as they are: nothing is folded, so F1 (0x70), F1 to
    /// F11 and the keypad (VK_NUMPAD0 0x60 to VK_DIVIDE 0x6F), whose codes are lower-case letters in the
    /// string form, can be watched. The list KeyStroke reports from, as SetWatchedKeys makes it; codes
    /// outside 1 to 255 are left out (no key has them), and only the first 32 are polled.
    void SetWatchedKeyCodes(std::initializer_list<int> codes);
    /// As the initializer_list form.
    void SetWatchedKeyCodes(const std::vector<int>& codes);
    /// On (the default): frames are paced by the display.
    void EnableVerticalSync(bool on);
    /// Stores the program's instance handle (Run does it).
    void SetInstanceHandle(HINSTANCE instance);

    /// The instance handle given to Run.
    HINSTANCE GetInstanceHandle() const { return instanceHandle; }
    /// The main window, or null before it exists.
    HWND GetWindowHandle() const { return windowHandle; }
    /// The configured client width.
    int GetWidth() const { return width; }
    /// The configured client height.
    int GetHeight() const { return height; }
    /// The title as stored.
    String GetTitle() const { return title; }
    /// The icon resource id as stored.
    WORD GetIconId() const { return iconId; }
    /// The small icon resource id as stored.
    WORD GetSmallIconId() const { return smallIconId; }
    /// Whether the frame loop is on.
    bool IsFrameLoopEnabled() const { return frameLoop; }
    /// Whether frames are paced by the display.
    bool IsVerticalSyncEnabled() const { return verticalSync; }

    // The game loop and threads. Keyboard and mouse:
    /// Whether the key is down at this moment. Any thread.
    bool IsKeyHeld(int virtualKey) const;
    /// Whether the key is held as the main thread last saw it: the key messages handled so far, the
    /// ones KeyDownEvent and KeyUpEvent report. Any virtual-key code, F1 to F24 and the keypad included
    /// (Shift, Ctrl and Alt as VK_SHIFT, VK_CONTROL and VK_MENU); false outside 0 to 255. Keys go up
    /// when the window loses the focus. Main thread.
    bool IsKeyDown(int virtualKey) const;
    /// Whether the key went down between the previous frame of the frame loop and this one: true in
    /// exactly one frame per press (auto-repeat does not count), also in a driven run, from the frame's
    /// PollKeyboard and GameUpdate to its GamePaint. Main thread.
    bool IsKeyPressed(int virtualKey) const;
    /// Whether the key went up between the previous frame and this one, as IsKeyPressed. A press and
    /// release between two frames give both in the same frame. Main thread.
    bool IsKeyReleased(int virtualKey) const;
    /// The last mouse x in client pixels. Main thread.
    int GetMouseX() const { return mouseX; }
    /// The last mouse y in client pixels. Main thread.
    int GetMouseY() const { return mouseY; }

    // The window and the frame loop:
    /// Creates the window from the settings (Run calls it); false when it cannot be made.
    bool CreateGameWindow(int showCommand);
    /// Hands a window message to the engine's HandleMessage.
    static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// The engine's window procedure: every window event arrives here as its Windows message.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// Paused: the loop waits for events instead of running frames.
    void SetPaused(bool paused);
    /// Whether the loop is paused (window inactive).
    bool IsPaused() const { return paused; }
    /// Ends the loop with exit code 0. Any thread.
    void RequestQuit();
    /// Queues one paint pass; pending requests coalesce. Any thread.
    void RequestRepaint();
    /// Shows or hides the mouse cursor over the window.
    void SetCursorVisible(bool visible);

    // Drawing and text. Paint cycle, device resources and drawing (GameEngineDrawing.cpp). Main
    // thread. Every operation that puts pixels on the render target runs CanPaint first and returns
    // false, drawing nothing, outside GamePaint; the state operations (colour, font, matrix, modes)
    // work at any time.

    /// Makes the text service; on failure shows "Create WRITE Factory Failed" and calls exit(-1).
    void CreateFactories();
    /// Once: the render target (a width x height canvas, presented to the window when one exists), the
    /// opaque black brush and the default font "Consolas" 12. On failure shows "Create
    /// CreateDeviceResources Failed" and calls exit(-1). Works without a window (offscreen).
    void CreateDeviceResources();
    /// Releases the brush and the render target.
    void ReleaseDeviceResources();
    /// One paint pass: white, identity transform, GamePaint under the game lock, the controls, present.
    /// The pass is recorded; only what differs from the last pass is drawn and presented (nothing when
    /// nothing does), unless ZUMVO_FULL_REDRAW=1 asks for every pass whole. A lost target shows its
    /// message and ends the program in order (RequestQuit).
    void PaintFrame();
    /// Starts a paint pass: white, identity transform.
    void BeginFrame();
    /// Finishes the pass: draws what changed into the canvas and presents it; false when the target is
    /// lost.
    bool EndFrame();
    /// True inside GamePaint; otherwise shows the refusal message and returns false.
    bool CanPaint();
    /// The text service (the font map that text is laid out with), or null before CreateFactories.
    platform::TextFactory* GetTextFactory() const;
    /// The published name of GetTextFactory, kept for the code that calls it so.
    platform::TextFactory* GetDWriteFactory() const { return GetTextFactory(); }
    /// The canvas, or null before CreateDeviceResources. It holds the whole picture of the last pass.
    platform::Canvas* GetRenderTarget() const;
    /// The paint pass's record and the damage of its last frame (the rectangles drawn again and
    /// presented; none when the frame showed nothing new), or null before CreateDeviceResources.
    const platform::FrameRecorder* GetFrameRecorder() const;

    // Drawing state; kept across passes. Before the device exists the colour is stored and used when
    // the brush is made.
    /// The colour of shapes and text drawn from now on.
    void SetColor(COLOR color);
    /// The brush colour; exactly the bytes last given to SetColor (opaque black at first).
    COLOR GetColor() const;
    /// Smooth edges (on) or aliased ones (off, the default); applies at once.
    void EnableAntialiasing(bool on);
    /// Stores the matrix and applies it to the render target at once (it is the identity again at the
    /// start of every pass).
    void SetWorldMatrix(MATRIX3X2 matrix);
    /// The stored world matrix.
    MATRIX3X2 GetWorldMatrix() const { return worldMatrix; }
    /// Bitmaps are scaled smoothly (the default).
    void UseLinearInterpolation();
    /// Bitmaps are scaled by nearest pixel (crisp pixel art).
    void UseNearestNeighborInterpolation();

    // Shapes in the current colour, through the current transform. Strokes are centred on the edges.
    // Every shape has a form of doubles (DOUBLE2, RECT2 or double arguments) that keeps fractions of a
    // pixel; the int forms convert to it. The double forms of the ellipses and rounded corners take
    // DOUBLE2 and RECT2 arguments, so that a call with int literals keeps meaning the int form.
    /// Fills the whole target with the opaque colour, whatever the transform; the colour is unchanged.
    bool FillWindow(int red, int green, int blue);
    /// A 1-pixel line from x1, y1 to x2, y2.
    bool DrawLine(int x1, int y1, int x2, int y2);
    /// A line of `width` pixels from start to end.
    bool DrawLine(DOUBLE2 start, DOUBLE2 end, double width);
    /// A 1-pixel line from start to end, at fractions of a pixel.
    bool DrawLine(DOUBLE2 start, DOUBLE2 end);
    /// Separate lines from each point to the next, and from the first to the last when `close`;
    /// false for fewer than 2 points.
    bool DrawPolygon(const POINT* points, int count, bool close);
    /// As the POINT form, with lines of `width` pixels.
    bool DrawPolygon(const DOUBLE2* points, int count, bool close, double width);
    /// The outline of a rectangle, 1 pixel wide.
    bool DrawRect(int left, int top, int right, int bottom);
    /// The outline of a rectangle, `width` pixels wide.
    bool DrawRect(double left, double top, double right, double bottom, double width);
    /// The outline of `rect`, `width` pixels wide.
    bool DrawRect(RECT2 rect, double width);
    /// The outline of `rect`, 1 pixel wide.
    bool DrawRect(RECT rect);
    /// The outline of a rectangle with rounded corners, 1 pixel wide.
    bool DrawRoundedRect(int left, int top, int right, int bottom, int radiusX, int radiusY);
    /// The outline of a rounded rectangle, `width` pixels wide.
    bool DrawRoundedRect(double left, double top, double right, double bottom, int radiusX, int radiusY, double width);
    /// The outline of a rounded `rect`, `width` pixels wide.
    bool DrawRoundedRect(RECT2 rect, int radiusX, int radiusY, double width);
    /// The outline of a rounded `rect`, 1 pixel wide.
    bool DrawRoundedRect(RECT rect, int radiusX, int radiusY);
    /// The outline of `rect` with corners of the radii radius.x, radius.y (fractions kept), `width`
    /// pixels wide.
    bool DrawRoundedRect(RECT2 rect, DOUBLE2 radius, double width = 1.0);
    /// The outline of an ellipse, 1 pixel wide.
    bool DrawEllipse(int centerX, int centerY, int radiusX, int radiusY);
    /// The outline of an ellipse, `width` pixels wide.
    bool DrawEllipse(double centerX, double centerY, int radiusX, int radiusY, double width);
    /// The outline of an ellipse with radii of fractions of a pixel, `width` pixels wide.
    bool DrawEllipse(DOUBLE2 center, double radiusX, double radiusY, double width = 1.0);
    /// Lines from the transform's origin along its x and y axes, 1.3 x size long.
    bool DrawAxes(double size);
    /// A filled rectangle.
    bool FillRect(int left, int top, int right, int bottom);
    /// A filled rectangle.
    bool FillRect(double left, double top, double right, double bottom);
    /// The filled `rect`.
    bool FillRect(RECT2 rect);
    /// The filled `rect`.
    bool FillRect(RECT rect);
    /// A filled rectangle with rounded corners.
    bool FillRoundedRect(int left, int top, int right, int bottom, int radiusX, int radiusY);
    /// A filled rectangle with rounded corners.
    bool FillRoundedRect(double left, double top, double right, double bottom, int radiusX, int radiusY);
    /// The filled, rounded `rect`.
    bool FillRoundedRect(RECT2 rect, int radiusX, int radiusY);
    /// The filled, rounded `rect`.
    bool FillRoundedRect(RECT rect, int radiusX, int radiusY);
    /// The filled `rect` with corners of the radii radius.x, radius.y (fractions kept).
    bool FillRoundedRect(RECT2 rect, DOUBLE2 radius);
    /// A filled ellipse.
    bool FillEllipse(int centerX, int centerY, int radiusX, int radiusY);
    /// A filled ellipse.
    bool FillEllipse(double centerX, double centerY, int radiusX, int radiusY);
    /// A filled ellipse with radii of fractions of a pixel.
    bool FillEllipse(DOUBLE2 center, double radiusX, double radiusY);
    /// Even-odd fill of the closed polygon; false for fewer than 2 points.
    bool FillPolygon(const DOUBLE2* points, int count);
    /// As the DOUBLE2 form.
    bool FillPolygon(const POINT* points, int count);

    // Text with the current font, in the current colour. -1 for right or bottom means the target's
    // right or bottom edge. Text wraps at word boundaries, "\r\n" breaks a line, nothing shows outside
    // the box. An empty text draws nothing and returns true.
    /// The font DrawString uses from now on; not owned, so it must outlive its use.
    void SetFont(Font* font);
    /// DrawString uses the engine's default font again.
    void SetDefaultFont();
    /// The text in the box left, top, right, bottom.
    bool DrawString(String text, int left, int top, int right, int bottom);
    /// The text in the box from topLeft to right, bottom.
    bool DrawString(String text, DOUBLE2 topLeft, double right, double bottom);
    /// The text in the box `box` (edges at fractions of a pixel; -1 right or bottom as above).
    bool DrawString(String text, RECT2 box);
    /// As the String form.
    bool DrawString(std::wstring text, int left, int top, int right, int bottom);
    /// As the String form.
    bool DrawString(std::wstring text, DOUBLE2 topLeft, double right, double bottom);

    // Bitmaps: pictures, unscaled at a position (only the world matrix scales them), whole or a source
    // part, with their opacity and the interpolation mode. A bitmap that is not loaded draws nothing:
    // false.
    /// The whole bitmap at 0, 0.
    bool DrawBitmap(const Bitmap* bitmap);
    /// The whole bitmap with its top left at x, y.
    bool DrawBitmap(const Bitmap* bitmap, int x, int y);
    /// The source part srcLeft, srcTop, srcRight, srcBottom of the bitmap at x, y.
    bool DrawBitmap(const Bitmap* bitmap, int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom);
    /// The whole bitmap at `position`.
    bool DrawBitmap(const Bitmap* bitmap, DOUBLE2 position);
    /// The `source` part of the bitmap at `position`.
    bool DrawBitmap(const Bitmap* bitmap, DOUBLE2 position, RECT2 source);
    /// A sprite in one call: the part `how.source` of the bitmap (all of it when empty) with its point
    /// `how.origin` at `position`, scaled by `how.scale` (negative flips) and turned by `how.angle`
    /// (radians, clockwise) about that point, every channel multiplied by `how.tint`, with the bitmap's
    /// opacity and the interpolation mode, under the world matrix (which is in force again afterwards).
    /// With the defaults it draws as DrawBitmap(bitmap, position); unturned, unscaled and untinted at a
    /// whole pixel it takes the same fast copy. False, drawing nothing, for a bitmap that is not loaded.
    bool DrawSprite(const Bitmap* bitmap, DOUBLE2 position, const SpriteDraw& how);

    // Regions, where their own transform puts them, under the current transform; afterwards the stored
    // world matrix is in force. A region that was never created draws nothing: false.
    /// Outlines the region with a 1-pixel line.
    bool DrawHitRegion(const HitRegion* region);
    /// Fills the region.
    bool FillHitRegion(const HitRegion* region);

    // Controls.
    /// Gives the focus to the control created after `control` among the window's live controls, or to
    /// the first after the last. Nothing when `control` is not one of them.
    void FocusNextControl(HWND control);
    /// Gives the focus to the control created before `control`, or to the last before the first.
    void FocusPreviousControl(HWND control);

    // The console (GameEngineConsole.cpp). Main thread.
    /// Makes the terminal the program runs in, or else a new terminal window, the console titled
    /// "Console " + title. Does nothing when a console exists or none can be had.
    void OpenConsole();
    /// Writes the text and a line end to standard output (the console once open), at once.
    void ConsolePrint(String text);
    /// Moves the cursor to column, row, then writes as ConsolePrint(String).
    void ConsolePrint(String text, int column, int row);
    /// Narrow text: each byte is one character (no code-page conversion).
    void ConsolePrint(const char* text);
    /// Moves the cursor to column, row, then writes as ConsolePrint(const char*).
    void ConsolePrint(const char* text, int column, int row);
    /// Colours of text written afterwards; the other half of the attribute is kept.
    void SetConsoleForegroundColor(bool red, bool green, bool blue, bool intensity);
    /// Background colour of text written afterwards; the foreground is kept.
    void SetConsoleBackgroundColor(bool red, bool green, bool blue, bool intensity);
    /// The console's text attribute (4 bits foreground, 4 bits background; 0 without a console).
    WORD GetConsoleAttributes() const;
    /// Moves the cursor to column, row (from 0 at the top left), each truncated to 16 bits.
    void MoveConsoleCursor(int column, int row);
    /// Clears the console.
    void ClearConsole();

    // Full screen and window placement (GameEngineScreen.cpp). Main thread.
    /// Sets the display to width x height and the window captionless at 0, 0. False, with nothing
    /// changed, when already full screen or the primary display has no mode of exactly that size.
    bool EnterFullScreen();
    /// Back to the desktop mode, the caption and the position from before; false when not full screen.
    bool LeaveFullScreen();
    /// Whether the window is full screen.
    bool IsFullScreen() const { return fullScreen; }
    /// The window's outer top-left corner (caption and border included) in screen pixels; 0, 0 without
    /// a window.
    POINT GetWindowPosition() const;
    /// Moves the outer top-left corner to x, y without resizing, and repaints.
    void SetWindowPosition(int x, int y);

    // Everyday features. Measuring text and fonts from files (GameEngineText.cpp). Main thread.
    /// The width and height in pixels that DrawString with the current font covers with the text:
    /// wrapped at `maxWidth` when it is positive (as DrawString wraps in a box that wide), unwrapped
    /// otherwise; "\r\n" and "\n" break lines. An empty text, or no font, covers (0, 0). Works at any
    /// time once the window and its device resources exist; before that (0, 0) and a line on standard
    /// error. Measured layouts are kept like drawn ones, so measuring and then drawing lays out once.
    DOUBLE2 MeasureString(String text, double maxWidth = -1);
    /// Makes the families of a TrueType or OpenType file available to Font by their family names, for
    /// the rest of the process. False, with the cause on standard error, for a missing or unreadable file
    /// or one that holds no font. Any time, also before the window exists.
    bool AddFontFile(String fileName);
    /// As AddFontFile, for a font file embedded as resource `id` of type `type`. False, with the cause
    /// on standard error, when there is no such resource or it holds no font.
    bool AddFontResource(int id, String type);

    // Gamepads (GameEngineGamepads.cpp), found and lost as they are plugged in and out while the window
    // exists. A pad keeps its number (0 to GAMEPAD_MAX_PADS - 1) while it stays connected; the lowest
    // free number goes to the next pad plugged in. Any thread.
    /// The number of pads connected now; 0 before the window exists.
    int GetGamepadCount() const;
    /// Whether pad number `pad` is connected now.
    bool IsGamepadConnected(int pad) const;
    /// Whether the button (GAMEPAD_BUTTON_...) of the pad is down; false for a pad not connected.
    bool IsGamepadButtonHeld(int pad, int button) const;
    /// The axis (GAMEPAD_AXIS_...) of the pad: sticks -1 to 1 (y grows downwards), triggers 0 to 1,
    /// with a small dead zone around rest that reads 0; 0 for a pad not connected.
    double GetGamepadAxis(int pad, int axis) const;

    // Screenshots (GameEngineScreenshot.cpp). Main thread, outside GamePaint.
    /// Writes the last presented picture, controls included, to the file as a PNG of width x height
    /// pixels. False, with the cause on standard error, when no picture has been presented yet, inside
    /// GamePaint (the picture is half redrawn there), from another thread, or when the file cannot be
    /// written.
    bool SaveScreenshot(String fileName) const;

    // Sound effects: the voices that SoundEffect::Play starts. Any thread.
    /// Voices that play at once; a play when all are busy takes the one that started first.
    static constexpr int VOICES = 32;
    /// Stops the voice; an id that has ended (or -1) is ignored.
    void StopVoice(int id);
    /// The voice's volume, 0 to 1; an id that has ended is ignored.
    void SetVoiceVolume(int id, double volume);
    /// Whether the voice is still sounding (false once it has ended, been stopped or been taken).
    bool IsVoicePlaying(int id) const;
    /// Stops every voice.
    void StopAllVoices();
    /// The volume of all effects together, 0 to 1 (1 at start); Audio is not affected.
    void SetEffectsVolume(double volume);

    // Troubleshooting: messages and diagnostics.
    /// A warning box captioned with the title ("No Title", kept from then on, while it is empty). The
    /// message also goes to standard error; with ZUMVO_MESSAGES=stderr, or without a display, only
    /// there, and the call returns at once as after OK.
    void ShowMessage(String text);
    /// The value in decimal, as ShowMessage(String).
    void ShowMessage(int value);
    /// The value in unsigned decimal, as ShowMessage(String).
    void ShowMessage(unsigned int value);
    /// The value as String appends it, as ShowMessage(String).
    void ShowMessage(double value);
    /// Text for whoever watches the program's diagnostics, unchanged (no line end added).
    void DebugOutput(String text) const;

protected:
    GameEngine();

    /// The keyboard thread's body: polls the watched keys every 16 ms and reports releases. Returns 0.
    virtual DWORD KeyboardLoop();

private:
    /// Only the first 32 watched keys have a bit in keyMask.
    static constexpr int kPolledKeyLimit = 32;

    // Keyboard thread.
    static DWORD KeyboardThreadEntry(GameEngine* engine);
    /// Wakes the keyboard thread from its sleep. Any thread.
    void NudgeKeyboard();
    /// Installs a new watched-key list (0-terminated) for the keyboard thread.
    void ReplaceWatchedKeys(std::unique_ptr<WORD[]> list);
    /// Polls every watched key once; returns the keys released since the last poll, in list order.
    int PollWatchedKeys(wchar_t (&released)[kPolledKeyLimit]);
    /// Holds the game still: the keyboard thread takes it around KeyStroke, the main thread around
    /// every other callback, so no callback sees another's half-done work.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockGame();

    // The loop and message dispatch (GameEngineWindow.cpp).
    int RunMessageLoop();
    void RunFrame();
    void DispatchPosted(const platform::PostedMessage& message);
    void DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void DispatchWheel(WPARAM wParam, LPARAM lParam);
    void DispatchGamepadButton(WPARAM wParam, LPARAM lParam);
    /// A key or character message for the main-thread key state and the game's key callbacks.
    void DispatchKey(UINT message, WPARAM wParam);
    /// The window lost the focus: every key the main thread holds goes up.
    void ReleaseFrameKeys();

    // Drawing services and device resources (GameEngineDrawing.cpp).
    void ReleaseFactories();
    /// CanPaint, and a target and a brush to draw with.
    bool ReadyToDraw();
    /// What the current frame is drawn on; only after ReadyToDraw.
    platform::DrawingTarget& Target() const;
    /// Shows the last finished picture again, whole, without drawing (an uncovered window).
    void PresentKeptPicture();
    bool DrawTextCore(std::wstring_view text, DOUBLE2 topLeft, double right, double bottom);
    /// Fills the polygon through a path geometry, as the two FillPolygon forms share it.
    bool FillPolygonPath(const std::vector<platform::Point2F>& corners);

    static GameEngine* gameEngine;

    // Fields, in the order they are made; they are destroyed in the reverse order.
    HINSTANCE instanceHandle = nullptr;
    HWND windowHandle = nullptr;
    String title{""};
    WORD iconId = 0;
    WORD smallIconId = 0;
    int width = 0;
    int height = 0;
    bool paused = true;
    bool frameLoop = false;
    std::thread keyboardThread;
    std::thread::id keyboardThreadId;
    std::atomic<bool> keyboardRunning{true};
    std::unique_ptr<WORD[]> watchedKeys;
    DWORD keyMask = 0;
    std::unique_ptr<AbstractGame> game;
    bool fullScreen = false;
    int mouseX = 0;
    int mouseY = 0;
    std::unique_ptr<platform::KeyFrames> keyFrames; // the keys as the main thread's messages say
    bool painting = false;
    bool verticalSync = true;
    int windowedLeft = 0;
    int windowedTop = 0;
    bool deviceReady = false;

    // The paint cycle (the canvas, the frame record, the replay and every font map) and the drawing
    // state. GamePaint and the controls draw into the cycle's target; EndFrame draws what changed.
    std::unique_ptr<platform::PaintCycle> paintCycle;
    std::unique_ptr<platform::SolidBrush> brush;
    COLOR colorBeforeBrush{0, 0, 0, 255}; // what SetColor gave before the brush existed
    platform::AntialiasMode antialiasMode = platform::AntialiasMode::Aliased;
    MATRIX3X2 worldMatrix = MATRIX3X2::CreateIdentityMatrix();
    platform::InterpolationMode bitmapInterpolationMode = platform::InterpolationMode::Linear;
    std::unique_ptr<Font> defaultFont;
    Font* currentFont = nullptr;
    std::thread::id mainThreadId = std::this_thread::get_id();
    std::unique_ptr<StopWatch> frameWatch;
    // The window system (chosen by PrepareRun, else the desktop's), the main window it made and the
    // window's events. EndFrame presents through the window, CreateDeviceResources sets its pacing
    // (window->SetPresentPacing(verticalSync)). Each is declared after what it needs, so it goes first.
    std::unique_ptr<platform::Backend> backend;
    std::unique_ptr<platform::GameWindow> window;
    std::unique_ptr<platform::Gamepads> gamepads; // made with the window; the event source feeds them
    std::unique_ptr<platform::EventSource> eventSource;
    int cursorCount = 0; // the cursor shows while this display count is 0 or more
    std::unique_ptr<platform::Console> consoleOutput;

    // Runs driven frame by frame: headless, scripted, on a fixed step (GameEngineDriven.cpp). None of
    // this is in use unless a ZUMVO_* run setting asks for it.
    /// Reads the run settings, seeds rand(), starts the window system they choose (headless or the
    /// desktop's) and prepares a driven run when one is asked for; false, with the cause on standard
    /// error, when a setting does not fit.
    bool PrepareRun();
    /// Restores the process-wide services a driven run changed (clocks, timers, sound).
    static void EndDrivenServices();
    /// The window's part of a driven run, once the window and the device resources exist.
    void PrepareDrivenWindow();
    int RunDrivenLoop();
    void RunDrivenFrame();
    void ApplyScriptEvents(long long frame);
    /// Dispatches every queued message but paints (each frame paints once); false, with the code, when
    /// the quit message came.
    bool DrainMessages(int& exitCode);
    /// Lets the frame time pass to the end of `frame`: keyboard polls, timers and sounds due meanwhile.
    void AdvanceFrameClock(long long frame);
    /// False when the frame was to be captured and could not be written.
    bool CaptureFrame(long long frame);
    /// Has the keyboard thread poll once and returns when it has (and its KeyStrokes are done).
    void StepKeyboard();
    /// The keyboard thread's body on a fixed step: one poll per StepKeyboard.
    DWORD SteppedKeyboardLoop();
    std::unique_ptr<platform::DrivenRun> drivenRun;
    std::unique_ptr<platform::SyntheticInput> syntheticInput;
    std::atomic<bool> keyboardStepped{false};
    long long pollsRequested = 0; // under keyboardWakeMutex
    long long pollsDone = 0;      // under keyboardWakeMutex

    std::function<void(long long frame)> betweenFrames; // live reload's check, when set

    std::recursive_mutex gameMutex;
    std::mutex keyListMutex; // guards watchedKeys against replacement while the keyboard thread reads it
    std::mutex keyboardWakeMutex;
    std::condition_variable keyboardWake; // cuts the keyboard thread's sleep short
    bool keyboardNudged = false;          // a key went down or the list changed (under keyboardWakeMutex)

    friend class GameEngineTestAccess;
};
