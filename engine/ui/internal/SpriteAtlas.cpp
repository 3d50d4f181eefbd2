#include "engine/ui/internal/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Shapes are written in a cell's own coordinates: x and y in -1..1, y up.
using Shape = std::function<bool(float x, float y)>;

constexpr float kPi = 3.14159265358979f;

bool inPolygon(float x, float y, std::initializer_list<Vec2> pts) {
  bool inside = false;
  const Vec2* p = pts.begin();
  const size_t n = pts.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if ((p[i].y > y) != (p[j].y > y) &&
        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  }
  return inside;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp(Vec2::dot(p - a, ab) / Vec2::dot(ab, ab), 0.0f, 1.0f);
  return (p - (a + ab * t)).length();
}

bool inCircle(float x, float y, float cx, float cy, float r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool inRoundedBox(float x, float y, float half, float radius) {
  const float qx = std::max(std::abs(x) - (half - radius), 0.0f);
  const float qy = std::max(std::abs(y) - (half - radius), 0.0f);
  return std::abs(x) <= half && std::abs(y) <= half && qx * qx + qy * qy <= radius * radius;
}

// A five-pointed star, one tip straight up.
bool inStar(float x, float y, float outer, float inner) {
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    const float angle = kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    pts[i] = {r * std::cos(angle), r * std::sin(angle)};
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside;
}

// A music note: a round head, a stem and a flag.
bool inNote(float x, float y) {
  return inCircle(x, y, -0.22f, -0.52f, 0.3f) ||
         (x >= -0.02f && x <= 0.12f && y >= -0.52f && y <= 0.82f) ||
         segmentDistance({x, y}, {0.05f, 0.78f}, {0.6f, 0.42f}) <= 0.12f;
}

// A speaker's box and cone, facing right.
bool inSpeaker(float x, float y) {
  return (x >= -0.85f && x <= -0.5f && std::abs(y) <= 0.3f) ||
         inPolygon(x, y, {{-0.5f, -0.3f}, {-0.05f, -0.72f}, {-0.05f, 0.72f}, {-0.5f, 0.3f}});
}

// A fist with its thumb up, the cuff on the left.
bool inThumbUp(float x, float y) {
  return inRoundedBox(x - 0.12f, y + 0.28f, 0.46f, 0.18f) ||
         segmentDistance({x, y}, {-0.12f, 0.1f}, {0.02f, 0.82f}) <= 0.19f ||
         (x >= -0.9f && x <= -0.48f && y >= -0.8f && y <= 0.16f);
}

const std::vector<std::pair<std::string, Shape>>& shapes() {
  static const std::vector<std::pair<std::string, Shape>> list = {
      {"white", [](float, float) { return true; }},
      {"square", [](float x, float y) { return std::abs(x) <= 0.94f && std::abs(y) <= 0.94f; }},
      {"rounded", [](float x, float y) { return inRoundedBox(x, y, 0.98f, 0.62f); }},
      {"circle", [](float x, float y) { return inCircle(x, y, 0, 0, 0.94f); }},
      {"ring",
       [](float x, float y) { return inCircle(x, y, 0, 0, 0.94f) && !inCircle(x, y, 0, 0, 0.7f); }},
      // A disc with eight short rays apart from it: light, and no star.
      {"sun",
       [](float x, float y) {
         if (inCircle(x, y, 0, 0, 0.5f)) return true;
         for (int i = 0; i < 8; ++i) {
           const float a = static_cast<float>(i) * kPi / 4;
           const Vec2 dir{std::cos(a), std::sin(a)};
           if (segmentDistance({x, y}, dir * 0.68f, dir * 0.86f) <= 0.1f) return true;
         }
         return false;
       }},
      {"star", [](float x, float y) { return inStar(x, y + 0.08f, 1.0f, 0.42f); }},
      {"heart",
       [](float x, float y) {
         const float u = x * 1.1f, v = (y + 0.15f) * 1.1f;
         const float a = u * u + v * v - 0.6f;
         return a * a * a - u * u * v * v * v * 1.2f <= 0;
       }},
      {"fruit",
       [](float x, float y) {
         const bool body = inCircle(x, y, -0.3f, -0.12f, 0.62f) ||
                           inCircle(x, y, 0.3f, -0.12f, 0.62f) || inCircle(x, y, 0, -0.3f, 0.62f);
         const bool bite = inCircle(x, y, 0, 0.62f, 0.2f);
         const bool stem = std::abs(x - 0.02f) <= 0.06f && y >= 0.35f && y <= 0.82f;
         const float lx = x - 0.32f, ly = y - 0.72f;
         const float rx = lx * 0.8f + ly * 0.6f, ry = -lx * 0.6f + ly * 0.8f;
         const bool leaf = rx * rx / 0.07f + ry * ry / 0.015f <= 1;
         return (body && !bite) || stem || leaf;
       }},
      {"drop",
       [](float x, float y) {
         return inCircle(x, y, 0, -0.3f, 0.62f) ||
                inPolygon(x, y, {{-0.54f, -0.0f}, {0.54f, -0.0f}, {0, 0.98f}});
       }},
      {"leaf",
       [](float x, float y) {
         const float u = (x + y) * 0.7071f, v = (y - x) * 0.7071f;
         return inCircle(u, v, 0, -0.55f, 1.0f) && inCircle(u, v, 0, 0.55f, 1.0f);
       }},
      {"diamond", [](float x, float y) { return std::abs(x) + std::abs(y) <= 0.96f; }},
      {"hexagon",
       [](float x, float y) {
         return inPolygon(x, y,
                          {{0.94f, 0},
                           {0.47f, 0.814f},
                           {-0.47f, 0.814f},
                           {-0.94f, 0},
                           {-0.47f, -0.814f},
                           {0.47f, -0.814f}});
       }},
      {"triangle",
       [](float x, float y) {
         return inPolygon(x, y, {{-0.94f, -0.8f}, {0.94f, -0.8f}, {0, 0.9f}});
       }},
      {"arrow",
       [](float x, float y) {
         return inPolygon(x, y, {{0.1f, 0.8f}, {0.95f, 0}, {0.1f, -0.8f}}) ||
                (x >= -0.9f && x <= 0.15f && std::abs(y) <= 0.28f);
       }},
      {"coin",
       [](float x, float y) {
         const float r2 = x * x + y * y;
         return r2 <= 0.94f * 0.94f && !(r2 <= 0.76f * 0.76f && r2 >= 0.66f * 0.66f);
       }},
      {"check",
       [](float x, float y) {
         const Vec2 p{x, y};
         return segmentDistance(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}) <= 0.17f ||
                segmentDistance(p, {-0.2f, -0.5f}, {0.75f, 0.6f}) <= 0.17f;
       }},
      {"cross",
       [](float x, float y) {
         const Vec2 p{x, y};
         return segmentDistance(p, {-0.7f, -0.7f}, {0.7f, 0.7f}) <= 0.17f ||
                segmentDistance(p, {-0.7f, 0.7f}, {0.7f, -0.7f}) <= 0.17f;
       }},
      {"pause",
       [](float x, float y) {
         return std::abs(y) <= 0.8f && (std::abs(x + 0.4f) <= 0.2f || std::abs(x - 0.4f) <= 0.2f);
       }},
      {"gear",
       [](float x, float y) {
         const float r = std::sqrt(x * x + y * y);
         const float a = std::atan2(y, x);
         const float outer = std::cos(8 * a) > 0.1f ? 0.95f : 0.72f;
         return r <= outer && r >= 0.3f;
       }},
      {"hint",
       [](float x, float y) {
         return inCircle(x, y, 0, 0.22f, 0.66f) ||
                inPolygon(x, y,
                          {{-0.36f, -0.2f}, {0.36f, -0.2f}, {0.26f, -0.62f}, {-0.26f, -0.62f}}) ||
                (std::abs(x) <= 0.26f && y >= -0.95f && y <= -0.7f);
       }},
      {"play",
       [](float x, float y) {
         return inPolygon(x, y, {{-0.6f, -0.85f}, {0.85f, 0}, {-0.6f, 0.85f}});
       }},
      {"note", inNote},
      {"note-off",
       [](float x, float y) {
         return inNote(x, y) || segmentDistance({x, y}, {-0.85f, 0.85f}, {0.85f, -0.85f}) <= 0.1f;
       }},
      {"speaker",
       [](float x, float y) {
         const float r = std::sqrt((x - 0.05f) * (x - 0.05f) + y * y);
         const bool wave = x > 0.1f && std::abs(y) < 0.75f * (x - 0.05f) + 0.05f &&
                           ((r >= 0.32f && r <= 0.46f) || (r >= 0.62f && r <= 0.76f));
         return inSpeaker(x, y) || wave;
       }},
      {"speaker-off",
       [](float x, float y) {
         const Vec2 p{x, y};
         return inSpeaker(x, y) || segmentDistance(p, {0.2f, -0.35f}, {0.85f, 0.35f}) <= 0.12f ||
                segmentDistance(p, {0.2f, 0.35f}, {0.85f, -0.35f}) <= 0.12f;
       }},
      // A door frame with an arrow leaving through it.
      {"exit",
       [](float x, float y) {
         const bool frame = x >= -0.85f && x <= 0.15f && std::abs(y) <= 0.85f &&
                            !(x > -0.67f && x < -0.03f && std::abs(y) < 0.67f);
         return frame || segmentDistance({x, y}, {-0.35f, 0}, {0.6f, 0}) <= 0.12f ||
                inPolygon(x, y, {{0.95f, 0}, {0.52f, 0.38f}, {0.52f, -0.38f}});
       }},
      {"thumb-up", inThumbUp},
      {"thumb-down", [](float x, float y) { return inThumbUp(x, -y); }},
      // The thumb held sideways: so-so.
      {"thumb-side", [](float x, float y) { return inThumbUp(y, -x); }},
  };
  return list;
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
  const auto& list = shapes();
  const int cell = kCellPixels;
  const int columns = 8;
  const int rows = static_cast<int>((list.size() + columns - 1) / columns);
  UiTexture& t = texture_;
  t.id = UiSystem::newTextureId();
  t.width = cell * columns;
  t.height = cell * rows;
  t.rgba.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
  constexpr int kSamples = 4;  // per axis, for the edge coverage
  for (size_t s = 0; s < list.size(); ++s) {
    const int cx = static_cast<int>(s) % columns, cy = static_cast<int>(s) / columns;
    const Shape& inside = list[s].second;
    for (int py = 0; py < cell; ++py) {
      for (int px = 0; px < cell; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const float x = ((px + (sx + 0.5f) / kSamples) / cell) * 2 - 1;
            const float y = ((py + (sy + 0.5f) / kSamples) / cell) * 2 - 1;
            hits += inside(x, y) ? 1 : 0;
          }
        }
        uint8_t* p = &t.rgba[(static_cast<size_t>(cy * cell + py) * t.width + cx * cell + px) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
      }
    }
    // Half a pixel in from the cell's edge, so filtering never reads the
    // neighbour.
    Sprite sprite;
    sprite.uvMin = {(cx * cell + 0.5f) / t.width, (cy * cell + 0.5f) / t.height};
    sprite.uvMax = {((cx + 1) * cell - 0.5f) / t.width, ((cy + 1) * cell - 0.5f) / t.height};
    sprite.pixelSize = {static_cast<float>(cell), static_cast<float>(cell)};
    if (list[s].first == "rounded")
      sprite.borderLeft = sprite.borderBottom = sprite.borderRight = sprite.borderTop = 48;
    sprites_[list[s].first] = sprite;
  }
  sprites_["apple"] = sprites_["fruit"];
  sprites_["bulb"] = sprites_["hint"];
  t.version = 1;
}

const SpriteAtlas& SpriteAtlas::standard() {
  static const SpriteAtlas atlas;
  return atlas;
}

const Sprite* SpriteAtlas::find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [name, sprite] : sprites_)
    out.push_back(name);
  return out;
}

}  // namespace engine
