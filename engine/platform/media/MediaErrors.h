#pragma once
// Result codes of media commands: 0 for success, otherwise the documented values of the multimedia
// command-string errors, so callers that compare against them stay portable.

#include "engine/platform/WinTypes.h"

namespace platform {

constexpr DWORD MEDIA_OK = 0;
constexpr DWORD MCIERR_BASE = 256;
constexpr DWORD MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3;
constexpr DWORD MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr DWORD MCIERR_HARDWARE = MCIERR_BASE + 6;
constexpr DWORD MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr DWORD MCIERR_CANNOT_LOAD_DRIVER = MCIERR_BASE + 10;
constexpr DWORD MCIERR_PARAM_OVERFLOW = MCIERR_BASE + 12;
constexpr DWORD MCIERR_BAD_INTEGER = MCIERR_BASE + 14;
constexpr DWORD MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
constexpr DWORD MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr DWORD MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
constexpr DWORD MCIERR_DUPLICATE_ALIAS = MCIERR_BASE + 33;
constexpr DWORD MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
constexpr DWORD MCIERR_NO_CLOSING_QUOTE = MCIERR_BASE + 38;
constexpr DWORD MCIERR_INVALID_FILE = MCIERR_BASE + 40;

} // namespace platform
