#pragma once
// The battle's money: the purse with its kill combo, and the gems units drop. Owned by TDMap;
// reset at every level load, except the gems, which the player keeps.

#include <functional>
#include <memory>
#include <vector>

class Purse
{
public:
    void reset();
    /// Start money of a level: budget plus the start-money upgrade fraction of it.
    void setStartMoney(int budget, float startBudgetFraction);
    /// Kill rewards only: counts the kill into the combo chain.
    void addKillMoney(int amount);
    /// Every other gain: early wave calls, wave wipes, gold income, sales, converted gems.
    void addMoney(int amount);
    void spendMoney(int amount);
    void addGems(int n);
    /// Takes n gems; false (gems unchanged) when there are fewer.
    bool spendGems(int n);
    /// Once per battle frame: moves the display, closes a combo chain.
    void update(float dt);
    /// Called with the new amount whenever the gems change (the profile mirrors them).
    std::function<void(int gems)> onGemsChanged;

    int displayedMoney = 0;
    int killMoney = 0;
    int comboBonus = 0;
    int moneySpent = 0;
    int moneyEarned = 0; // every gain of this level: money = startMoney + moneyEarned - moneySpent
    int gemsEarned = 0;
    int damageTaken = 0;
    int leakedUnits = 0;
    int startMoney = 0;
    int money = 0;
    int gems = 0;
    float comboWindow = 1.0f;
    int comboCount = 0;
    float comboTimer = 0.0f;

private:
    void payComboBonus();
};

/// A gem dropped by a killed unit: lands, lies, then flies to the gem counter.
class TDCrystallSpecial
{
public:
    /// start: the unit's position; end: where it lands. lyingAtOnce: it lies there already.
    TDCrystallSpecial(float sx, float sy, float ex, float ey, bool lyingAtOnce);

    void update(float dt);
    /// 2 starts the flight to the counter with a short random delay.
    void setState(int newState);
    /// Position on the flight curve at the current clock.
    void position(float& px, float& py) const;

    float clock = 0.0f;
    int state = 0; // 0 landing, 1 lying, 2 collecting
    bool alive = true;
    float startX, startY, endX, endY, controlX, controlY;
};
