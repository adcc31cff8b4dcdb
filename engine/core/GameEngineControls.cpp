// Focus cycling over the engine window's controls.
#include "engine/core/GameEngine.h"
#include "engine/platform/controls/ChildWindowOperations.h"

void GameEngine::FocusNextControl(HWND control) { platform::FocusSiblingControl(windowHandle, control, false); }

void GameEngine::FocusPreviousControl(HWND control) { platform::FocusSiblingControl(windowHandle, control, true); }
