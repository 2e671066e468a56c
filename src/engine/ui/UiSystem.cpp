/*
 * Lays out, draws and hit-tests the trees of the root canvases. Changes raise a generation
 * counter, and UpdateLayout runs passes only while the generation last laid out differs from it.
 * Render and Raycast both call UpdateLayout first, then walk the same ordered canvases in opposite
 * directions, so that what is drawn last is hit first. Screen size, counters and the hovered
 * graphic are shared state of the namespace.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace vz::UiSystem {

namespace {
int gWidth = 1280;
int gHeight = 720;
// Starting one ahead of gLaidOut makes the first UpdateLayout run a pass without anyone marking
// the layout dirty.
uint64_t gGeneration = 1;
uint64_t gLaidOut = 0;
uint64_t gPasses = 0;

// Scene roots first in the persistent scene, then by sibling indices: the order objects are listed in.
std::vector<int> HierarchyKey(const GameObject& o) {
    std::vector<int> key;
    for (const GameObject* p = &o; p; p = p->parent()) {
        key.push_back(p->GetSiblingIndex());
    }
    // Collected from the object up to its root, then reversed so that keys compare from the root
    // down. An object with sibling index 2 under root 0 of an ordinary scene gets [1, 0, 2], after
    // its parent's [1, 0].
    key.push_back(o.scene() && o.scene()->persistent ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

bool Usable(const GameObject& o) {
    return o.activeInHierarchy() && !o.IsDestroyed();
}

// Root canvases (a canvas inside another canvas belongs to that one's tree) in drawing order.
std::vector<Canvas*> OrderedCanvases() {
    std::vector<std::pair<Canvas*, std::vector<int>>> list;
    for (Canvas* c : Canvas::All()) {
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() &&
            Canvas::RootOf(c->gameObject()) == c) {
            list.emplace_back(c, HierarchyKey(c->gameObject()));
        }
    }
    // A lower sortingOrder is drawn first and so lies underneath; hierarchy order decides between
    // equal ones.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) {
            return a.first->sortingOrder < b.first->sortingOrder;
        }
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(list.size());
    for (auto& [c, key] : list) {
        out.push_back(c);
    }
    return out;
}

void LayoutNode(GameObject& o) {
    if (!Usable(o)) {
        return;
    }
    // Parents go before children: the fitter runs first, then the group arranges, then the
    // children are visited. A size that depends on something deeper in the tree may need the
    // second pass of UpdateLayout.
    if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
        fitter->Fit();
    }
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->enabled()) {
        group->Arrange();
    }
    for (GameObject* child : o.children()) {
        LayoutNode(*child);
    }
}

// What one walk needs from an object, gathered in a single run over its components. The pointers
// are not owned and are meant for the current visit only.
struct NodeParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    Graphic* graphics[4] = {};
    int graphicCount = 0;
};

enum class UiRole : uint8_t { None, Graphic, Rect, Group, Mask };

UiRole ClassifyUiRole(Component* c) {
    if (dynamic_cast<Graphic*>(c)) {
        return UiRole::Graphic;
    }
    if (dynamic_cast<RectTransform*>(c)) {
        return UiRole::Rect;
    }
    if (dynamic_cast<CanvasGroup*>(c)) {
        return UiRole::Group;
    }
    return dynamic_cast<RectMask2D*>(c) ? UiRole::Mask : UiRole::None;
}

// Every frame drawn walks every UI node (and so does every touch), and four casts a component were a fifth of
// an idle title's frame. A component's role follows from its dynamic type alone, so it is worked out
// once a type.
UiRole UiRoleOf(Component* c) {
    static std::vector<std::pair<const std::type_info*, UiRole>> known;
    // Types are compared by address, which is quick; a type that appeared under a second address
    // would merely get a second entry with the same role.
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, role] : known) {
        if (t == type) {
            return role;
        }
    }
    const UiRole role = ClassifyUiRole(c);
    known.emplace_back(type, role);
    return role;
}

NodeParts PartsOf(const GameObject& o) {
    NodeParts parts;
    for (const auto& c : o.components()) {
        Component* raw = c.get();
        // A disabled component counts as absent: such a group neither fades nor blocks, and such a
        // mask does not clip.
        if (!raw->enabled() || !raw->IsAlive()) {
            continue;
        }
        switch (UiRoleOf(raw)) {
        case UiRole::Graphic:
            if (parts.graphicCount < 4) {
                parts.graphics[parts.graphicCount++] = static_cast<Graphic*>(raw);
            }
            break;
        case UiRole::Rect:
            parts.rect = static_cast<RectTransform*>(raw);
            break;
        case UiRole::Group:
            parts.group = static_cast<CanvasGroup*>(raw);
            break;
        case UiRole::Mask:
            parts.mask = true;
            break;
        case UiRole::None:
            break;
        }
    }
    return parts;
}

PixelRect ToPixelRect(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

void DrawNode(GameObject& o, UiDrawContext& ctx, float parentAlpha) {
    if (!Usable(o)) {
        return;
    }
    const NodeParts parts = PartsOf(o);
    float alpha = parentAlpha;
    if (parts.group) {
        // Alphas multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25, or at 0.5
        // if it ignores its parents.
        alpha = parts.group->ignoreParentGroups ? parts.group->alpha : alpha * parts.group->alpha;
    }
    if (alpha <= 0.0f) {
        return; // an invisible group draws nothing, though it may still catch touches
    }
    // The context is shared by the whole walk and children overwrite its alpha, so it is set right
    // before this object's own graphics. Children get theirs through the parameter.
    ctx.alpha = alpha;
    for (int i = 0; i < parts.graphicCount; ++i) {
        parts.graphics[i]->Draw(ctx);
    }
    // Clipping starts after the object's own graphics and so affects only its children. The same
    // flag guards push and pop, which keeps them paired.
    const bool clip = parts.mask && parts.rect;
    if (clip) {
        ctx.renderer.PushClip(ToPixelRect(ctx.ToPixels(parts.rect->worldRect())));
    }
    for (GameObject* child : o.children()) {
        DrawNode(*child, ctx, alpha);
    }
    if (clip) {
        ctx.renderer.PopClip();
    }
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    // Spans of 0 to 100 and 80 to 130 leave x = 80 and width 20. Without overlap the width or
    // height is held at 0 instead of going negative.
    const float x0 = std::max(a->x, b.x);
    const float y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width);
    const float y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Graphic* HitNode(GameObject& o, Vec2 p, std::optional<Rect> clip) {
    if (!Usable(o)) {
        return nullptr;
    }
    const NodeParts parts = PartsOf(o);
    if (parts.group && !parts.group->blocksRaycasts) {
        return nullptr;
    }
    if (parts.mask && parts.rect) {
        // `clip` is a copy, so narrowing it reaches this subtree but not the siblings.
        clip = Intersect(clip, parts.rect->worldRect());
        if (!clip->Contains(p)) {
            return nullptr;
        }
    }
    // Later children are drawn over earlier ones and over their parent, so they are asked first.
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* g = HitNode(**it, p, clip)) {
            return g;
        }
    }
    for (int i = parts.graphicCount - 1; i >= 0; --i) {
        Graphic* g = parts.graphics[i];
        if (g->raycastTarget && g->rectTransform() && g->rectTransform()->worldRect().Contains(p) &&
            (!clip || clip->Contains(p))) {
            return g;
        }
    }
    return nullptr;
}
} // namespace

void SetScreenSize(int width, int height) {
    // Sizes of zero or less are ignored and the last usable one is kept. An unchanged size marks
    // nothing, so this can be called every frame without causing layout.
    if (width > 0 && height > 0 && (width != gWidth || height != gHeight)) {
        gWidth = width;
        gHeight = height;
        MarkLayoutDirty();
    }
}
int ScreenWidth() {
    return gWidth;
}
int ScreenHeight() {
    return gHeight;
}

void MarkLayoutDirty() {
    ++gGeneration;
}
uint64_t LayoutGeneration() {
    return gGeneration;
}
uint64_t LayoutPassCount() {
    return gPasses;
}

void UpdateLayout() {
    const auto canvases = OrderedCanvases();
    for (Canvas* c : canvases) {
        c->Refresh(gWidth, gHeight);
    }
    // A pass that moved things runs once more so that sizes depending on sizes settle.
    for (int pass = 0; pass < 2 && gLaidOut != gGeneration; ++pass) {
        const uint64_t before = gGeneration;
        ++gPasses;
        for (Canvas* c : canvases) {
            LayoutNode(c->gameObject());
        }
        // Records the generation from before the pass, so a change made during it shows up as a
        // difference. If a pass started at 7 raises the counter to 8, gLaidOut becomes 7 and the
        // loop runs again.
        gLaidOut = before;
    }
    // Accepts whatever the second pass still changed, so a layout that keeps altering itself does
    // not cost passes on every call.
    gLaidOut = gGeneration;
}

void Render(Renderer& renderer) {
    const PixelRect out = renderer.OutputSize();
    SetScreenSize(out.width, out.height);
    UpdateLayout();
    for (Canvas* c : OrderedCanvases()) {
        UiDrawContext ctx{renderer, c->scaleFactor(), gHeight, 1.0f};
        DrawNode(c->gameObject(), ctx, 1.0f);
    }
}

Graphic* Raycast(Vec2 screenPoint) {
    UpdateLayout();
    const auto canvases = OrderedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Each canvas has its own scale, so the point is converted anew for each one.
        if (Graphic* g = HitNode((*it)->gameObject(), ScreenToCanvas(**it, screenPoint), std::nullopt)) {
            return g;
        }
    }
    return nullptr;
}

namespace {
// Held weakly, so hovering does not keep a graphic alive; IsHovered answers false once it is gone.
WeakRef<Graphic> gHovered;
} // namespace

void SetHovered(Graphic* graphic) {
    gHovered = graphic;
}

bool IsHovered(const GameObject& object) {
    // Walks up from the hovered graphic, so a button counts as hovered while the mouse is over its
    // label, but the label does not when only the button's own graphic is hit.
    for (const GameObject* o = gHovered.Get() ? &gHovered.Get()->gameObject() : nullptr; o; o = o->parent()) {
        if (o == &object) {
            return true;
        }
    }
    return false;
}

Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPoint) {
    // At a scale of 2, pixel (300, 100) is canvas point (150, 50).
    const float s = canvas.scaleFactor();
    return {screenPoint.x / s, screenPoint.y / s};
}

} // namespace vz::UiSystem
