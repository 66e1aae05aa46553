/*
 * Implements the animated widgets the options screens are built from. SkaldDialog stays disabled
 * until it is shown and again once closing starts. SkaldButton and SkaldSwitchButton each attach a
 * Look mediator to their widget button. The mediator sets picture visibility on state changes, and
 * its per-frame Update drives the owner's animate, which eases highlight, press and selection
 * values into opacities and scale. SkaldSlider draws its bar only up to the knob through
 * SliderLayer. It turns presses into a knob drag or an eased glide and runs an optional sparkle
 * emitter while busy.
 */
#include "td/Options/SkaldWidgets.h"

#include "Core/App/Random.h"
#include "Core/Input/KeyMap.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "Core/Resource/Image.h"
#include "Framework/Layer/LayerDrawScope.h"
#include "Framework/Layer/ParticlesLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// 0 at 0, 1 at 1, easing in and out.
float ease(float f) { return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * f); }

/// The fade of a picture that a highlight covers: opaque until the highlight passes 0.9.
float underHighlight(float highlight) { return highlight > 0.9f ? 1.0f - (highlight - 0.9f) * 10.0f : 1.0f; }

/// Where a highlight starts when the pointer comes over a control: seen in the first frame, then
/// fading in the rest of the way.
constexpr float kHighlightStart = 0.35f;

/// Moves highlight towards 1 (lit) or 0, by at most rate x dt; a highlight that lights starts at
/// kHighlightStart at once.
void moveHighlight(float& highlight, float rate, float dt, bool lit)
{
    // The highlight jumps to 0.35 on the first lit frame, then climbs. With rate 3 and dt 0.1 it
    // goes 0.35, 0.65, 0.95, then 1.
    if (lit)
        highlight = std::max(highlight, kHighlightStart);
    approach(highlight, rate * dt, lit ? 1.0f : 0.0f);
}

/// Loads a hit layer into control (relative to its position), drawn invisibly.
CVResultEnum addHitLayer(gui::GameControl& control, const std::wstring& path, layer::ImageLayer*& out)
{
    math::Rect r;
    CV_RETURN_IF_FAILED(control.LoadImage(path, r, out));
    control.adopt(out);
    // LoadImage gives the rectangle in folder coordinates; subtracting the control's position
    // makes it local to the control.
    out->SetPosition(r.x - control.position().x, r.y - control.position().y);
    // Zero opacity keeps the layer invisible while it still receives hits.
    out->SetOpacity(0.0f);
    control.AddChild(out);
    return CV_OK;
}

// Turning off hit testing on the state pictures leaves the hit layer as the only target, so the
// clickable area does not change as pictures fade.
void setStatesHitTestable(gui::GameControl& control, bool testable)
{
    for (int i = 0; i < control.stateCount(); ++i)
        if (layer::ImageLayer* state = control.stateLayer(i))
            state->SetHitTestable(testable);
}

/// Draws an emitter in the particles layer's coordinates.
class EmitterSource final : public layer::ParticleSource
{
public:
    explicit EmitterSource(render::ParticleEmitter* emitter) : mEmitter(emitter) {}
    CVResultEnum DrawParticles(render::Graphics& graphics) override
    {
        render::DrawParticles(graphics, *mEmitter);
        return CV_OK;
    }

private:
    // The emitter is not owned here; the slider's mSparkle keeps it, and the slider's destructor
    // clears this source from the layer.
    render::ParticleEmitter* mEmitter;
};

} // namespace

// ---- SkaldDialog ----

SkaldDialog::SkaldDialog(std::string name) : Dialog(std::move(name)) { SetDisabled(true); }

SkaldDialog::~SkaldDialog() { releaseLayers(); }

CVResultEnum SkaldDialog::OnShown()
{
    SetDisabled(false);
    (void)rootLayer()->updateBounds();
    return CV_OK;
}

CVResultEnum SkaldDialog::Close(bool deleteOnClose)
{
    // Disabling first means a second Escape or click during the hide cannot close the dialog
    // again.
    SetDisabled(true);
    return Dialog::Close(deleteOnClose);
}

CVResultEnum SkaldDialog::OnKeyDown(int key)
{
    // Escape closes and deletes the dialog, but only while it is enabled.
    if (key == input::KEY_ESCAPE && !isDisabled())
        return Close(true);
    return Dialog::OnKeyDown(key);
}

// ---- SkaldButton ----

class SkaldButton::Look final : public SkaldMediator
{
public:
    explicit Look(SkaldButton& owner) : mOwner(owner) {}
    CVResultEnum ApplyState(int state) override
    {
        // The normal picture stays under the highlighted one while it fades in (the opacities
        // cross-fade it away): hiding it at once would flash the button empty on every hover
        // and on a quick press.
        if (layer::ImageLayer* normal = mOwner.stateLayer(0))
            normal->SetVisible(true);
        if (layer::ImageLayer* lit = mOwner.stateLayer(1))
            lit->SetVisible(state != widget::ButtonNormal);
        // The pressed look is applied only in the pressed state; the other states clear it.
        mOwner.SetPressedLook(state == widget::ButtonPressed);
        return CV_OK;
    }
    CVResultEnum Update(float dt) override
    {
        mOwner.animate(dt);
        return CV_OK;
    }

private:
    SkaldButton& mOwner;
};

SkaldButton::SkaldButton() : mButton(this, false), mLook(new Look(*this)) { mLook->Attach(&mButton, true); }

SkaldButton::~SkaldButton() = default;

CVResultEnum SkaldButton::Setup(file::ImageContainer* folder, widget::Widget* owner, const std::wstring& normal,
                                const std::wstring& highlighted, const std::wstring& hit)
{
    Init(folder, owner, nullptr, nullptr, false);
    layer::ImageLayer* image = nullptr;
    CV_RETURN_IF_FAILED(AddStateImage(0, normal, image));
    CV_RETURN_IF_FAILED(AddStateImage(1, highlighted, image));
    // Centre runs before addHitLayer because the hit layer is offset by the control's position.
    Centre();
    setStatesHitTestable(*this, false);
    layer::ImageLayer* hitLayer = nullptr;
    CV_RETURN_IF_FAILED(addHitLayer(*this, hit, hitLayer));
    (void)mLook->ApplyState(widget::ButtonNormal);
    animate(0.0f);
    return CV_OK;
}

void SkaldButton::animate(float dt)
{
    const int state = mButton.visualState();
    moveHighlight(mLook->highlight, 3.0f, dt, state != widget::ButtonNormal);
    // The press value moves at 5 per second. At full press the scale is 0.95, a shrink of 5%.
    approach(mLook->press, 5.0f * dt, state == widget::ButtonPressed ? 1.0f : 0.0f);
    if (layer::ImageLayer* lit = stateLayer(1))
    {
        // The highlight fades out as it faded in, over the normal picture coming back.
        lit->SetVisible(state != widget::ButtonNormal || mLook->highlight > 0.0f);
        lit->SetOpacity(mLook->highlight);
    }
    if (layer::ImageLayer* normal = stateLayer(0))
        normal->SetOpacity(underHighlight(mLook->highlight));
    SetScale(1.0f - 0.05f * ease(mLook->press));
}

// ---- SkaldSwitchButton ----

class SkaldSwitchButton::Look final : public SkaldMediator
{
public:
    explicit Look(SkaldSwitchButton& owner) : mOwner(owner) {}
    CVResultEnum ApplyState(int state) override
    {
        // As for a button: the not-selected picture stays under the fading-in highlight.
        if (layer::ImageLayer* off = mOwner.stateLayer(1))
            off->SetVisible(true);
        if (layer::ImageLayer* lit = mOwner.stateLayer(2))
            lit->SetVisible(state != widget::ButtonNormal);
        mOwner.SetPressedLook(state == widget::ButtonPressed);
        return CV_OK;
    }
    CVResultEnum Update(float dt) override
    {
        mOwner.animate(dt);
        return CV_OK;
    }

private:
    SkaldSwitchButton& mOwner;
};

SkaldSwitchButton::SkaldSwitchButton() : mButton(this, false), mLook(new Look(*this))
{
    mLook->Attach(&mButton, true);
}

SkaldSwitchButton::~SkaldSwitchButton() = default;

CVResultEnum SkaldSwitchButton::Setup(file::ImageContainer* folder, widget::Widget* owner,
                                      const std::wstring& notSelected, const std::wstring& highlighted,
                                      const std::wstring& selected, const std::wstring& hit)
{
    Init(folder, owner, nullptr, nullptr, false);
    layer::ImageLayer* image = nullptr;
    // The state slots are fixed: 0 is the selected picture, 1 the not-selected picture and 2 the
    // highlight, as the Look and applyOpacities expect.
    CV_RETURN_IF_FAILED(AddStateImage(0, selected, image));
    CV_RETURN_IF_FAILED(AddStateImage(1, notSelected, image));
    CV_RETURN_IF_FAILED(AddStateImage(2, highlighted, image));
    Centre();
    setStatesHitTestable(*this, false);
    CV_RETURN_IF_FAILED(addHitLayer(*this, hit, mHit));
    (void)mLook->ApplyState(widget::ButtonNormal);
    applyOpacities();
    return CV_OK;
}

void SkaldSwitchButton::setSelected(bool selected)
{
    // mSelected changes at once; the visible selection follows over time in animate, at 5 per
    // second.
    mSelected = selected;
    // A selected switch swallows presses: its hit layer stops taking the pointer.
    if (mHit)
        mHit->SetHitTestable(!selected);
}

void SkaldSwitchButton::animate(float dt)
{
    const int state = mButton.visualState();
    // A selected switch never lights its highlight.
    moveHighlight(mLook->highlight, 3.0f, dt, state != widget::ButtonNormal && !mSelected);
    approach(mLook->press, 5.0f * dt, state == widget::ButtonPressed ? 1.0f : 0.0f);
    approach(mLook->selection, 5.0f * dt, mSelected ? 1.0f : 0.0f);
    applyOpacities();
}

void SkaldSwitchButton::applyOpacities()
{
    const float h = mLook->highlight;
    const float s = mLook->selection;
    if (layer::ImageLayer* lit = stateLayer(2))
    {
        lit->SetVisible(mButton.visualState() != widget::ButtonNormal || h > 0.0f);
        // The highlight fades out as the selection grows. For example, h=1 and s=0.5 give opacity
        // 0.5.
        lit->SetOpacity(h * (1.0f - s));
    }
    if (layer::ImageLayer* off = stateLayer(1))
        off->SetOpacity((1.0f - s) * underHighlight(h));
    if (layer::ImageLayer* on = stateLayer(0))
        on->SetOpacity(s < 0.1f ? s * 10.0f : 1.0f);
    // The switch grows with its highlight, up to 10% at h=1.
    SetScale(1.0f + 0.1f * ease(h));
}

// ---- SliderLayer ----

CVResultEnum SliderLayer::Draw(render::Graphics* graphics)
{
    render::Image* img = image();
    if (!img || !graphics || mVisibleWidth <= 0.0f)
        return CV_OK;
    // Only the left part of the bar picture is drawn. A visible width of 120 on a 300-wide picture
    // draws columns 0..120, and a width of zero or less draws nothing.
    const float w = std::min(mVisibleWidth, static_cast<float>(img->width()));
    layer::LayerDrawScope scope(*graphics, *this, additive() ? BlendAdditive : BlendAlpha);
    const render::SourceRect part{{0.0f, 0.0f, w, static_cast<float>(img->height())}};
    return graphics->DrawImage(*img, part).Draw();
}

// ---- SkaldSlider ----

/// Presses on the slider: on the knob a drag, on the press area a glide.
class SkaldSlider::Hit final : public widget::WidgetHitTestListener
{
public:
    explicit Hit(SkaldSlider& owner) : WidgetHitTestListener(&owner.mSlider), mOwner(owner) {}
    CVResultEnum OnPress(const layer::Point3& point, int button) override
    {
        // Only presses with button 1 are handled; other buttons are ignored.
        if (button != 1)
            return CV_OK;
        const layer::ImageLayer* knob = mOwner.mKnob;
        bool onKnob = false;
        if (knob && knob->image())
        {
            const float kx = mOwner.knobX();
            const float half = static_cast<float>(knob->image()->width()) / 2.0f;
            // The knob test is horizontal only. For example, a knob at x=50 that is 20 wide
            // catches presses with x in [40, 60).
            onKnob = point.x >= kx - half && point.x < kx + half;
        }
        return mOwner.pressAt(point.x, onKnob);
    }

private:
    SkaldSlider& mOwner;
};

SkaldSlider::SkaldSlider() : mSlider(this, false), mHit(std::make_unique<Hit>(*this))
{
    mSlider.SetListener(this);
    // Capturing on press keeps drag and up events coming to the slider even after the pointer
    // leaves it.
    mSlider.setCaptureOnPress(true);
    SetListener(mHit.get());
}

SkaldSlider::~SkaldSlider()
{
    // The listeners and the particle source are detached before the members are destroyed, so no
    // callback or draw reaches a dead object.
    SetListener(nullptr);
    mSlider.SetListener(nullptr);
    if (mSparkleLayer)
        mSparkleLayer->SetSource(nullptr, false);
}

CVResultEnum SkaldSlider::Setup(file::ImageContainer* folder, widget::Widget* owner, const std::wstring& bar,
                                const std::wstring& knob, const std::wstring& pressArea)
{
    Init(folder, owner, nullptr, nullptr, false);
    math::Rect barRect;
    layer::ImageLayer* barImage = nullptr;
    CV_RETURN_IF_FAILED(LoadImage(bar, barRect, barImage));
    math::Rect knobRect;
    CV_RETURN_IF_FAILED(LoadImage(knob, knobRect, mKnob));
    adopt(mKnob);
    // The bar becomes a SliderLayer with the bar's picture.
    mBar = new SliderLayer(barImage->image(), false);
    adopt(barImage);
    adopt(mBar);

    // Worked example: a bar at x=100, w=201, y=50, h=21 puts the slider at (200, 60) and mBarX at
    // -100.
    const float cx = std::floor(barRect.x + barRect.w / 2.0f);
    const float cy = std::floor(barRect.y + barRect.h / 2.0f);
    SetPosition(cx, cy);
    mBarX = barRect.x - cx;
    mBar->SetPosition(mBarX, barRect.y - cy);
    mBar->SetHitTestable(false);

    layer::ImageLayer* pressLayer = nullptr;
    CV_RETURN_IF_FAILED(addHitLayer(*this, pressArea, pressLayer));
    mPressArea = pressLayer;
    AddChild(mBar);

    mKnobBox = new layer::Layer();
    adopt(mKnobBox);
    // The knob is centred horizontally in mKnobBox, so the box's x is the knob's centre; placeKnob
    // moves the box, never the knob.
    mKnob->SetPosition(-knobRect.w / 2.0f, knobRect.y - cy);
    mKnobBox->AddChild(mKnob);
    AddChild(mKnobBox);

    // Continuing the example with a 20-wide knob: mMinX is -90 and mMaxX is -90 + (201 - 20 - 2) =
    // 89.
    mMinX = mBarX + knobRect.w / 2.0f;
    mMaxX = mMinX + (barRect.w - knobRect.w - 2.0f);

    // The sparkle is optional: if the emitter cannot be created, the slider works without one.
    mSparkle = render::ParticleSystem::instance().CreateEmitter("blik_1");
    if (mSparkle)
    {
        mSparkle->SetLoopMode(1);
        mSparkleLayer = new layer::ParticlesLayer(new EmitterSource(mSparkle.get()), true);
        adopt(mSparkleLayer);
        AddChild(mSparkleLayer);
    }
    // The knob and bar are placed for whatever value the slider already holds.
    setValueQuietly(mSlider.value());
    return CV_OK;
}

float SkaldSlider::knobX() const { return mKnobBox ? mKnobBox->position().x : mMinX; }

float SkaldSlider::xForValue(float value) const
{
    const float range = mSlider.maximum() - mSlider.minimum();
    // An empty or inverted range maps every value to the left end.
    if (range <= 0.0f)
        return mMinX;
    // With range 0..1 and the example ends -90 and 89, the value 0.5 lands at -0.5.
    return mMinX + (mMaxX - mMinX) * (value - mSlider.minimum()) / range;
}

float SkaldSlider::valueForX(float x) const
{
    // A track with no length maps every x to the minimum value.
    return mMaxX > mMinX ? mSlider.valueAt((x - mMinX) / (mMaxX - mMinX)) : mSlider.minimum();
}

void SkaldSlider::setValueQuietly(float value)
{
    (void)mSlider.SetValueSilently(value);
    placeKnob(xForValue(mSlider.value()));
}

void SkaldSlider::placeKnob(float x)
{
    // The upper bound uses max so that a bar narrower than its knob cannot invert the clamp.
    x = std::clamp(x, mMinX, std::max(mMinX, mMaxX));
    if (mKnobBox)
        mKnobBox->SetPosition(x, 0.0f);
    // The visible bar reaches the knob's centre. For example, a knob at -90 with mBarX -100 shows
    // 10 pixels of bar.
    if (mBar)
        mBar->setVisibleWidth(x - mBarX);
    if (mSparkleLayer)
        mSparkleLayer->SetPosition(x, 0.0f);
}

CVResultEnum SkaldSlider::pressAt(float x, bool onKnob)
{
    if (onKnob)
    {
        // A press on the knob starts a drag and cancels any glide in progress.
        mDragging = true;
        mMoving = false;
        return CV_OK;
    }
    mStartX = knobX();
    mTargetX = std::clamp(x, mMinX, std::max(mMinX, mMaxX));
    // The glide runs at 200 pixels per second, so a distance of 100 takes 0.5 s. A press right at
    // the knob gives zero duration, and nothing moves.
    mDuration = std::fabs(mTargetX - mStartX) / 200.0f;
    mElapsed = 0.0f;
    mMoving = mDuration > 0.0f;
    return CV_OK;
}

CVResultEnum SkaldSlider::dragTo(float x)
{
    // Drags and releases that did not start on the knob are ignored.
    if (!mDragging)
        return CV_OK;
    mMoving = false;
    placeKnob(x);
    return mSlider.SetValueWhileDragging(valueForX(knobX()));
}

CVResultEnum SkaldSlider::release()
{
    if (!mDragging)
        return CV_OK;
    mDragging = false;
    return mSlider.SetValueCommitted(valueForX(knobX()));
}

CVResultEnum SkaldSlider::Update(float dt)
{
    if (mMoving)
    {
        // min stops the glide from overshooting its target. mDuration is positive whenever mMoving
        // is set, so the division below cannot be by zero.
        mElapsed = std::min(mElapsed + dt, mDuration);
        placeKnob(mStartX + (mTargetX - mStartX) * ease(mElapsed / mDuration));
        const float value = valueForX(knobX());
        if (mElapsed >= mDuration)
        {
            mMoving = false;
            CV_RETURN_IF_FAILED(mDragging ? mSlider.SetValueCommitted(value) : mSlider.SetValueWhileDragging(value));
        }
        else
            CV_RETURN_IF_FAILED(mSlider.SetValueCommitted(value));
    }
    if (mSparkle)
    {
        const bool busy = mSlider.hovered() || mDragging || mMoving;
        const int want = busy ? render::ParticleEmitter::Playing : render::ParticleEmitter::Finishing;
        // The sparkle plays while the slider is hovered, dragged or gliding. It is switched to
        // Finishing only from Playing, so other states end on their own.
        if (mSparkle->GetState() != want && (busy || mSparkle->GetState() == render::ParticleEmitter::Playing))
            mSparkle->SetState(want);
        (void)mSparkle->Update(dt);
    }
    // While dragging, the knob box shrinks by up to 5%, at 10 per second.
    approach(mPress, 10.0f * dt, mDragging && !mMoving ? 1.0f : 0.0f);
    if (mKnob)
        mKnobBox->SetScale(1.0f - 0.05f * mPress);
    return CV_OK;
}

CVResultEnum SkaldSlider::OnCapturedDrag(const widget::CaptureRecord&, const layer::Point3& point)
{
    // The point arrives in the parent's coordinates; knob positions are local, so it is converted
    // first.
    return dragTo(parentToLocal(point).x);
}

CVResultEnum SkaldSlider::OnCapturedUp(const widget::CaptureRecord& capture, const layer::Point3& point, int button)
{
    // The drag value is committed before the base handling of the release.
    CV_RETURN_IF_FAILED(release());
    return WidgetListener::OnCapturedUp(capture, point, button);
}
