/*
 * Parses the text in one pass, gathering the digits as a 64-bit magnitude and applying the sign
 * and the exact int range at the end.
 */
#include "files/text/number.h"

#include <limits>

namespace ocm::files {

int strToInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        throw ConvertError(text);
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ConvertError(text);
        value = value * 10 + (c.unicode() - '0');
        // Lets 2147483648 through, since "-2147483648" is valid; checking at each digit keeps long
        // input from overflowing qint64.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw ConvertError(text);
    }
    if (negative)
        value = -value;
    // Refuses "2147483648" without a minus sign, which the loop let pass.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        throw ConvertError(text);
    return int(value);
}

} // namespace ocm::files
