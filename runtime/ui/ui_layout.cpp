/*
 * Works out where a rectangle lies, as a rectangle in layout units plus a scale and offset to
 * pixels. Place climbs through the ancestors that have a RectTransform until it meets a root
 * canvas object or runs out, then PlaceIn applies each level on the way back down. Nothing is
 * cached, so each call to Place works out the whole chain again.
 */
#include "runtime/ui/ui_layout.h"

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/game_object.h"

#include <algorithm>

namespace ka {

// A negative scale swaps the corners, hence the min and max: with sx = -1 and ox = 100, layout x
// from 10 to 30 maps to 90 and 70, giving x = 70 and width 20.
Rect UiPlacement::Screen() const {
    Vector2 a = toScreen.Apply({layout.x, layout.y});
    Vector2 b = toScreen.Apply({layout.XMax(), layout.YMax()});
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiPlacement UiLayout::Root(float scaleFactor, float screenW, float screenH) {
    // A scale factor of zero or less counts as 1, which keeps the divisions valid. A 1920 x 1080
    // screen at factor 2 is 960 x 540 units.
    float s = scaleFactor > 0 ? scaleFactor : 1;
    UiPlacement p;
    p.layout = {0, 0, screenW / s, screenH / s};
    p.toScreen = {s, s, 0, 0};
    return p;
}

namespace {

/// The parent's layout units of the part of the screen the frame's `fit`
/// names, less the frame's margins.
Rect FitArea(const UiMapping& m, const RectTransform& frame) {
    const Rect px = frame.fit == ScreenFit::SafeArea ? Screen::SafeArea() : Screen::UiArea();
    const float sx = m.sx != 0 ? m.sx : 1, sy = m.sy != 0 ? m.sy : 1;
    // The inverse of UiMapping::Apply: pixel = o + s * p, so p = (pixel - o) / s. A zero scale was
    // replaced by 1 above to avoid dividing by it.
    Rect area{(px.x - m.ox) / sx, (px.y - m.oy) / sy, px.width / sx, px.height / sy};
    // The bottom margin is taken first and cannot exceed the height; the top margin gets what is
    // left. With height 100, bottom 30 and top 80, y rises by 30 and the height stops at 0 instead
    // of -10.
    const float bottom = std::min(frame.fitMarginBottom, area.height);
    area.y += bottom;
    area.height = std::max(area.height - bottom - frame.fitMarginTop, 0.0f);
    return area;
}

} // namespace

UiPlacement UiLayout::Root(const RectTransform& canvas, float scaleFactor) {
    UiPlacement p = Root(scaleFactor, static_cast<float>(Screen::Width()),
                         static_cast<float>(Screen::Height()));
    if (canvas.fit != ScreenFit::None) p.layout = FitArea(p.toScreen, canvas);
    return p;
}

UiPlacement UiLayout::PlaceIn(const UiPlacement& parent, const RectTransform& rt) {
    // A fitted rectangle ignores its anchors, pivot and own scale; it keeps the parent's units, so
    // its children do too.
    if (rt.fit != ScreenFit::None) {
        UiPlacement p;
        p.layout = FitArea(parent.toScreen, rt);
        p.toScreen = parent.toScreen;
        return p;
    }
    const Rect& pr = parent.layout;
    Vector2 lo{pr.x + pr.width * rt.anchorMin.x, pr.y + pr.height * rt.anchorMin.y};
    Vector2 hi{pr.x + pr.width * rt.anchorMax.x, pr.y + pr.height * rt.anchorMax.y};
    // sizeDelta adds to the span between the anchors: in a parent 400 wide, anchors 0.25 and 0.75
    // with a sizeDelta.x of -20 give 200 - 20 = 180. When the anchors coincide, it is the size
    // itself.
    Vector2 size{hi.x - lo.x + rt.sizeDelta.x, hi.y - lo.y + rt.sizeDelta.y};
    Vector2 pivotAt{lo.x + (hi.x - lo.x) * rt.pivot.x + rt.anchoredPosition.x,
                    lo.y + (hi.y - lo.y) * rt.pivot.y + rt.anchoredPosition.y};
    UiPlacement p;
    p.layout = {pivotAt.x - size.x * rt.pivot.x, pivotAt.y - size.y * rt.pivot.y, size.x, size.y};
    // The object's scale works about the pivot and carries to the children.
    Vector3 ls = rt.GetTransform().LocalScale();
    const UiMapping& m = parent.toScreen;
    p.toScreen.sx = m.sx * ls.x;
    p.toScreen.sy = m.sy * ls.y;
    // The offset keeps the pivot at the same pixel. With m.sx = 2, m.ox = 0, pivot at 100 and
    // scale 0.5, ox is 100 and sx is 1, so the pivot maps to 200, just as it does under the
    // parent's mapping.
    p.toScreen.ox = m.ox + m.sx * pivotAt.x * (1 - ls.x);
    p.toScreen.oy = m.oy + m.sy * pivotAt.y * (1 - ls.y);
    return p;
}

namespace {

bool IsRootCanvasObject(const RectTransform& rt) {
    const Canvas* c = rt.GetGameObject().GetComponent<Canvas>();
    return c && c->IsRoot();
}

RectTransform* ParentRect(const RectTransform& rt) {
    // Ancestors without a RectTransform are stepped over, and their scale plays no part in the
    // result.
    for (Transform* t = rt.GetTransform().Parent(); t; t = t->Parent())
        if (RectTransform* r = t->GetGameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

} // namespace

UiPlacement UiLayout::Place(const RectTransform& rt) {
    Canvas* canvas = rt.RootCanvas();
    if (IsRootCanvasObject(rt)) return Root(rt, canvas->ScaleFactor());
    // The fallback for a rectangle with no rectangle above it: the whole screen, at scale 1 when
    // there is no canvas either.
    UiPlacement root =
        Root(canvas ? canvas->ScaleFactor() : 1.0f, static_cast<float>(Screen::Width()),
             static_cast<float>(Screen::Height()));
    RectTransform* parent = ParentRect(rt);
    return PlaceIn(parent ? Place(*parent) : root, rt);
}

} // namespace ka
