#include "platform/ui/UiText.h"

#include "platform/Engine.h"

namespace sky {

SKY_METHODS(UiText) { m.add("SetText", &UiText::setText); }

void UiText::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // Builders and templates set texts before anyone can see them.
    if (!attached() || entity().isTemplate() || scene().building()) return;
    auto& trace = engine().trace;
    if (trace.enabled()) trace.write("text", {{"object", entity().path()}, {"value", text_}});
}

} // namespace sky
