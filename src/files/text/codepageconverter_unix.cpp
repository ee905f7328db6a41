#include "files/text/codepageconverter.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ocm::files {

struct CodePageConverter::Converter
{
    QByteArray name;
    QStringDecoder decoder;
    QStringEncoder encoder;
};

CodePageConverter::CodePageConverter(const QByteArray &name)
    : m_converter(new Converter{
        name,
        QStringDecoder(name.constData(), QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom),
        QStringEncoder(name.constData(), QStringConverter::Flag::Stateless)})
{}

CodePageConverter::~CodePageConverter() = default;
CodePageConverter::CodePageConverter(CodePageConverter &&) noexcept = default;
CodePageConverter &CodePageConverter::operator=(CodePageConverter &&) noexcept = default;

bool CodePageConverter::isValid() const
{
    return m_converter->decoder.isValid() && m_converter->encoder.isValid();
}

QString CodePageConverter::decode(QByteArrayView bytes)
{
    return m_converter->decoder.decode(bytes);
}

QByteArray CodePageConverter::encode(QStringView text)
{
    QStringEncoder &encoder = m_converter->encoder;
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // The converter's own replacement differs from one code page to the
    // next (0x1A, '?', a double byte); Windows writes '?' for all of them,
    // and a file must come out the same on every system. The text is
    // encoded again one character at a time to find which ones are lost.
    m_lost = true;
    // The encoder keeps its error once it has one; a fresh one serves the
    // lines after this one.
    encoder = QStringEncoder(m_converter->name.constData(), QStringConverter::Flag::Stateless);
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QStringEncoder one(m_converter->name.constData(), QStringConverter::Flag::Stateless);
        const QByteArray encoded = one.encode(text.mid(i, length));
        // Windows writes one '?' for each half of a surrogate pair.
        bytes += one.hasError() ? QByteArray(length, '?') : encoded;
        i += length;
    }
    return bytes;
}

} // namespace ocm::files
