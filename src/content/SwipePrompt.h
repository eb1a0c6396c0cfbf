#pragma once

namespace sky {
class Entity;
}
class QTE;

namespace content {

// The quick-time prompt on a HUD canvas, hidden until an event opens: the full-screen swipe area
// "SwipeArea" (tag "swiperCheck", clear, with the swipe detector; build it after the camera area so
// it lies above), the arrows "SwipeUp" (tag "swipeUp"), "SwipeDown", "SwipeLeft", "SwipeRight", and
// the caption "SwipeUpText".
struct SwipePrompt {
    sky::Entity* area = nullptr;
    sky::Entity* up = nullptr;
    sky::Entity* upText = nullptr;
    sky::Entity* down = nullptr;
    sky::Entity* left = nullptr;
    sky::Entity* right = nullptr;
};

SwipePrompt buildSwipePrompt(sky::Entity& canvas);

// Points `qte` at the prompt's arrows and caption and at the HUD's jump button.
void wireQte(QTE& qte, const SwipePrompt& prompt, sky::Entity* jumpButton);

} // namespace content
