#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/math/Mat4.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/internal/SpriteAtlas.h"
#include "engine/ui/internal/UiSafeArea.h"

namespace engine {
namespace {

Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The tolerance of a thousandth of a unit keeps rounding from looking like a move made by other
// code.
bool nearlyEqual(Vec2 a, Vec2 b) {
  return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

Vec2 xy(Vec3 v) {
  return {v.x, v.y};
}

// Writes only a changed value (bit for bit): a widget laid out where it
// already was leaves its memory untouched, so a forked copy of the scene
// (the solver's) does not copy its page.
template <class T>
void store(T& to, const T& value) {
  if (std::memcmp(&to, &value, sizeof(T)) != 0) to = value;
}

}  // namespace

// Ids start at 1 because 0 means plain colour in a quad. The counter is atomic, so calls from
// several threads get different ids.
int UiSystem::newTextureId() {
  static std::atomic<int> next{1};
  return next++;
}

// Solves s = origin + x * ax + y * ay for x and y by Cramer's rule. With ax (2, 0), ay (0, 2) and
// origin (540, 960), the pixel (640, 960) gives d (100, 0), det 4 and the local point (50, 0). A
// widget scaled flat has a determinant near 0 and no inverse, so callers must handle an empty
// result.
std::optional<Vec2> UiSystem::Affine::invert(Vec2 s) const {
  const float det = ax.x * ay.y - ay.x * ax.y;
  if (std::abs(det) < 1e-12f) return std::nullopt;
  const Vec2 d = s - origin;
  return Vec2{(d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
}

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  scene_.setService<UiSystem>(this);
  // Canvases enabled before the system existed.
  for (Node* root : scene_.roots())
    for (Canvas* c : root->getComponentsInChildren<Canvas>())
      addCanvas(c);
}

// Adding the same canvas twice has no effect. Ids are stored, not pointers, so layout() can notice
// that a canvas has gone and drop it.
void UiSystem::addCanvas(Canvas* canvas) {
  const int id = canvas->node()->instanceId();
  if (std::find(canvasIds_.begin(), canvasIds_.end(), id) == canvasIds_.end())
    canvasIds_.push_back(id);
}

void UiSystem::removeCanvas(Canvas* canvas) {
  std::erase(canvasIds_, canvas->node()->instanceId());
}

// The input callbacks capture `this`, so they must be removed before the object goes. The service
// is cleared only if it still points here, which leaves a newer system in place.
UiSystem::~UiSystem() {
  detach();
  if (scene_.service<UiSystem>() == this) scene_.setService<UiSystem>(nullptr);
}

void UiSystem::setScreenSize(Vec2 pixels) {
  // At least one pixel each way, so the scale and sizes derived from the screen do not start from
  // zero. std::max lets a NaN in its first argument through, which is why the finite test comes
  // after it.
  screen_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
  if (!std::isfinite(screen_.x) || !std::isfinite(screen_.y)) screen_ = {1080, 1920};
}

void UiSystem::setSafeArea(SafeAreaInsets in) {
  // Negative, NaN and infinite insets all become 0, so an inset can only shrink the area.
  auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  safeArea_ = {clean(in.left), clean(in.bottom), clean(in.right), clean(in.top)};
}

// Detaching first means a second attach replaces the listeners instead of doubling them. The input
// must outlive the attachment, since detach() calls it through the stored pointer.
void UiSystem::attach(TouchInput& input) {
  detach();
  input_ = &input;
  input.setGuiQuery([this](Vec2 p) { return isOverInterface(p); });
  downListener_ = input.onFingerDown([this](const Finger& f) { onFingerDown(f); });
  upListener_ = input.onFingerUp([this](const Finger& f) { onFingerUp(f); });
  gestureListener_ = input.onGesture([this](const FingerList&) { onFrameFingers(); });
}

void UiSystem::detach() {
  downListener_.remove();
  upListener_.remove();
  gestureListener_.remove();
  if (input_) input_->setGuiQuery(nullptr);
  input_ = nullptr;
  // Buttons held by the fingers we stop following are released.
  for (const auto& [index, press] : presses_) {
    // Only positive ids name nodes; 0 is a press without a target and negative values are rows of
    // a drop-down list.
    Node* n = press.targetId > 0 ? scene_.findById(press.targetId) : nullptr;
    if (auto* button = n ? n->getComponent<Button>() : nullptr; button && button->presses_ > 0)
      --button->presses_;
  }
  presses_.clear();
}

// ---- Layout ----------------------------------------------------------------

void UiSystem::layout() {
  // Pointers into `entries_` die here, so an Entry must not be kept across a call that lays out
  // again.
  entries_.clear();
  entryById_.clear();
  std::vector<Canvas*> canvases;
  for (size_t i = 0; i < canvasIds_.size();) {
    Node* n = scene_.findById(canvasIds_[i]);
    Canvas* c = n ? n->getComponent<Canvas>() : nullptr;
    // The node or its Canvas is gone. The index stays put because erasing moves the next id into
    // this place.
    if (!c) {
      canvasIds_.erase(canvasIds_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
    if (!c->isActiveAndEnabled()) continue;
    // A canvas inside another canvas is one of its widgets.
    const Node* up = n->parent();
    while (up && !up->getComponent<Canvas>())
      up = up->parent();
    if (!up) canvases.push_back(c);
  }
  // Higher sortOrder comes later and so lies on top. Canvases with equal order keep the order in
  // which they were added.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* canvas : canvases) {
    Node& node = *canvas->node();
    const float scale = canvas->scaleFactorFor(screen_);
    // The canvas node maps canvas units to pixels, so widgets' world
    // positions are screen pixels.
    const Vec3 centre{screen_.x * 0.5f, screen_.y * 0.5f, 0};
    if (!(node.localPosition() == centre)) node.setLocalPosition(centre);
    if (!(node.localScale() == Vec3{scale, scale, scale}))
      node.setLocalScale({scale, scale, scale});
    if (!(node.localRotation() == Quat{})) node.setLocalRotation(Quat{});
    // worldToLocal takes out whatever the canvas's own parents do, and the matrix on the left then
    // maps canvas units to pixels. Widgets thus land on the right pixels even when the canvas node
    // sits under a moved or scaled node.
    const Mat4 screenFromWorld =
        Mat4::trs(centre, Quat{}, {scale, scale, scale}) * node.worldToLocal();
    // The canvas's index is the current size of `entries_`, because layoutNode appends the canvas
    // itself before its children.
    layoutNode(node, -1, static_cast<int>(entries_.size()), *canvas, scale, screenFromWorld);
  }
}

void UiSystem::layoutNode(Node& node, int parentIndex, int canvasIndex, const Canvas& canvas,
                          float scale, const Mat4& screenFromWorld) {
  if (!node.activeInHierarchy()) return;
  Entry e;
  e.node = &node;
  e.canvas = canvasIndex;
  if (parentIndex < 0) {
    e.size = screen_ / scale;
    e.pivot = {0.5f, 0.5f};
  } else {
    const Entry& parent = entries_[static_cast<size_t>(parentIndex)];
    e.alpha = parent.alpha;
    e.blocksRaycasts = parent.blocksRaycasts;
    // The area the anchors refer to, relative to the parent's pivot.
    Vec2 areaMin = parent.localMin();
    Vec2 areaMax = areaMin + parent.size;
    if (const auto* safe = node.getComponent<UiSafeArea>(); safe && safe->enabled()) {
      if (safe->left) areaMin.x += safeArea_.left / scale;
      if (safe->bottom) areaMin.y += safeArea_.bottom / scale;
      if (safe->right) areaMax.x -= safeArea_.right / scale;
      if (safe->top) areaMax.y -= safeArea_.top / scale;
      areaMax = {std::max(areaMax.x, areaMin.x), std::max(areaMax.y, areaMin.y)};
    }
    const Vec2 areaSize = areaMax - areaMin;
    if (auto* rect = node.getComponent<UiRect>(); rect && rect->enabled()) {
      const Vec2 aMin =
          areaMin + Vec2{areaSize.x * rect->anchorMin.x, areaSize.y * rect->anchorMin.y};
      const Vec2 aMax =
          areaMin + Vec2{areaSize.x * rect->anchorMax.x, areaSize.y * rect->anchorMax.y};
      e.size = aMax - aMin + rect->sizeDelta;
      e.size = {std::max(e.size.x, 0.0f), std::max(e.size.y, 0.0f)};
      e.pivot = rect->pivot;
      const Vec2 reference =
          aMin + Vec2{(aMax.x - aMin.x) * rect->pivot.x, (aMax.y - aMin.y) * rect->pivot.y};
      const Vec3 local = node.localPosition();
      // Someone else moved the widget since our last layout: keep the move.
      if (rect->placed_ && !nearlyEqual(xy(local), rect->placedLocal_))
        rect->anchoredPosition = xy(local) - rect->placedReference_;
      const Vec2 wanted = reference + rect->anchoredPosition;
      if (!nearlyEqual(xy(local), wanted) || !rect->placed_)
        node.setLocalPosition({wanted.x, wanted.y, local.z});
      store(rect->placed_, true);
      store(rect->placedLocal_, wanted);
      store(rect->placedReference_, reference);
    } else {
      // No rectangle of its own: it covers its parent's, offset by its
      // local position.
      e.size = areaSize;
      e.pivot = parent.pivot;
    }
  }
  if (const auto* group = node.getComponent<OpacityGroup>(); group && group->enabled()) {
    e.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (!group->blocksRaycasts) e.blocksRaycasts = false;
  }
  const Mat4 m = screenFromWorld * node.localToWorld();
  const Vec2 o = xy(m.transformPoint({0, 0, 0}));
  e.toScreen = {o, xy(m.transformPoint({1, 0, 0})) - o, xy(m.transformPoint({0, 1, 0})) - o};
  const int index = static_cast<int>(entries_.size());
  entryById_[node.instanceId()] = entries_.size();
  entries_.push_back(e);
  for (size_t i = 0; i < node.childCount(); ++i) {
    Node* child = node.child(i);
    layoutNode(*child, index, canvasIndex, canvas, scale, screenFromWorld);
  }
}

// Null for a node that the last layout did not reach, such as an inactive one or one outside every
// canvas.
const UiSystem::Entry* UiSystem::entryOf(const Node& node) const {
  auto it = entryById_.find(node.instanceId());
  return it == entryById_.end() ? nullptr : &entries_[it->second];
}

// ---- Queries ---------------------------------------------------------------

bool UiSystem::isTapTarget(const Node& node) const {
  // Only pictures and texts can be hit. A Button without either on its node is reached through a
  // child that has one.
  if (const auto* image = node.getComponent<Image>();
      image && image->enabled() && image->raycastTarget)
    return true;
  if (const auto* text = node.getComponent<Text>(); text && text->enabled() && text->raycastTarget)
    return true;
  return false;
}

// Finds the topmost widget at a pixel. It lays out first, so it sees moves made since the last
// frame. Rows of an open list are tried before the entries because the list is drawn over them.
Node* UiSystem::raycast(Vec2 pixels) {
  layout();
  Dropdown* dropdown = nullptr;
  int row = -1;
  if (dropdownRowAt(pixels, dropdown, row)) return dropdown->node();
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    if (!e.blocksRaycasts || !isTapTarget(*e.node)) continue;
    auto local = e.toScreen.invert(pixels);
    if (!local) continue;
    const Vec2 min = e.localMin();
    // The edges count as inside, so on a border shared by two widgets the one drawn later wins.
    if (local->x >= min.x && local->x <= min.x + e.size.x && local->y >= min.y &&
        local->y <= min.y + e.size.y)
      return e.node;
  }
  return nullptr;
}

// While a list is open the whole screen counts as interface, because a touch beside the list is
// used up by closing it. dropdownRowAt leaves `dropdown` set in that case even though it returns
// false.
bool UiSystem::isOverInterface(Vec2 pixels) {
  if (raycast(pixels)) return true;
  Dropdown* dropdown = nullptr;
  int row = -1;
  dropdownRowAt(pixels, dropdown, row);  // drops a list whose widget is gone
  return dropdown != nullptr;
}

// Goes by where each finger came down, not where it is now, and holds until that finger is lifted.
bool UiSystem::pointerOverInterface() const {
  for (const auto& [index, press] : presses_)
    if (press.overInterface) return true;
  return false;
}

// The corners come in the order that UiQuad uses, starting at the bottom left of the widget, and
// follow its rotation.
std::optional<std::array<Vec2, 4>> UiSystem::screenCorners(const Node& node) {
  layout();
  const Entry* e = entryOf(node);
  if (!e) return std::nullopt;
  const Vec2 min = e->localMin(), max = min + e->size;
  return std::array<Vec2, 4>{e->toScreen.apply(min), e->toScreen.apply({max.x, min.y}),
                             e->toScreen.apply(max), e->toScreen.apply({min.x, max.y})};
}

std::optional<Vec2> UiSystem::screenPoint(const Node& node) {
  layout();
  const Entry* e = entryOf(node);
  if (!e) return std::nullopt;
  return e->toScreen.origin;
}

// Returns the size of this node's own rectangle in canvas units, which is the canvas's size only
// when the node is the canvas.
std::optional<Vec2> UiSystem::canvasSize(const Node& node) {
  layout();
  const Entry* e = entryOf(node);
  if (!e) return std::nullopt;
  return e->size;
}

// The node only selects the canvas; the result does not depend on where the node is. On a 2160 ×
// 3840 screen at scale 2, the pixel (1080, 1920) is local (0, 0), and subtracting the corner
// (-540, -960) gives (540, 960).
std::optional<Vec2> UiSystem::screenToCanvas(const Node& node, Vec2 pixels) {
  layout();
  const Entry* e = entryOf(node);
  if (!e) return std::nullopt;
  const Entry& c = entries_[static_cast<size_t>(e->canvas)];
  auto local = c.toScreen.invert(pixels);
  if (!local) return std::nullopt;
  // Canvas units with the origin at the canvas's bottom-left corner.
  return *local - c.localMin();
}

// The reverse of screenToCanvas: it adds the corner back before going to pixels.
std::optional<Vec2> UiSystem::canvasToScreen(const Node& node, Vec2 canvasPoint) {
  layout();
  const Entry* e = entryOf(node);
  if (!e) return std::nullopt;
  const Entry& c = entries_[static_cast<size_t>(e->canvas)];
  return c.toScreen.apply(canvasPoint + c.localMin());
}

Vec3 UiSystem::screenToWorld(const Camera& camera, Vec2 pixels, float distance) {
  return camera.screenToWorldPoint({pixels.x, pixels.y, distance});
}

Vec2 UiSystem::worldToScreen(const Camera& camera, Vec3 world) {
  return xy(camera.worldToScreenPoint(world));
}

// Cuts the ray through the pixel with a plane. From (0, 10, 0) straight down to a plane through
// the origin with normal (0, 1, 0), denom is -1, the numerator is -10 and t is 10. The normal may
// face either way, as its sign cancels out.
std::optional<Vec3> UiSystem::screenToWorldOnPlane(const Camera& camera, Vec2 pixels,
                                                   Vec3 planePoint, Vec3 planeNormal) {
  const Ray ray = camera.screenPointToRay(pixels);
  const float denom = Vec3::dot(ray.direction, planeNormal);
  // The ray runs along the plane, so there is no single hit.
  if (std::abs(denom) < 1e-6f) return std::nullopt;
  const float t = Vec3::dot(planePoint - ray.origin, planeNormal) / denom;
  // The plane lies behind the ray's start. The negated test also rejects a NaN.
  if (!(t >= 0)) return std::nullopt;
  return ray.at(t);
}

// ---- Pointer routing -------------------------------------------------------

Node* UiSystem::pointerTargetOf(Node* hit) const {
  // A touch usually lands on a label or picture inside the widget, so the search climbs to the
  // nearest node that handles pointers. It stops at the nearest canvas, after testing that node
  // too.
  for (Node* n = hit; n; n = n->parent()) {
    if (n->getComponent<Button>() || n->getComponent<PointerRelay>() || n->getComponent<Dropdown>())
      return n;
    if (n->getComponent<Canvas>()) break;
  }
  return nullptr;
}

// Returns true only when the pixel is on a row. `dropdown` tells the other cases apart: null when
// no list is open, set when the pixel is beside an open one. `row` is meaningful only on true. It
// reads the entries of the last layout and does not lay out itself.
bool UiSystem::dropdownRowAt(Vec2 pixels, Dropdown*& dropdown, int& row) {
  Node* node = openDropdownId_ ? scene_.findById(openDropdownId_) : nullptr;
  dropdown = node ? node->getComponent<Dropdown>() : nullptr;
  const Entry* e = node ? entryOf(*node) : nullptr;
  // The list may have been closed, switched off or removed by other code, so the stale id is
  // forgotten here.
  if (!dropdown || !e || !dropdown->expanded() || !dropdown->isActiveAndEnabled()) {
    if (dropdown) dropdown->hide();
    openDropdownId_ = 0;
    dropdown = nullptr;
    return false;
  }
  auto local = e->toScreen.invert(pixels);
  if (!local) return false;
  const float h = dropdown->itemHeight > 0 ? dropdown->itemHeight : e->size.y;
  const Vec2 min = e->localMin();
  // Rows hang below the widget, so distance is counted downwards from its bottom edge. With a
  // bottom at -40, rows of 80 and a touch at -205, `below` is 165 and the row is 2, which needs at
  // least three options.
  const float below = min.y - local->y;
  if (local->x < min.x || local->x > min.x + e->size.x || below < 0 || h <= 0) return false;
  row = static_cast<int>(below / h);
  return row < static_cast<int>(dropdown->options.size());
}

// Accepts null and does nothing for a target without an active relay, so callers can pass a button
// or dropdown without checking.
void UiSystem::sendPointer(Node* target, int kind, const Finger& finger) {
  if (!target) return;
  if (auto* relay = target->getComponent<PointerRelay>(); relay && relay->isActiveAndEnabled()) {
    // Relays under a non-interactable group stay quiet, like buttons.
    bool interactable = true;
    for (const Node* n = target; n; n = n->parent()) {
      const auto* g = n->getComponent<OpacityGroup>();
      if (g && g->enabled() && !g->interactable) interactable = false;
    }
    if (interactable)
      relay->dispatch({static_cast<PointerEventKind>(kind), finger.index, finger.screenPosition});
  }
}

// The cases are tried in order: a row of the open list, any touch beside it, a widget, then empty
// screen. A press is recorded in each of them, so that lifting the finger can be matched to it.
void UiSystem::onFingerDown(const Finger& finger) {
  Press press;
  Dropdown* dropdown = nullptr;
  int row = -1;
  // Read once at the start, because the hit tests below may reset openDropdownId_ to 0.
  const bool listOpen = openDropdownId_ != 0;
  if (listOpen && dropdownRowAt(finger.screenPosition, dropdown, row)) {
    press.overInterface = true;
    // Row 0 becomes -1 and row 2 becomes -3, which keeps rows apart from node ids and from 0, no
    // target.
    press.targetId = -row - 1;  // a row of the open list
    presses_[finger.index] = press;
    return;
  }
  Node* hit = raycast(finger.screenPosition);
  // A hit counts even without a pointer target, so a plain panel still keeps the tap from the
  // game.
  press.overInterface = hit != nullptr;
  Node* target = pointerTargetOf(hit);
  if (listOpen) {
    // A touch beside an open list only closes it.
    if (Node* n = scene_.findById(openDropdownId_))
      if (auto* d = n->getComponent<Dropdown>()) d->hide();
    openDropdownId_ = 0;
    press.overInterface = true;
    presses_[finger.index] = press;
    return;
  }
  if (target) {
    // Stored before the events go out, because their handlers run other code that may look at the
    // presses.
    press.targetId = press.hoverId = target->instanceId();
    presses_[finger.index] = press;
    // A count, not a flag, since several fingers can hold the same button.
    if (auto* button = target->getComponent<Button>(); button && button->isInteractable())
      ++button->presses_;
    sendPointer(target, static_cast<int>(PointerEventKind::Enter), finger);
    // The Enter handler may have destroyed the node, so it is looked up again.
    if (Node* still = scene_.findById(press.targetId))
      sendPointer(still, static_cast<int>(PointerEventKind::Down), finger);
    return;
  }
  presses_[finger.index] = press;
}

// Follows fingers that went down on a widget and reports when they slide onto another or off all
// of them. Fingers that began on a list row or on empty screen are left out.
void UiSystem::onFrameFingers() {
  if (!input_) return;
  for (const Finger* f : input_->fingers()) {
    if (f->released) continue;
    auto it = presses_.find(f->index);
    if (it == presses_.end() || it->second.targetId <= 0) continue;
    Node* hit = pointerTargetOf(raycast(f->screenPosition));
    const int hoverId = hit ? hit->instanceId() : 0;
    it = presses_.find(f->index);
    if (it == presses_.end() || hoverId == it->second.hoverId) continue;
    const int before = it->second.hoverId;
    // Updated before the events, so the new state is in place when the handlers run. Exit goes to
    // the old widget before Enter goes to the new one.
    it->second.hoverId = hoverId;
    sendPointer(before ? scene_.findById(before) : nullptr,
                static_cast<int>(PointerEventKind::Exit), *f);
    sendPointer(hoverId ? scene_.findById(hoverId) : nullptr,
                static_cast<int>(PointerEventKind::Enter), *f);
  }
}

// A widget receives Up, then Click if the finger is still over it, and Exit goes last to whatever
// was hovered. Nodes are looked up again between these steps because a handler may destroy them.
void UiSystem::onFingerUp(const Finger& finger) {
  auto it = presses_.find(finger.index);
  if (it == presses_.end()) return;
  const Press press = it->second;
  // The press is copied and erased first, so handlers no longer see this finger as down.
  presses_.erase(it);
  if (press.overInterface) consumedTap_ = true;
  if (press.targetId < 0) {
    // A row of an open drop-down list: picked when lifted on the same row.
    Dropdown* dropdown = nullptr;
    int row = -1;
    if (dropdownRowAt(finger.screenPosition, dropdown, row) && -row - 1 == press.targetId) {
      // The list is closed before the value changes, so code that reacts to the new value finds it
      // closed.
      dropdown->hide();
      openDropdownId_ = 0;
      dropdown->setValue(row);
    }
    return;
  }
  Node* target = press.targetId ? scene_.findById(press.targetId) : nullptr;
  if (!target) return;
  // Happens wherever the finger is lifted, so a button does not stay pressed after the finger slid
  // off.
  if (auto* button = target->getComponent<Button>(); button && button->presses_ > 0)
    --button->presses_;
  sendPointer(target, static_cast<int>(PointerEventKind::Up), finger);
  // Tested after Up was sent, so a widget that its Up handler hid or moved away gets no click.
  Node* over = pointerTargetOf(raycast(finger.screenPosition));
  const bool clicked = over && over->instanceId() == press.targetId;
  if (clicked) {
    target = scene_.findById(press.targetId);
    if (target) sendPointer(target, static_cast<int>(PointerEventKind::Click), finger);
    target = scene_.findById(press.targetId);
    if (auto* dropdown = target ? target->getComponent<Dropdown>() : nullptr;
        dropdown && dropdown->interactable && dropdown->isActiveAndEnabled()) {
      dropdown->show();
      // Tracked only if show() really opened it; otherwise the next touch would be spent on
      // closing nothing.
      if (dropdown->expanded()) openDropdownId_ = press.targetId;
    }
    target = scene_.findById(press.targetId);
    if (auto* button = target ? target->getComponent<Button>() : nullptr) button->click();
  }
  if (Node* left = scene_.findById(press.hoverId))
    sendPointer(left, static_cast<int>(PointerEventKind::Exit), finger);
}

// ---- Drawing ---------------------------------------------------------------

void UiSystem::update() {
  // Game code reads the rectangles (where a star flies to), so they are laid
  // out every frame even when nothing draws.
  layout();
  // Only marks the list, so a frame that never asks for it does not pay for building quads.
  drawListStale_ = true;
  // A consumed tap is visible only from the finger's release until the next update.
  consumedTap_ = false;
}

const UiDrawList& UiSystem::drawList() {
  if (drawListStale_) {
    // update() has laid out already.
    emitDrawList(drawList_);
    drawListStale_ = false;
  }
  return drawList_;
}

// Most drawing goes through here, so callers may pass empty or invisible quads and have them
// dropped. A texture is listed once however many quads use it.
void UiSystem::addQuad(UiDrawList& out, const Affine& a, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                       Color color, const UiTexture* texture) {
  // Also drops quads made of NaNs or infinities (a bad size from code).
  if (!(color.a > 0) || !(max.x > min.x) || !(max.y > min.y) || !std::isfinite(min.x) ||
      !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y))
    return;
  UiQuad q;
  q.corners = {a.apply(min), a.apply({max.x, min.y}), a.apply(max), a.apply({min.x, max.y})};
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  q.color = color;
  q.texture = texture ? texture->id : 0;
  if (texture && std::find(out.textures.begin(), out.textures.end(), texture) == out.textures.end())
    out.textures.push_back(texture);
  out.quads.push_back(q);
}

// Unlike drawList(), this lays out afresh and fills the caller's list, replacing its contents.
void UiSystem::buildDrawList(UiDrawList& out) {
  layout();
  emitDrawList(out);
}

void UiSystem::emitDrawList(UiDrawList& out) {
  out.clear();
  // Drawing a text sets its flag again, and whatever is still unset after the walk is erased.
  for (auto& [id, cached] : textCache_)
    cached.seen = false;
  for (const Entry& e : entries_) {
    // Zero opacity hides a widget but does not stop touches: raycast() looks only at
    // blocksRaycasts.
    if (e.alpha <= 0) continue;
    emitWidget(e, out);
  }
  // Texts not drawn this frame lose their cached layout.
  std::erase_if(textCache_, [](const auto& item) { return !item.second.seen; });
  // The list comes after all entries, which puts it above every canvas.
  if (openDropdownId_) {
    Node* node = scene_.findById(openDropdownId_);
    auto* dropdown = node ? node->getComponent<Dropdown>() : nullptr;
    const Entry* e = node ? entryOf(*node) : nullptr;
    if (dropdown && e && dropdown->expanded()) {
      emitDropdownList(*e, *dropdown, out);
    } else {
      openDropdownId_ = 0;
    }
  }
}

// Draws a node's picture first and its text over it. The button's tint reaches only these two, not
// child nodes such as a separate label.
void UiSystem::emitWidget(const Entry& e, UiDrawList& out) {
  Node& node = *e.node;
  Color tint = Color::white();
  if (auto* button = node.getComponent<Button>(); button && button->enabled()) {
    if (!button->isInteractable()) {
      tint = button->disabledTint;
    } else if (button->pressed()) {
      tint = button->pressedTint;
    }
  }
  const Vec2 min = e.localMin(), max = min + e.size;
  if (auto* image = node.getComponent<Image>(); image && image->enabled()) {
    Color color = multiply(image->color, tint);
    color.a *= e.alpha;
    // A texture set by code wins over a sprite name; with neither, the image is a plain coloured
    // rectangle.
    if (image->texture) {
      addQuad(out, e.toScreen, min, max, {0, 0}, {1, 1}, color, image->texture);
    } else if (image->sprite.empty()) {
      addQuad(out, e.toScreen, min, max, {0, 0}, {1, 1}, color, nullptr);
    } else {
      const SpriteAtlas& atlas = SpriteAtlas::standard();
      const Sprite* sprite = atlas.find(image->sprite);
      if (!sprite) {
        // Each missing name is logged once per process instead of every frame.
        static std::vector<std::string> warned;
        if (std::find(warned.begin(), warned.end(), image->sprite) == warned.end()) {
          warned.push_back(image->sprite);
          Log::warning("Image \"" + node.name() + "\": no sprite named \"" + image->sprite +
                       "\"; drawing a plain rectangle");
        }
        addQuad(out, e.toScreen, min, max, {0, 0}, {1, 1}, color, nullptr);
      } else {
        const UiTexture* tex = &atlas.texture();
        // Auto slices whenever the sprite has a border, while Simple stretches the whole picture
        // even then.
        const bool sliced = image->type == Image::Type::Sliced ||
                            (image->type == Image::Type::Auto && sprite->hasBorder());
        if (sliced && sprite->hasBorder()) {
          // A border of 32 pixels at 2 pixels per unit becomes 16 canvas units.
          const float ppu = image->pixelsPerUnit > 0 ? image->pixelsPerUnit : 1;
          float l = sprite->borderLeft / ppu, r = sprite->borderRight / ppu;
          float b = sprite->borderBottom / ppu, t = sprite->borderTop / ppu;
          // Corners shrink together when the widget is smaller than them.
          const float kx = l + r > e.size.x ? e.size.x / (l + r) : 1;
          // Borders of 30 and 30 in a widget 40 wide get a factor of 2/3 and become 20 each.
          // Without a border the sum is 0, the test fails and nothing is divided by it.
          const float ky = b + t > e.size.y ? e.size.y / (b + t) : 1;
          l *= kx, r *= kx, b *= ky, t *= ky;
          const Vec2 uvSpan = sprite->uvMax - sprite->uvMin;
          // Four lines each way cut the widget into nine patches: corners keep their size, edges
          // stretch one way and the centre both ways.
          const float xs[4] = {min.x, min.x + l, max.x - r, max.x};
          const float ys[4] = {min.y, min.y + b, max.y - t, max.y};
          // The texture is cut at the sprite's full border, not the scaled one, so shrunken
          // corners still show the whole corner picture.
          const float us[4] = {
              sprite->uvMin.x,
              sprite->uvMin.x + uvSpan.x * sprite->borderLeft / sprite->pixelSize.x,
              sprite->uvMax.x - uvSpan.x * sprite->borderRight / sprite->pixelSize.x,
              sprite->uvMax.x};
          const float vs[4] = {
              sprite->uvMin.y,
              sprite->uvMin.y + uvSpan.y * sprite->borderBottom / sprite->pixelSize.y,
              sprite->uvMax.y - uvSpan.y * sprite->borderTop / sprite->pixelSize.y,
              sprite->uvMax.y};
          // Patches without width or height, as from a missing border, are dropped by addQuad.
          for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
              addQuad(out, e.toScreen, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                      {us[x + 1], vs[y + 1]}, color, tex);
        } else {
          Vec2 qMin = min, qMax = max;
          if (image->preserveAspect && sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0) {
            const float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
            Vec2 size = e.size;
            // Fits the sprite inside the widget and centres it. A square sprite in a 200 × 100
            // widget has aspect 1, so 200 exceeds 100 and it is drawn at 100 × 100.
            if (size.x > size.y * aspect)
              size.x = size.y * aspect;
            else
              size.y = size.x / aspect;
            const Vec2 centre = (min + max) * 0.5f;
            qMin = centre - size * 0.5f;
            qMax = centre + size * 0.5f;
          }
          addQuad(out, e.toScreen, qMin, qMax, sprite->uvMin, sprite->uvMax, color, tex);
        }
      }
    }
  }
  if (auto* text = node.getComponent<Text>(); text && text->enabled() && !text->text.empty()) {
    const Font* font = Font::standard(text->bold);
    if (!font) return;
    TextLayoutOptions options;
    options.fontSize = text->fontSize;
    options.alignH = text->alignH;
    options.alignV = text->alignV;
    options.wrap = text->wrap;
    options.lineSpacing = text->lineSpacing;
    TextCacheEntry& cached = textCache_[node.instanceId()];
    cached.seen = true;
    // Everything that affects the glyph positions must be compared here, or a change would go on
    // showing the old layout. Colour and shadow are left out because they are applied when
    // drawing.
    if (!(cached.text == text->text && cached.box == e.size && cached.font == font &&
          cached.options == options && cached.autoShrink == text->autoShrink &&
          cached.minFontSize == text->minFontSize)) {
      cached.text = text->text;
      cached.box = e.size;
      cached.font = font;
      // Holds the requested font size, not the shrunken one. Storing the latter would make the
      // comparison fail and lay the text out again every frame.
      cached.options = options;
      cached.autoShrink = text->autoShrink;
      cached.minFontSize = text->minFontSize;
      cached.laid = font->layout(text->text, e.size, options);
      // The floor of one unit guarantees that the loop ends. Starting at 48, the tries are 43.2,
      // 38.88 and so on, with the last one exactly at the minimum; half a unit of overflow is
      // accepted.
      const float minSize = std::max(text->minFontSize, 1.0f);
      while (text->autoShrink && options.fontSize > minSize &&
             (cached.laid.size.x > e.size.x + 0.5f || cached.laid.size.y > e.size.y + 0.5f)) {
        options.fontSize = std::max(minSize, options.fontSize * 0.9f);
        cached.laid = font->layout(text->text, e.size, options);
      }
    }
    const TextLayoutResult& laid = cached.laid;
    Color color = multiply(text->color, tint);
    color.a *= e.alpha;
    if (text->shadow) {
      Color shadow = text->shadowColor;
      // The shadow fades with the text and its groups but does not take the button's tint. All
      // shadow glyphs are drawn before the letters, so none falls on a neighbouring letter.
      shadow.a *= e.alpha * text->color.a;
      for (const PlacedGlyph& g : laid.glyphs)
        addQuad(out, e.toScreen, min + g.min + text->shadowOffset, min + g.max + text->shadowOffset,
                g.uvMin, g.uvMax, shadow, &font->atlas());
    }
    for (const PlacedGlyph& g : laid.glyphs)
      addQuad(out, e.toScreen, min + g.min, min + g.max, g.uvMin, g.uvMax, color, &font->atlas());
  }
}

// Draws the background, the bar behind the chosen row and the labels. The row height must be
// worked out exactly as in dropdownRowAt, or touches would pick another row than the one shown.
void UiSystem::emitDropdownList(const Entry& e, Dropdown& dropdown, UiDrawList& out) {
  const float h = dropdown.itemHeight > 0 ? dropdown.itemHeight : e.size.y;
  const Vec2 min = e.localMin();
  const float rows = static_cast<float>(dropdown.options.size());
  addQuad(out, e.toScreen, {min.x, min.y - h * rows}, {min.x + e.size.x, min.y}, {0, 0}, {1, 1},
          dropdown.listColor, nullptr);
  // Without a font the background and the bar are still drawn, and only the labels are left out.
  const Font* font = Font::standard(false);
  TextLayoutOptions options;
  options.fontSize = dropdown.fontSize;
  options.alignH = TextAlignH::Center;
  options.alignV = TextAlignV::Middle;
  options.wrap = false;
  for (size_t i = 0; i < dropdown.options.size(); ++i) {
    // The bottom-left corner of row i, counted from the top: with rows of 80 and a bottom edge at
    // -40, row 0 starts at -120 and row 1 at -200.
    const Vec2 rowMin{min.x, min.y - h * static_cast<float>(i + 1)};
    if (static_cast<int>(i) == dropdown.value())
      addQuad(out, e.toScreen, rowMin, rowMin + Vec2{e.size.x, h}, {0, 0}, {1, 1},
              dropdown.selectedColor, nullptr);
    if (!font) continue;
    const TextLayoutResult laid = font->layout(dropdown.options[i], {e.size.x, h}, options);
    for (const PlacedGlyph& g : laid.glyphs)
      addQuad(out, e.toScreen, rowMin + g.min, rowMin + g.max, g.uvMin, g.uvMax,
              dropdown.itemTextColor, &font->atlas());
  }
}

}  // namespace engine
