/*
 * Drops the owner's reference through SDL_FreeSurface, which frees at zero.
 */
#include "engine/platform/sdl/SurfacePtr.h"

#include <SDL.h>

namespace platform {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

} // namespace platform
