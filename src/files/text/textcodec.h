#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

#include "files/text/encoding.h"

namespace ocm::files {

class CodePageConverter;

// Decodes and encodes single lines: an 8-bit code page through its byte table
// where it has one, everything else through one stateless converter each.
//
// Bytes that do not decode become replacement characters, and characters the
// code page lacks become '?' (codepageconverter.h). A code page without a converter
// decodes and encodes to nothing; a caller that must not write such bytes
// asks isValid() and lostCharacters().
class TextCodec
{
public:
    TextCodec(TextEncoding encoding, QByteArray codePage);
    ~TextCodec();
    TextCodec(TextCodec &&) noexcept;
    TextCodec &operator=(TextCodec &&) noexcept;

    TextEncoding encoding() const { return m_encoding; }
    const ByteTable *table() const { return m_table.get(); }

    // Whether the encoding has a converter to write with.
    bool isValid();

    QString decode(const char *data, qsizetype length);
    QString decode(QByteArrayView bytes) { return decode(bytes.data(), bytes.size()); }
    QByteArray encode(const QString &text);
    // True when an encode since this codec was made met a character that the
    // encoding cannot store.
    bool lostCharacters() const;

private:
    CodePageConverter &converter();

    TextEncoding m_encoding;
    QByteArray m_codePage;
    std::shared_ptr<const ByteTable> m_table;
    std::unique_ptr<CodePageConverter> m_converter;
};

} // namespace ocm::files
