/*
 * Draws and animates one spell button of the in-level panel. Each frame it reads the recharge from
 * the battle's spell button record for `key`, and the stored cooldown from the proto row of the
 * slot. update copies the recharge into timer and pressed, and on the frame the recharge ends it
 * starts the glint and the "blik_6" sparkle. It also eases the hover scale. draw stacks the icon,
 * the greyed part with the seconds digit, the additive glint ring and the particles, all placed by
 * fit().
 */
#include "td/Hud/HUDSpellButton.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "Core/Render/Transform2D.h"
#include "Core/Resource/Image.h"
#include "td/Battle/TDMap.h"
#include "td/Data/SpellSlot.h"
#include "td/Shell/HUDWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kIconWidth = 70.0f;
constexpr float kGlintTime = 0.6f;

} // namespace

// Truncation after adding 1 keeps the digit at 1 or more while any time is left: 2.3 s shows 3,
// and 0.01 s shows 1.
int rechargeDigit(float secondsLeft) { return static_cast<int>(secondsLeft + 1.0f); }

HUDSpellButton::HUDSpellButton(TDMap& map, const SpellSlot& slot, int indexInPanel, const base::ImageRect& place,
                               const std::wstring& slotName)
    : key(slot.key), mMap(map), mSlot(slot)
{
    index = indexInPanel;
    name = slotName;
    centreX = place.x + place.width / 2.0f;
    centreY = place.y + place.height / 2.0f;
}

HUDSpellButton::~HUDSpellButton() = default;

float HUDSpellButton::fit() const
{
    const render::Image* icon = mSlot.iconImage.get();
    // Scales the icon to 70 units wide: a 140-wide icon gives 0.5. Without an icon, or with a zero
    // width, it gives 1 so nothing divides by zero.
    return icon && icon->width() > 0 ? kIconWidth / static_cast<float>(icon->width()) : 1.0f;
}

bool HUDSpellButton::hitTest(float x, float y)
{
    const render::Image* icon = mSlot.iconImage.get();
    // Without an icon the box is 70 by 70 at fit 1. The hover scale is left out, so the hit area
    // does not shrink under the pointer.
    const float w = icon ? static_cast<float>(icon->width()) : kIconWidth;
    const float h = icon ? static_cast<float>(icon->height()) : kIconWidth;
    const float f = fit();
    return centreX - w * f / 2.0f <= x && x <= centreX + w * f / 2.0f && centreY - h * f / 2.0f <= y &&
           y <= centreY + h * f / 2.0f;
}

float HUDSpellButton::rechargeLeft() const
{
    const SpellButton* b = mMap.spellButton(key);
    // A missing record counts as ready (0), and a negative recharge is clamped to 0.
    return b ? std::max(0.0f, b->recharge) : 0.0f;
}

bool HUDSpellButton::recharging() const { return rechargeLeft() > 0.0f; }

float HUDSpellButton::storedCooldown() const
{
    const TDProto* row = mMap.protoStore.find(mSlot.protoId);
    // A missing row gives 0, which makes draw skip the greyed overlay.
    return row ? row->cooldown : 0.0f;
}

void HUDSpellButton::update(float dt)
{
    timer = rechargeLeft();
    pressed = timer > 0.0f;
    // Only the step from recharging to ready starts the glint. mWasRecharging starts false, so a
    // button that is ready from the start never glints. The emitter is created once and restarted
    // each time; when creation yields null, only the glint plays.
    if (mWasRecharging && !pressed)
    {
        glint = 0.0f;
        if (!readyEffect)
            readyEffect = render::ParticleSystem::instance().CreateEmitter("blik_6");
        if (readyEffect)
        {
            readyEffect->SetPosition({centreX, centreY});
            readyEffect->Restart();
        }
    }
    if (readyEffect && readyEffect->GetState() != render::ParticleEmitter::Stopped)
        readyEffect->Update(dt);
    // Recorded after the transition test, so the next frame compares against this frame.
    mWasRecharging = pressed;
    // The glint runs from 0 to kGlintTime seconds, then parks at -1.
    if (glint >= 0.0f)
    {
        glint += dt;
        if (glint > kGlintTime)
            glint = -1.0f;
    }
    // Shrinks 0.5 per second down to 0.9, so it takes 0.2 s. It grows back 1 per second up to 1,
    // so it takes 0.1 s.
    if (hovered)
        scale = std::max(0.9f, scale - 0.5f * dt);
    else
        scale = std::min(1.0f, scale + dt);
}

void HUDSpellButton::draw(render::Graphics& g)
{
    const render::Image* icon = mSlot.iconImage.get();
    const render::Image* grey = mSlot.iconAltImage.get();
    // The tower-boost spell needs a tower to work on.
    const render::Image* picture = key == 4 && mMap.towers.empty() ? grey : icon;
    const float f = fit();
    const ButtonLook l = look();
    if (picture)
    {
        Transform2D t;
        t.Scale(scale * f, scale * f);
        t.Translate(centreX, centreY + l.drop);
        g.SetColor(l.shade, l.shade, l.shade, enabled ? 1.0f : ButtonLook::kDisabledAlpha);
        g.DrawImage(*picture).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(t);
        drawButtonGlow(g, *picture, t, l.glow);
    }
    g.SetColor(1, 1, 1, 1);
    const float left = rechargeLeft();
    const float cooldown = storedCooldown();
    if (left > 0.0f && grey && cooldown > 0.0f)
    {
        // The greyed share is the time left over the stored cooldown, capped at 1. For 3 s left of
        // 12 s, part is 0.25, and the top quarter of the grey picture is drawn from the icon's
        // top-left corner.
        const float part = std::min(1.0f, left / cooldown);
        const float W = static_cast<float>(grey->width());
        const float H = static_cast<float>(grey->height());
        const float w = icon ? static_cast<float>(icon->width()) : W;
        const float h = icon ? static_cast<float>(icon->height()) : H;
        const float x0 = centreX - w * f / 2.0f;
        const float y0 = centreY - h * f / 2.0f;
        g.DrawImage(*grey, render::SourceRect{{0.0f, 0.0f, W, H * part}},
                    render::DestRect{{x0, y0, W * f, H * f * part}});
        HUDWindow::drawTextCentred(g, digitFont, std::to_wstring(rechargeDigit(left)), x0 + W * f / 2.0f,
                                   y0 + H * f / 2.0f);
    }
    if (glint >= 0.0f && icon)
    {
        // A bright ring that widens and fades when the spell is ready again.
        const float t = glint / kGlintTime;
        g.SetBlendMode(BlendAdditive);
        g.SetColor(1.0f, 0.9f, 0.5f, 0.6f * (1.0f - t));
        g.DrawImage(*icon)
            .SetAnchor(render::AnchorCenter, render::AnchorCenter)
            .Scale(f * (1.0f + 0.35f * t))
            .Translate(centreX, centreY);
        // Restores the alpha blend and white so later drawing is not tinted or additive.
        g.SetBlendMode(BlendAlpha);
        g.SetColor(1, 1, 1, 1);
    }
    if (readyEffect && readyEffect->GetState() != render::ParticleEmitter::Stopped)
    {
        render::DrawParticles(g, *readyEffect);
        g.SetBlendMode(BlendAlpha);
        g.SetColor(1, 1, 1, 1);
    }
}
