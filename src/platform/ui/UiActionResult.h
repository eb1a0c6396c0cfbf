#pragma once
#include <string>

namespace sky {

// Outcome of a scripted pointer action: whether the pointer reached the element, and why not.
struct UiActionResult {
    bool ok = true;
    std::string reason;

    static UiActionResult success() { return {}; }
    static UiActionResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

} // namespace sky
