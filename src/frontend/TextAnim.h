#pragma once
#include "platform/Behaviour.h"

// A tutorial text that fades in and out through its animator's "FadeIn" and "FadeOut" triggers.
class TextAnim : public sky::Behaviour {
    SKY_COMPONENT(TextAnim, sky::Behaviour)
public:
    bool FadedIn = true;

    void onEnable() override;
    void FadeIn();
    void FadeOut();
};
