#include "engine/platform/resources/ResourceRegistration.h"

namespace platform {

ResourceRegistration::ResourceRegistration(std::span<const EmbeddedResource> table) : table(table) {
    RegisterResources(table);
}

ResourceRegistration::~ResourceRegistration() { UnregisterResources(table); }

} // namespace platform
