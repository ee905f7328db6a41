#include "files/text/codepageconverter.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <qt_windows.h>

#include <optional>

namespace ocm::files {

namespace {

// The Windows code page number of a name; 0 for one Windows does not know.
UINT codePageNumber(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    if (lower.startsWith("windows-")) {
        bool ok = false;
        const uint number = lower.mid(8).toUInt(&ok);
        return ok && ::IsValidCodePage(number) ? number : 0;
    }
    // The other names a converter library knows them by.
    static const struct
    {
        const char *name;
        UINT number;
    } kAliases[] = {{"iso-8859-1", 28591}, {"latin1", 28591}, {"shift_jis", 932}, {"sjis", 932},
                    {"gbk", 936},          {"gb2312", 936},   {"big5", 950},      {"euc-kr", 949}};
    for (const auto &alias : kAliases) {
        if (lower == alias.name)
            return ::IsValidCodePage(alias.number) ? alias.number : 0;
    }
    return 0;
}

} // namespace

// UTF-8 and UTF-16 are Qt's own; only the code pages go to the system.
struct CodePageConverter::Converter
{
    UINT number = 0;
    std::optional<QStringDecoder> decoder;
    std::optional<QStringEncoder> encoder;
};

CodePageConverter::CodePageConverter(const QByteArray &name) : m_converter(new Converter)
{
    m_converter->number = codePageNumber(name);
    if (m_converter->number != 0)
        return;
    const std::optional<QStringConverter::Encoding> own = QStringConverter::encodingForName(name.constData());
    if (own && *own != QStringConverter::System) {
        m_converter->decoder.emplace(*own,
                                     QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        m_converter->encoder.emplace(*own, QStringConverter::Flag::Stateless);
    }
}

CodePageConverter::~CodePageConverter() = default;
CodePageConverter::CodePageConverter(CodePageConverter &&) noexcept = default;
CodePageConverter &CodePageConverter::operator=(CodePageConverter &&) noexcept = default;

bool CodePageConverter::isValid() const
{
    return m_converter->number != 0 || m_converter->decoder;
}

QString CodePageConverter::decode(QByteArrayView bytes)
{
    if (m_converter->decoder)
        return m_converter->decoder->decode(bytes);
    if (m_converter->number == 0 || bytes.isEmpty())
        return {};
    // Lines are far below 2 GiB: files larger than 1 GiB are never read.
    const int size = int(bytes.size());
    const int length = ::MultiByteToWideChar(m_converter->number, 0, bytes.data(), size, nullptr, 0);
    QString text(length, Qt::Uninitialized);
    ::MultiByteToWideChar(m_converter->number, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

QByteArray CodePageConverter::encode(QStringView text)
{
    if (m_converter->encoder) {
        QByteArray bytes = m_converter->encoder->encode(text);
        m_lost = m_lost || m_converter->encoder->hasError();
        return bytes;
    }
    if (m_converter->number == 0 || text.isEmpty())
        return {};
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = int(text.size());
    // No best fit: a character the code page lacks is lost ('?'), not
    // written as a look-alike that would read back as another character.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(m_converter->number, flags, wide, size, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    ::WideCharToMultiByte(m_converter->number, flags, wide, size, bytes.data(), length, "?", &usedDefault);
    m_lost = m_lost || usedDefault;
    return bytes;
}

} // namespace ocm::files
