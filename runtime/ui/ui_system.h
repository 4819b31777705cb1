#pragma once
// The UI's part of the frame: touches to widgets at the input moment, looks
// and slider visuals before rendering, and the canvases drawn over the scene.

#include "platform/engine.h"
#include "runtime/ui/ui_draw_list.h"

#include <map>
#include <vector>

namespace ka {

class Graphic;
class Selectable;

/// What a finger does this frame, as the UI sees it.
enum class PointerPhase { Down, Move, Up, Cancel };

/// One of the engine's fixed systems, after input, so that it reads the
/// touches input settled this frame. Main thread only.
class UiSystem final : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    /// The current engine's UI system.
    static UiSystem& Get();
    /// The current engine's UI system; nullptr when it has none.
    static UiSystem* Find();

    void PollInput() override;
    void AfterLateUpdate() override;

    /// Every drawn graphic of the live scenes, bottom first: root canvases by
    /// sorting order, then each canvas's tree in hierarchy order.
    static std::vector<UiDrawItem> DrawOrder();
    /// The topmost graphic that blocks touches at `screen`.
    static Graphic* Raycast(Vector2 screen);

    /// One finger event (the input moment feeds these from the touches).
    void HandlePointer(int fingerId, Vector2 screen, PointerPhase phase);
    /// Forgets fingers lifted in the previous frame; call before a frame's events.
    void BeginPointerFrame();
    /// Forgets fingers that had no event this frame, releasing their presses
    /// without a click; call after a frame's events.
    void EndPointerFrame();
    bool IsPointerOver(int fingerId) const;

    /// Applies button looks and slider visuals (done before each render).
    void Prepare();
    /// The triangles of every canvas for the window's current size.
    void BuildDrawList(UiDrawList& out);
    UiResources& Resources() { return m_resources; }

private:
    struct Finger {
        Vector2 position;
        Ref<Selectable> press;
        bool pressOverUi = false; // the press began over a widget
        bool seen = false;        // had an event this frame
        bool lifted = false;      // ended or cancelled this frame
    };
    void ConnectRenderer();
    std::map<int, Finger> m_fingers;
    UiResources m_resources;
    UiDrawList m_drawList;
    std::vector<Selectable*> m_selectables; // kept between frames
    int m_overlayId = 0;
};

} // namespace ka
