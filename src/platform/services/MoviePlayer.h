#pragma once
#include <functional>
#include <string>

#include "platform/Ref.h"

namespace sky {

class CardTimer;
class Entity;

// Full-screen movie stand-in: shows a black splash card naming the clip for its length in real
// time, then removes the card and calls the end callback. The card belongs to the loaded scene; if
// the scene goes first, the callback is dropped. Traced as `movie` lines (clip, event).
class MoviePlayer {
public:
    // False (and nothing shown) when no scene is loaded or a movie is already playing.
    static bool play(const std::string& clip, float lengthSeconds, std::function<void()> onEnd);
    static bool isPlaying();
    // Ends the movie now, as if it had run to its end (headless skip).
    static bool finishNow();
    // The card entity while a movie plays.
    static Entity* card();

private:
    static void end(bool callBack);
    struct State {
        Ref<Entity> card;
        Ref<CardTimer> timer;
        std::string clip;
        std::function<void()> onEnd;
    };
    static State& state();
};

} // namespace sky
