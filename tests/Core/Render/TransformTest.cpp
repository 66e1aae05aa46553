// The lazily composed transforms: component form and matrix form must map points alike.

#include "Core/Render/Color4.h"
#include "Core/Render/Transform2D.h"
#include "Core/Render/Transform3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct P
{
    float x, y;
};

// Works on copies of the transform and the point, and returns the point as the transform maps it.
P map2(Transform2D t, P p)
{
    t.apply(p.x, p.y);
    return p;
}

} // namespace

TEST(Transform2DTest, OperationsApplyInCallOrder)
{
    const float pi = 3.1415927f;
    struct Case
    {
        const char* name;
        std::function<void(Transform2D&)> build;
        P in, out;
        bool matrixMode;
    };
    // Each case lists its input point and expected result in call order; for example, "translate,
    // scale" moves (1, 1) to (11, 21), then scales that to (22, 63), while "scale after
    // translation enters matrix" gives (2, 2), then (3, 3), then (9, 9).
    const Case cases[] = {
        {"translate, scale", [](Transform2D& t) { t.Translate(10, 20).Scale(2, 3); }, {1, 1}, {22, 63}, false},
        {"scale, translate", [](Transform2D& t) { t.Scale(2, 3).Translate(10, 20); }, {1, 1}, {12, 23}, false},
        {"mirror stays components", [](Transform2D& t) { t.Scale(-1, 1).Translate(5, 0); }, {2, 7}, {3, 7}, false},
        {"rotate quarter", [&](Transform2D& t) { t.Rotate(pi / 2); }, {1, 0}, {0, -1}, false},
        {"rotate, translate", [&](Transform2D& t) { t.RotateDegrees(90).Translate(10, 0); }, {1, 0}, {10, -1}, false},
        {"scale after translation enters matrix",
         [](Transform2D& t) { t.Scale(2, 2).Translate(1, 1).Scale(3, 3); }, {1, 1}, {9, 9}, true},
        {"negative scale enters matrix", [](Transform2D& t) { t.Scale(-2, 1); }, {1, 1}, {-2, 1}, true},
        {"rotate after scale enters matrix",
         [&](Transform2D& t) { t.Scale(2, 2).Rotate(pi / 2).Translate(0, 5); }, {1, 0}, {0, 3}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform2D t;
        c.build(t);
        // Each case also fixes whether the transform is still in component form or has switched to
        // matrix form.
        EXPECT_EQ(t.matrixMode, c.matrixMode);
        const P out = map2(t, c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-4);
        EXPECT_NEAR(out.y, c.out.y, 1e-4);
        // The matrix built from the components maps the same way.
        const auto& m = t.matrix();
        EXPECT_NEAR(m[0][0] * c.in.x + m[0][1] * c.in.y + m[0][2], c.out.x, 1e-4);
        EXPECT_NEAR(m[1][0] * c.in.x + m[1][1] * c.in.y + m[1][2], c.out.y, 1e-4);
    }
}

TEST(Transform2DTest, TinyTranslationsAreSkipped)
{
    Transform2D t;
    t.Translate(0.0001f, -0.0001f);
    P p{3, 4};
    t.apply(p.x, p.y);
    // Exact equality, not nearness: a translation this small is dropped rather than applied.
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 4.0f);
}

TEST(Transform3DTest, CombineAppliesTheOtherAfterThis)
{
    Transform3D layer;
    layer.Translate(100, 50, 0);
    Transform3D child;
    child.Scale(2, 2, 1);
    child.Translate(1, 1, 0);
    layer.Combine(child);
    float x = 1, y = 2, z = 0;
    layer.apply(x, y, z);
    // The layer's own translation comes first, then the child's operations: (1, 2) becomes (101,
    // 52), then (202, 104), then (203, 105).
    EXPECT_NEAR(x, (1 + 100) * 2 + 1, 1e-3);
    EXPECT_NEAR(y, (2 + 50) * 2 + 1, 1e-3);

    Transform3D rotated;
    rotated.Rotate(0, 0, 3.1415927f / 2);
    Transform3D m;
    m.Translate(5, 0, 0);
    m.Rotate(0, 0, 0.1f);
    m.Rotate(0, 0, 0.2f); // a second rotation enters matrix form
    EXPECT_TRUE(m.matrixMode);
    x = 1, y = 0, z = 0;
    rotated.Combine(m);
    rotated.apply(x, y, z);
    // Quarter turn (as the 2D transform turns), then (+5, 0), then 0.3 rad.
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    // The quarter turn takes (1, 0) to (0, -1), and the translation then gives (5, -1).
    const float qx = 0 + 5, qy = -1;
    EXPECT_NEAR(x, c * qx + s * qy, 1e-3);
    EXPECT_NEAR(y, -s * qx + c * qy, 1e-3);
}

TEST(Color4Test, PacksTruncatedChannels)
{
    // The default colour packs to opaque white.
    EXPECT_EQ(Color4().packed(), 0xFFFFFFFFu);
    // Alpha is in the top byte and fractions are cut off, so 0.5 gives 127 (0x7F) and 0.25 gives
    // 63 (0x3F).
    EXPECT_EQ(Color4(1, 0.5f, 0.25f, 1).packed(), 0xFFFF7F3Fu);
    EXPECT_EQ(Color4(0, 0, 0, 1).packed(), 0xFF000000u);
}
