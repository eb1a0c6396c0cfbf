#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

namespace sky {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A string drawn inside the element's rectangle. Every real change of the string while the game
// runs is traced as a `text` line (object path, new string).
class UiText final : public UiGraphic {
    SKY_COMPONENT(UiText, UiGraphic)
public:
    UiText() = default;
    explicit UiText(std::string text) : text_(std::move(text)) {}

    int fontSize = 24;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;

    const std::string& text() const { return text_; }
    void setText(std::string text);

private:
    std::string text_;
};

} // namespace sky
