/*
 * Holds named axes, buttons and keys that are set by code and read back by name. A press or
 * release is stamped with a frame number, and the down and up queries compare that stamp with the
 * current frame, so an edge ends by itself when beginFrame() moves on. Held state is separate and
 * lasts until a release.
 */
#include "platform/VirtualInput.h"

#include <algorithm>
#include <cmath>

namespace sky {

float VirtualInput::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void VirtualInput::setAxis(std::string_view name, float value) {
    // NaN and infinity become 0, so they cannot spread into the arithmetic of whoever reads the
    // axis.
    if (!std::isfinite(value)) value = 0;
    auto it = axes_.find(name);
    if (it == axes_.end()) axes_.emplace(std::string(name), value);
    else it->second = value;
}

namespace {
// Finds or creates an entry; the name is copied into a string only on first use.
template <class Map>
typename Map::mapped_type& slot(Map& m, std::string_view name) {
    auto it = m.find(name);
    if (it == m.end()) it = m.emplace(std::string(name), typename Map::mapped_type{}).first;
    return it->second;
}
// Lookup for the queries: an unknown name gives null and adds nothing to the map.
template <class Map>
const typename Map::mapped_type* peek(const Map& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}
} // namespace

bool VirtualInput::button(std::string_view name) const {
    auto* b = peek(buttons_, name);
    return b && b->held;
}
// Down and up have separate stamps, so a press and release within one frame report both edges
// although the button is no longer held.
bool VirtualInput::buttonDown(std::string_view name) const {
    auto* b = peek(buttons_, name);
    return b && b->downFrame == frame_;
}
bool VirtualInput::buttonUp(std::string_view name) const {
    auto* b = peek(buttons_, name);
    return b && b->upFrame == frame_;
}
void VirtualInput::pressButton(std::string_view name) {
    auto& b = slot(buttons_, name);
    // Pressing a held button again is ignored, so it makes no second down edge.
    if (b.held) return;
    b.held = true;
    b.downFrame = effectiveFrame();
}
void VirtualInput::releaseButton(std::string_view name) {
    auto& b = slot(buttons_, name);
    // Without a press before it, a release leaves no up edge.
    if (!b.held) return;
    b.held = false;
    b.upFrame = effectiveFrame();
}

bool VirtualInput::keyDown(std::string_view k) const {
    auto* b = peek(keys_, k);
    return b && b->downFrame == frame_;
}
bool VirtualInput::key(std::string_view k) const {
    auto* b = peek(keys_, k);
    return b && b->held;
}
// Unlike a button, a key pressed while held is stamped and logged again, so repeats count as new
// presses.
void VirtualInput::pressKey(std::string_view k) {
    auto& b = slot(keys_, k);
    b.held = true;
    b.downFrame = effectiveFrame();
    keyPresses_.emplace_back(b.downFrame, std::string(k));
}
// Keys come in the order pressed, and one pressed twice this frame is listed twice.
std::vector<std::string> VirtualInput::keysDown() const {
    std::vector<std::string> out;
    for (auto& [frame, k] : keyPresses_)
        if (frame == frame_) out.push_back(k);
    return out;
}
void VirtualInput::releaseKey(std::string_view k) {
    auto& b = slot(keys_, k);
    b.held = false;
    b.upFrame = effectiveFrame();
}

void VirtualInput::beginFrame(int64_t frame) {
    frame_ = frame;
    inInputPhase_ = true;
    // Drops presses from earlier frames; those stamped for this frame or a later one stay.
    std::erase_if(keyPresses_, [&](auto& p) { return p.first < frame_; });
}

// Also returns the frame number and input phase to their initial values, until the next
// beginFrame().
void VirtualInput::reset() { *this = VirtualInput{}; }

} // namespace sky
