#pragma once
// The buttons and axes of a gamepad, laid out as the common console pad: four face buttons on the right,
// Back, Guide and Start in the middle, two sticks that click, two shoulder buttons, a four-way pad and
// two analogue triggers. Names for positions, not printed letters.

/// Buttons, for GameEngine::IsGamepadButtonHeld and AbstractGame::GamepadButtonEvent.
constexpr int GAMEPAD_BUTTON_A = 0; ///< the bottom face button
constexpr int GAMEPAD_BUTTON_B = 1; ///< the right face button
constexpr int GAMEPAD_BUTTON_X = 2; ///< the left face button
constexpr int GAMEPAD_BUTTON_Y = 3; ///< the top face button
constexpr int GAMEPAD_BUTTON_BACK = 4;
constexpr int GAMEPAD_BUTTON_GUIDE = 5;
constexpr int GAMEPAD_BUTTON_START = 6;
constexpr int GAMEPAD_BUTTON_LEFT_STICK = 7;  ///< the left stick pressed in
constexpr int GAMEPAD_BUTTON_RIGHT_STICK = 8; ///< the right stick pressed in
constexpr int GAMEPAD_BUTTON_LEFT_SHOULDER = 9;
constexpr int GAMEPAD_BUTTON_RIGHT_SHOULDER = 10;
constexpr int GAMEPAD_BUTTON_DPAD_UP = 11;
constexpr int GAMEPAD_BUTTON_DPAD_DOWN = 12;
constexpr int GAMEPAD_BUTTON_DPAD_LEFT = 13;
constexpr int GAMEPAD_BUTTON_DPAD_RIGHT = 14;
/// The number of buttons; every button code is below it.
constexpr int GAMEPAD_BUTTON_COUNT = 15;

/// Axes, for GameEngine::GetGamepadAxis. Sticks read -1 to 1: x grows to the right, y downwards (as
/// screen coordinates). Triggers read 0 (released) to 1 (fully pressed).
constexpr int GAMEPAD_AXIS_LEFT_X = 0;
constexpr int GAMEPAD_AXIS_LEFT_Y = 1;
constexpr int GAMEPAD_AXIS_RIGHT_X = 2;
constexpr int GAMEPAD_AXIS_RIGHT_Y = 3;
constexpr int GAMEPAD_AXIS_LEFT_TRIGGER = 4;
constexpr int GAMEPAD_AXIS_RIGHT_TRIGGER = 5;
/// The number of axes; every axis code is below it.
constexpr int GAMEPAD_AXIS_COUNT = 6;

/// The most pads connected at once; pads are numbered from 0 to GAMEPAD_MAX_PADS - 1.
constexpr int GAMEPAD_MAX_PADS = 8;
