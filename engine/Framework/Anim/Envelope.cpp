/*
 * Evaluates a keyed envelope at a time. evaluate first handles times outside the keys by the pre
 * or post behaviour: reset, constant, linear extension, or wrapping for repeat, oscillate and
 * offset. It then finds the key interval and interpolates by the shape of the interval's second
 * key: a Hermite curve whose tangents come from outgoing and incoming, linear, stepped, or a
 * two-dimensional Bezier solved by bisection.
 */
#include "Framework/Anim/Envelope.h"

#include <cmath>
#include <cstddef>

namespace animation {

namespace {

constexpr float kIntervalTolerance = 0.0002f;
constexpr float kBezierTolerance = 0.0001f;
constexpr int kBezierSteps = 64;

/// The outgoing tangent of k0 towards k1 (kp: the key before k0, or null).
float outgoing(const Key& k0, const Key& k1, const Key* kp)
{
    const float d = k1.value - k0.value;
    // q corrects for uneven key spacing: with kp, k0 and k1 at times 0, 1 and 3, q is 2/3.
    const float q = kp && k1.time != kp->time ? (k1.time - k0.time) / (k1.time - kp->time) : 1.0f;
    switch (k0.shape)
    {
    case ShapeTcb: {
        const float b = (1.0f - k0.p0) * (1.0f - k0.p1) * (1.0f - k0.p2) * d;
        if (!kp)
            return b;
        const float a = (1.0f - k0.p0) * (1.0f + k0.p1) * (1.0f + k0.p2);
        return q * (a * (k0.value - kp->value) + b);
    }
    case ShapeHermite:
    case ShapeBezier1:
        return kp ? k0.p1 * q : k0.p1;
    case ShapeLinear:
        // Without a neighbouring key the tangent is the interval's own change; with one, the two
        // adjacent changes are summed and scaled by q.
        return kp ? q * ((k0.value - kp->value) + d) : d;
    case ShapeBezier2: {
        const float span = k1.time - k0.time;
        return std::fabs(k0.p2) > 0.00001f ? span * k0.p3 / k0.p2 : span * k0.p3 * 100000.0f;
    }
    default:
        return 0.0f;
    }
}

/// The incoming tangent of k1 from k0 (kn: the key after k1, or null).
float incoming(const Key& k0, const Key& k1, const Key* kn)
{
    const float d = k1.value - k0.value;
    const float q = kn && kn->time != k0.time ? (k1.time - k0.time) / (kn->time - k0.time) : 1.0f;
    switch (k1.shape)
    {
    case ShapeTcb: {
        const float a = (1.0f - k1.p0) * (1.0f - k1.p1) * (1.0f + k1.p2) * d;
        if (!kn)
            return a;
        const float b = (1.0f - k1.p0) * (1.0f + k1.p1) * (1.0f - k1.p2);
        return q * (b * (kn->value - k1.value) + a);
    }
    case ShapeHermite:
    case ShapeBezier1:
        return kn ? k1.p0 * q : k1.p0;
    case ShapeLinear:
        return kn ? q * ((kn->value - k1.value) + d) : d;
    case ShapeBezier2: {
        const float span = k1.time - k0.time;
        return std::fabs(k1.p0) > 0.00001f ? span * k1.p1 / k1.p0 : span * k1.p1 * 100000.0f;
    }
    default:
        return 0.0f;
    }
}

float bezier(float x0, float x1, float x2, float x3, float t)
{
    const float s = 1.0f - t;
    return s * s * s * x0 + 3.0f * s * s * t * x1 + 3.0f * s * t * t * x2 + t * t * t * x3;
}

/// The two-dimensional Bezier interval: the curve parameter for t by bisection, then the value.
float bezier2(const Key& k0, const Key& k1, float t)
{
    // The control points are offsets from the keys: the first uses p2 and p3 of k0 when k0 is a
    // Bezier2 key, otherwise a third of the interval and p1 / 3; the second uses p0 and p1 of k1.
    const float x1 = k0.time + (k0.shape == ShapeBezier2 ? k0.p2 : (k1.time - k0.time) / 3.0f);
    const float x2 = k1.time + k1.p0;
    const float y1 = k0.value + (k0.shape == ShapeBezier2 ? k0.p3 : k0.p1 / 3.0f);
    const float y2 = k1.value + k1.p1;
    float lo = 0.0f;
    float hi = 1.0f;
    float u = 0.5f;
    // Halves the parameter range towards the curve point whose time is t, stopping within
    // tolerance or after kBezierSteps halvings; the value is then taken at the last u.
    for (int i = 0; i < kBezierSteps; ++i)
    {
        u = 0.5f * (lo + hi);
        const float x = bezier(k0.time, x1, x2, k1.time, u);
        if (std::fabs(x - t) <= kBezierTolerance)
            break;
        if (x > t)
            hi = u;
        else
            lo = u;
    }
    return bezier(k0.value, y1, y2, k1.value, u);
}

/// Wraps t into [first, last) for the repeating behaviours; cycles counts whole spans moved.
double wrap(double t, double first, double span, double& cycles)
{
    if (span <= 0.0)
    {
        cycles = 0.0;
        return first;
    }
    // Example: t 5, first 0 and span 2 give r 1 and cycles 2, while t -1 gives r 1 and cycles -1.
    const double r = t - span * std::floor((t - first) / span);
    cycles = -std::trunc((r - t) / span + (r > t ? 0.5 : -0.5));
    return r;
}

} // namespace

float evaluate(const Envelope& envelope, float t)
{
    const std::vector<Key>& keys = envelope.keys;
    if (keys.empty())
        return 0.0f;
    const Key& first = keys.front();
    const Key& last = keys.back();
    if (keys.size() == 1 || std::isnan(t))
        return first.value;

    float offset = 0.0f;
    const double span = static_cast<double>(last.time) - first.time;
    double time = t;
    if (t < first.time || t > last.time)
    {
        const bool before = t < first.time;
        const std::int32_t behaviour = before ? envelope.pre : envelope.post;
        switch (behaviour)
        {
        case BehaviourReset:
            return 0.0f;
        case BehaviourConstant:
            return before ? first.value : last.value;
        case BehaviourLinear: {
            if (before)
            {
                const Key& second = keys[1];
                const float dt = second.time - first.time;
                if (dt <= 0.0f)
                    return first.value;
                // Extends along the first key's outgoing tangent per unit of time: keys (0, 0) and
                // (2, 4), with a linear first key, give a slope of 2, so t -1 yields -2.
                return first.value + (t - first.time) * outgoing(first, second, nullptr) / dt;
            }
            const Key& beforeLast = keys[keys.size() - 2];
            const float dt = last.time - beforeLast.time;
            if (dt <= 0.0f)
                return last.value;
            return last.value + (t - last.time) * incoming(beforeLast, last, nullptr) / dt;
        }
        case BehaviourRepeat:
        case BehaviourOscillate:
        case BehaviourOffset: {
            double cycles = 0.0;
            // With keys at times 0 and 2, t 2.5 wraps to 0.5 with cycles 1, which oscillate then
            // mirrors to 1.5.
            time = wrap(t, first.time, span, cycles);
            // Every second cycle runs backwards: mirrored about the middle of the keyed span
            // (wherever the first key lies).
            if (behaviour == BehaviourOscillate && std::fmod(std::fabs(cycles), 2.0) == 1.0)
                time = static_cast<double>(first.time) + last.time - time;
            // Offset shifts each wrapped cycle by the whole change across the keys: values 0 to 10
            // with cycles 2 add 20.
            if (behaviour == BehaviourOffset)
                offset = static_cast<float>((static_cast<double>(last.value) - first.value) * cycles);
            break;
        }
        default:
            return 0.0f;
        }
    }
    const float ft = static_cast<float>(time);

    // The interval: the first key whose successor is not before t (with a small tolerance).
    std::size_t i0 = keys.size() - 2;
    // With keys at 0, 1 and 3, t 2 passes over the first pair and picks i0 1; if no pair matches,
    // the last interval is used.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    {
        if (ft <= keys[i + 1].time + kIntervalTolerance)
        {
            i0 = i;
            break;
        }
    }
    const Key& k0 = keys[i0];
    const Key& k1 = keys[i0 + 1];
    if (ft == k0.time)
        return k0.value + offset;
    if (ft == k1.time)
        return k1.value + offset;
    const float dt = k1.time - k0.time;
    // Keys with equal times give a zero-length interval, which is answered with the later key's
    // value.
    if (dt <= 0.0f)
        return k1.value + offset;
    const Key* kp = i0 > 0 ? &keys[i0 - 1] : nullptr;
    const Key* kn = i0 + 2 < keys.size() ? &keys[i0 + 2] : nullptr;
    const float u = (ft - k0.time) / dt;

    float value = 0.0f;
    // The shape of k1, the key the interval ends at, picks the interpolation.
    switch (k1.shape)
    {
    case ShapeTcb:
    case ShapeHermite:
    case ShapeBezier1: {
        const float u2 = u * u;
        const float u3 = u2 * u;
        // In the Hermite basis, h1 and h2 weight the key values and h3 and h4 the outgoing and
        // incoming tangents; at u 0 only h1 is 1, and at u 1 only h2 is 1.
        const float h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
        const float h2 = 3.0f * u2 - 2.0f * u3;
        const float h3 = u3 - 2.0f * u2 + u;
        const float h4 = u3 - u2;
        value = h1 * k0.value + h2 * k1.value + h3 * outgoing(k0, k1, kp) + h4 * incoming(k0, k1, kn);
        break;
    }
    case ShapeLinear:
        value = k0.value + (k1.value - k0.value) * u;
        break;
    case ShapeStepped:
        value = k0.value;
        break;
    case ShapeBezier2:
        value = bezier2(k0, k1, ft);
        break;
    default:
        value = 0.0f;
        break;
    }
    return value + offset;
}

} // namespace animation
