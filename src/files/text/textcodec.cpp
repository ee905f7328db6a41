/*
 * Turns single lines into bytes and back by the shortest way the encoding allows. The byte table
 * obtained at construction serves decoding, and lets pure ASCII text be encoded directly.
 * Everything else goes to a converter that is made on first need and then kept.
 */
#include "files/text/textcodec.h"

#include "files/text/codepageconverter.h"

namespace ocm::files {

namespace {

const char *codecName(TextEncoding encoding, const QByteArray &codePage)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    case TextEncoding::Ansi:
        break;
    }
    return codePage.constData();
}

} // namespace

// The table is asked for with m_codePage because the parameter has already been moved from; this
// relies on m_codePage being declared before m_table.
TextCodec::TextCodec(TextEncoding encoding, QByteArray codePage)
    : m_encoding(encoding), m_codePage(std::move(codePage)), m_table(byteTable(encoding, m_codePage))
{}

TextCodec::~TextCodec() = default;
TextCodec::TextCodec(TextCodec &&) noexcept = default;
TextCodec &TextCodec::operator=(TextCodec &&) noexcept = default;

bool TextCodec::isValid()
{
    return converter().isValid();
}

// Without a converter nothing can have been lost, since the shortcut in encode() takes only ASCII
// text.
bool TextCodec::lostCharacters() const
{
    return m_converter && m_converter->lostCharacters();
}

QString TextCodec::decode(const char *data, qsizetype length)
{
    if (m_table)
        return decodeWithTable(*m_table, data, length);
    return converter().decode(QByteArrayView(data, length));
}

CodePageConverter &TextCodec::converter()
{
    if (!m_converter)
        m_converter = std::make_unique<CodePageConverter>(codecName(m_encoding, m_codePage));
    return *m_converter;
}

QByteArray TextCodec::encode(const QString &text)
{
    if (m_table && m_table->asciiSame && isAscii(text))
        return text.toLatin1();
    return converter().encode(text);
}

} // namespace ocm::files
