#pragma once
// Files embedded in the executable at build time, found by id and type like Windows resources.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

/// One embedded file as the generated resource table lists it. The bytes live for the whole process.
struct EmbeddedResource {
    int id;                    ///< The resource number.
    const wchar_t* type;       ///< The type name, such as L"ICON".
    const unsigned char* data; ///< The bytes.
    std::size_t size;          ///< The number of bytes.
};

/// Finds the resource with this id (its low 16 bits, as an integer resource name) and type (ASCII
/// letters compared without regard to case, as resource type names are). Returns its bytes, valid for
/// the life of the process and possibly empty, or nothing when no such resource was embedded.
/// An executable's resources are registered by static constructors, so they are known from main on
/// (not necessarily to static constructors of other files). Any thread.
std::optional<std::span<const std::byte>> FindResource(int id, std::wstring_view type);

/// Adds a table of resources to the lookup. The table must outlive its registration; the first
/// registered entry wins when an id and type appear twice. Used through ResourceRegistration. Any thread.
void RegisterResources(std::span<const EmbeddedResource> table);

/// Removes a table added by RegisterResources (the same span); unknown tables are ignored. Any thread.
void UnregisterResources(std::span<const EmbeddedResource> table);

} // namespace platform
