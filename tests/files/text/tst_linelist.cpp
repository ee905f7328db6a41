#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "files/errors.h"
#include "files/faults.h"
#include "files/text/linelist.h"
#include "files/text/streamedlines.h"
#include "files/text/systemlocale.h"
#include "support/sample.h"

using namespace ocm;
using namespace ocm::files;
using ocm::testsupport::readFile;
using ocm::testsupport::writeFile;

namespace {

QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? QByteArray{hi, lo} : QByteArray{lo, hi};
    }
    return out;
}

// Many objects, some markers in each direction, so that small windows cut
// through markers, CR LF pairs and lines at every place.
QByteArray manyObjects()
{
    QByteArray out;
    for (int i = 0; i < 40; ++i)
        out += "\"Rock " + QByteArray::number(i) + "\"\r\n{\r\n\tVisible " + (i % 3 ? "false" : "true")
            + "\r\n\tRadius " + QByteArray::number(i) + "\r\n}\r\n";
    return out;
}

} // namespace

class TestLineList : public QObject
{
    Q_OBJECT

private slots:
    // Loading splits at CR LF, CR and LF, decodes by mark or code page, and
    // saving writes CR LF after every line in the same encoding.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("saved");

        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("windows-1252") << QStringList{"a", "b"}
                              << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf only") << QByteArray("a\nb\n") << QByteArray("windows-1252") << QStringList{"a", "b"}
                                 << QByteArray("a\r\nb\r\n");
        QTest::newRow("cr only") << QByteArray("a\rb\r") << QByteArray("windows-1252") << QStringList{"a", "b"}
                                 << QByteArray("a\r\nb\r\n");
        QTest::newRow("mixed, blank lines kept")
            << QByteArray("a\r\n\nb\r\rc") << QByteArray("windows-1252") << QStringList{"a", "", "b", "", "c"}
            << QByteArray("a\r\n\r\nb\r\n\r\nc\r\n");
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QByteArray("windows-1252") << QStringList{"a", "b"}
                                        << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray("windows-1252") << QStringList{} << QByteArray();
        QTest::newRow("only a break") << QByteArray("\r\n") << QByteArray("windows-1252") << QStringList{""}
                                      << QByteArray("\r\n");
        QTest::newRow("cp1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\n") << QByteArray("windows-1251")
                                << QStringList{QStringLiteral("Привет")} << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n");
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFk\xC3\xA9y\nz") << QByteArray("windows-1252")
                                   << QStringList{QStringLiteral("kéy"), "z"}
                                   << QByteArray("\xEF\xBB\xBFk\xC3\xA9y\r\nz\r\n");
        QTest::newRow("utf16le mark") << QByteArray("\xFF\xFE"
                                                    "a\0\n\0b\0",
                                                    8)
                                      << QByteArray("windows-1252") << QStringList{"a", "b"}
                                      << QByteArray("\xFF\xFE"
                                                    "a\0\r\0\n\0b\0\r\0\n\0",
                                                    14);
        QTest::newRow("utf16be mark") << QByteArray("\xFE\xFF\0a\0\r\0b", 8) << QByteArray("windows-1252")
                                      << QStringList{"a", "b"} << QByteArray("\xFE\xFF\0a\0\r\0\n\0b\0\r\0\n", 14);
        QTest::newRow("utf16 odd byte kept at the very end") << QByteArray("\xFF\xFE"
                                                                           "a\0\n\0b",
                                                                           7)
                                                             << QByteArray("windows-1252") << QStringList{"a"}
                                                             << QByteArray("\xFF\xFE"
                                                                           "a\0\r\0\n\0b",
                                                                           9);
        // Only the mark at the start of the file is taken off: one at the
        // start of a line is text, also when no text came before it.
        QTest::newRow("second utf8 mark is text")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "a\n\xEF\xBB\xBF"
                          "b")
            << QByteArray("windows-1252") << QStringList{QStringLiteral("\uFEFFa"), QStringLiteral("\uFEFFb")}
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "a\r\n\xEF\xBB\xBF"
                          "b\r\n");
        QTest::newRow("second utf16 mark after an empty line is text")
            << QByteArray("\xFF\xFE\n\0\xFF\xFE", 6) << QByteArray("windows-1252")
            << QStringList{QString(), QStringLiteral("\uFEFF")} << QByteArray("\xFF\xFE\r\0\n\0\xFF\xFE\r\0\n\0", 12);
        QTest::newRow("utf8 without mark reads as ansi")
            << QByteArray("\xC3\xA9") << QByteArray("windows-1252") << QStringList{QStringLiteral("Ã©")}
            << QByteArray("\xC3\xA9\r\n");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, codePage);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, saved);
        const LineList list = LineList::fromBytes(input, codePage);
        QCOMPARE(list.lines(), lines);
        QCOMPARE(list.toBytes(), saved);
    }

    // Every byte value survives a save untouched under the 8-bit code pages,
    // also bytes that the code page cannot map, and a changed line is
    // re-encoded without disturbing its neighbours.
    void allByteValuesSurvive_data()
    {
        QTest::addColumn<QByteArray>("codePage");
        QTest::newRow("windows-1252") << QByteArray("windows-1252");
        QTest::newRow("windows-1251") << QByteArray("windows-1251");
    }
    void allByteValuesSurvive()
    {
        QFETCH(QByteArray, codePage);
        QByteArray bytes;
        for (int b = 0; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                bytes += char(b);
        }
        const QByteArray file = "first\r\n" + bytes + "\r\nlast\r\n";
        LineList list = LineList::fromBytes(file, codePage);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.toBytes(), file);
        list.setLine(0, QStringLiteral("changed"));
        list.setLine(2, QStringLiteral("last")); // same text: stays as read
        QCOMPARE(list.toBytes(), "changed\r\n" + bytes + "\r\nlast\r\n");
    }

    // A changed line does not change how the lines after it read.
    void changingALineKeepsTheOthers()
    {
        LineList list = LineList::fromBytes(QByteArray("\xFF\xFE\n\0\xFF\xFE", 6));
        list.setLine(0, QStringLiteral("changed"));
        const LineList reread = LineList::fromBytes(list.toBytes());
        QCOMPARE(reread.lines(), (QStringList{QStringLiteral("changed"), QStringLiteral("\uFEFF")}));
    }

    void changedLineUsesFileEncoding()
    {
        LineList list = LineList::fromBytes(QByteArray("\xFF\xFE"
                                                       "a\0",
                                                       4));
        list.setLine(0, QStringLiteral("é"));
        QCOMPARE(list.toBytes(), QByteArray("\xFF\xFE\xE9\0\r\0\n\0", 8));
        LineList ansi = LineList::fromBytes("x\n", "windows-1251");
        ansi.setLine(0, QStringLiteral("Да"));
        QCOMPARE(ansi.toBytes(), QByteArray("\xc4\xe0\r\n"));
    }

    // Replacing the whole text keeps the bytes of lines that come back equal.
    void setTextKeepsUnchangedLines()
    {
        const QByteArray file("\x81 keep\nEnding x\n", 16);
        LineList list = LineList::fromBytes(file, "windows-1252");
        QString text = list.text();
        text.replace(QStringLiteral("Ending"), QStringLiteral("#Ending"));
        list.setText(text);
        QCOMPARE(list.toBytes(), QByteArray("\x81 keep\r\n#Ending x\r\n"));
    }

    void loadAndSaveFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.cfg"));
        writeFile(path, "one\ntwo");
        LineList list = LineList::load(path);
        list.setLine(1, QStringLiteral("2"));
        list.save(path);
        QCOMPARE(readFile(path), QByteArray("one\r\n2\r\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.cfg"});
    }

    void loadErrorsNameTheFile_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing") << false;
        QTest::newRow("folder") << true;
    }
    void loadErrorsNameTheFile()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orrerium.cfg"));
        if (folder)
            QDir().mkpath(path);
        try {
            LineList::load(path);
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        }
    }

    // The streamed swap writes exactly what the line list writes, and the
    // streamed search finds a marker exactly where the line list has it,
    // whatever the file holds and wherever the windows cut it.
    void streamedReplaceMatchesLineList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("codePage");

        const QByteArray cp1252("windows-1252");
        const QByteArray bomLE("\xFF\xFE"), bomBE("\xFE\xFF");
        const QByteArray longLine = QByteArray(300, 'x') + "Visible false" + QByteArray(300, 'y') + "\r\n";
        QTest::newRow("many objects, CR LF") << manyObjects() << cp1252;
        QTest::newRow("many objects, LF") << QByteArray(manyObjects()).replace("\r\n", "\n") << cp1252;
        QTest::newRow("lone CR and LF mixed, no final break")
            << QByteArray("a\rVisible false\nb\n\r\n\rVisible true\r\r\nVisible false") << cp1252;
        QTest::newRow("line longer than a window") << "head\r\n" + longLine + longLine + "tail" << cp1252;
        QTest::newRow("markers side by side") << QByteArray("Visible falseVisible false\r\nVisible fals\r\n") << cp1252;
        QTest::newRow("empty file") << QByteArray() << cp1252;
        QTest::newRow("only line breaks") << QByteArray("\r\n\n\r\r") << cp1252;
        QTest::newRow("cp1252 non-ASCII changed line") << QByteArray("Caf\xE9 Visible false \x81\r\nx\r\n") << cp1252;
        QTest::newRow("cp1251 non-ASCII lines")
            << QByteArray("\xcf\xf0 Visible true\n\xcf Visible false\n") << QByteArray("windows-1251");
        QTest::newRow("utf8 non-ASCII changed line")
            << QByteArray("\xEF\xBB\xBF# B\xC3\xA9lt\r\nB\xC3\xA9lt Visible false\r\n") << cp1252;
        QTest::newRow("utf8 invalid bytes, changed and not")
            << QByteArray("\xEF\xBB\xBF\xFF\xFE\r\n\xC3 Visible false \xFF\r\n\xE2\x82 Visible true\r\n") << cp1252;
        QTest::newRow("utf8 overlong V is no marker")
            << QByteArray("\xEF\xBB\xBF\xC1\x96isible false\r\n Visible false\xC0\r\n") << cp1252;
        QTest::newRow("utf8 marks inside lines") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFVisible false\r\n\xEF\xBB\xBF"
                                                               "a\r\n")
                                                 << cp1252;
        QTest::newRow("only a utf8 mark") << QByteArray("\xEF\xBB\xBF") << cp1252;
        QTest::newRow("utf16le objects") << bomLE + utf16(QString::fromLatin1(manyObjects()), false) << cp1252;
        QTest::newRow("utf16be non-ASCII, LF")
            << bomBE + utf16(QStringLiteral("Пояс Visible false\nVisible true\n"), true) << cp1252;
        QTest::newRow("utf16le odd byte")
            << bomLE + utf16(QStringLiteral("Visible false\r\nVisible false"), false) + "V" << cp1252;
        QTest::newRow("utf16le marker bytes out of step")
            << bomLE + "A" + utf16(QStringLiteral("Visible false\n"), false) + "B" << cp1252;
        QTest::newRow("only a utf16 mark and an odd byte") << bomBE + "x" << cp1252;
        // A double-byte code page may hide the marker's bytes inside its
        // characters ("\x83V" is one character).
        // Runs long enough for the writer to copy them from the file itself.
        const QByteArray longRun = QByteArray(100 << 10, 'r') + "\r\n";
        QTest::newRow("long unchanged runs around a change")
            << longRun + longRun + "\tVisible false\r\n" + longRun + "end" << cp1252;
        QTest::newRow("long unchanged runs, LF")
            << QByteArray(longRun + "Visible true\n" + longRun).replace("\r\n", "\n") << cp1252;
        // Lone breaks deep in runs of CR LF lines, on either side of where
        // the check for lone line breaks works in blocks.
        QByteArray crlfLines;
        while (crlfLines.size() < 9000)
            crlfLines += "abcdef\r\n";
        for (const int at : {63, 64, 127, 4159, 4160, 8191}) {
            QByteArray lone = crlfLines;
            lone.insert(at, at % 2 ? '\n' : '\r');
            QTest::newRow(qPrintable(QStringLiteral("lone break at %1 of a run").arg(at)))
                << lone + "Visible false\r\n" + lone << cp1252;
        }
        // A byte above 0x7F in a changed line of CR LF lines, on either side
        // of where the check for plain ASCII works in blocks: the line is
        // decoded (an invalid UTF-8 byte is written as U+FFFD), not swapped
        // as bytes.
        for (const int at : {63, 64, 4159, 4160}) {
            QTest::newRow(qPrintable(QStringLiteral("high byte at %1 of a run").arg(at)))
                << "\xEF\xBB\xBF" + QByteArray(at - 14, 'a') + "Visible false \xFF\r\n" + crlfLines << cp1252;
        }
        QTest::newRow("shift-jis") << QByteArray("\x83Visible false\r\nVisible false\r\n") << QByteArray("Shift_JIS");
    }
    void streamedReplaceMatchesLineList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, codePage);
        setAnsiCodePageName(codePage);
        const auto restore = qScopeGuard([] { setAnsiCodePageName({}); });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Asteroid_Belt.ssc"));
        writeFile(path, content);

        for (const bool on : {true, false}) {
            const QString from = on ? QStringLiteral("Visible false") : QStringLiteral("Visible true");
            const QString to = on ? QStringLiteral("Visible true") : QStringLiteral("Visible false");
            LineList list = LineList::fromBytes(content, codePage);
            for (qsizetype i = 0; i < list.count(); ++i) {
                QString line = list.line(i);
                list.setLine(i, line.replace(from, to));
            }
            const QByteArray expected = list.toBytes();
            const LineList original = LineList::fromBytes(content, codePage);
            bool holds = false;
            for (qsizetype i = 0; i < original.count() && !holds; ++i)
                holds = original.line(i).contains(from);
            for (const qsizetype window : {4, 7, 64, 1 << 20}) {
                QVERIFY2(linesContain(path, from, window) == holds,
                         qPrintable(QStringLiteral("look for %1, window %2").arg(from).arg(window)));
                QByteArray streamed, piece;
                {
                    // Gone before the write below: Windows cannot replace a
                    // file that is still open.
                    const Producer produce = replaceInLines(path, from, to, window);
                    for (bool last = false; !last;) {
                        piece.clear();
                        last = produce(piece);
                        streamed += piece;
                    }
                }
                QVERIFY2(streamed == expected,
                         qPrintable(QStringLiteral("switch %1, window %2:\n%3\n%4")
                                        .arg(on)
                                        .arg(window)
                                        .arg(QString::fromLatin1(streamed.toHex(' ')),
                                             QString::fromLatin1(expected.toHex(' ')))));
                // Written to the file itself: unchanged runs copied from it,
                // and a file the swap leaves as it was not written at all.
                QCOMPARE(writeFileAtomically(path, replaceInLines(path, from, to, window)), expected != content);
                QVERIFY2(readWholeFile(path) == expected,
                         qPrintable(QStringLiteral("written, switch %1, window %2").arg(on).arg(window)));
                writeFile(path, content);
            }
        }
    }

    // A save that cannot complete leaves the old file whole. As root,
    // permissions do not stop a write, so a folder stands where the
    // temporary file or the target must go.
    void failedSaveLeavesOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orrerium.cfg"));
        const QByteArray old("old\r\ncontent\r\n");
        writeFile(path, old);
        LineList list = LineList::load(path);
        list.setLine(0, QStringLiteral("new"));

        // The target's folder is replaced by a file: nothing can be created there.
        const QString blocked = dir.filePath(QStringLiteral("sub/orrerium.cfg"));
        writeFile(dir.filePath(QStringLiteral("sub")), "a file, not a folder");
        QVERIFY_THROWS_EXCEPTION(FileError, list.save(blocked));

        // The target itself is a folder.
        QDir().mkpath(dir.filePath(QStringLiteral("folder.cfg")));
        try {
            list.save(dir.filePath(QStringLiteral("folder.cfg")));
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY(e.message().contains(QStringLiteral("folder.cfg")));
        }
        QCOMPARE(readFile(path), old);
    }

    // A catalogue large enough to be made on a second thread while it is
    // written: whichever file call fails, on either thread, the swap throws
    // FileError, the old file stays whole and no temporary file is left;
    // then the swap succeeds.
    void largeSwapFailsWholeAtEveryCall()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Asteroid_Belt.ssc"));
        QByteArray content;
        while (content.size() < (9 << 20))
            content += manyObjects();
        writeFile(path, content);
        const QByteArray expected = QByteArray(content).replace("Visible false", "Visible true");
        const auto swap = [&] {
            return writeFileAtomically(
                path, replaceInLines(path, QStringLiteral("Visible false"), QStringLiteral("Visible true")));
        };
        const auto restore = qScopeGuard([] { faults::disarm(); });
        faults::arm(-1, 0);
        QVERIFY(swap());
        const qint64 calls = faults::calls();
        QVERIFY2(calls > 40, qPrintable(QString::number(calls))); // reads and writes of many windows
        qInfo("%lld file calls", calls);
        writeFile(path, content);
        for (qint64 n = 1; n <= calls; ++n) {
            faults::arm(n, EIO);
            QVERIFY_THROWS_EXCEPTION(FileError, swap());
            faults::disarm();
            QVERIFY2(readFile(path) == content, qPrintable(QStringLiteral("call %1").arg(n)));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("Asteroid_Belt.ssc")});
        }
        QVERIFY(swap());
        QVERIFY(readFile(path) == expected);
    }
};

QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
