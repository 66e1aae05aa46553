/*
 * Tracks a level's money with a kill-combo bonus, an eased money display and gems, and moves
 * dropped gems along a curve. Kills go through addKillMoney, which extends the combo chain. update
 * runs each frame: it closes a chain once comboTimer passes comboWindow and pays the bonus through
 * addMoney.
 */
#include "td/Battle/Purse.h"

#include "Core/App/Random.h"

#include <algorithm>

// gems, startMoney, comboWindow and comboTimer are left as they are; setStartMoney sets startMoney
// afterwards.
void Purse::reset()
{
    money = 0;
    killMoney = 0;
    comboCount = 0;
    gemsEarned = 0;
    comboBonus = 0;
    leakedUnits = 0;
    moneySpent = 0;
    moneyEarned = 0;
    displayedMoney = 0;
    damageTaken = 0;
}

void Purse::setStartMoney(int budget, float startBudgetFraction)
{
    // Example: budget 200 with fraction 0.15 gives 200 + 30 = 230, with the fraction part
    // truncated. The start is added to money, so call this after reset.
    int start = budget + static_cast<int>(startBudgetFraction * static_cast<float>(budget));
    money += start;
    startMoney = start;
    displayedMoney = money;
}

void Purse::payComboBonus()
{
    if (comboCount > 1)
    {
        // Rounded to the nearest whole: a chain of 2 pays 3 (3.1) and a chain of 3 pays 4 (4.4).
        // Paid through addMoney, so it counts in moneyEarned but not in killMoney.
        int bonus = static_cast<int>(static_cast<float>(comboCount) * 1.3f + 0.5f);
        comboBonus += bonus;
        addMoney(bonus);
    }
}

void Purse::addKillMoney(int amount)
{
    if (comboTimer <= comboWindow)
        ++comboCount;
    else
    {
        payComboBonus();
        comboCount = 0;
    }
    killMoney += amount;
    comboTimer = 0.0f;
    addMoney(amount);
}

void Purse::addMoney(int amount)
{
    money += amount;
    moneyEarned += amount;
}

void Purse::spendMoney(int amount)
{
    moneySpent += amount;
    money -= amount;
}

void Purse::addGems(int n)
{
    gems += n;
    gemsEarned += n;
    if (onGemsChanged && n != 0)
        onGemsChanged(gems);
}

bool Purse::spendGems(int n)
{
    if (n < 0 || gems < n)
        return false;
    gems -= n;
    if (onGemsChanged && n != 0)
        onGemsChanged(gems);
    return true;
}

void Purse::update(float dt)
{
    if (displayedMoney != money)
    {
        int diff = money - displayedMoney;
        // Moves 4 per frame while the gap is at least 4, otherwise 1, so it lands exactly on
        // money: a gap of 6 goes 4, 1, 1.
        int step = (diff >= 4 || diff <= -4) ? 4 : 1;
        displayedMoney += diff > 0 ? step : -step;
    }
    comboTimer += dt;
    if (comboWindow < comboTimer)
    {
        comboTimer = 0.0f;
        payComboBonus();
        comboCount = 0;
    }
}

TDCrystallSpecial::TDCrystallSpecial(float sx, float sy, float ex, float ey, bool lyingAtOnce)
    : startX(sx), startY(sy), endX(ex), endY(ey)
{
    if (lyingAtOnce)
    {
        state = 1;
        clock = 1.0f;
    }
    // Control point of the quadratic curve: midway in x, 25 units above the smaller y of the two
    // ends.
    controlX = startX + (endX - startX) * 0.5f;
    controlY = std::min(startY, endY) - 25.0f;
}

void TDCrystallSpecial::update(float dt)
{
    if (state == 0)
    {
        clock += dt;
        if (clock > 1.0f)
        {
            clock = 1.0f;
            state = 1;
        }
    }
    else if (state == 1)
        clock += dt;
    else if (state == 2)
    {
        clock += 5.0f * dt;
        if (clock > 1.0f)
            alive = false;
    }
}

void TDCrystallSpecial::setState(int newState)
{
    state = newState;
    if (newState == 2)
    {
        // A negative clock holds the gem at its start for a random delay, because position clamps
        // t to 0. At five times speed the flight itself then lasts a fifth of a second.
        clock = -random01(0);
        startX = endX;
        startY = endY;
        endX = 150.0f;
        endY = 50.0f;
    }
}

void TDCrystallSpecial::position(float& px, float& py) const
{
    float t = std::clamp(clock, 0.0f, 1.0f);
    float u = 1.0f - t;
    px = u * u * startX + 2.0f * t * u * controlX + t * t * endX;
    py = u * u * startY + 2.0f * t * u * controlY + t * t * endY;
}
