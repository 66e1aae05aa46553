#pragma once
// The row of episode plates the player drags sideways: one plate in the middle at full size, its
// neighbours smaller beside it. A drag moves the row; on release it settles on the plate nearest
// to where the drag went (past a quarter of the spacing, or any quick flick, moves one plate).

#include <functional>

class EpisodeCarousel
{
public:
    enum State
    {
        Idle = 0,
        Dragging = 1,
        SettlingRight = 2, // the offset falls to 0
        SettlingLeft = 3,  // the offset rises to 0
    };

    static constexpr float kSpacing = 320.0f;
    static constexpr float kShrink = 0.45f;
    static constexpr float kSettleSpeed = 800.0f; // pixels per second
    static constexpr float kFlickTime = 0.3f;     // seconds

    bool idle() const { return state == Idle; }
    void startDrag(float x, float y);
    /// The pointer moved to (x, y) while dragging.
    void drag(float x, float y);
    void release();
    void update(float dt);
    /// The arrow buttons: one plate back or on (only while idle and not at the end).
    void stepBack();
    void stepOn();

    /// Where plate i is drawn, and its size there (1 in the middle, 0.55 from 120 aside).
    float plateX(int i) const;
    static float plateScale(float x);
    /// How opaque a plate centred at x is: plates beside the middle one show whole, plates further out
    /// fade away before they reach the screen's edge.
    static float plateAlpha(float x);

    int count = 0;
    int index = 0;
    float offset = 0.0f;
    int state = Idle;
    float dragTime = 0.0f;
    float lastX = 0.0f;
    float lastY = 0.0f;
    std::function<void(int)> onSelectionChanged;
    std::function<void()> onDragStarted;
    std::function<void()> onSettled;

private:
    void moveTo(int newIndex);
};
