# ZUMVO_PUBLIC_HEADERS: the public API, as paths from the source root. The game-facing folders and the
# few platform headers they (or a game) include; nothing of these reaches a library header; the rest of engine/platform stays private.
file(GLOB ZUMVO_PUBLIC_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/engine/core/*.h ${PROJECT_SOURCE_DIR}/engine/types/*.h
  ${PROJECT_SOURCE_DIR}/engine/drawing/*.h ${PROJECT_SOURCE_DIR}/engine/geometry/*.h
  ${PROJECT_SOURCE_DIR}/engine/events/*.h ${PROJECT_SOURCE_DIR}/engine/media/*.h)
list(APPEND ZUMVO_PUBLIC_HEADERS
  engine/platform/WinTypes.h
  engine/platform/DrawingModes.h
  engine/platform/GamepadCodes.h
  engine/platform/FloatTypes.h
  engine/platform/ProgramInstance.h
  engine/platform/canvas/ContentStamp.h
  engine/platform/controls/ChildWindowOperations.h
  engine/platform/controls/ControlTypes.h
  engine/platform/geometry/GeometryTypes.h
  engine/platform/geometry/SimplifiedSink.h
  engine/platform/resources/Resources.h
  engine/platform/resources/ResourceRegistration.h
  engine/platform/text/LogicalFont.h)
# The header that brings in all of them, installed at the top of the include folder.
set(ZUMVO_UMBRELLA_HEADER engine/GameEngine.h)
