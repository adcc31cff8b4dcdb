#pragma once
// The buttons and axes of a gamepad, laid out as the common console pad: four face buttons on the right,
// Back, Guide and Start in the middle, two sticks that click, two shoulder buttons, a four-way pad and
// two analogue triggers. Names for positions, not printed letters.

/// Buttons, for GameEngine::IsGamepadButtonHeld and AbstractGame::GamepadButtonEvent.
constexpr int GAMEPAD_BUTTON_A = 0;               ///< the bottom face button
constexpr int GAMEPAD_BUTTON_B = 1;               ///< the right face button
constexpr int GAMEPAD_BUTTON_X = 2;               ///< the left face button
constexpr int GAMEPAD_BUTTON_Y = 3;               ///< the top face button
constexpr int GAMEPAD_BUTTON_BACK = 4;            ///< the left middle button (Back, Select, View, Share, Minus)
constexpr int GAMEPAD_BUTTON_GUIDE = 5;           ///< the centre button (Guide, Home, PS)
constexpr int GAMEPAD_BUTTON_START = 6;           ///< the right middle button (Start, Menu, Options, Plus)
constexpr int GAMEPAD_BUTTON_LEFT_STICK = 7;      ///< the left stick pressed in
constexpr int GAMEPAD_BUTTON_RIGHT_STICK = 8;     ///< the right stick pressed in
constexpr int GAMEPAD_BUTTON_LEFT_SHOULDER = 9;   ///< the left bumper
constexpr int GAMEPAD_BUTTON_RIGHT_SHOULDER = 10; ///< the right bumper
constexpr int GAMEPAD_BUTTON_DPAD_UP = 11;        ///< the direction pad pressed up
constexpr int GAMEPAD_BUTTON_DPAD_DOWN = 12;      ///< the direction pad pressed down
constexpr int GAMEPAD_BUTTON_DPAD_LEFT = 13;      ///< the direction pad pressed left
constexpr int GAMEPAD_BUTTON_DPAD_RIGHT = 14;     ///< the direction pad pressed right
/// The number of buttons; every button code is below it.
constexpr int GAMEPAD_BUTTON_COUNT = 15;

/// Axes, for GameEngine::GetGamepadAxis. Sticks read -1 to 1: x grows to the right, y downwards (as
/// screen coordinates). Triggers read 0 (released) to 1 (fully pressed).
constexpr int GAMEPAD_AXIS_LEFT_X = 0;        ///< the left stick, left -1 to right 1
constexpr int GAMEPAD_AXIS_LEFT_Y = 1;        ///< the left stick, up -1 to down 1
constexpr int GAMEPAD_AXIS_RIGHT_X = 2;       ///< the right stick, left -1 to right 1
constexpr int GAMEPAD_AXIS_RIGHT_Y = 3;       ///< the right stick, up -1 to down 1
constexpr int GAMEPAD_AXIS_LEFT_TRIGGER = 4;  ///< the left trigger, 0 to 1
constexpr int GAMEPAD_AXIS_RIGHT_TRIGGER = 5; ///< the right trigger, 0 to 1
/// The number of axes; every axis code is below it.
constexpr int GAMEPAD_AXIS_COUNT = 6;

/// The most pads connected at once; pads are numbered from 0 to GAMEPAD_MAX_PADS - 1.
constexpr int GAMEPAD_MAX_PADS = 8;
