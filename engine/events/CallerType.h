#pragma once

/// The kind of an event source; listeners compare it, so the values are fixed.
enum class CallerType { TextBox = 0, Button = 1, Timer = 2, Audio = 3 };
