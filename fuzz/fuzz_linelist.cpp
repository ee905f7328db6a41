// The line list: any bytes, in every encoding the list knows, load and save
// without fault; saving is stable (loading what was saved and saving again
// gives the same bytes), and lines the program does not change keep their bytes.
#include "platform/linelist.h"

#include <cstdint>

using ocm::platform::LineList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the mark and the code page; the rest is the file.
    static const char *const marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    static const char *const codePages[] = {"windows-1252", "windows-1251", "windows-932", "windows-936"};
    const QByteArray bytes = QByteArray(marks[data[0] & 3])
        + QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const char *codePage = codePages[(data[0] >> 2) & 3];

    LineList list = LineList::fromBytes(bytes, codePage);
    const QByteArray saved = list.toBytes();
    const LineList again = LineList::fromBytes(saved, codePage);
    if (again.toBytes() != saved || again.count() != list.count())
        __builtin_trap();

    // Rewriting the whole text unchanged changes no byte.
    LineList copy = list;
    copy.setText(list.text());
    if (copy.toBytes() != saved)
        __builtin_trap();

    // Changing one line leaves every other line as it was.
    if (list.count() > 1) {
        list.setLine(0, QStringLiteral("changed"));
        const QByteArray changed = list.toBytes();
        const LineList reread = LineList::fromBytes(changed, codePage);
        if (reread.count() != again.count())
            __builtin_trap();
        for (qsizetype i = 1; i < reread.count(); ++i) {
            if (reread.line(i) != again.line(i))
                __builtin_trap();
        }
    }
    return 0;
}
