#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AbstractGame.h"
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
class EventPump;
class Window;
struct PostedMessage;
class SolidBrush;
class TextFactory;
class TextRenderer;
} // namespace platform

/// The process-wide engine: owns the window, the loops, the device resources and the game. Reached
/// through Instance(); created on the first call and deleted at the end of Run. Everything but
/// IsKeyHeld and the keyboard thread's own work runs on the main thread.
class GameEngine {
public:
    /// The single engine, constructed on the first call. Main thread.
    static GameEngine* Instance();

    virtual ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    /// Installs the game; the engine owns it from now on and deletes it when the engine is deleted.
    void SetGame(AbstractGame* game);

    /// Runs the program: configure, window, device resources, GameBegin, the loop, GameFinish. Deletes
    /// the engine at its end. Returns the quit code; 1, with the cause on standard error, when the window
    /// could not be created (no display, or SDL failed), and then the engine is not deleted. While it
    /// runs, SIGINT and SIGTERM end the loop as a closed window does; a program that cannot end within
    /// 2 seconds, has a message box open or gets a second signal ends at once (platform::SignalWatch).
    int Run(HINSTANCE instance, int showCommand);

    // Settings: read when the window and the render target are created, so they take effect inside
    // GameConfigure.
    void SetTitle(String title);
    void SetIcon(WORD id);
    void SetSmallIcon(WORD id);
    void SetWidth(int pixels);
    void SetHeight(int pixels);
    void EnableFrameLoop(bool on);
    /// One character per watched key, as its virtual-key code; lower-case letters mean their key.
    void SetWatchedKeys(String keys);
    void EnableVerticalSync(bool on);
    void SetInstanceHandle(HINSTANCE instance);

    HINSTANCE GetInstanceHandle() const { return instanceHandle; }
    HWND GetWindowHandle() const { return windowHandle; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    String GetTitle() const { return title; }
    WORD GetIconId() const { return iconId; }
    WORD GetSmallIconId() const { return smallIconId; }
    bool IsFrameLoopEnabled() const { return frameLoop; }
    bool IsVerticalSyncEnabled() const { return verticalSync; }

    // Keyboard and mouse.
    /// Whether the key is down at this moment. Any thread.
    bool IsKeyHeld(int virtualKey) const;
    int GetMouseX() const { return mouseX; }
    int GetMouseY() const { return mouseY; }

    // Window and frame loop.
    bool CreateGameWindow(int showCommand);
    static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// The engine's window procedure: every window event arrives here as its Windows message.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    /// Ends the loop with exit code 0. Any thread.
    void RequestQuit();
    void RequestRepaint();
    void SetCursorVisible(bool visible);

    // Controls.
    /// Gives the focus to the control created after `control` among the window's live controls, or to
    /// the first after the last. Nothing when `control` is not one of them.
    void FocusNextControl(HWND control);
    /// Gives the focus to the control created before `control`, or to the last before the first.
    void FocusPreviousControl(HWND control);

    // Diagnostics.
    /// A warning box captioned with the title ("No Title", kept from then on, while it is empty).
    void ShowMessage(String text);
    void ShowMessage(int value);
    void ShowMessage(unsigned int value);
    void ShowMessage(double value);
    /// Text for whoever watches the program's diagnostics, unchanged (no line end added).
    void DebugOutput(String text) const;

    // Console (GameEngineConsole.cpp). Main thread.
    /// Makes the terminal the program runs in, or else a new terminal window, the console titled
    /// "Console " + title. Does nothing when a console exists or none can be had.
    void OpenConsole();
    /// Writes the text and a line end to standard output (the console once open), at once.
    void ConsolePrint(String text);
    void ConsolePrint(String text, int column, int row);
    /// Narrow text: each byte is one character (no code-page conversion).
    void ConsolePrint(const char* text);
    void ConsolePrint(const char* text, int column, int row);
    /// Colours of text written afterwards; the other half of the attribute is kept.
    void SetConsoleForegroundColor(bool red, bool green, bool blue, bool intensity);
    void SetConsoleBackgroundColor(bool red, bool green, bool blue, bool intensity);
    /// The console's text attribute (4 bits foreground, 4 bits background; 0 without a console).
    WORD GetConsoleAttributes() const;
    /// Moves the cursor to column, row (from 0 at the top left), each truncated to 16 bits.
    void MoveConsoleCursor(int column, int row);
    void ClearConsole();

    // Full screen and window placement (GameEngineScreen.cpp). Main thread.
    /// Sets the display to width x height and the window captionless at 0, 0. False, with nothing
    /// changed, when already full screen or the primary display has no mode of exactly that size.
    bool EnterFullScreen();
    /// Back to the desktop mode, the caption and the position from before; false when not full screen.
    bool LeaveFullScreen();
    bool IsFullScreen() const { return fullScreen; }
    /// The window's outer top-left corner (caption and border included) in screen pixels; 0, 0 without
    /// a window.
    POINT GetWindowPosition() const;
    /// Moves the outer top-left corner to x, y without resizing, and repaints.
    void SetWindowPosition(int x, int y);

    // Paint cycle, device resources and drawing (GameEngineDrawing.cpp). Main thread. Every operation
    // that puts pixels on the render target runs CanPaint first and returns false, drawing nothing,
    // outside GamePaint; the state operations (colour, font, matrix, modes) work at any time.

    /// Makes the text service; on failure shows "Create WRITE Factory Failed" and calls exit(-1).
    void CreateFactories();
    /// Once: the render target (a width x height canvas, presented to the window when one exists), the
    /// opaque black brush and the default font "Consolas" 12. On failure shows "Create
    /// CreateDeviceResources Failed" and calls exit(-1). Works without a window (offscreen).
    void CreateDeviceResources();
    /// Releases the brush and the render target.
    void ReleaseDeviceResources();
    /// One paint pass: white, identity transform, GamePaint under the game lock, present. A lost target
    /// shows its message and ends the program in order (RequestQuit).
    void PaintFrame();
    void BeginFrame();
    /// Finishes the pass and presents it; false when the target is lost.
    bool EndFrame();
    /// True inside GamePaint; otherwise shows the refusal message and returns false.
    bool CanPaint();
    platform::TextFactory* GetDWriteFactory() const { return dwriteFactory.get(); }
    /// The canvas, or null before CreateDeviceResources.
    platform::Canvas* GetRenderTarget() const { return renderTarget.get(); }

    // Drawing state; kept across passes. Before the device exists the colour is stored and used when
    // the brush is made.
    void SetColor(COLOR color);
    /// The brush colour; exactly the bytes last given to SetColor (opaque black at first).
    COLOR GetColor() const;
    void EnableAntialiasing(bool on);
    /// Stores the matrix and applies it to the render target at once (it is the identity again at the
    /// start of every pass).
    void SetWorldMatrix(MATRIX3X2 matrix);
    MATRIX3X2 GetWorldMatrix() const { return worldMatrix; }
    void UseLinearInterpolation();
    void UseNearestNeighborInterpolation();

    // Shapes in the current colour, through the current transform. Strokes are centred on the edges.
    /// Fills the whole target with the opaque colour, whatever the transform; the colour is unchanged.
    bool FillWindow(int red, int green, int blue);
    bool DrawLine(int x1, int y1, int x2, int y2);
    bool DrawLine(DOUBLE2 start, DOUBLE2 end, double width);
    /// Separate lines from each point to the next, and from the first to the last when `close`;
    /// false for fewer than 2 points.
    bool DrawPolygon(const POINT* points, int count, bool close);
    bool DrawPolygon(const DOUBLE2* points, int count, bool close, double width);
    bool DrawRect(int left, int top, int right, int bottom);
    bool DrawRect(double left, double top, double right, double bottom, double width);
    bool DrawRect(RECT2 rect, double width);
    bool DrawRect(RECT rect);
    bool DrawRoundedRect(int left, int top, int right, int bottom, int radiusX, int radiusY);
    bool DrawRoundedRect(double left, double top, double right, double bottom, int radiusX, int radiusY, double width);
    bool DrawRoundedRect(RECT2 rect, int radiusX, int radiusY, double width);
    bool DrawRoundedRect(RECT rect, int radiusX, int radiusY);
    bool DrawEllipse(int centerX, int centerY, int radiusX, int radiusY);
    bool DrawEllipse(double centerX, double centerY, int radiusX, int radiusY, double width);
    /// Lines from the transform's origin along its x and y axes, 1.3 x size long.
    bool DrawAxes(double size);
    bool FillRect(int left, int top, int right, int bottom);
    bool FillRect(double left, double top, double right, double bottom);
    bool FillRect(RECT2 rect);
    bool FillRect(RECT rect);
    bool FillRoundedRect(int left, int top, int right, int bottom, int radiusX, int radiusY);
    bool FillRoundedRect(double left, double top, double right, double bottom, int radiusX, int radiusY);
    bool FillRoundedRect(RECT2 rect, int radiusX, int radiusY);
    bool FillRoundedRect(RECT rect, int radiusX, int radiusY);
    bool FillEllipse(int centerX, int centerY, int radiusX, int radiusY);
    bool FillEllipse(double centerX, double centerY, int radiusX, int radiusY);
    /// Even-odd fill of the closed polygon; false for fewer than 2 points.
    bool FillPolygon(const DOUBLE2* points, int count);
    bool FillPolygon(const POINT* points, int count);

    // Text with the current font, in the current colour. -1 for right or bottom means the target's
    // right or bottom edge. Text wraps at word boundaries, "\r\n" breaks a line, nothing shows outside
    // the box. An empty text draws nothing and returns true.
    /// The font DrawString uses from now on; not owned, so it must outlive its use.
    void SetFont(Font* font);
    void SetDefaultFont();
    bool DrawString(String text, int left, int top, int right, int bottom);
    bool DrawString(String text, DOUBLE2 topLeft, double right, double bottom);
    bool DrawString(std::wstring text, int left, int top, int right, int bottom);
    bool DrawString(std::wstring text, DOUBLE2 topLeft, double right, double bottom);

    // Pictures, unscaled at a position (only the world matrix scales them), whole or a source part,
    // with their opacity and the interpolation mode. A bitmap that is not loaded draws nothing: false.
    bool DrawBitmap(const Bitmap* bitmap);
    bool DrawBitmap(const Bitmap* bitmap, int x, int y);
    bool DrawBitmap(const Bitmap* bitmap, int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom);
    bool DrawBitmap(const Bitmap* bitmap, DOUBLE2 position);
    bool DrawBitmap(const Bitmap* bitmap, DOUBLE2 position, RECT2 source);
    // Regions where their own transform puts them, under the current transform; afterwards the stored
    // world matrix is in force. A region that was never created draws nothing: false.
    /// Outlines the region with a 1-pixel line.
    bool DrawHitRegion(const HitRegion* region);
    bool FillHitRegion(const HitRegion* region);

protected:
    GameEngine();

    /// The keyboard thread's body: polls the watched keys every 16 ms and reports releases. Returns 0.
    virtual DWORD KeyboardLoop();

private:
    /// Only the first 32 watched keys have a bit in keyMask.
    static constexpr int kPolledKeyLimit = 32;

    static DWORD KeyboardThreadEntry(GameEngine* engine);
    /// Wakes the keyboard thread from its sleep. Any thread.
    void NudgeKeyboard();
    /// Polls every watched key once; returns the keys released since the last poll, in list order.
    int PollWatchedKeys(wchar_t (&released)[kPolledKeyLimit]);
    /// Holds the game still: the keyboard thread takes it around KeyStroke, the main thread around
    /// every other callback, so no callback sees another's half-done work.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockGame();

    static GameEngine* gameEngine;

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
    bool painting = false;
    bool verticalSync = true;
    int windowedLeft = 0;
    int windowedTop = 0;
    bool deviceReady = false;

    // Drawing services, device resources and drawing state (GameEngineDrawing.cpp).
    void ReleaseFactories();
    /// CanPaint, and a target and a brush to draw with.
    bool ReadyToDraw();
    /// Shows the finished picture in the window, when there is one; false when the device is lost.
    bool PresentFrame();
    bool DrawTextCore(const std::wstring& text, DOUBLE2 topLeft, double right, double bottom);
    /// Fills the polygon through a path geometry, as the two FillPolygon forms share it.
    bool FillPolygonPath(const std::vector<platform::Point2F>& corners);
    std::unique_ptr<platform::TextFactory> dwriteFactory;
    std::unique_ptr<platform::Canvas> renderTarget;
    std::unique_ptr<platform::TextRenderer> textRenderer; // lays text out for renderTarget
    std::unique_ptr<platform::SolidBrush> brush;
    COLOR colorBeforeBrush{0, 0, 0, 255}; // what SetColor gave before the brush existed
    int antialiasMode = 1;                // 0 per primitive, 1 aliased
    MATRIX3X2 worldMatrix = MATRIX3X2::CreateIdentityMatrix();
    int bitmapInterpolationMode = 1; // 0 nearest neighbour, 1 linear
    std::unique_ptr<Font> defaultFont;
    Font* currentFont = nullptr;
    bool targetLost = false; // reported once; nothing is presented after it
    std::unique_ptr<StopWatch> frameWatch;
    // The main window; EndFrame presents through window->Present, CreateDeviceResources sets its pacing
    // (window->SetPresentPacing(verticalSync)). The pump is declared after it, so it goes first.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::EventPump> eventPump;
    int cursorCount = 0; // the cursor shows while this display count is 0 or more
    std::unique_ptr<platform::Console> consoleOutput;
    int RunMessageLoop();
    void RunFrame();
    void DispatchPosted(const platform::PostedMessage& message);
    void DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam);

    std::recursive_mutex gameMutex;
    std::mutex keyListMutex; // guards watchedKeys against replacement while the keyboard thread reads it
    std::mutex keyboardWakeMutex;
    std::condition_variable keyboardWake; // cuts the keyboard thread's sleep short
    bool keyboardNudged = false;          // a key went down or the list changed (under keyboardWakeMutex)

    friend class GameEngineTestAccess;
};
