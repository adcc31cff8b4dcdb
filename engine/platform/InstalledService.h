#pragma once
// The one implementation of a service that a window system installs for the time it runs (a clipboard,
// a message box), in place of the desktop's.

#include <atomic>

namespace platform {

/// One slot per service type. Any thread.
template <class Service> class InstalledService {
public:
    InstalledService() = delete;

    /// The installed service, else `fallback`.
    static Service& Or(Service& fallback) {
        Service* const service = slot.load();
        return service != nullptr ? *service : fallback;
    }
    /// Installs `service` (null: none); it must stay alive while installed.
    static void Install(Service* service) { slot.store(service); }

private:
    static inline std::atomic<Service*> slot{nullptr};
};

} // namespace platform
