/*
 * Feeds in-memory language files to LanguageFile and checks the text that comes back for a section
 * and key, or the caller's fallback. Qt Test calls readString once for each row that
 * readString_data adds, so parsing rules are covered by rows and not by separate methods. The
 * other two slots check decoding by a named code page and the dialog filter text when no language
 * file is loaded.
 */
#include <QtTest>

#include "files/formats/languagefile.h"
#include "widgets/captions.h"

using namespace ocm::files;
using namespace ocm::widgets;

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void readString_data()
    {
        // Every row must stream its values in this column order; readString fetches them by these
        // names.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Must equal the fallback literal in readString. A row that expects it says that the key
        // is not found.
        const QString def = QStringLiteral("<default>");
        QTest::newRow("plain") << QByteArray("[Main]\r\nLabel1=Hello\r\n") << "Main"
                               << "Label1"
                               << "Hello";
        QTest::newRow("case-insensitive names, trimmed key and value")
            << QByteArray("[ main ]\n  label1  =  Hello world  \n") << "Main"
            << "LABEL1"
            << "Hello world";
        QTest::newRow("tabs and control characters trimmed") << QByteArray("\t[Main]\t\n\tLabel1\t=\tX\t\n") << "Main"
                                                             << "Label1"
                                                             << "X";
        // The last line has no line end, so this also checks that the end of the data closes a
        // value.
        QTest::newRow("lone CR line ends") << QByteArray("[Main]\rA=1\rB=2") << "Main"
                                           << "B"
                                           << "2";
        QTest::newRow("quotes kept") << QByteArray("[Main]\nA=\"quoted\"\n") << "Main"
                                     << "A"
                                     << "\"quoted\"";
        // The split is at the first equals sign: key A, value x=y.
        QTest::newRow("value with equals sign") << QByteArray("[Main]\nA=x=y\n") << "Main"
                                                << "A"
                                                << "x=y";
        QTest::newRow("empty value is not the default") << QByteArray("[Main]\nA=\n") << "Main"
                                                        << "A"
                                                        << "";
        QTest::newRow("first key wins") << QByteArray("[Main]\nA=1\nA=2\n") << "Main"
                                        << "A"
                                        << "1";
        // B stands only in the second [Main], so the fallback shows that sections of the same name
        // are not merged.
        QTest::newRow("first section wins") << QByteArray("[Main]\nA=1\n[Main]\nB=2\n") << "Main"
                                            << "B" << def;
        QTest::newRow("comment line") << QByteArray("[Main]\n;A=1\n") << "Main"
                                      << "A" << def;
        QTest::newRow("before first section") << QByteArray("A=1\n[Main]\n") << "Main"
                                              << "A" << def;
        QTest::newRow("line without equals") << QByteArray("[Main]\nA\n") << "Main"
                                             << "A" << def;
        QTest::newRow("other section") << QByteArray("[Other]\nA=1\n") << "Main"
                                       << "A" << def;
        QTest::newRow("empty file") << QByteArray() << "Main"
                                    << "A" << def;
        // The data starts with a zero byte, so the length is needed: without it QByteArray would
        // stop there and be empty.
        QTest::newRow("binary garbage") << QByteArray("\0\xff[\x01]\n=\n[", 10) << "Main"
                                        << "A" << def;
        // The bytes D0 94 are U+0414 in UTF-8. readString passes windows-1252, which would give
        // two characters, so the mark must win over the code page.
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF[Main]\nA=\xD0\x94\n") << "Main"
                                    << "A" << QStringLiteral("Д");
        // Two mark bytes and seven two-byte units make 16; the last unit, 14 04, is U+0414 with
        // its low byte first.
        QTest::newRow("utf-16le mark") << QByteArray("\xFF\xFE[\0M\0]\0\n\0A\0=\0\x14\x04", 16) << "M"
                                       << "A" << QStringLiteral("Д");
        QTest::newRow("utf-16be mark") << QByteArray("\xFE\xFF\0[\0M\0]\0\n\0A\0=\x04\x14", 16) << "M"
                                       << "A" << QStringLiteral("Д");
    }
    void readString()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const LanguageFile lang = LanguageFile::fromBytes(file, "windows-1252");
        QCOMPARE(lang.readString(section, key, QStringLiteral("<default>")), expected);
    }

    // A Russian file in windows-1251 without a mark reads as Cyrillic on a
    // Russian system.
    void ansiCodePage()
    {
        // One byte is one letter here: C3 is Г in windows-1251 but Ã in windows-1252.
        const LanguageFile lang =
            LanguageFile::fromBytes("[Main]\nMainTab=\xc3\xeb\xe0\xe2\xed\xe0\xff\n", "windows-1251");
        QCOMPARE(lang.readString("Main", "MainTab", {}), QStringLiteral("Главная"));
    }

    void dialogFilter()
    {
        // The qualified name is needed because this slot hides the function of the same name.
        QCOMPARE(ocm::widgets::dialogFilter(LanguageFile()), QStringLiteral("Configuration files (*.cfg)"));
    }
};

// Creates no GUI application, so the tests run without a display but must not create widgets.
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
