#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

// Axes and buttons by name, fed by on-screen controls, the device mapping and scripts; keys by name
// ("escape" is the back key, letters "a".."z").
class VirtualInput {
public:
    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float value);

    bool button(std::string_view name) const;       // held
    bool buttonDown(std::string_view name) const;   // pressed this frame
    bool buttonUp(std::string_view name) const;     // released this frame
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);

    bool keyDown(std::string_view key) const;
    bool key(std::string_view key) const;
    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    // Keys pressed this frame, in the order they were pressed.
    std::vector<std::string> keysDown() const;

    // Frame loop use: presses made outside the input phase count from the next frame.
    void beginFrame(int64_t frame);
    void endInputPhase() { inInputPhase_ = false; }
    void reset();

private:
    struct ButtonState {
        bool held = false;
        int64_t downFrame = -1;
        int64_t upFrame = -1;
    };
    int64_t effectiveFrame() const { return inInputPhase_ ? frame_ : frame_ + 1; }

    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, ButtonState, std::less<>> keys_;
    std::vector<std::pair<int64_t, std::string>> keyPresses_;   // (frame it counts in, key)
    int64_t frame_ = 0;
    bool inInputPhase_ = true;
};

} // namespace sky
