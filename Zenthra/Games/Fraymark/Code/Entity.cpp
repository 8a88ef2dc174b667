/*
 * Turns the second number of an "angles" text into a 16-bit heading, with 65536 steps to the full
 * turn.
 */
#include "Entity.hpp"

#include <cmath>
#include <cstdlib>

uint16_t Fraymark::HeadingOfAngles(const std::map<std::string, std::string>& Properties)
{
    const auto It = Properties.find("angles");
    if (It == Properties.end()) return 0;

    // "pitch heading bank": the second number.
    const char* Text = It->second.c_str();
    char*       End  = nullptr;
    std::strtod(Text, &End);
    if (End == Text) return 0;
    const double Degrees = std::strtod(End, nullptr);
    if (!std::isfinite(Degrees)) return 0;

    double Turn = std::fmod(Degrees, 360.0);
    if (Turn < 0.0) Turn += 360.0;
    // 90 degrees give 16384; 359.999 rounds up to 65536, which the mask wraps to 0.
    return uint16_t(std::lround(Turn * 65536.0 / 360.0) & 0xFFFF);
}
