#pragma once
#include "Level0Bots.h"
#include "WebBots.h"

namespace bots {

// The docks' revive bot: losing first lets the runner out by the first kill after the revive, out of
// the web's aim, and he escapes to the gate. So it plays to win until it has seen the runner beaten,
// then loses (the gunmen left on the road), takes the revive and finishes with the web.
class DocksReviveBot : public LoseThen<WebBot> {
protected:
    bool readyToLose(const sky::app::PlayerView& view) override {
        for (const auto& o : view.objects)
            if (o.name == "Runner" && o.down) return true;
        return false;
    }
};

} // namespace bots
