#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

namespace ocm::files {

// Converts text to and from one code page, named as systemlocale.h names them:
// "windows-1251", "UTF-8", "UTF-16LE", "UTF-16BE", "ISO-8859-1". On Windows the
// system converts the Windows code pages itself (MultiByteToWideChar), so no
// converter library need ship with the program; elsewhere Qt's converters do.
//
// Conversions carry no state from one call to the next. Bytes that do not
// decode read as replacement characters. A character that the code page
// cannot store is written as '?', as Windows writes it, and is counted by
// lostCharacters().
class CodePageConverter
{
public:
    explicit CodePageConverter(const QByteArray &name);
    ~CodePageConverter();
    CodePageConverter(CodePageConverter &&) noexcept;
    CodePageConverter &operator=(CodePageConverter &&) noexcept;

    // Whether the system can convert this code page at all; an invalid one
    // decodes and encodes to nothing.
    bool isValid() const;
    QString decode(QByteArrayView bytes);
    QByteArray encode(QStringView text);
    // True when an encode since this object was made met a character that
    // the code page cannot store.
    bool lostCharacters() const { return m_lost; }

private:
    struct Converter;
    std::unique_ptr<Converter> m_converter;
    bool m_lost = false;
};

} // namespace ocm::files
