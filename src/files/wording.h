#pragma once

#include <QString>

#include <vector>

// How the program names the texts it words itself, and words them.
//
// Each text is one constant, declared in the texts.h of the floor that uses
// it (files/texts.h, model/texts.h, widgets/texts.h, app/texts.h) and listed
// there in `all`, which the check of the shipped language files goes
// through. Its type says what the program fills in: Text<2> fills %1 and %2,
// a CountedText takes a number. Code names the constant, never its key, so a
// misspelt name does not compile, and neither does English that fills in
// other places than the type says, or a call that fills in too few or too
// many.
namespace ocm::files {

// Where the language file keeps a text, and the English words that stand
// where the file has none. The prefix and suffix are what the program puts
// around the looked-up words; translators do not write them.
struct TextKey
{
    const char *section = nullptr;
    const char *key = nullptr;
    const char *english = nullptr; // UTF-8
    const char *prefix = "";
    const char *suffix = "";
};

namespace detail {

// How many places, %1 to %9, the words fill in: the count when they are
// numbered from %1 without a gap, otherwise -1.
consteval int placesIn(const char *words)
{
    unsigned seen = 0;
    for (const char *c = words; *c; ++c) {
        if (c[0] == '%' && c[1] >= '1' && c[1] <= '9')
            seen |= 1u << (c[1] - '1');
    }
    int count = 0;
    while (seen & (1u << count))
        ++count;
    return (seen >> count) == 0 ? count : -1;
}

consteval bool hasNumber(const char *words)
{
    for (const char *c = words; *c; ++c) {
        if (c[0] == '%' && c[1] == 'n')
            return true;
    }
    return false;
}

} // namespace detail

// A text that fills in `Places` places, %1 to %<Places>, in every language.
template<int Places> struct Text : TextKey
{
    consteval Text(const char *section, const char *key, const char *english, const char *prefix = "",
                   const char *suffix = "")
        : TextKey{section, key, english, prefix, suffix}
    {
        if (detail::placesIn(english) != Places || detail::hasNumber(english))
            throw "the English words fill in other places than the text's type says";
    }
};

// A text that counts: the forms of its language separated by "|", each with
// %n for the number ("%n file|%n files"), in the order of the language's
// plural rule (model::PluralRule).
struct CountedText : TextKey
{
    consteval CountedText(const char *section, const char *key, const char *english) : TextKey{section, key, english}
    {
        if (!detail::hasNumber(english) || detail::placesIn(english) != 0)
            throw "a counted text has %n for the number, and no other places";
    }
};

class Phrase;

// The language texts are worded in. A plain Words is English, the words built
// into each text; the message table (model::MessageTable) words them in the
// user's language.
class Words
{
public:
    virtual ~Words() = default;

    // The words of `text`, its prefix and suffix around them, its places
    // not filled in.
    virtual QString lookUp(const TextKey &text) const;

    // The words of `text` with its places filled in by `fills`, in order.
    template<int Places, typename... Fills> QString text(const Text<Places> &text, const Fills &...fills) const;
};

// What a message says, kept until it is shown and worded there, in the
// language at hand: a text with what fills its places (phrases again), or
// words that are shown as they are (a path, a number, the system's reason),
// or several of these one after another. The file floor's errors carry
// their message and reason so: it words nothing itself.
class Phrase
{
public:
    Phrase() = default;
    // Words shown as they are.
    Phrase(QString words);
    template<int Places, typename... Fills>
    Phrase(const Text<Places> &text, const Fills &...fills) : m_parts{Part{text, {}, {Phrase(fills)...}}}
    {
        static_assert(sizeof...(Fills) == Places, "a text is given what fills each of its places, no more");
    }

    QString in(const Words &words) const;
    QString english() const { return in(Words()); }
    // No words at all: nothing, or only empty words.
    bool isEmpty() const;
    bool contains(const Phrase &other) const;
    // This phrase with `from` replaced by `to` wherever it stands: as a run
    // of parts, or as what fills a place.
    Phrase replaced(const Phrase &from, const Phrase &to) const;

    Phrase &operator+=(const Phrase &other);
    friend Phrase operator+(Phrase first, const Phrase &second) { return first += second; }
    friend bool operator==(const Phrase &a, const Phrase &b);
    // A phrase and words are compared once the phrase is worded.
    friend bool operator==(const Phrase &, const QString &) = delete;

private:
    struct Part
    {
        TextKey text; // no key: `words` as they are
        QString words;
        std::vector<Phrase> fills;
    };
    static bool samePart(const Part &a, const Part &b);
    // Whether the parts from `i` on begin with those of `run`.
    bool runAt(size_t i, const Phrase &run) const;
    std::vector<Part> m_parts;
};

template<int Places, typename... Fills> QString Words::text(const Text<Places> &text, const Fills &...fills) const
{
    return Phrase(text, fills...).in(*this);
}

} // namespace ocm::files
