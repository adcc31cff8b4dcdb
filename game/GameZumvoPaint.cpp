// The puzzle's presentation: its fonts and its picture.
// Transitional: the fonts and the picture arrive with the drawing layer, which replaces this file.
#include "game/GameZumvo.h"

class Font {};

GameZumvo::GameZumvo() = default;
GameZumvo::~GameZumvo() = default;

void GameZumvo::GameBegin() { ResetBoard(); }

void GameZumvo::GamePaint(RECT) {}
