#pragma once
#include <memory>

#include "platform/Fresh.h"
#include "platform/render/RenderMaterial.h"

namespace sky {

// A renderer's material: shared with other renderers until the renderer asks for its own, which
// copies it once. A copied renderer shares whatever the original showed and copies again when it
// asks for its own.
class MaterialSlot {
public:
    MaterialSlot() = default;
    explicit MaterialSlot(std::shared_ptr<RenderMaterial> m) : material_(std::move(m)) {}

    // What is drawn; changing it changes every renderer sharing it.
    const std::shared_ptr<RenderMaterial>& shared() const { return material_; }
    void setShared(std::shared_ptr<RenderMaterial> m) {
        material_ = std::move(m);
        *owned_ = false;
    }
    // This renderer's own copy, made on first use (a default material when there is none).
    RenderMaterial& own() {
        if (!*owned_) {
            material_ = material_ ? material_->copy() : std::make_shared<RenderMaterial>();
            *owned_ = true;
        }
        return *material_;
    }
    bool ownsCopy() const { return *owned_; }

private:
    std::shared_ptr<RenderMaterial> material_;
    Fresh<bool> owned_;
};

} // namespace sky
