/*
 * Single- and double-precision overloads that forward to <cmath>, plus degree conversion, clamping
 * and linear interpolation in float.
 */
#pragma once
// Thin wrappers over the standard maths functions, in single and double precision, so game code
// calls one spelling everywhere. Behaviour is the standard library's.

#include <cmath>

namespace math {

inline float floor(float v) { return std::floor(v); }
inline double floor(double v) { return std::floor(v); }
inline float ceil(float v) { return std::ceil(v); }
inline double ceil(double v) { return std::ceil(v); }
inline float pow(float b, float e) { return std::pow(b, e); }
inline double pow(double b, double e) { return std::pow(b, e); }
inline float abs(float v) { return std::fabs(v); }
inline double abs(double v) { return std::fabs(v); }
inline float sqrt(float v) { return std::sqrt(v); }
inline double sqrt(double v) { return std::sqrt(v); }
inline float sin(float v) { return std::sin(v); }
inline double sin(double v) { return std::sin(v); }
inline float cos(float v) { return std::cos(v); }
inline double cos(double v) { return std::cos(v); }
inline float atan2(float y, float x) { return std::atan2(y, x); }
inline double atan2(double y, double x) { return std::atan2(y, x); }
inline float fmod(float a, float b) { return std::fmod(a, b); }
inline double fmod(double a, double b) { return std::fmod(a, b); }

constexpr float kPi = 3.14159265358979323846f;
// kPi / 180 folds to a single constant, so 180 degrees gives about 3.1415927 radians.
inline float degToRad(float degrees) { return degrees * (kPi / 180.0f); }
inline float radToDeg(float radians) { return radians * (180.0f / kPi); }

// Uses only operator<, so any ordered type works. It expects low <= high, and a value equal to a
// bound is returned as it is.
template <class T> constexpr T clamp(T v, T low, T high) { return v < low ? low : (high < v ? high : v); }
// t is not clamped: t = 0 gives a, t = 1 gives b, and t = 2 gives 2b - a. With an integer T, the
// float result is truncated when converted back.
template <class T> constexpr T lerp(T a, T b, float t) { return a + (b - a) * t; }

} // namespace math
