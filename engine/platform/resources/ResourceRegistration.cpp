/*
 * The same stored span goes to registration and removal, so the destructor's lookup matches what
 * the constructor added.
 */
#include "engine/platform/resources/ResourceRegistration.h"

namespace platform {

ResourceRegistration::ResourceRegistration(std::span<const EmbeddedResource> resources) : table(resources) {
    RegisterResources(table);
}

ResourceRegistration::~ResourceRegistration() { UnregisterResources(table); }

} // namespace platform
