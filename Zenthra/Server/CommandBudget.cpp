#include "Server/CommandBudget.hpp"

#include <algorithm>

void zn::CommandBudgetT::Refill(float RealSeconds)
{
    if (RealSeconds > 0.0f) Left = std::min(Allowance, Left + RealSeconds);
}

bool zn::CommandBudgetT::Take(float FrameTime)
{
    // The game treats a negative or NaN frame time as none: it costs the least.
    const float Cost = FrameTime > MinCost ? std::min(FrameTime, Allowance) : MinCost;
    if (Cost > Left) return false;

    Left -= Cost;
    return true;
}
