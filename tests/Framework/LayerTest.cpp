// Layer trees: drawing order and inherited alpha, the cached bounds, and hit testing through
// transforms, visibility, listeners and hand-back.

#include "Framework/Layer/LayerHitTest.h"
#include "Framework/Layer/ParticlesLayer.h"
#include "Framework/Layer/RectHitLayer.h"
#include "Framework/Layer/TextLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using layer::Layer;
using layer::Point3;
using layer::RectHitLayer;

/// Remembers which layer was notified, with the point it got.
class Recorder final : public layer::HitTestListener
{
public:
    // Records the hit layer from the current event, the point and the button. With passThrough
    // set, it marks the event unhandled so the dispatch goes on to lower layers.
    CVResultEnum OnMouseDown(const Point3& p, int button) override
    {
        hits.push_back(event().hitLayer);
        points.push_back(p);
        buttons.push_back(button);
        if (passThrough)
            event().state = layer::HitNotHandled;
        return result;
    }
    CVResultEnum OnMouseWheel(const Point3&, int delta) override
    {
        deltas.push_back(delta);
        return CV_OK;
    }
    std::vector<Layer*> hits;
    std::vector<Point3> points;
    std::vector<int> buttons;
    std::vector<int> deltas;
    bool passThrough = false;
    CVResultEnum result = CV_OK;
};

// Returns the layer the recorder saw during this one call, found by comparing the size of its list
// before and after, or nullptr if it was not notified.
Layer* down(Layer& root, float x, float y, Recorder& rec, bool* handledOut = nullptr)
{
    const std::size_t before = rec.hits.size();
    bool handled = false;
    EXPECT_EQ(layer::HitTestDown(&root, {x, y, 0}, 1, handled), CV_OK);
    if (handledOut)
        *handledOut = handled;
    return rec.hits.size() > before ? rec.hits.back() : nullptr;
}

TEST(LayerHitTest, EdgesTransformsAndVisibility)
{
    Layer root;
    Recorder rec;
    root.SetListener(&rec);
    // plain covers x 10 to 110 and y 20 to 70; the left and top edges count, the right and bottom
    // do not.
    RectHitLayer plain(0, 0, 100, 50);
    plain.SetPosition(10, 20);
    RectHitLayer scaled(0, 0, 10, 10);
    scaled.SetPosition(200, 0);
    // scaled covers 40 x 20 from (200, 0), so x = 239 hits and y = 21 misses.
    scaled.SetScale(4.0f, 2.0f);
    RectHitLayer turned(0, 0, 100, 20);
    turned.SetPosition(400, 300);
    // Per the renderer's turn, the 100 x 20 bar stands upward from its origin over x 400 to 420
    // and y 200 to 300.
    turned.SetRotationZ(std::numbers::pi_v<float> / 2);
    RectHitLayer tilted(0, 0, 100, 100);
    tilted.SetPosition(600, 0);
    // A turn about the x axis takes the layer out of the screen plane, so no point hits it.
    tilted.SetRotation(0.5f, 0.0f, 0.0f);
    RectHitLayer empty(0, 0, 0, 30);
    empty.SetPosition(800, 0);
    // Even flipped, the negative width would span x 880 to 900, yet (890, 20) must miss.
    RectHitLayer negative(0, 0, -20, 30);
    negative.SetPosition(900, 10);
    RectHitLayer raised(0, 0, 50, 50);
    raised.SetPosition(0, 400, 5);
    // Every child is a direct child of root, so root's listener is the one notified for all of
    // them.
    for (Layer* l : {static_cast<Layer*>(&plain), static_cast<Layer*>(&scaled), static_cast<Layer*>(&turned),
                     static_cast<Layer*>(&tilted), static_cast<Layer*>(&empty), static_cast<Layer*>(&negative),
                     static_cast<Layer*>(&raised)})
        root.AddChild(l);

    // Where the renderer turns (1, 0) by a quarter turn: to (0, -1), so the bar stands upward.
    const struct
    {
        const char* what;
        float x;
        float y;
        Layer* expected;
    } cases[] = {
        {"left edge is inside", 10, 20, &plain},
        {"right edge is outside", 110, 30, nullptr},
        {"bottom edge is outside", 50, 70, nullptr},
        {"last pixel", 109.9f, 69.9f, &plain},
        {"scaled x4 horizontally", 239, 5, &scaled},
        {"scaled x2 vertically only", 205, 21, nullptr},
        {"rotated bar above its origin", 410, 250, &turned},
        {"rotated bar not where it was", 450, 310, nullptr},
        {"tilted layer is not hit", 650, 50, nullptr},
        {"zero width never hits", 800, 10, nullptr},
        {"negative width never hits", 890, 20, nullptr},
        {"a layer above the screen plane is not hit", 10, 410, nullptr},
    };
    // Each case runs one press through the helper and checks which layer, if any, the listener was
    // told of.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(down(root, c.x, c.y, rec), c.expected);
    }

    plain.SetVisible(false);
    EXPECT_EQ(down(root, 50, 30, rec), nullptr);
    plain.SetVisible(true);
    plain.SetHitTestable(false);
    EXPECT_EQ(down(root, 50, 30, rec), nullptr);
    plain.SetHitTestable(true);
    // After the move, the old spot misses and the new spot (500 to 600, 600 to 650) hits.
    plain.SetPosition(500, 600); // moved: the cached bounds follow
    EXPECT_EQ(down(root, 50, 30, rec), nullptr);
    EXPECT_EQ(down(root, 550, 630, rec), &plain);
}

TEST(LayerHitTest, LaterSiblingWinsAndTheEnclosingListenerGetsItsOwnCoordinates)
{
    Layer root;
    Layer panel;
    panel.SetPosition(100, 100);
    // With the panel at scale 2, below covers 100 to 200 on screen and above, starting at local
    // 10, covers 120 to 220.
    panel.SetScale(2.0f);
    RectHitLayer below(0, 0, 50, 50);
    RectHitLayer above(10, 10, 50, 50);
    panel.AddChild(&below);
    panel.AddChild(&above);
    root.AddChild(&panel);

    Recorder rec;
    bool handled = true;
    // handled starts true to show that a dispatch with no listener resets it to false.
    EXPECT_EQ(down(root, 150, 150, rec, &handled), nullptr); // no listener anywhere: never hit
    EXPECT_FALSE(handled);

    panel.SetListener(&rec);
    EXPECT_EQ(down(root, 150, 150, rec, &handled), &above);
    EXPECT_TRUE(handled);
    // The screen point is mapped into the panel: (150 - 100) / 2 = 25.
    EXPECT_FLOAT_EQ(rec.points.back().x, 25.0f); // in the panel's coordinates
    EXPECT_FLOAT_EQ(rec.points.back().y, 25.0f);
    // (105, 105) maps to local (2.5, 2.5), before above's start at 10, so only below is hit.
    EXPECT_EQ(down(root, 105, 105, rec), &below);

    // A handler that leaves the event unhandled lets it through to the layer below.
    rec.passThrough = true;
    EXPECT_EQ(down(root, 150, 150, rec, &handled), &below);
    EXPECT_FALSE(handled);
    rec.passThrough = false;

    // A failing handler ends the test with its result.
    rec.result = CV_FAIL;
    // The handler's CV_FAIL is returned from HitTestDown unchanged.
    EXPECT_EQ(layer::HitTestDown(&root, {150, 150, 0}, 1, handled), CV_FAIL);

    bool wheelHandled = false;
    rec.result = CV_OK;
    // The wheel delta reaches the listener as given, sign included.
    ASSERT_EQ(layer::HitTestWheel(&root, {150, 150, 0}, -120, wheelHandled), CV_OK);
    EXPECT_EQ(rec.deltas, (std::vector<int>{-120}));
}

TEST(LayerHitTest, EnclosingListenersWithTheEventsBitGetItBubbled)
{
    class Bubbles final : public layer::HitTestListener
    {
    public:
        CVResultEnum OnBubbledMouseDown(const Point3& p, int) override
        {
            points.push_back(p);
            return CV_OK;
        }
        std::vector<Point3> points;
    } outer;
    Recorder inner;
    Layer root;
    Layer panel;
    panel.SetPosition(10, 10);
    RectHitLayer pad(0, 0, 20, 20);
    // The inner listener on the panel handles the press; the outer listener on root sees it only
    // as a bubbled event.
    root.SetListener(&outer);
    panel.SetListener(&inner);
    panel.AddChild(&pad);
    root.AddChild(&panel);
    EXPECT_EQ(down(root, 15, 15, inner), &pad);
    EXPECT_TRUE(outer.points.empty()); // no bit, no bubbling
    outer.setBubbleMask(layer::BubbleDown);
    EXPECT_EQ(down(root, 15, 15, inner), &pad);
    ASSERT_EQ(outer.points.size(), 1u);
    // The bubbled point is in root's coordinates, which match the screen here: 15, not 5.
    EXPECT_FLOAT_EQ(outer.points[0].x, 15.0f);
}

TEST(LayerHitTest, ParticleLayersAreNeverHitAndFindTopmostNeedsNoListener)
{
    Layer root;
    layer::ParticlesLayer sparks;
    RectHitLayer pad(0, 0, 40, 40);
    root.AddChild(&pad);
    root.AddChild(&sparks);
    // The particle layer is later, so it is above pad, yet the hit still goes to pad.
    EXPECT_EQ(layer::FindTopmostLayer(&root, {10, 10, 0}), &pad);
    EXPECT_EQ(layer::FindTopmostLayer(&root, {50, 10, 0}), nullptr);
}

TEST(LayerRender, DepthFirstOrderAlphaAndInvisibleSubtrees)
{
    std::vector<std::string> order;
    struct Hook
    {
        std::vector<std::string>* order;
        std::string name;
        // Each hook appends its layer's name when that layer is about to draw.
        CVResultEnum pre(render::Graphics*, Layer*)
        {
            order->push_back(name);
            return CV_OK;
        }
    };
    Layer root;
    Layer a;
    Layer a1;
    Layer a2;
    Layer b;
    Layer hidden;
    Layer hiddenChild;
    Hook hooks[] = {{&order, "root"}, {&order, "a"},      {&order, "a1"},         {&order, "a2"},
                    {&order, "b"},    {&order, "hidden"}, {&order, "hiddenChild"}};
    Layer* layers[] = {&root, &a, &a1, &a2, &b, &hidden, &hiddenChild};
    for (int i = 0; i < 7; ++i)
        layers[i]->SetPreDrawHook(base::makeDelegate(&hooks[i], &Hook::pre));
    root.AddChild(&a);
    root.AddChild(&b);
    a.AddChild(&a2);
    // Inserting at index 0 puts a1 first among a's children, so it draws before a2.
    a.InsertChild(&a1, 0); // behind a2
    root.AddChild(&hidden);
    hidden.AddChild(&hiddenChild);
    // Hiding a layer skips its whole subtree, so neither hidden nor hiddenChild reaches its hook.
    hidden.SetVisible(false);

    root.SetOpacity(0.5f);
    a.SetOpacity(0.5f);
    a1.SetOpacity(0.5f);
    a2.SetInheritAlpha(false);
    a2.SetOpacity(0.8f);
    // A null Graphics is enough here, since only the hooks and the alpha values are checked.
    ASSERT_EQ(root.Render(nullptr), CV_OK);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));
    // 0.5 x 0.5 = 0.25 for a, then 0.25 x 0.5 = 0.125 for a1.
    EXPECT_FLOAT_EQ(a.effectiveAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(a1.effectiveAlpha(), 0.125f);
    EXPECT_FLOAT_EQ(a2.effectiveAlpha(), 0.4f); // a's own opacity times its own: the root's is left out

    // A failing hook stops its branch.
    struct Fail
    {
        CVResultEnum pre(render::Graphics*, Layer*) { return CV_FAIL; }
    } fail;
    a.SetPreDrawHook(base::makeDelegate(&fail, &Fail::pre));
    order.clear();
    EXPECT_EQ(root.Render(nullptr), CV_FAIL);
    // The failure comes back from root, and b, which follows a, is not drawn either.
    EXPECT_EQ(order, (std::vector<std::string>{"root"}));
}

TEST(LayerTree, AddingMovesAChildAndDeletingALayerUnlinksIt)
{
    Layer first;
    Layer second;
    auto* child = new Layer();
    auto* grandChild = new Layer();
    first.AddChild(child);
    child->AddChild(grandChild);
    first.SetPosition(100, 0);
    // Drawing under first, placed at x = 100, gives child a world transform that includes the
    // offset; after the move it must be drawn again under second to drop that offset.
    ASSERT_EQ(first.Render(nullptr), CV_OK);
    second.AddChild(child);
    EXPECT_TRUE(first.children().empty());
    EXPECT_EQ(child->parent(), &second);
    // The moved child draws where its new (unmoved) parent puts it.
    ASSERT_EQ(second.Render(nullptr), CV_OK);
    Transform3D world = child->worldTransform();
    float x = 5.0f;
    float y = 5.0f;
    float z = 0.0f;
    world.apply(x, y, z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    // Deleting child takes it out of second's children and leaves grandChild with no parent, so
    // grandChild must be deleted on its own.
    delete child;
    EXPECT_TRUE(second.children().empty());
    EXPECT_EQ(grandChild->parent(), nullptr);
    delete grandChild;
}

/// A font whose text block is 40.5 x 20 and starts at the layer origin.
class FixedFont final : public render::Font
{
public:
    FixedFont()
    {
        mSize = 20.0f;
        mBase = 16.0f;
        (void)Load();
    }
    CVResultEnum release() override { return CV_OK; }
    // Every text is reported as a 40.5 x 20 block, whatever its content.
    CVResultEnum RenderText(render::Graphics*, render::DrawTextParam*, std::wstring_view, const render::TextLayoutOptions&,
                            render::BlockSize* out) override
    {
        if (out)
            *out = {40.5f, 20.0f};
        return CV_OK;
    }
    bool HasGlyph(std::uint16_t) const override { return true; }

protected:
    CVResultEnum onLoad() override { return CV_OK; }
    CVResultEnum onUnload() override { return CV_OK; }
};

TEST(TextLayerTest, SnappingPutsTheTextBoxOnWholePixelsAndTheBoxIsHit)
{
    FixedFont font;
    layer::TextLayer text(&font, L"Play");
    text.SetBlockAlignment(2, 2); // centred on whole pixels: the box starts at (-21, -10)
    // Snapping drops the fractions, 100.3 to 100 and 50.6 to 50, so the box spans x 79 to 119.5
    // and y 40 to 60.
    text.SetPosition(100.3f, 50.6f);
    text.SnapToPixel();
    EXPECT_FLOAT_EQ(text.position().x, 100.0f); // box from x = 79
    EXPECT_FLOAT_EQ(text.position().y, 50.0f);  // box from y = 40

    Layer root;
    Recorder rec;
    root.SetListener(&rec);
    root.AddChild(&text);
    EXPECT_EQ(down(root, 79, 40, rec), &text);
    EXPECT_EQ(down(root, 78.9f, 41, rec), nullptr);
    EXPECT_EQ(down(root, 119.4f, 59.9f, rec), &text);
    // The box's right edge, 79 + 40.5 = 119.5, is outside, while 119.4 is inside.
    EXPECT_EQ(down(root, 119.5f, 50, rec), nullptr);
    text.SetText(L""); // no text: nothing to hit
    EXPECT_EQ(down(root, 81, 41, rec), nullptr);
}

} // namespace
