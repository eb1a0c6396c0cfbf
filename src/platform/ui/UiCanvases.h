#pragma once
#include <memory>
#include <vector>

#include "platform/SceneSystem.h"

namespace sky {

class UiCanvas;

// The scene's canvases, so that finding the UI does not mean looking through every entity of
// the scene (the draw order and the top layer are asked for many times a frame).
class UiCanvases final : public SceneSystem {
public:
    void add(UiCanvas& canvas);
    // Canvases still alive, in the order they were added.
    std::vector<UiCanvas*> alive();

private:
    struct Entry {
        UiCanvas* canvas;
        std::weak_ptr<char> life;
    };
    std::vector<Entry> entries_;
};

} // namespace sky
