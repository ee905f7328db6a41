// The line list: any bytes, in every encoding the list knows, load and save
// without fault; saving is stable (loading what was saved and saving again
// gives the same bytes), and lines the program does not change keep their bytes.
// The belt's streamed swap and streamed search give what the line list gives,
// with windows small enough to cut lines and markers anywhere.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "files/text/linelist.h"
#include "files/text/streamedlines.h"
#include "files/text/systemlocale.h"

using ocm::files::LineList;

namespace {

void checkStreaming(const QByteArray &bytes, const char *codePage, qsizetype window)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("belt.ssc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        __builtin_trap();
    file.close();
    ocm::files::setAnsiCodePageName(codePage);
    const QString from = QStringLiteral("Visible false"), to = QStringLiteral("Visible true");

    LineList list = LineList::fromBytes(bytes, codePage);
    bool holds = false;
    for (qsizetype i = 0; i < list.count(); ++i) {
        QString line = list.line(i);
        holds = holds || line.contains(from);
        list.setLine(i, line.replace(from, to));
    }
    if (ocm::files::linesContain(path, from, window) != holds)
        __builtin_trap();
    const ocm::files::Producer produce = ocm::files::replaceInLines(path, from, to, window);
    QByteArray streamed, piece;
    for (bool last = false; !last;) {
        piece.clear();
        last = produce(piece);
        streamed += piece;
    }
    if (streamed != list.toBytes())
        __builtin_trap();
    // Written over the file itself, spans copied from it: the same bytes.
    ocm::files::writeFileAtomically(path, ocm::files::replaceInLines(path, from, to, window));
    if (ocm::files::readWholeFile(path) != streamed)
        __builtin_trap();
    ocm::files::setAnsiCodePageName({});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the mark and the code page; the rest is the file.
    static const char *const marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    static const char *const codePages[] = {"windows-1252", "windows-1251", "windows-932", "windows-936"};
    const QByteArray bytes =
        QByteArray(marks[data[0] & 3]) + QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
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

    checkStreaming(bytes, codePage, 5 + (data[0] >> 4));
    return 0;
}
