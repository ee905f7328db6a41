#include <QtTest>

#include "files/formats/languagefile.h"
#include "model/messagetable.h"
#include "widgets/captions.h"

using namespace ocm::model;
using namespace ocm::files;
using namespace ocm::widgets;

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void readString_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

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
        QTest::newRow("lone CR line ends") << QByteArray("[Main]\rA=1\rB=2") << "Main"
                                           << "B"
                                           << "2";
        QTest::newRow("quotes kept") << QByteArray("[Main]\nA=\"quoted\"\n") << "Main"
                                     << "A"
                                     << "\"quoted\"";
        QTest::newRow("value with equals sign") << QByteArray("[Main]\nA=x=y\n") << "Main"
                                                << "A"
                                                << "x=y";
        QTest::newRow("empty value is not the default") << QByteArray("[Main]\nA=\n") << "Main"
                                                        << "A"
                                                        << "";
        QTest::newRow("first key wins") << QByteArray("[Main]\nA=1\nA=2\n") << "Main"
                                        << "A"
                                        << "1";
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
        QTest::newRow("binary garbage") << QByteArray("\0\xff[\x01]\n=\n[", 10) << "Main"
                                        << "A" << def;
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF[Main]\nA=\xD0\x94\n") << "Main"
                                    << "A" << QStringLiteral("Д");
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
        const LanguageFile lang =
            LanguageFile::fromBytes("[Main]\nMainTab=\xc3\xeb\xe0\xe2\xed\xe0\xff\n", "windows-1251");
        QCOMPARE(lang.readString("Main", "MainTab", {}), QStringLiteral("Главная"));
    }

    void messageTable_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("outdated default") << QByteArray() << "Strings"
                                          << "Outdated"
                                          << " (outdated)";
        QTest::newRow("extras dir default") << QByteArray() << "Strings"
                                            << "ExtrasDir"
                                            << "Choose folder with the addons for Orrerium:";
        QTest::newRow("extras dir translated keeps colon") << QByteArray("[Strings]\nExtrasDir=Ordner\n") << "Strings"
                                                           << "ExtrasDir"
                                                           << "Ordner:";
        QTest::newRow("notice always after nine spaces") << QByteArray("[Strings]\nLKT2Notice=Hinweis\n") << "Strings"
                                                         << "LKT2Notice"
                                                         << "         Hinweis";
        QTest::newRow("message 6") << QByteArray() << "Messages"
                                   << "Message6"
                                   << "Settings were saved successfully!";
        QTest::newRow("message 11") << QByteArray() << "Messages"
                                    << "Message11"
                                    << "Available Update for Orrerium Config Manager. Open download page in your "
                                       "browser?";
        QTest::newRow("empty translation stays empty") << QByteArray("[Messages]\nMessage2=\n") << "Messages"
                                                       << "Message2"
                                                       << "";
    }
    void messageTable()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        MessageTable table;
        table.fill(LanguageFile::fromBytes(file, "windows-1252"));
        QCOMPARE(table.get(section, key), expected);
    }

    void countedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("expected");
        const QList<int> numbers{0, 1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112, 1001};
        QTest::newRow("English defaults")
            << "English" << QByteArray() << numbers
            << QStringList{"0 files",  "1 file",    "2 files",   "4 files",   "5 files",
                           "11 files", "12 files",  "14 files",  "21 files",  "22 files",
                           "25 files", "101 files", "111 files", "112 files", "1001 files"};
        QTest::newRow("German") << "German" << QByteArray("[Strings]\nUndoFiles=%n Datei|%n Dateien\n")
                                << QList<int>{0, 1, 2, 21}
                                << QStringList{"0 Dateien", "1 Datei", "2 Dateien", "21 Dateien"};
        // "f" one (1, 21, 101, 1001), "a" few (2-4, 22), "ov" many (0, 5-20, 25, 111-114).
        QTest::newRow("Russian") << "Russian" << QByteArray("[Strings]\nUndoFiles=%n f|%n a|%n ov\n") << numbers
                                 << QStringList{"0 ov", "1 f",  "2 a",   "4 a",   "5 ov",   "11 ov",  "12 ov", "14 ov",
                                                "21 f", "22 a", "25 ov", "101 f", "111 ov", "112 ov", "1001 f"};
        QTest::newRow("rule by name, any case") << "ukrainian" << QByteArray("[Strings]\nUndoFiles=%n f|%n a|%n ov\n")
                                                << QList<int>{1, 3, 7} << QStringList{"1 f", "3 a", "7 ov"};
        // Fewer forms than the rule has: the last one stands for the rest.
        QTest::newRow("two forms for three") << "Russian" << QByteArray("[Strings]\nUndoFiles=%n f|%n other\n")
                                             << QList<int>{1, 3, 7} << QStringList{"1 f", "3 other", "7 other"};
        QTest::newRow("one form") << "Russian" << QByteArray("[Strings]\nUndoFiles=files: %n\n") << QList<int>{1, 3}
                                  << QStringList{"files: 1", "files: 3"};
        QTest::newRow("language without a rule counts as English")
            << "Klingon" << QByteArray("[Strings]\nUndoFiles=%n f|%n a|%n ov\n") << QList<int>{1, 3}
            << QStringList{"1 f", "3 a"};
    }
    // A counted text takes the form its language's plural rule picks.
    void countedTexts()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, expected);
        MessageTable table;
        table.fill(LanguageFile::fromBytes(file, "windows-1252"), pluralRule(language));
        QStringList counted;
        for (const int n : numbers)
            counted << table.counted("UndoFiles", n);
        QCOMPARE(counted, expected);
    }

    void everyMessageHasItsDefault()
    {
        MessageTable table;
        table.fill(LanguageFile());
        for (int n = int(Message::NotInstalled); n <= int(Message::OtherCopySaving); ++n)
            QVERIFY2(!table.message(Message(n)).isEmpty(), qPrintable(QString::number(n)));
    }

    void dialogFilter()
    {
        QCOMPARE(ocm::widgets::dialogFilter(LanguageFile()), QStringLiteral("Configuration files (*.cfg)"));
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
