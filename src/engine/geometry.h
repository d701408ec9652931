#pragma once

#include <cmath>

namespace fv {

// The canvas every scene is laid out on, in canvas units. Portrait.
inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

struct Vec2 {
  float x = 0;
  float y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// Rotates v by `degrees` counter-clockwise (y up).
inline Vec2 rotated(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Converts a point relative to the canvas centre (y up) to a canvas point (origin top left,
// y down), which is what taps and the screen use.
inline Vec2 centreToCanvas(Vec2 p) {
  return {kCanvasWidth / 2 + p.x, kCanvasHeight / 2 - p.y};
}
inline Vec2 canvasToCentre(Vec2 p) {
  return {p.x - kCanvasWidth / 2, kCanvasHeight / 2 - p.y};
}

}  // namespace fv
