/*
 * Parses translated texts from INI-style bytes and looks them up by section and key. Loading reads
 * the whole file and hands its bytes to the parser, which fills the section list in file order.
 * Lookups scan that list linearly and leave it unchanged, falling back to the caller's default.
 */
#include "files/formats/languagefile.h"

#include <QFileInfo>

#include "files/text/linelist.h"

namespace ocm::files {

QString trimControlAndSpace(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    // Stopping at begin keeps an all-blank text from running past the start; it yields an empty
    // string.
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

LanguageFile LanguageFile::load(const QString &path)
{
    // Only a regular file counts: a folder, pipe or device of that name is
    // taken for a missing file.
    if (!files::isRegularFile(path))
        return {};
    return fromBytes(files::readWholeFile(path));
}

LanguageFile LanguageFile::fromBytes(const QByteArray &bytes, const QByteArray &ansiName)
{
    LanguageFile file;
    const files::LineList list = files::LineList::fromBytes(bytes, ansiName);
    Section *current = nullptr;
    for (qsizetype i = 0; i < list.count(); ++i) {
        const QString line = trimControlAndSpace(list.line(i));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // One character cannot be both brackets, so the length is at least 2 here; "[]" opens a
        // section with an empty name.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            file.m_sections.push_back({trimControlAndSpace(line.mid(1, line.size() - 2)), {}});
            // push_back may move the sections, so the pointer is taken afresh after each one.
            current = &file.m_sections.back();
            continue;
        }
        if (!current)
            continue; // lines before the first section have no effect
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        current->entries.push_back({trimControlAndSpace(line.left(eq)), trimControlAndSpace(line.mid(eq + 1))});
    }
    return file;
}

QString LanguageFile::readString(const QString &section, const QString &key, const QString &def) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry &e : s.entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
        }
        return def; // only the first section of that name is looked at
    }
    return def;
}

QString LanguageFile::text(const TextKey &text) const
{
    // An entry with an empty value counts as found, leaving just the affixes.
    const QString words =
        readString(QLatin1String(text.section), QLatin1String(text.key), QString::fromUtf8(text.english));
    return QLatin1String(text.prefix) + words + QLatin1String(text.suffix);
}

} // namespace ocm::files
