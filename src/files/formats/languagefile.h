#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "files/wording.h"

namespace ocm::files {

// A language file held in memory: INI sections of translated texts.
//
// Lines are trimmed; empty lines and lines starting with ";" are skipped;
// "[name]" opens a section; "key=value" is an entry, key and value trimmed.
// Names match without regard to case and the first occurrence of a section
// or key is the one found. Values are taken literally (quotes stay).
class LanguageFile
{
public:
    LanguageFile() = default;

    // A missing file gives an empty reader; a file that exists but cannot be
    // read throws FileError.
    static LanguageFile load(const QString &path);
    static LanguageFile fromBytes(const QByteArray &bytes, const QByteArray &ansiName = {});

    // The value when the section holds the key (also when it is empty), else `def`.
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // The file's words for `text`, else its English words, with its affixes.
    QString text(const TextKey &text) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };
    std::vector<Section> m_sections;
};

// Trims every character up to and including the space from both ends.
QString trimControlAndSpace(const QString &text);

} // namespace ocm::files
