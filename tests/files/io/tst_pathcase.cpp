// Names below a folder found as Windows finds them, on a case-sensitive
// temporary folder: the exact name first, else the entries that match
// ignoring case, the first of them in sorted order.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "files/io/pathcase.h"
#include "support/sample.h"

using namespace ocm;
using namespace ocm::testsupport;

class TestPathCase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolves_data();
    void resolves();
    void baseWithoutSeparator();
    void scanRemembersOnlyWhileItLives();
};

void TestPathCase::initTestCase()
{
    // These tests need a case-sensitive file system.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("a")), "x");
    if (QFileInfo::exists(dir.filePath(QStringLiteral("A"))))
        QSKIP("the temporary folder ignores the case of names");
}

void TestPathCase::resolves_data()
{
    QTest::addColumn<QStringList>("entries"); // created in this order; folders end with "/"
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact name") << QStringList{"extras/"} << "extras"
                                << "extras";
    QTest::newRow("other case") << QStringList{"Extras/"} << "extras"
                                << "Extras";
    QTest::newRow("every component") << QStringList{"Extras/Lua_Tools/CONFIG.LUA"} << "extras/lua_tools/config.lua"
                                     << "Extras/Lua_Tools/CONFIG.LUA";
    QTest::newRow("exact wins over others") << QStringList{"EXTRAS/", "Extras/", "extras/", "eXtras/"} << "extras"
                                            << "extras";
    QTest::newRow("exact path wins over others in every component")
        << QStringList{"EXTRAS/FOO/X", "Extras/foo/x", "extras/foo/x"} << "extras/foo/x"
        << "extras/foo/x";
    QTest::newRow("first in sorted order") << QStringList{"extraS/", "Extras/", "EXTRAS/"} << "extras"
                                           << "EXTRAS";
    QTest::newRow("sorted order whatever the creation order")
        << QStringList{"EXTRAS/", "Extras/", "extraS/"} << "extras"
        << "EXTRAS";
    QTest::newRow("missing keeps own spelling below") << QStringList{"Extras/"} << "extras/New/sub/File.txt"
                                                      << "Extras/New/sub/File.txt";
    QTest::newRow("missing at the top") << QStringList{"Temp/"} << "temp2/x"
                                        << "temp2/x";
    QTest::newRow("files match too") << QStringList{"Orrerium.cfg"} << "orrerium.cfg"
                                     << "Orrerium.cfg";
    QTest::newRow("trailing separator kept") << QStringList{"Extras/Foo/"} << "extras/foo/"
                                             << "Extras/Foo/";
    QTest::newRow("doubled separator kept") << QStringList{"Extras/Foo/ADDS/x"} << "extras/foo//adds/x"
                                            << "Extras/Foo//ADDS/x";
    QTest::newRow("dot and dot-dot kept") << QStringList{"Extras/Foo/", "Temp/"} << "extras/./foo/../../temp"
                                          << "Extras/./Foo/../../Temp";
    QTest::newRow("nothing below a file") << QStringList{"Notes.txt"} << "notes.txt/x"
                                          << "Notes.txt/x";
    QTest::newRow("empty relative") << QStringList{"Extras/"} << ""
                                    << "";
}

void TestPathCase::resolves()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = tmp.path() + QLatin1Char('/');
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(base + entry));
        else
            writeFile(base + entry, "x");
    }
    QCOMPARE(files::resolvePath(base, relative), base + expected);
    // The same answer every time.
    QCOMPARE(files::resolvePath(base, relative), base + expected);
}

void TestPathCase::baseWithoutSeparator()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("Temp")));
    QCOMPARE(files::resolvePath(tmp.path(), QStringLiteral("temp")), tmp.path() + QStringLiteral("/Temp"));
}

// A load resolves dozens of paths below the same folders; inside a scan each
// folder is looked at once, and what was found is forgotten when the
// outermost scan ends, so a later call sees the folder as it is then.
void TestPathCase::scanRemembersOnlyWhileItLives()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = tmp.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(base + QStringLiteral("Extras/Foo")));
    {
        const files::PathScan outer;
        QCOMPARE(files::resolvePath(base, QStringLiteral("extras/foo")), base + QStringLiteral("Extras/Foo"));
        QVERIFY(QDir().rename(base + QStringLiteral("Extras"), base + QStringLiteral("EXTRAS")));
        {
            const files::PathScan inner;
            QCOMPARE(files::resolvePath(base, QStringLiteral("extras/foo")), base + QStringLiteral("Extras/Foo"));
        }
        // Still inside the outer scan: the folder is not looked at again.
        QCOMPARE(files::resolvePath(base, QStringLiteral("extras")), base + QStringLiteral("Extras"));
    }
    QCOMPARE(files::resolvePath(base, QStringLiteral("extras/foo")), base + QStringLiteral("EXTRAS/Foo"));
}

QTEST_GUILESS_MAIN(TestPathCase)
#include "tst_pathcase.moc"
