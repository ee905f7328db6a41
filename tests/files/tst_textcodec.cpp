/*
 * Takes a table of Windows code page numbers and checks that the name codePageNameFor returns for
 * each is one QStringDecoder accepts, and that the decoder turns sample bytes of that page into
 * the expected text. A row may also carry a language; ansiCodePageFor must then return the very
 * same name, which keeps the lookup by number and the lookup by language in step.
 */
#include "files/textcodec.h"

#include <QStringDecoder>
#include <QtTest>

using namespace ocm::files;

class TstTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // Every ANSI code page Windows reports gets a name the decoder knows, which
    // decodes that page's own characters; where a language maps to the page on
    // other systems, both give the same name.
    void codePageNames_data()
    {
        QTest::addColumn<uint>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // AnyLanguage marks a row without a language to compare; the check then skips
        // ansiCodePageFor and tests the number alone.
        QTest::addColumn<QLocale::Language>("language");

        QTest::newRow("874 Thai") << 874u << QByteArray("\xA1") << QStringLiteral("\u0E01") << QLocale::Thai;
        QTest::newRow("932 Japanese") << 932u << QByteArray("\x82\xA0") << QStringLiteral("\u3042") << QLocale::Japanese;
        QTest::newRow("936 Simplified Chinese") << 936u << QByteArray("\xC4\xE3") << QStringLiteral("\u4F60") << QLocale::Chinese;
        QTest::newRow("949 Korean") << 949u << QByteArray("\xB0\xA1") << QStringLiteral("\uAC00") << QLocale::Korean;
        // Expects the same character as the 936 row from different bytes, so swapping the two
        // Chinese pages would fail. The second byte, 0x41, is an ASCII letter on its own but here
        // completes the pair.
        QTest::newRow("950 Traditional Chinese") << 950u << QByteArray("\xA7\x41") << QStringLiteral("\u4F60") << QLocale::AnyLanguage;
        QTest::newRow("1250 Central European") << 1250u << QByteArray("\x8A") << QStringLiteral("\u0160") << QLocale::Czech;
        QTest::newRow("1251 Cyrillic") << 1251u << QByteArray("\xC0") << QStringLiteral("\u0410") << QLocale::Russian;
        QTest::newRow("1252 Western") << 1252u << QByteArray("\x80") << QStringLiteral("\u20AC") << QLocale::German;
        QTest::newRow("1253 Greek") << 1253u << QByteArray("\xC1") << QStringLiteral("\u0391") << QLocale::Greek;
        QTest::newRow("1254 Turkish") << 1254u << QByteArray("\xD0") << QStringLiteral("\u011E") << QLocale::Turkish;
        QTest::newRow("1255 Hebrew") << 1255u << QByteArray("\xE0") << QStringLiteral("\u05D0") << QLocale::Hebrew;
        QTest::newRow("1256 Arabic") << 1256u << QByteArray("\xC7") << QStringLiteral("\u0627") << QLocale::Arabic;
        QTest::newRow("1257 Baltic") << 1257u << QByteArray("\xC0") << QStringLiteral("\u0104") << QLocale::Lithuanian;
        QTest::newRow("1258 Vietnamese") << 1258u << QByteArray("\xC3") << QStringLiteral("\u0102") << QLocale::Vietnamese;
        QTest::newRow("65001 UTF-8") << 65001u << QByteArray("\xE2\x82\xAC") << QStringLiteral("\u20AC") << QLocale::AnyLanguage;
    }

    void codePageNames()
    {
        QFETCH(uint, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QLocale::Language, language);

        const QByteArray name = codePageNameFor(codePage);
        QStringDecoder decoder(name.constData());
        QVERIFY2(decoder.isValid(), name.constData());
        // decode() returns a lazy object, and the conversion to QString does the decoding. The
        // error state is therefore asked for only after this line.
        QCOMPARE(QString(decoder.decode(bytes)), text);
        QVERIFY(!decoder.hasError());
        if (language != QLocale::AnyLanguage)
            QCOMPARE(ansiCodePageFor(language), name);
    }
};

QTEST_GUILESS_MAIN(TstTextCodec)
#include "tst_textcodec.moc"
