/*
 * Runs the UI's share of a frame: PollInput sends touches to widgets, Prepare refreshes their
 * looks after the late updates, and an overlay callback in the renderer builds and draws the
 * triangles. DrawOrder serves both drawing and hit testing: it is drawn forwards and searched
 * backwards, so the graphic seen on top is the first to be hit. m_fingers links a press to the
 * moves and the release that follow it, by finger id.
 */
#include "runtime/ui/ui_system.h"

#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui_graphic.h"
#include "platform/ui_selectable.h"
#include "platform/ui_slider.h"
#include "runtime/engine_core.h"
#include "runtime/input/input_system.h"
#include "runtime/render/render_system.h"
#include "runtime/ui/ui_gl_pass.h"
#include "runtime/ui/ui_layout.h"

#include <algorithm>

namespace ka {

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
    // The pass draws through this system; the renderer may already be gone.
    if (m_overlayId != 0 && Engine::HasCurrent())
        if (RenderSystem* r = EngineCore::Get().render) r->RemoveOverlayPass(m_overlayId);
}

UiSystem& UiSystem::Get() {
    return *EngineCore::Get().ui;
}

UiSystem* UiSystem::Find() {
    return Engine::HasCurrent() ? EngineCore::Get().ui : nullptr;
}

namespace {

// Depth first from a canvas, placing each rectangle once inside its parent's.
void CollectDrawItems(const GameObject& go, const UiPlacement& parent,
                      std::vector<UiDrawItem>& out) {
    // An inactive object hides its whole subtree, since the walk stops here.
    if (!go.ActiveInHierarchy()) return;
    // An object without a RectTransform passes its parent's placement on to its children
    // unchanged, and its own graphics are not collected.
    UiPlacement place = parent;
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
        place = UiLayout::PlaceIn(parent, *rt);
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->Enabled()) out.push_back({g, place});
    }
    // Children come after the object's own graphics, so they draw over it and are hit before it.
    for (const Transform* child : go.GetTransform().Children())
        CollectDrawItems(child->GetGameObject(), place, out);
}

} // namespace

std::vector<UiDrawItem> UiSystem::DrawOrder() {
    std::vector<Canvas*> roots;
    ForEachObjectOfType<Canvas>([&](Canvas& c) {
        if (c.Enabled() && c.IsRoot()) roots.push_back(&c);
    });
    // Being stable, the sort leaves canvases with equal sortingOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiDrawItem> out;
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    for (Canvas* c : roots) {
        // The canvas object itself covers the screen whatever its anchors
        // say, or the part of it its fit names.
        const GameObject& go = c->GetGameObject();
        const RectTransform* canvasRect = go.GetComponent<RectTransform>();
        // The root placement is used as it is, not passed through PlaceIn, so the canvas object's
        // anchors and scale have no effect on it.
        UiPlacement root = canvasRect ? UiLayout::Root(*canvasRect, c->ScaleFactor())
                                      : UiLayout::Root(c->ScaleFactor(), w, h);
        if (canvasRect)
            for (Graphic* g : go.GetComponents<Graphic>())
                if (g->Enabled()) out.push_back({g, root});
        for (const Transform* child : go.GetTransform().Children())
            CollectDrawItems(child->GetGameObject(), root, out);
    }
    return out;
}

// The test is against the graphic's screen rectangle, so a transparent part of it still counts as
// a hit. Graphics with raycastTarget off let the touch through to those below. Each call lays out
// the canvases again through DrawOrder.
Graphic* UiSystem::Raycast(Vector2 screen) {
    std::vector<UiDrawItem> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (it->graphic->raycastTarget && it->place.Screen().Contains(screen)) return it->graphic;
    return nullptr;
}

namespace {

// The widget that takes a press on `hit`: the nearest selectable at or
// above it, interactable or not (a disabled button swallows the press).
Selectable* PressTarget(Graphic* hit) {
    if (!hit) return nullptr;
    // A selectable that is not active and enabled is passed over and the search goes on upwards,
    // while one that is merely not interactable is returned.
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
        for (Selectable* s : t->GetGameObject().GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

PointerPhase ToPointerPhase(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return PointerPhase::Down;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        return PointerPhase::Move;
    case TouchPhase::Ended:
        return PointerPhase::Up;
    case TouchPhase::Canceled:
        return PointerPhase::Cancel;
    }
    // Reached only by a value outside the enumerators; as a cancel, it releases the press without
    // a click.
    return PointerPhase::Cancel;
}

} // namespace

void UiSystem::BeginPointerFrame() {
    // Lifted fingers stay until the next frame begins, so IsPointerOver can still answer for a
    // finger in the frame it went up.
    std::erase_if(m_fingers, [](const auto& f) { return f.second.lifted; });
    for (auto& [id, f] : m_fingers)
        f.seen = false;
}

void UiSystem::EndPointerFrame() {
    for (auto it = m_fingers.begin(); it != m_fingers.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // The finger vanished without an end event: the widget loses its pressed state but gets no
        // OnPointerUp.
        if (Selectable* s = it->second.press.Get()) s->SetPressed(false);
        it = m_fingers.erase(it);
    }
}

void UiSystem::HandlePointer(int fingerId, Vector2 screen, PointerPhase phase) {
    // An unknown id gets a fresh entry here. If its first event is a Move or an Up, its press is
    // empty and no widget is told.
    Finger& f = m_fingers[fingerId];
    f.position = screen;
    f.seen = true;
    Graphic* hit = Raycast(screen);
    switch (phase) {
    case PointerPhase::Down: {
        // True for a hit on any raycast target, even with no selectable above it, and kept for the
        // whole gesture: a drag that began on a panel still counts as over the UI after leaving
        // it.
        f.pressOverUi = hit != nullptr;
        Selectable* s = PressTarget(hit);
        // Stored even when not interactable, because the later phases each ask IsInteractable
        // again before calling the widget.
        f.press = s;
        if (s && s->IsInteractable()) {
            s->SetPressed(true);
            s->OnPointerDown(screen);
        }
        break;
    }
    case PointerPhase::Move:
        if (Selectable* s = f.press.Get(); s && s->IsInteractable()) {
            // The pressed state follows the finger off the widget and back on, while OnDrag
            // continues wherever the finger goes, so a drag can run past the widget's edge.
            s->SetPressed(PressTarget(hit) == s);
            s->OnDrag(screen);
        }
        break;
    case PointerPhase::Up:
        f.lifted = true;
        if (Selectable* s = f.press.Get()) {
            // Cleared before the interactable test, so a widget disabled during the press does not
            // stay pressed. The flag passed to OnPointerUp tells whether the finger was released
            // over the same widget.
            s->SetPressed(false);
            if (s->IsInteractable()) s->OnPointerUp(screen, PressTarget(hit) == s);
        }
        break;
    case PointerPhase::Cancel:
        f.lifted = true;
        if (Selectable* s = f.press.Get()) s->SetPressed(false);
        break;
    }
}

bool UiSystem::IsPointerOver(int fingerId) const {
    auto it = m_fingers.find(fingerId);
    if (it == m_fingers.end()) return false;
    // The second test uses the position of the finger's last event but the layout as it is now, so
    // the answer can change while the finger rests.
    return it->second.pressOverUi || Raycast(it->second.position) != nullptr;
}

void UiSystem::PollInput() {
    ConnectRenderer();
    // The order matters: this clears the seen flags, HandlePointer sets them for the fingers in
    // the touch list, and EndPointerFrame drops those left unset.
    BeginPointerFrame();
    for (const Touch& t : Input::Touches())
        HandlePointer(t.fingerId, t.position, ToPointerPhase(t.phase));
    EndPointerFrame();
}

void UiSystem::AfterLateUpdate() {
    Prepare();
}

void UiSystem::Prepare() {
    // A look may switch objects on or off: the list is copied first.
    FindObjectsOfType(m_selectables);
    for (Selectable* s : m_selectables) {
        if (auto* slider = ComponentAs<Slider>(s)) slider->UpdateVisuals();
        s->UpdateLook();
    }
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    m_resources.Build(DrawOrder(), out);
}

void UiSystem::ConnectRenderer() {
    // Zero means not registered yet. While there is no renderer the id stays 0, and PollInput
    // tries again next frame.
    if (m_overlayId != 0) return;
    RenderSystem* render = EngineCore::Get().render;
    if (!render) return;
    // The GL objects live with the pass, so they go when the renderer does.
    auto pass = std::make_shared<UiGlPass>();
    // The callback's copy of the shared pointer keeps the pass alive once this function returns.
    // It also holds a plain this, which is why the destructor removes the overlay.
    m_overlayId = render->AddOverlayPass([this, pass](int width, int height) {
        // Building comes first because it can rasterise new glyphs into the atlas, which Draw then
        // uploads before using it.
        BuildDrawList(m_drawList);
        pass->Draw(m_drawList, m_resources.Atlas(), width, height);
    });
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    // Without a current engine or a UI system the answer is false.
    UiSystem* s = UiSystem::Find();
    return s && s->IsPointerOver(fingerId);
}

Graphic* EventSystem::Raycast(Vector2 screen) {
    return UiSystem::Raycast(screen);
}

} // namespace ka
