#include "combat/DragMe.h"

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

SKY_METHODS(DragMe) {}

namespace {

// The outermost canvas above the icon.
sky::Entity* uiRoot(sky::Entity& icon) {
    sky::Entity* root = nullptr;
    for (sky::Transform* t = &icon.transform(); t; t = t->parent())
        if (t->entity().getComponent<sky::UiCanvas>()) root = &t->entity();
    return root;
}

} // namespace

void DragMe::onBeginDrag(const sky::PointerEvent& ev) {
    sky::Entity* root = uiRoot(entity());
    auto* own = entity().getComponent<sky::UiImage>();
    if (!root || !own) return;
    dropCopy(ev.pointerId);
    // Built last under the root, so it is drawn over everything; it lets the pointer through to the
    // slot underneath.
    const sky::Vec2 size = entity().getComponent<sky::UiRect>()->size();
    sky::UiImage& copy = sky::UiBuilder::image(*root, kCopyName, {0, 0}, size, own->color);
    copy.sprite = own->sprite;
    copy.setNativeSize();
    copy.raycastTarget = false;
    (*m_DraggingIcons)[ev.pointerId] = sky::Ref<sky::Entity>(&copy.entity());
    (*m_DraggingPlanes)[ev.pointerId] = sky::Ref<sky::UiRect>(root->getComponent<sky::UiRect>());
    CDISDrop = false;
    SetDraggedPosition(ev);
}

void DragMe::onDrag(const sky::PointerEvent& ev) {
    if (m_DraggingIcons->count(ev.pointerId)) SetDraggedPosition(ev);
}

void DragMe::SetDraggedPosition(const sky::PointerEvent& ev) {
    sky::Entity* copy = (*m_DraggingIcons)[ev.pointerId].get();
    if (!copy) return;
    if (dragOnSurfaces) {
        if (sky::Entity* over = ev.hovered.get(); over && over->getComponent<sky::UiRect>())
            (*m_DraggingPlanes)[ev.pointerId] = sky::Ref<sky::UiRect>(over->getComponent<sky::UiRect>());
    }
    copy->getComponent<sky::UiRect>()->setScreenPosition(ev.position);
    if (sky::UiRect* plane = (*m_DraggingPlanes)[ev.pointerId].get())
        copy->transform().setRotation(plane->transform().rotation());
}

void DragMe::onEndDrag(const sky::PointerEvent& ev) {
    dropCopy(ev.pointerId);
    // Not dropped on a slot: the icon stays, shown as before.
    if (!CDISDrop)
        if (auto* own = entity().getComponent<sky::UiImage>()) own->setEnabled(true);
}

void DragMe::onDisable() {
    // A screen closed in the middle of a drag leaves no copy behind.
    std::map<int, sky::Ref<sky::Entity>> copies = *m_DraggingIcons;
    for (auto& [id, copy] : copies) dropCopy(id);
}

void DragMe::dropCopy(int pointerId) {
    auto it = m_DraggingIcons->find(pointerId);
    if (it == m_DraggingIcons->end()) return;
    if (sky::Entity* copy = it->second.get()) copy->scene().destroy(*copy);
    m_DraggingIcons->erase(it);
    m_DraggingPlanes->erase(pointerId);
}
