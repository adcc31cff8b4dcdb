#pragma once
// Keeps a generated resource table in the lookup for as long as it lives.

#include <span>

#include "engine/platform/resources/Resources.h"

namespace platform {

/// Registers a table of embedded resources on construction and removes it on destruction. A
/// generated resource source holds one as a static object, so an executable's resources are known
/// before main and the engine never names a symbol that only some executables define.
class ResourceRegistration {
public:
    /// Adds the table to the lookup; the table must outlive this object. Any thread.
    explicit ResourceRegistration(std::span<const EmbeddedResource> table);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    std::span<const EmbeddedResource> table;
};

} // namespace platform
