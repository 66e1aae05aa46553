#pragma once
// Keyed channels (envelopes) of the dialog animations and their evaluation. A channel holds keys in
// time order; between two keys the shape of the later key decides the curve (TCB, Hermite,
// one-dimensional Bezier, linear, stepped or two-dimensional Bezier); before the first and after
// the last key the pre- and post-behaviour decide (reset, constant, repeat, oscillate, offset,
// linear).
//
//   animation::Envelope e;
//   e.keys = {{0.0f, 0.0f, animation::ShapeLinear}, {100.0f, 1.0f, animation::ShapeLinear}};   // value, time
//   float v = animation::evaluate(e, 0.25f);                 // 25

#include <cstdint>
#include <vector>

namespace animation {

enum EnvelopeShape : std::int32_t
{
    ShapeTcb = 0,
    ShapeHermite = 1,
    ShapeBezier1 = 2,
    ShapeLinear = 3,
    ShapeStepped = 4,
    ShapeBezier2 = 5,
};

enum EnvelopeBehaviour : std::int32_t
{
    BehaviourReset = 0,
    BehaviourConstant = 1,
    BehaviourRepeat = 2,
    BehaviourOscillate = 3,
    BehaviourOffset = 4,
    BehaviourLinear = 5,
};

/// One key: 36 bytes in memory and in the animation file. p0..p2 are tension, continuity and bias
/// for TCB keys; for the other shapes p0/p1 are the incoming/outgoing tangent parameters and p2/p3
/// the Bezier handle's time and value offsets.
struct Key
{
    float value = 0.0f;
    float time = 0.0f;
    std::int32_t shape = ShapeTcb;
    float p0 = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float p3 = 0.0f;
    float unused[2] = {0.0f, 0.0f};
};
static_assert(sizeof(Key) == 36, "a key is 36 bytes");

struct Envelope
{
    std::int32_t pre = BehaviourConstant;
    std::int32_t post = BehaviourConstant;
    std::vector<Key> keys; // in time order
};

/// The envelope's value at time t: 0 without keys, the only key's value with one key.
float evaluate(const Envelope& envelope, float t);

} // namespace animation
