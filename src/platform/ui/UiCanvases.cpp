/*
 * Pairs each canvas pointer with a weak life token, which tells whether the canvas still exists
 * without touching the pointer.
 */
#include "platform/ui/UiCanvases.h"

#include <algorithm>

#include "platform/ui/UiCanvas.h"

namespace sky {

void UiCanvases::add(UiCanvas& canvas) { entries_.push_back({&canvas, canvas.lifeToken()}); }

std::vector<UiCanvas*> UiCanvases::alive() {
    // Expired entries go first, since their pointers may dangle.
    std::erase_if(entries_, [](const Entry& e) { return e.life.expired(); });
    std::vector<UiCanvas*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.canvas);
    return out;
}

} // namespace sky
