/*
 * Helpers for the benchmarks that need no platform calls: spotting a child's marker in its output,
 * generating an input catalogue of an exact size, and reducing repeated timings to one figure.
 * They keep no state between calls.
 */
#include "benchutil.h"

#include <algorithm>

namespace ocm::bench {

bool hasMarkerLine(const QByteArray &output, const QByteArray &marker)
{
    if (marker.isEmpty())
        return false;
    // A prefix is enough, so the last line counts before its line break has arrived.
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(marker))
            return true;
    }
    return false;
}

QByteArray asteroidBeltCatalogue(int mebibytes)
{
    const qsizetype size = qsizetype(mebibytes) << 20;
    QByteArray out;
    out.reserve(size);
    out += "# Asteroid belt generated for the benchmark\r\n\r\n";
    for (int i = 1;; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray block = "\"Belt " + n + "\" \"Sol\"\r\n{\r\n\tClass \"asteroid\"\r\n\tMesh \"rock"
            + QByteArray::number(i % 7) + ".cmod\"\r\n\tRadius " + QByteArray::number(1 + i % 40)
            + "\r\n\tVisible false\r\n\tEllipticalOrbit {\r\n\t\tPeriod " + QByteArray::number(3 + i % 5)
            + ".61\r\n\t\tSemiMajorAxis 2." + QByteArray::number(i % 97) + "\r\n\t}\r\n}\r\n\r\n";
        // The 3 bytes are the closing comment's '#', CR and LF; its dashes fill the space too
        // small for another block.
        if (out.size() + block.size() + 3 > size)
            break;
        out += block;
    }
    out += '#' + QByteArray(size - out.size() - 3, '-') + "\r\n";
    return out;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Of four sorted values, those at 1 and 2 are averaged; of five, the one at 2 is taken.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace ocm::bench
