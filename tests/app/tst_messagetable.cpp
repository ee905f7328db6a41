// The message table: every floor's texts from the language file, with their
// affixes, English where the file has none, counted in the language's forms.
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include "files/formats/languagefile.h"
#include "model/messagetable.h"
#include "support/everytext.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;

// Checks what a message table answers once it is filled from a language file. The data-driven
// tests build a LanguageFile from bytes in memory, fill a fresh MessageTable with it and compare
// what lookUp or counted returns, so no state passes from one case to the next. The last two tests
// lean on testsupport::everyText(): one looks up each text in it, the other scans the source tree
// so that this list cannot fall behind the declarations. The macro lets a pointer to a TextKey
// travel through a QTest data column.
Q_DECLARE_METATYPE(const ocm::files::TextKey *)

class TestMessageTable : public QObject
{
    Q_OBJECT

private slots:
    void messageTable_data()
    {
        QTest::addColumn<QByteArray>("file");
        // QTest checks each value against the type of its column, so the rows cast the address of
        // their constant to exactly this pointer type.
        QTest::addColumn<const TextKey *>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("outdated default")
            << QByteArray() << static_cast<const TextKey *>(&app::texts::Outdated) << " (outdated)";
        QTest::newRow("extras dir default") << QByteArray() << static_cast<const TextKey *>(&app::texts::ExtrasDir)
                                            << "Choose folder with the addons for Orrerium:";
        QTest::newRow("extras dir translated keeps colon")
            << QByteArray("[Strings]\nExtrasDir=Ordner\n") << static_cast<const TextKey *>(&app::texts::ExtrasDir)
            << "Ordner:";
        // The file holds only the bare word; the nine spaces are an affix the table adds, so a
        // translator cannot lose them.
        QTest::newRow("notice always after nine spaces")
            << QByteArray("[Strings]\nLKT2Notice=Hinweis\n")
            << static_cast<const TextKey *>(&widgets::texts::LimitedLuaTools) << "         Hinweis";
        QTest::newRow("message 6") << QByteArray() << static_cast<const TextKey *>(&model::texts::Saved)
                                   << "Settings were saved successfully!";
        QTest::newRow("message 11") << QByteArray() << static_cast<const TextKey *>(&model::texts::UpdateAvailable)
                                    << "Available Update for Orrerium Config Manager. Open download page in your "
                                       "browser?";
        // A key that is present but empty counts as translated: the result is "", not the English
        // default that an absent key gives.
        QTest::newRow("empty translation stays empty")
            << QByteArray("[Messages]\nMessage2=\n") << static_cast<const TextKey *>(&model::texts::InvalidValue) << "";
    }
    void messageTable()
    {
        QFETCH(QByteArray, file);
        QFETCH(const TextKey *, text);
        QFETCH(QString, expected);
        MessageTable table;
        table.fill(LanguageFile::fromBytes(file, "windows-1252"));
        QCOMPARE(table.lookUp(*text), expected);
    }

    void countedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("expected");
        // Numbers around the borders of the Slavic rule: 11, 12, 14, 111 and 112 end like 1, 2 and
        // 4 but must not take their forms, while 21, 22 and 101 do.
        const QList<int> numbers{0, 1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112, 1001};
        QTest::newRow("English defaults")
            << "English" << QByteArray() << numbers
            << QStringList{"0 files",  "1 file",    "2 files",   "4 files",   "5 files",
                           "11 files", "12 files",  "14 files",  "21 files",  "22 files",
                           "25 files", "101 files", "111 files", "112 files", "1001 files"};
        // Zero takes the second form, as does 21: only 1 itself is singular here.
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
        // The English rule tells two forms apart, so 3 takes the second, "3 a", and the third is
        // not used.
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
        // The plural rule comes from the language's name, not from the file, so the same bytes can
        // be counted differently.
        table.fill(LanguageFile::fromBytes(file, "windows-1252"), pluralRule(language));
        QStringList counted;
        for (const int n : numbers)
            counted << table.counted(app::texts::UndoFiles, n);
        QCOMPARE(counted, expected);
    }

    void everyTextHasItsDefault()
    {
        MessageTable table;
        // With an empty language file, whatever lookUp returns can only come from the built-in
        // defaults.
        table.fill(LanguageFile());
        for (const TextKey *text : testsupport::everyText())
            QVERIFY2(!table.lookUp(*text).isEmpty(), text->key);
    }

    // Every text constant of the sources is declared in a floor's texts.h
    // and named in its list there, so that the check of the shipped
    // language files goes through it.
    void everyTextListed()
    {
        // Capture 1 is the constant's name. A declaration spelt in another way is not matched,
        // which the count at the end then shows if the constant is listed.
        const QRegularExpression declared(
            QStringLiteral(R"(constexpr\s+(?:files::)?(?:Text<\d+>|CountedText|QtText)\s+(\w+)\s*\{)"));
        int found = 0;
        QDirIterator sources(QStringLiteral(OCM_SOURCE_DIR), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                             QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            // This is -1 in a file without a list, and a declaration found there fails below.
            const qsizetype list = source.indexOf(QLatin1String("*all[] = {"));
            for (const QRegularExpressionMatch &m : declared.globalMatch(source)) {
                const QString where = file.fileName() + QLatin1Char(' ') + m.captured(1);
                QVERIFY2(file.fileName().endsWith(QLatin1String("/texts.h")), qPrintable(where));
                // The search starts at the list, so a mention further up does not count. The comma
                // ends the name, which keeps "&Undo" from matching "&UndoFiles,"; the last entry
                // of a list therefore needs its comma too.
                QVERIFY2(list >= 0 && source.indexOf(QLatin1Char('&') + m.captured(1) + QLatin1Char(','), list) > 0,
                         qPrintable(where + QStringLiteral(" is not in the list")));
                ++found;
            }
        }
        // Equal counts catch a list that everyText() leaves out and an entry that is listed twice.
        QCOMPARE(found, int(testsupport::everyText().size()));
    }
};

QTEST_GUILESS_MAIN(TestMessageTable)
#include "tst_messagetable.moc"
