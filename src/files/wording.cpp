/*
 * Puts phrases into words: Phrase::in() looks up each part that has a key and fills its places
 * with phrases worded the same way first, while parts without a key are copied as they are.
 * Comparing, searching and replacing work on the parts before any wording, so their results do not
 * depend on the language.
 */
#include "files/wording.h"

#include <QStringList>

#include <algorithm>

namespace ocm::files {

namespace {

// The places of `words` filled in all at once, as QString::arg does with
// several arguments: what fills one place is never looked at for another.
QString filledIn(const QString &words, const QStringList &fills)
{
    // Filling "%1: %2" with "a%2" and "b" gives "a%2: b"; one arg() call after another would give
    // "ab: b".
    switch (fills.size()) {
    case 0:
        return words;
    case 1:
        return words.arg(fills[0]);
    case 2:
        return words.arg(fills[0], fills[1]);
    case 3:
        return words.arg(fills[0], fills[1], fills[2]);
    case 4:
        return words.arg(fills[0], fills[1], fills[2], fills[3]);
    case 5:
        return words.arg(fills[0], fills[1], fills[2], fills[3], fills[4]);
    case 6:
        return words.arg(fills[0], fills[1], fills[2], fills[3], fills[4], fills[5]);
    case 7:
        return words.arg(fills[0], fills[1], fills[2], fills[3], fills[4], fills[5], fills[6]);
    case 8:
        return words.arg(fills[0], fills[1], fills[2], fills[3], fills[4], fills[5], fills[6], fills[7]);
    // Nine fills: a text has at most nine places, and a phrase is built with exactly one fill for
    // each.
    default:
        return words.arg(fills[0], fills[1], fills[2], fills[3], fills[4], fills[5], fills[6], fills[7], fills[8]);
    }
}

bool sameText(const TextKey &a, const TextKey &b)
{
    // Two parts without a key count as equal here; samePart() then tells them apart by their
    // words.
    if (!a.key || !b.key)
        return !a.key && !b.key;
    return qstrcmp(a.section, b.section) == 0 && qstrcmp(a.key, b.key) == 0;
}

} // namespace

QString Words::lookUp(const TextKey &text) const
{
    // Only the English is read as UTF-8; a prefix or suffix has to stay within Latin-1.
    return QLatin1String(text.prefix) + QString::fromUtf8(text.english) + QLatin1String(text.suffix);
}

Phrase::Phrase(QString words) : m_parts{Part{{}, std::move(words), {}}} {}

QString Phrase::in(const Words &words) const
{
    QString result;
    for (const Part &part : m_parts) {
        if (!part.text.key) {
            result += part.words;
            continue;
        }
        QStringList fills;
        for (const Phrase &fill : part.fills)
            fills << fill.in(words);
        result += filledIn(words.lookUp(part.text), fills);
    }
    return result;
}

bool Phrase::isEmpty() const
{
    // A part with a key counts as words without being looked up.
    return std::all_of(m_parts.cbegin(), m_parts.cend(),
                       [](const Part &part) { return !part.text.key && part.words.isEmpty(); });
}

bool Phrase::samePart(const Part &a, const Part &b)
{
    return sameText(a.text, b.text) && a.words == b.words && a.fills == b.fills;
}

bool operator==(const Phrase &a, const Phrase &b)
{
    return std::equal(a.m_parts.cbegin(), a.m_parts.cend(), b.m_parts.cbegin(), b.m_parts.cend(), Phrase::samePart);
}

bool Phrase::runAt(size_t i, const Phrase &run) const
{
    // An empty run matches nowhere; otherwise replaced() would advance by zero parts and never
    // end. The size check keeps std::equal within m_parts.
    return !run.m_parts.empty() && i + run.m_parts.size() <= m_parts.size()
        && std::equal(run.m_parts.cbegin(), run.m_parts.cend(), m_parts.cbegin() + qsizetype(i), samePart);
}

bool Phrase::contains(const Phrase &other) const
{
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (runAt(i, other))
            return true;
        for (const Phrase &fill : m_parts[i].fills) {
            if (fill.contains(other))
                return true;
        }
    }
    return false;
}

Phrase Phrase::replaced(const Phrase &from, const Phrase &to) const
{
    Phrase result;
    for (size_t i = 0; i < m_parts.size();) {
        if (runAt(i, from)) {
            // `to` is not searched again, so it may itself hold `from`. Matches do not overlap: in
            // A A A, replacing A A by B gives B A.
            result += to;
            i += from.m_parts.size();
            continue;
        }
        Part part = m_parts[i++];
        for (Phrase &fill : part.fills)
            fill = fill.replaced(from, to);
        result.m_parts.push_back(std::move(part));
    }
    return result;
}

Phrase &Phrase::operator+=(const Phrase &other)
{
    m_parts.insert(m_parts.end(), other.m_parts.cbegin(), other.m_parts.cend());
    return *this;
}

} // namespace ocm::files
