#pragma once
// Who a drawn resource is and which state of it was drawn, so a recorded frame can tell a picture,
// a path or a font it has seen before from one that changed.

#include <cstdint>

namespace platform {

/// An identity no other resource of the process ever shares, and a version that its owner bumps on
/// every change of what would be drawn. Identity 0 means "unknown": such a resource never counts as
/// unchanged. Main thread.
struct ContentStamp {
    std::uint64_t identity = 0; ///< which resource; 0 for unknown
    std::uint64_t version = 0;  ///< which state of it

    /// A fresh identity (never 0).
    static std::uint64_t NewIdentity();
    /// A stamp with a fresh identity at version 0.
    static ContentStamp Fresh() { return ContentStamp{NewIdentity(), 0}; }
    /// Records a change of the resource.
    void Bump() { ++version; }
    /// Whether the resource is known (identity not 0).
    bool IsKnown() const { return identity != 0; }
    /// Same resource in the same state.
    bool operator==(const ContentStamp& other) const = default;
};

} // namespace platform
