// Editing a text box that holds the most text it takes (30,000 characters): one keystroke, and a
// paste of the whole length, each followed by the picture that shows it.
#include <benchmark/benchmark.h>

#include <cwctype>
#include <memory>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/events/TextBox.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/controls/ChildWindows.h"
#include "engine/platform/controls/ControlInput.h"
#include "engine/platform/controls/ControlPainter.h"
#include "engine/platform/controls/EditBehavior.h"
#include "engine/platform/record/FrameRecorder.h"

namespace {

constexpr int kFull = platform::EditBehavior::kMaxLength;

LRESULT ParentProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN) {
        return platform::SendMessage(reinterpret_cast<HWND>(lParam), message, wParam, lParam);
    }
    return 0;
}

// A typed "x" as the engine's window procedure hands it on: the event pump makes one WM_CHAR of it.
void TypeX() { platform::RouteKey(WM_CHAR, L'x', 1); }

// Words and spaces, as typed text is.
std::wstring Words(std::size_t length) {
    static const wchar_t* const words[] = {L"lorem", L"ipsum", L"dolor", L"sit", L"amet", L"Zumvo", L"tiles"};
    std::wstring text;
    for (std::size_t i = 0; text.size() < length; ++i) text += std::wstring(words[i % 7]) + L' ';
    text.resize(length);
    return text;
}

/// A shown, focused text box over a picture, holding `text`, the caret at its start.
struct FocusedBox {
    std::unique_ptr<platform::Canvas> canvas = platform::Canvas::Create(640, 80);
    TextBox box;

    explicit FocusedBox(const std::wstring& text) : box(String(text.c_str())) {
        box.SetBounds(10, 20, 600, 30);
        box.Show();
        platform::SetFocus(platform::EnumChildWindows(GameEngine::Instance()->GetWindowHandle()).back());
        Paint();
    }
    ~FocusedBox() { platform::SetFocus(nullptr); }

    void Key(int key) { platform::RouteKey(WM_KEYDOWN, static_cast<WPARAM>(key), 0); }
    void Paint() {
        canvas->BeginDraw();
        canvas->Clear(platform::ColorF{0.9f, 0.9f, 0.9f, 1.0f});
        platform::PaintChildWindows(*canvas, GameEngine::Instance()->GetWindowHandle(), &ParentProcedure);
        canvas->EndDraw();
    }
};

/// The same box painted as the engine paints a frame: recorded, compared with the last frame, and
/// only the damaged part replayed through a scratch picture.
struct RecordedBox : FocusedBox {
    std::unique_ptr<platform::Canvas> scratch = platform::Canvas::Create(640, 80);
    platform::FrameRecorder frames{640, 80};

    explicit RecordedBox(const std::wstring& text) : FocusedBox(text) { Paint(); }
    void Paint() {
        frames.Begin();
        frames.Record().Clear(platform::ColorF{0.9f, 0.9f, 0.9f, 1.0f});
        platform::PaintChildWindows(frames.Record(), GameEngine::Instance()->GetWindowHandle(), &ParentProcedure);
        if (frames.Compare().IsEmpty()) return;
        canvas->BeginDraw();
        frames.Redraw(*canvas, scratch.get());
        canvas->EndDraw();
    }
};

/// Alternately deletes the character before a caret in the middle of a full box and types one
/// again: each iteration is one keystroke that changes the text, and the picture that shows it.
void BM_KeystrokeInAFullBox(benchmark::State& state) {
    FocusedBox focused(Words(kFull));
    platform::SetKeyDown(VK_CONTROL, true);
    for (int i = 0; i < 2500; ++i) focused.Key(VK_RIGHT); // word by word into the middle
    platform::SetKeyDown(VK_CONTROL, false);
    bool remove = true;
    for (auto _ : state) {
        if (remove)
            focused.Key(VK_BACK);
        else
            TypeX();
        remove = !remove;
        focused.Paint();
    }
}
BENCHMARK(BM_KeystrokeInAFullBox)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// The keystroke of BM_KeystrokeInAFullBox, and the frame the engine paints for it, in a box of words
/// (Arg 0) and in one of a character followed by combining marks (Arg 1), the caret in the middle.
void BM_KeystrokeInAFullBoxRecorded(benchmark::State& state) {
    const bool marks = state.range(0) == 1;
    RecordedBox focused(marks ? L"e" + std::wstring(kFull - 1, L'\u0301') : Words(kFull));
    platform::SetKeyDown(VK_CONTROL, !marks);
    for (int i = 0; i < (marks ? kFull / 2 : 2500); ++i) focused.Key(VK_RIGHT); // word by word, or one by one
    platform::SetKeyDown(VK_CONTROL, false);
    bool remove = true;
    for (auto _ : state) {
        if (remove)
            focused.Key(VK_BACK);
        else
            TypeX();
        remove = !remove;
        focused.Paint();
    }
}
BENCHMARK(BM_KeystrokeInAFullBoxRecorded)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Arg(0)->Arg(1);

/// A caret movement in the middle of a full box, and the picture.
void BM_ArrowKeyInAFullBox(benchmark::State& state) {
    FocusedBox focused(Words(kFull));
    platform::SetKeyDown(VK_CONTROL, true);
    for (int i = 0; i < 2500; ++i) focused.Key(VK_RIGHT);
    platform::SetKeyDown(VK_CONTROL, false);
    bool left = true;
    for (auto _ : state) {
        focused.Key(left ? VK_LEFT : VK_RIGHT);
        left = !left;
        focused.Paint();
    }
}
BENCHMARK(BM_ArrowKeyInAFullBox)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// A typed character that the full box refuses, and the picture after it.
void BM_TypingAtTheLimit(benchmark::State& state) {
    FocusedBox focused(Words(kFull));
    focused.Key(VK_END);
    for (auto _ : state) {
        TypeX();
        focused.Paint();
    }
}
BENCHMARK(BM_TypingAtTheLimit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// Select all and paste 30,000 characters over them, then the picture. The two texts alternate and
/// share no first or last character, so the whole box is laid out anew each time.
void BM_PasteTheWholeLength(benchmark::State& state) {
    FocusedBox focused(Words(kFull));
    const std::wstring lower = Words(kFull);
    std::wstring upper = lower;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    upper.back() = L'!';
    bool useUpper = true;
    platform::SetKeyDown(VK_CONTROL, true);
    for (auto _ : state) {
        platform::SetClipboardText(useUpper ? upper : lower);
        useUpper = !useUpper;
        focused.Key('A');
        focused.Key('V');
        focused.Paint();
    }
    platform::SetKeyDown(VK_CONTROL, false);
}
BENCHMARK(BM_PasteTheWholeLength)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// The same with 30,000 combining marks after one character, pasted over words and back.
void BM_PasteTheWholeLengthOfMarks(benchmark::State& state) {
    FocusedBox focused(Words(kFull));
    const std::wstring words = Words(kFull);
    const std::wstring marks = L"e" + std::wstring(kFull - 1, L'\u0301');
    bool useMarks = true;
    platform::SetKeyDown(VK_CONTROL, true);
    for (auto _ : state) {
        platform::SetClipboardText(useMarks ? marks : words);
        useMarks = !useMarks;
        focused.Key('A');
        focused.Key('V');
        focused.Paint();
    }
    platform::SetKeyDown(VK_CONTROL, false);
}
BENCHMARK(BM_PasteTheWholeLengthOfMarks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
