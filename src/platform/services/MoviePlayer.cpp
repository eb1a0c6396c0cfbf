/*
 * Shows a clip as a black title card for a set time, with one static State holding the current
 * movie. play() fills that state and gives a CardTimer a tick callback, which calls end() once the
 * length has passed; finishNow() takes the same path early. The card reference doubles as the
 * playing flag, so a second play() is refused until end() has cleared it.
 */
#include "platform/services/MoviePlayer.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/CardTimer.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiText.h"

namespace sky {

namespace {
constexpr int kCardSortOrder = 32000;

void traceMovie(const std::string& clip, const char* event) {
    auto& trace = engine().trace;
    if (trace.enabled()) trace.write("movie", {{"clip", clip}, {"event", event}});
}
} // namespace

MoviePlayer::State& MoviePlayer::state() {
    static State s;
    return s;
}

bool MoviePlayer::isPlaying() { return static_cast<bool>(state().card); }

Entity* MoviePlayer::card() { return state().card.get(); }

bool MoviePlayer::play(const std::string& clip, float lengthSeconds, std::function<void()> onEnd) {
    Scene* scene = engine().scene();
    if (!scene) {
        log::warn("movie " + clip + " not played: no scene is loaded");
        return false;
    }
    if (isPlaying()) {
        log::warn("movie " + clip + " not played: " + state().clip + " is still playing");
        return false;
    }
    // NaN, infinite and negative lengths all become 0, so such a card ends on its first tick.
    const float length = std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f;
    Entity& canvas = UiBuilder::canvas(*scene, "MovieCard", kCardSortOrder);
    // Nothing below a playing movie takes input.
    canvas.addComponent<UiLayer>();
    UiBuilder::fill(canvas, "MovieBackground").addComponent<UiImage>().color = Color::black();
    UiBuilder::text(canvas, "MovieTitle", {0, 0}, {1000, 100}, clip, 40).color = Color::white();
    CardTimer& timer = canvas.addComponent<CardTimer>();
    State& s = state();
    s = State{Ref<Entity>(&canvas), Ref<CardTimer>(&timer), clip, std::move(onEnd)};
    timer.onTick = [length](double elapsed) {
        // The length is a float, and 0.1f widens to about 0.1000000015; without the margin an
        // elapsed 0.1 would wait for another tick.
        if (elapsed + 1e-6 >= length) end(true);
    };
    traceMovie(clip, "start");
    return true;
}

bool MoviePlayer::finishNow() {
    if (!isPlaying()) return false;
    end(true);
    return true;
}

void MoviePlayer::end(bool callBack) {
    // The state is emptied before the callback runs, so isPlaying() is already false there and
    // onEnd can start the next movie.
    State s = std::move(state());
    state() = State{};
    if (CardTimer* t = s.timer.get()) t->onTick = nullptr;
    if (Entity* c = s.card.get()) {
        c->setActive(false);
        c->scene().destroy(*c);
    }
    traceMovie(s.clip, "end");
    if (callBack && s.onEnd) s.onEnd();
}

} // namespace sky
