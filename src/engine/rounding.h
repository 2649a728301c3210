#pragma once
// Rounding to the nearest whole number with an exact half going to the even
// neighbour, as the reader's page measurements and slider require.
#include <cmath>

namespace quillon {

inline long long roundHalfEven(double value)
{
    const double floorValue = std::floor(value);
    const double fraction = value - floorValue;
    if (fraction > 0.5)
        return static_cast<long long>(floorValue) + 1;
    if (fraction < 0.5)
        return static_cast<long long>(floorValue);
    const auto whole = static_cast<long long>(floorValue);
    return (whole % 2 == 0) ? whole : whole + 1;
}

} // namespace quillon
