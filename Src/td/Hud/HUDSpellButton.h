#pragma once
// One spell button of the in-level panel: the spell's icon, greyed from the top while it
// recharges with the whole seconds left over it, a little shrink while the pointer is over it, and
// a glint when it becomes ready. A ready button takes the screen buttons' look (lit under the
// pointer, darkened and sunk while held); a recharging one shows neither. The recharge itself is
// the battle's (its spell button record); the button shows it.

#include "td/Shell/HUDButton.h"

#include <memory>

namespace render {
class Font;
class Image;
class ParticleEmitter;
} // namespace render
class TDMap;
struct SpellSlot;

class HUDSpellButton final : public HUDButton
{
public:
    HUDSpellButton(TDMap& map, const SpellSlot& slot, int indexInPanel, const base::ImageRect& place,
                   const std::wstring& slotName);
    ~HUDSpellButton() override;

    void draw(render::Graphics& g) override;
    /// Hover animation; timer follows the battle's recharge (it stops while paused).
    void update(float dt) override;
    bool hitReady(float x, float y) override { return !recharging() && hitTest(x, y); }
    /// The icon scaled to 70 units wide around the centre, without the hover scale (edges in).
    bool hitTest(float x, float y) override;
    void mouseMove(float x, float y) override { hovered = hitTest(x, y); }
    /// A press on the ready button holds it until the release.
    void mouseDown(float x, float y) override { held = hitReady(x, y); }
    void mouseUp(float, float) override { held = false; }
    /// ButtonLook of the pointer: enabled while ready and not locked ("pressed" is the recharge
    /// here). A locked button (enabled cleared by the panel) is drawn faded.
    ButtonLook look() const { return ButtonLook::of(hovered, held, enabled && !recharging()); }

    bool recharging() const;
    /// Seconds left and the stored (not upgraded) cooldown of the spell's row.
    float rechargeLeft() const;
    float storedCooldown() const;
    /// The glint has started and not yet finished.
    bool glinting() const { return glint >= 0.0f; }

    int key = 0;
    render::Font* digitFont = nullptr;
    bool held = false;
    float glint = -1.0f; // seconds since the button became ready; -1 when not glinting
    /// The sparkle "blik_6" played once over the button when it is ready again (null until then,
    /// or when the effect library lacks it).
    std::unique_ptr<render::ParticleEmitter> readyEffect;

private:
    float fit() const;

    TDMap& mMap;
    const SpellSlot& mSlot;
    bool mWasRecharging = false;
};

/// The whole seconds shown over a recharging button: the integer part of (seconds left + 1).
int rechargeDigit(float secondsLeft);
