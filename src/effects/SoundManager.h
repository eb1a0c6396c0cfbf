#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/audio/SoundSource.h"

// The scene's shared sound sources; the web line plays `Web` when it is cast.
class SoundManager : public sky::Behaviour {
    SKY_COMPONENT(SoundManager, sky::Behaviour)
public:
    static inline SoundManager* instance = nullptr;

    sky::Ref<sky::SoundSource> Web;

    void start() override;
    void onDestroy() override;

    // Plays `Web` from its start when it is set.
    static void playWeb();
};
