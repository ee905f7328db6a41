/*
 * Checks conversion between Unicode text and the bytes of Windows code pages, table by table. One
 * test takes a code page number, turns it into a name, builds a converter from that name and sends
 * a sample through it in both directions. The other starts from names and encodes text that the
 * page holds only in part, comparing the bytes and the converter's report of loss. Each row builds
 * its own converter, so no loss reported in one row carries over to the next.
 */
#include <QtTest>

#include "files/text/codepageconverter.h"
#include "files/text/systemlocale.h"

using namespace ocm::files;

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds; a
// failed check ends only the current row.
class TstCodePages : public QObject
{
    Q_OBJECT

private slots:
    // Every ANSI code page Windows reports gets a name the decoder knows, which
    // decodes that page's own characters; where a language maps to the page on
    // other systems, both give the same name.
    void codePageNames_data()
    {
        // The type of each value in a row must match its column, hence the u suffix on the numbers
        // and the explicit QByteArray: a bare literal would be stored as a QString.
        QTest::addColumn<uint>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // AnyLanguage marks a row without a language to compare; the test then skips the lookup by
        // language.
        QTest::addColumn<QLocale::Language>("language");

        QTest::newRow("874 Thai") << 874u << QByteArray("\xA1") << QStringLiteral("\u0E01") << QLocale::Thai;
        QTest::newRow("932 Japanese") << 932u << QByteArray("\x82\xA0") << QStringLiteral("\u3042")
                                      << QLocale::Japanese;
        QTest::newRow("936 Simplified Chinese")
            << 936u << QByteArray("\xC4\xE3") << QStringLiteral("\u4F60") << QLocale::Chinese;
        QTest::newRow("949 Korean") << 949u << QByteArray("\xB0\xA1") << QStringLiteral("\uAC00") << QLocale::Korean;
        // The same character as in the 936 row under other bytes, A7 41 instead of C4 E3, so
        // mixing up the two Chinese pages fails both rows.
        QTest::newRow("950 Traditional Chinese")
            << 950u << QByteArray("\xA7\x41") << QStringLiteral("\u4F60") << QLocale::AnyLanguage;
        QTest::newRow("1250 Central European")
            << 1250u << QByteArray("\x8A") << QStringLiteral("\u0160") << QLocale::Czech;
        QTest::newRow("1251 Cyrillic") << 1251u << QByteArray("\xC0") << QStringLiteral("\u0410") << QLocale::Russian;
        QTest::newRow("1252 Western") << 1252u << QByteArray("\x80") << QStringLiteral("\u20AC") << QLocale::German;
        QTest::newRow("1253 Greek") << 1253u << QByteArray("\xC1") << QStringLiteral("\u0391") << QLocale::Greek;
        QTest::newRow("1254 Turkish") << 1254u << QByteArray("\xD0") << QStringLiteral("\u011E") << QLocale::Turkish;
        QTest::newRow("1255 Hebrew") << 1255u << QByteArray("\xE0") << QStringLiteral("\u05D0") << QLocale::Hebrew;
        QTest::newRow("1256 Arabic") << 1256u << QByteArray("\xC7") << QStringLiteral("\u0627") << QLocale::Arabic;
        // Byte C0 also stands in the 1251 row, where it is U+0410.
        QTest::newRow("1257 Baltic") << 1257u << QByteArray("\xC0") << QStringLiteral("\u0104") << QLocale::Lithuanian;
        QTest::newRow("1258 Vietnamese") << 1258u << QByteArray("\xC3") << QStringLiteral("\u0102")
                                         << QLocale::Vietnamese;
        QTest::newRow("65001 UTF-8") << 65001u << QByteArray("\xE2\x82\xAC") << QStringLiteral("\u20AC")
                                     << QLocale::AnyLanguage;
    }

    void codePageNames()
    {
        QFETCH(uint, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QLocale::Language, language);

        const QByteArray name = codePageNameFor(codePage);
        CodePageConverter page(name);
        QVERIFY2(page.isValid(), name.constData());
        QCOMPARE(page.decode(bytes), text);
        // Encoding must give back the very bytes that were decoded.
        QCOMPARE(page.encode(text), bytes);
        QVERIFY(!page.lostCharacters());
        if (language != QLocale::AnyLanguage)
            QCOMPARE(ansiCodePageFor(language), name);
    }

    // A character the code page lacks is written as '?' on every system,
    // whatever the converter's own replacement (one for each UTF-16 unit, as
    // Windows writes them), and is reported as lost; the characters around it
    // keep their bytes.
    void lostCharactersBecomeQuestionMarks_data()
    {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        const QString mixed = QStringLiteral("a\u00e9\u0416\U0001F600z");
        QTest::newRow("1251") << QByteArray("windows-1251") << mixed << QByteArray("a?\xC6??z");
        QTest::newRow("1252") << QByteArray("windows-1252") << mixed << QByteArray("a\xE9???z");
        QTest::newRow("932") << QByteArray("windows-932") << mixed << QByteArray("a?\x84\x47??z");
        QTest::newRow("874") << QByteArray("windows-874") << mixed << QByteArray("a????z");
    }

    void lostCharactersBecomeQuestionMarks()
    {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        CodePageConverter page(codePage);
        QVERIFY(page.isValid());
        // Encoding plain text first shows that the loss reported further down comes from the mixed
        // text.
        QCOMPARE(page.encode(u"plain"), QByteArray("plain"));
        QVERIFY(!page.lostCharacters());
        QCOMPARE(page.encode(text), bytes);
        QVERIFY(page.lostCharacters());
        // The next line is encoded as it stands.
        QCOMPARE(page.encode(u"plain"), QByteArray("plain"));
    }
};

QTEST_GUILESS_MAIN(TstCodePages)
#include "tst_codepages.moc"
