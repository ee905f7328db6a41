/*
 * Checks the facts read from a Windows program, its machine and its embedded manifest, and what
 * follows from them: the execution level it requests and whether it runs virtualized. Compiled
 * fixture programs give the real cases, and the tests that need them are skipped when the build
 * has none. One fixture is also cut at many lengths and read from bytes and from a file, which
 * must agree. The parsing of the level is tested apart, on manifests written out in the rows.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "files/formats/peimage.h"
#include "files/install/virtualstore.h"
#include "files/io/fileio.h"

using ocm::files::PeFacts;
using ocm::files::readPeFacts;
using ocm::files::requestedExecutionLevel;
using Machine = PeFacts::Machine;

// Lets the machine be a column of the test data.
Q_DECLARE_METATYPE(Machine)

namespace {

#ifdef OCM_PE_FIXTURES
// Both helpers exist only when the build defines OCM_PE_FIXTURES, and OCM_PE_SOURCES must then be
// defined too. The macros have to be string literals, since they are joined to the "/" at compile
// time.
QString fixture(const QString &name)
{
    return QStringLiteral(OCM_PE_FIXTURES "/") + name + QStringLiteral(".exe");
}

QByteArray manifestSource(const QString &name)
{
    // A source that cannot be opened gives an empty array, which shows up as a mismatch with the
    // manifest in the program.
    QFile f(QStringLiteral(OCM_PE_SOURCES "/") + name + QStringLiteral(".manifest"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
#endif

} // namespace

// What a Windows program says of itself, read from programs that MinGW-w64's
// compilers built for x86 and x86-64, with and without a manifest.
class TestPeImage : public QObject
{
    Q_OBJECT

private slots:
    void realPrograms_data();
    void realPrograms();
    void cutProgramsGiveWholeManifestOrNone();
    void notPrograms_data();
    void notPrograms();
    void executionLevels_data();
    void executionLevels();
};

void TestPeImage::realPrograms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<QString>("manifest"); // the source of its manifest, or none
    QTest::addColumn<QString>("level");
    // Virtualized is true only for x86 programs that request no level. A manifest alone does not
    // end it, as the nolevel row shows, and x86-64 programs are false in all three rows.
    QTest::addColumn<bool>("virtualized");
    QTest::newRow("x86, no manifest") << "i686-none" << Machine::X86 << ""
                                      << "" << true;
    QTest::newRow("x86, asInvoker") << "i686-asinvoker" << Machine::X86 << "asinvoker"
                                    << "asInvoker" << false;
    QTest::newRow("x86, manifest without level") << "i686-nolevel" << Machine::X86 << "nolevel"
                                                 << "" << true;
    QTest::newRow("x86-64, no manifest") << "x86_64-none" << Machine::X86_64 << ""
                                         << "" << false;
    QTest::newRow("x86-64, asInvoker") << "x86_64-asinvoker" << Machine::X86_64 << "asinvoker"
                                       << "asInvoker" << false;
    QTest::newRow("x86-64, manifest without level") << "x86_64-nolevel" << Machine::X86_64 << "nolevel"
                                                    << "" << false;
}

void TestPeImage::realPrograms()
{
#ifndef OCM_PE_FIXTURES
    QSKIP("MinGW-w64's compilers for x86 and x86-64 were not found when the tests were built");
#else
    QFETCH(QString, name);
    QFETCH(Machine, machine);
    QFETCH(QString, manifest);
    QFETCH(QString, level);
    QFETCH(bool, virtualized);

    const PeFacts facts = readPeFacts(fixture(name));
    QCOMPARE(facts.machine, machine);
    if (manifest.isEmpty()) {
        // No manifest must be nullopt, not an empty array.
        QVERIFY(!facts.manifest);
    } else {
        QVERIFY(facts.manifest);
        // Compared byte for byte with the source, so padding or a cut end would fail.
        QCOMPARE(*facts.manifest, manifestSource(manifest));
        QCOMPARE(requestedExecutionLevel(*facts.manifest), level);
    }
    QCOMPARE(ocm::files::runsVirtualized(facts), virtualized);
#endif
}

// A program cut short anywhere gives its whole manifest or none, never a
// part of it or bytes from outside the file; a file cut there, of which only
// the parts the reader looks at are read, the same.
void TestPeImage::cutProgramsGiveWholeManifestOrNone()
{
#ifndef OCM_PE_FIXTURES
    QSKIP("MinGW-w64's compilers for x86 and x86-64 were not found when the tests were built");
#else
    const QByteArray image = ocm::files::readWholeFile(fixture(QStringLiteral("i686-asinvoker")));
    const QByteArray whole = manifestSource(QStringLiteral("asinvoker"));
    // Makes sure that the loop gets past the byte-by-byte part.
    QVERIFY(image.size() > 0x400);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.exe"));
    // Every length up to 0x400, then steps of 61: 1023, 1024, 1085, 1146. As 61 is odd, the cuts
    // do not keep to one alignment.
    for (qsizetype length = 0; length <= image.size(); length += length < 0x400 ? 1 : 61) {
        const QByteArray cut(image.constData(), length); // a copy: a read past it leaves the buffer
        const PeFacts facts = readPeFacts(cut);
        if (facts.manifest && *facts.manifest != whole)
            QFAIL(qPrintable(QStringLiteral("length %1 gave part of the manifest").arg(length)));
        // A cut may leave the headers whole and lose the manifest, so X86 without a manifest is a
        // proper result; any other machine is not.
        if (facts.machine != Machine::X86 && facts.machine != Machine::NotAnImage)
            QFAIL(qPrintable(QStringLiteral("length %1 gave another machine").arg(length)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(cut) == cut.size());
        // Flushes the cut before the reader opens the path.
        file.close();
        const PeFacts onDisk = readPeFacts(path);
        // Comparing the optionals also catches a manifest present on one side only.
        if (onDisk.machine != facts.machine || onDisk.manifest != facts.manifest)
            QFAIL(qPrintable(QStringLiteral("length %1 read otherwise from the file").arg(length)));
    }
    // The steps of 61 may jump over the full length, so the whole program is read here. A missing
    // manifest becomes an empty array and fails the comparison instead of being dereferenced.
    QCOMPARE(readPeFacts(image).manifest.value_or(QByteArray()), whole);
#endif
}

void TestPeImage::notPrograms_data()
{
    QTest::addColumn<QString>("make"); // "file", "folder" or nothing
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << "" << QByteArray();
    QTest::newRow("folder") << "folder" << QByteArray();
    QTest::newRow("empty file") << "file" << QByteArray();
    QTest::newRow("text starting MZ") << "file" << QByteArray("MZ is how it starts, but this is text\r\n");
}

void TestPeImage::notPrograms()
{
    QFETCH(QString, make);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("orrerium.exe"));
    if (make == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("orrerium.exe")));
    } else if (make == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }
    // For a missing file nothing was made above and the path leads nowhere; the read still has to
    // return plain facts.
    const PeFacts facts = readPeFacts(path);
    QCOMPARE(facts.machine, Machine::NotAnImage);
    QVERIFY(!facts.manifest);
    // Not a program: nothing to virtualize.
    QVERIFY(!ocm::files::runsVirtualized(facts));
}

void TestPeImage::executionLevels_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("level");
    // trustInfo replaces the default namespace of the root for everything inside it, while the
    // next row reaches its namespace through a prefix. The level must be found both ways, so the
    // element cannot be matched by its written name alone.
    QTest::newRow("asm.v3, the default namespace")
        << QByteArray("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\"><trustInfo "
                      "xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>"
                      "<requestedExecutionLevel level=\"requireAdministrator\"/></requestedPrivileges></security>"
                      "</trustInfo></assembly>")
        << "requireAdministrator";
    QTest::newRow("asm.v2 with a prefix")
        << QByteArray("<?xml version=\"1.0\"?><assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" "
                      "xmlns:v2=\"urn:schemas-microsoft-com:asm.v2\"><v2:trustInfo><v2:security>"
                      "<v2:requestedPrivileges><v2:requestedExecutionLevel level=\"highestAvailable\"/>"
                      "</v2:requestedPrivileges></v2:security></v2:trustInfo></assembly>")
        << "highestAvailable";
    // The escape \xBF ends at the "<". A hexadecimal digit placed right after it would be taken
    // into the escape. The elements here have no namespace at all, and the level is still
    // expected.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF<assembly><trustInfo><security><requestedPrivileges><requestedExecutionLevel "
                      "level=\"asInvoker\"/></requestedPrivileges></security></trustInfo></assembly>")
        << "asInvoker";
    QTest::newRow("no trustInfo") << QByteArray("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\"/>") << "";
    // The level is readable before the error, at the end tag that does not match, but a manifest
    // that is not well-formed must give none.
    QTest::newRow("not well-formed") << QByteArray("<assembly><requestedExecutionLevel level=\"asInvoker\"></assembly>")
                                     << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestPeImage::executionLevels()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, level);
    // A null and an empty QString compare equal, so the rows without a level accept either.
    QCOMPARE(requestedExecutionLevel(manifest), level);
}

QTEST_GUILESS_MAIN(TestPeImage)
#include "tst_peimage.moc"
