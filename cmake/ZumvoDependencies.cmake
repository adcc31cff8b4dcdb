# The libraries behind the platform layer, found with pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo pangoft2 fontconfig)
set(ZUMVO_GSTREAMER_MODULES gstreamer-1.0 gstreamer-app-1.0)
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET ${ZUMVO_GSTREAMER_MODULES})
# polyclipping.pc carries no version, so none is asked for.
pkg_check_modules(CLIPPER REQUIRED IMPORTED_TARGET polyclipping)
# zlib measures a PNG's image data before the picture decoder sees it.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
