/*
 * Checks what readVersionResource makes of Windows executables: the four version numbers of a good
 * image, or the right failure status for one that is damaged, cut short or no image at all. The
 * images are built in memory by the pewriter helpers, and the damaged ones are copies of a good
 * image with a few bytes overwritten at known offsets. Several tests read the same image both as
 * bytes and through a file, since the two ways must agree. Where an image holds several languages,
 * the major version serves as a label for the one chosen. The last test covers the step before
 * that choice, from a locale to a Windows language identifier.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "files/formats/fileversion.h"
#include "files/io/fileio.h"
#include "files/text/systemlocale.h"
#include "support/hostile.h"
#include "support/pewriter.h"

using ocm::files::readVersionResource;
using ocm::files::VersionInfo;
using namespace ocm::testsupport;
using Status = VersionInfo::Status;
using Version = std::array<quint16, 4>;
using Languages = std::vector<PeLanguage>;

// Qt Test carries column values as meta types, so the enum and the vector of languages are
// declared as such before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Languages)

namespace {

// Overwrites four bytes in place and never grows the array, so at + 4 must not exceed its size. A
// 16-bit field cannot be patched alone: the caller has to supply its neighbour in the upper or
// lower half of v as well.
void put32(QByteArray &b, int at, quint32 v)
{
    // Lowest byte first, as PE files store numbers: 0x0000545A is written as 5A 54 00 00.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Offset of a field inside the .rsrc section of the images from pewriter.
int rsrc(int offset)
{
    return kPeSectionFileOffset + offset;
}

int optionalHeader()
{
    // The PE signature stands at 0x40; its 4 bytes and the 20 of the COFF header come before the
    // optional header, which so starts at 64 + 24 = 88.
    return 0x40 + 24;
}

bool isAllowedFailure(const VersionInfo &v)
{
    // Both statuses are needed for a cut image: a cut may fall before the resource can be found,
    // or after that but inside its content.
    return v.status == Status::NoResource || v.status == Status::NoFixedInfo;
}

bool sameVersion(const VersionInfo &a, const VersionInfo &b)
{
    // The numbers are compared for failures too, so two failed reads must also leave the same
    // values in the four fields.
    return a.status == b.status && a.major == b.major && a.minor == b.minor && a.release == b.release
        && a.build == b.build;
}

// The image written to a file and read from there, where only the ranges the
// reader looks at are read.
VersionInfo readFromDisk(const QTemporaryDir &dir, const QByteArray &image)
{
    const QString path = dir.filePath(QStringLiteral("orrerium.exe"));
    QFile f(path);
    // The path is the same for each call with one dir, so the previous image has to go. The helper
    // returns a value, where QVERIFY with its plain return would not compile; a failed write
    // therefore ends the whole run.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(image) != image.size())
        qFatal("cannot write %s", qPrintable(path));
    // QFile buffers its writes; unless it is closed first, the reader, which opens the path
    // itself, could see a shorter file.
    f.close();
    return readVersionResource(path);
}

} // namespace

// Qt Test finds the tests as private slots and runs each once per row of the slot with the same
// name and the suffix _data. A new test needs both names to match exactly, or it runs without its
// rows.
class TestFileVersion : public QObject
{
    Q_OBJECT

private slots:
    void readsFileVersion_data();
    void readsFileVersion();
    void statusWithoutVersion_data();
    void statusWithoutVersion();
    void notAnImageOnDisk_data();
    void notAnImageOnDisk();
    void everyTruncationIsRefused_data();
    void everyTruncationIsRefused();
    void damagedImages_data();
    void damagedImages();
    void choosesLanguageAsWindows_data();
    void choosesLanguageAsWindows();
    void languageIdOfLocale_data();
    void languageIdOfLocale();
};

void TestFileVersion::readsFileVersion_data()
{
    QTest::addColumn<Version>("version");
    QTest::addColumn<bool>("pe32plus");
    QTest::newRow("1.6.1.0") << Version{1, 6, 1, 0} << false;
    QTest::newRow("1.7.0.123") << Version{1, 7, 0, 123} << false;
    QTest::newRow("65535.0.1.2") << Version{65535, 0, 1, 2} << false;
    QTest::newRow("1.6.1.0 PE32+") << Version{1, 6, 1, 0} << true;
    QTest::newRow("65535.65535.65535.65535 PE32+") << Version{65535, 65535, 65535, 65535} << true;
}

void TestFileVersion::readsFileVersion()
{
    QFETCH(Version, version);
    QFETCH(bool, pe32plus);

    const VersionInfo fromBytes = readVersionResource(makePeImage(version, pe32plus));
    QCOMPARE(fromBytes.status, Status::Found);
    QCOMPARE(fromBytes.major, version[0]);
    QCOMPARE(fromBytes.minor, version[1]);
    QCOMPARE(fromBytes.release, version[2]);
    QCOMPARE(fromBytes.build, version[3]);

    // writePeImage is given no format here, so the file half belongs to the PE32 rows alone; for a
    // PE32+ row it would repeat a PE32 image.
    if (!pe32plus) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("orrerium.exe"));
        writePeImage(path, version);
        const VersionInfo fromFile = readVersionResource(path);
        QCOMPARE(fromFile.status, Status::Found);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((Version{fromFile.major, fromFile.minor, fromFile.release, fromFile.build}), version);
    }
}

void TestFileVersion::statusWithoutVersion_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<Status>("expected");
    QTest::newRow("no resource") << makePeImage(std::nullopt) << Status::NoResource;
    QTest::newRow("no resource PE32+") << makePeImage(std::nullopt, true) << Status::NoResource;
    QTest::newRow("no fixed info") << makePeImageWithoutFixedInfo() << Status::NoFixedInfo;
    QTest::newRow("no fixed info PE32+") << makePeImageWithoutFixedInfo(true) << Status::NoFixedInfo;
    QTest::newRow("empty") << QByteArray() << Status::NoResource;
    // Passes a check of the first two bytes, but has only 39 bytes, so the offset of the PE
    // header, kept at 0x3C (60), lies past its end.
    QTest::newRow("text") << QByteArray("MZ is how it starts, but this is text\r\n") << Status::NoResource;
}

void TestFileVersion::statusWithoutVersion()
{
    QFETCH(QByteArray, image);
    QFETCH(Status, expected);
    QCOMPARE(readVersionResource(image).status, expected);
}

void TestFileVersion::notAnImageOnDisk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make"); // "file", "folder", "pipe", "large" or nothing
    // A bare string literal is streamed into a row as QString, so the cells of this column need an
    // explicit QByteArray.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << "readme.txt"
                               << "file" << QByteArray("Orrerium 1.6.1\r\n");
    QTest::newRow("empty file") << "empty.exe"
                                << "file" << QByteArray();
    QTest::newRow("folder") << "orrerium.exe"
                            << "folder" << QByteArray();
    QTest::newRow("missing") << "missing.exe"
                             << "" << QByteArray();
    // Opening a pipe with no writer must not wait for one.
    QTest::newRow("named pipe") << "orrerium.exe"
                                << "pipe" << QByteArray();
    // A good image, made larger than an executable of the simulator can be.
    QTest::newRow("larger than 512 MiB") << "orrerium.exe"
                                         << "large" << makePeImage(Version{1, 6, 1, 0});
    QTest::newRow("empty path") << ""
                                << "" << QByteArray();
}

void TestFileVersion::notAnImageOnDisk()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty name must stay an empty path: filePath("") would give the temporary folder itself
    // and test the folder case again.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    if (make == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (make == QLatin1String("pipe")) {
        if (!makeFifo(path))
            QSKIP("Windows has no named pipes in folders");
    } else if (!make.isEmpty()) {
        // The file is local to this branch, so it is flushed and closed before the read below.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
        if (make == QLatin1String("large"))
            QVERIFY(f.resize((qint64(512) << 20) + 1)); // sparse: no disk taken
    }
    QCOMPARE(readVersionResource(path).status, Status::NoResource);
}

void TestFileVersion::everyTruncationIsRefused_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("PE32") << makePeImage(Version{1, 6, 1, 0});
    QTest::newRow("PE32+") << makePeImage(Version{1, 7, 0, 5}, true);
    QTest::newRow("no fixed info") << makePeImageWithoutFixedInfo();
}

// The fixed information ends inside the first 0x200 + 148 bytes; every shorter
// cut must be refused without reading past the end. A file cut there reads
// as the bytes do.
void TestFileVersion::everyTruncationIsRefused()
{
    QFETCH(QByteArray, image);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Inside the version block the fixed information starts at 40: three 16-bit words (6 bytes),
    // then the key VS_VERSION_INFO with its terminator in UTF-16 (32 bytes), padded from 38 to a
    // multiple of four. The information itself takes 52 bytes.
    const int fixedInfoEnd = rsrc(kPeVersionBlock) + 40 + 52;
    for (int length = 0; length < image.size(); ++length) {
        // A copy, so that a read past the cut is a read past the buffer.
        const QByteArray cut(image.constData(), length);
        const VersionInfo v = readVersionResource(cut);
        // From fixedInfoEnd on, a cut image may give its version or fail; then only the agreement
        // with the file is checked.
        if (length < fixedInfoEnd && !isAllowedFailure(v))
            QFAIL(qPrintable(QStringLiteral("length %1 gave a version").arg(length)));
        if (!sameVersion(readFromDisk(dir, cut), v))
            QFAIL(qPrintable(QStringLiteral("length %1 read otherwise from the file").arg(length)));
    }
}

void TestFileVersion::damagedImages_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<Status>("expected");

    const QByteArray good = makePeImage(Version{1, 6, 1, 0});
    const int opt = optionalHeader();
    // In a PE32 optional header the number of data directories is at 92 and the directories of 8
    // bytes each follow at 96. The resource directory is the third, so two are skipped: 96 + 16 =
    // 112. PE32+ has other offsets, so these patches fit only a PE32 image.
    const int resourceDirectory = opt + 92 + 4 + 16;
    // 96 bytes of fields and 16 directories of 8 bytes make 224, after which the first section
    // header follows.
    const int sectionHeader = opt + 224;
    // The copy detaches on its first write, so good stays whole for the next row.
    auto patched = [&good](int at, quint32 value) {
        QByteArray b = good;
        put32(b, at, value);
        return b;
    };

    // The PE headers.
    QTest::newRow("bad MZ") << patched(0, 0x0000545A) << Status::NoResource;
    // Added up in 32 bits, 0xFFFFFFF0 + 24 wraps to 8, which would look like a place inside the
    // file.
    QTest::newRow("PE offset past end") << patched(0x3C, 0xFFFFFFF0u) << Status::NoResource;
    QTest::newRow("bad PE signature") << patched(0x40, 0x00004545) << Status::NoResource;
    QTest::newRow("unknown optional magic") << patched(opt, 0x0000010C) << Status::NoResource;
    // With a count of 2 the third directory does not exist, even though its bytes are still in
    // place.
    QTest::newRow("two data directories") << patched(opt + 92, 2) << Status::NoResource;
    // The low half sets the optional header's size to 100, less than the 120 bytes needed to hold
    // the resource directory's entry; the high half holds the characteristics, which share the
    // four bytes.
    QTest::newRow("optional header too short") << patched(0x40 + 20, 0x01020000 | 100) << Status::NoResource;
    // Low half: the x86 machine number, kept. High half: 65535 sections, whose headers would take
    // 65535 * 40 = 2621400 bytes. The first header is still good, yet the image is refused.
    QTest::newRow("huge section count") << patched(0x40 + 4, 0xFFFF014C) << Status::NoResource;
    QTest::newRow("resource RVA unmapped") << patched(resourceDirectory, 0x7FFFF000) << Status::NoResource;
    QTest::newRow("resource RVA near 4 GiB") << patched(resourceDirectory, 0xFFFFFFFFu) << Status::NoResource;
    QTest::newRow("section raw offset past end") << patched(sectionHeader + 20, 0xFFFFFE00u) << Status::NoResource;
    // A raw size beyond the file is no failure as long as the bytes really needed are there.
    QTest::newRow("section raw size huge") << patched(sectionHeader + 16, 0xFFFFFFFFu) << Status::Found;

    // The resource tree.
    QTest::newRow("no version type") << patched(rsrc(kPeRootDirectory + 16), 3) << Status::NoResource;
    // The top bit of an entry's offset marks a subdirectory. Here it is clear, so the type claims
    // to lead straight to data, one level below the root instead of three.
    QTest::newRow("type points at data") << patched(rsrc(kPeRootDirectory + 20), kPeNameDirectory)
                                         << Status::NoResource;
    QTest::newRow("root loops to itself")
        << patched(rsrc(kPeRootDirectory + 20), 0x80000000u | kPeRootDirectory) << Status::NoResource;
    QTest::newRow("language loops to root")
        << patched(rsrc(kPeLanguageDirectory + 20), 0x80000000u | kPeRootDirectory) << Status::NoResource;
    QTest::newRow("subdirectory offset huge")
        << patched(rsrc(kPeNameDirectory + 20), 0xFFFFFFFFu) << Status::NoResource;
    // Offset 12 holds two 16-bit counts, of named and of numbered entries; both become 65535. The
    // version type is still the first entry and is found; in the next row it is gone and the
    // search has to end without it.
    QTest::newRow("huge entry counts") << patched(rsrc(kPeRootDirectory + 12), 0xFFFFFFFFu) << Status::Found;
    QByteArray hugeWithoutVersion = patched(rsrc(kPeRootDirectory + 12), 0xFFFFFFFFu);
    put32(hugeWithoutVersion, rsrc(kPeRootDirectory + 16), 3);
    QTest::newRow("huge entry counts, no version type") << hugeWithoutVersion << Status::NoResource;
    QTest::newRow("other name id is taken") << patched(rsrc(kPeNameDirectory + 16), 7) << Status::Found;

    // The data entry and the version block.
    QTest::newRow("data RVA unmapped") << patched(rsrc(kPeDataEntry), 0x00500000) << Status::NoFixedInfo;
    QTest::newRow("data RVA overflows") << patched(rsrc(kPeDataEntry), 0xFFFFFFFFu) << Status::NoFixedInfo;
    QTest::newRow("data size huge") << patched(rsrc(kPeDataEntry + 4), 0xFFFFFFFFu) << Status::NoFixedInfo;
    // An entry with no data counts as no resource, unlike the rows around it, where the resource
    // exists but its content cannot be used.
    QTest::newRow("data size zero") << patched(rsrc(kPeDataEntry + 4), 0) << Status::NoResource;
    // 80 ends inside the fixed information, which needs 40 + 52 = 92 bytes. The next row sets the
    // same limit through the block's own length, the low half of its first four bytes; the high
    // half is the length of the value.
    QTest::newRow("data size cuts fixed info") << patched(rsrc(kPeDataEntry + 4), 80) << Status::NoFixedInfo;
    QTest::newRow("block length cuts fixed info")
        << patched(rsrc(kPeVersionBlock), (52u << 16) | 80) << Status::NoFixedInfo;
    QTest::newRow("value length short") << patched(rsrc(kPeVersionBlock), (51u << 16) | 92) << Status::NoFixedInfo;
    QTest::newRow("bad signature") << patched(rsrc(kPeVersionBlock + 40), 0xFEEF04BE) << Status::NoFixedInfo;

    QByteArray unterminatedKey = good;
    // Starts at the key, after the three words. Each UTF-16 unit up to the end of the image gets a
    // nonzero low byte, so no terminator is left to find.
    for (int at = rsrc(kPeVersionBlock) + 6; at < unterminatedKey.size(); at += 2)
        unterminatedKey[at] = 'A';
    QTest::newRow("key never ends") << unterminatedKey << Status::NoFixedInfo;

    // Where a real program keeps its parts: the resources after megabytes of
    // code, the PE headers after a long DOS stub. A file is read only where
    // the reader looks.
    QByteArray lateSection = good;
    lateSection.insert(kPeSectionFileOffset, QByteArray(3 << 20, '\xCC'));
    // Only the section's place in the file moves. Its virtual address stays, so the addresses in
    // the resource tree still hold.
    put32(lateSection, sectionHeader + 20, kPeSectionFileOffset + (3 << 20));
    QTest::newRow("resources after 3 MiB of code") << lateSection << Status::Found;
    QByteArray lateHeaders = good;
    const int stub = 70000;
    lateHeaders.insert(0x40, QByteArray(stub, '\0'));
    put32(lateHeaders, 0x3C, 0x40 + stub);
    // The section header itself has moved by the stub too, hence stub in the position as well as
    // in the value.
    put32(lateHeaders, sectionHeader + stub + 20, kPeSectionFileOffset + stub);
    QTest::newRow("PE headers after a long stub") << lateHeaders << Status::Found;
    QByteArray otherSection = lateSection;
    // The section now points at the inserted 0xCC bytes while the real resources sit 3 MiB further
    // on; a reader that ignored the raw offset and searched the file would find them.
    put32(otherSection, sectionHeader + 20, kPeSectionFileOffset);
    QTest::newRow("section raw data in the code's place") << otherSection << Status::NoResource;
}

// Read from the bytes and from a file holding them.
void TestFileVersion::damagedImages()
{
    QFETCH(QByteArray, image);
    QFETCH(Status, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const VersionInfo &v : {readVersionResource(image), readFromDisk(dir, image)}) {
        QCOMPARE(v.status, expected);
        if (expected == Status::Found)
            QCOMPARE((Version{v.major, v.minor, v.release, v.build}), (Version{1, 6, 1, 0}));
    }
}

// Each language carries its own major version, so the version read tells
// which language was chosen.
void TestFileVersion::choosesLanguageAsWindows_data()
{
    QTest::addColumn<Languages>("languages");
    QTest::addColumn<quint16>("userLanguage");
    QTest::addColumn<Status>("expected");
    QTest::addColumn<int>("major");

    // A language identifier has the primary language in its low 10 bits and the sublanguage above:
    // 0x0C07 is German (0x07) with sublanguage 3, and 0x0007 is German with none.
    const quint16 neutral = 0x0000, german = 0x0407, germanAustria = 0x0C07, germanAlone = 0x0007;
    const quint16 english = 0x0409, englishUk = 0x0809, french = 0x040C, japanese = 0x0411;
    auto lang = [](quint16 id, int major) { return PeLanguage{id, Version{quint16(major), 0, 0, 0}}; };

    // Together the rows fix the order of choice: neutral, the user's exact language, its primary
    // language alone, English (US), then the first listed. Here all but the last fail, so German
    // is taken on an English system.
    QTest::newRow("single language, not the user's") << Languages{lang(german, 4)} << english << Status::Found << 4;
    QTest::newRow("neutral before English, listed after it")
        << Languages{lang(english, 5), lang(neutral, 3)} << english << Status::Found << 3;
    QTest::newRow("neutral before the user's language")
        << Languages{lang(neutral, 3), lang(german, 4)} << german << Status::Found << 3;
    QTest::newRow("German + English, German system")
        << Languages{lang(german, 4), lang(english, 5)} << german << Status::Found << 4;
    QTest::newRow("German + English, English system")
        << Languages{lang(german, 4), lang(english, 5)} << english << Status::Found << 5;
    QTest::newRow("English listed first, German system")
        << Languages{lang(english, 5), lang(german, 4)} << german << Status::Found << 4;
    QTest::newRow("Austrian system: primary German alone before English")
        << Languages{lang(english, 5), lang(germanAlone, 7)} << germanAustria << Status::Found << 7;
    // 0x0407 and 0x0C07 share their primary language, but a sibling is no match: only 0x0007 would
    // be. The choice falls to English, major 5.
    QTest::newRow("Austrian system: German of Germany is not its language")
        << Languages{lang(german, 4), lang(english, 5)} << germanAustria << Status::Found << 5;
    QTest::newRow("British system: English (US)")
        << Languages{lang(german, 4), lang(english, 5)} << englishUk << Status::Found << 5;
    QTest::newRow("French + Japanese, German system: the first")
        << Languages{lang(french, 6), lang(japanese, 8)} << german << Status::Found << 6;
    QTest::newRow("French + Japanese, Japanese system")
        << Languages{lang(french, 6), lang(japanese, 8)} << japanese << Status::Found << 8;

    // A language with nullopt is present in the tree but has no fixed information, so choosing it
    // and reading it can be told apart.
    const Languages germanUnreadable{PeLanguage{german, std::nullopt}, lang(english, 5)};
    QTest::newRow("chosen language without fixed info, no other is tried")
        << germanUnreadable << german << Status::NoFixedInfo << 0;
    QTest::newRow("language without fixed info not chosen") << germanUnreadable << english << Status::Found << 5;
}

void TestFileVersion::choosesLanguageAsWindows()
{
    QFETCH(Languages, languages);
    QFETCH(quint16, userLanguage);
    QFETCH(Status, expected);
    QFETCH(int, major);

    const QByteArray image = makePeImage(languages);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("orrerium.exe"));
    // readFromDisk takes no language, so this test writes the file itself and passes userLanguage
    // with the path.
    ocm::files::writeFileAtomically(path, image);

    for (const VersionInfo &v : {readVersionResource(image, userLanguage), readVersionResource(path, userLanguage)}) {
        QCOMPARE(v.status, expected);
        // Checked for failures as well: the row without fixed information expects 0, so no number
        // of another language may slip through.
        QCOMPARE(int(v.major), major);
    }
}

void TestFileVersion::languageIdOfLocale_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QLocale::Territory>("territory");
    // The cells are cast to quint16 because a plain literal is an int, and Qt Test insists on the
    // column's exact type.
    QTest::addColumn<quint16>("id");
    QTest::newRow("English, United States") << QLocale::English << QLocale::UnitedStates << quint16(0x0409);
    QTest::newRow("English, United Kingdom") << QLocale::English << QLocale::UnitedKingdom << quint16(0x0809);
    QTest::newRow("German, Austria") << QLocale::German << QLocale::Austria << quint16(0x0C07);
    QTest::newRow("German, no territory") << QLocale::German << QLocale::AnyTerritory << quint16(0x0007);
    // The territory is dropped when the pair has no identifier, leaving the primary language
    // alone, the same 0x0007 that the Austrian row above looks for.
    QTest::newRow("German, territory without its own") << QLocale::German << QLocale::Japan << quint16(0x0007);
    QTest::newRow("Portuguese, Portugal") << QLocale::Portuguese << QLocale::Portugal << quint16(0x0816);
    QTest::newRow("Russian, Russia") << QLocale::Russian << QLocale::Russia << quint16(0x0419);
    QTest::newRow("C locale") << QLocale::C << QLocale::AnyTerritory << quint16(0x0409);
    // 0x0000 is also the neutral identifier of the language rows.
    QTest::newRow("no Windows identifier") << QLocale::Esperanto << QLocale::World << quint16(0x0000);
}

void TestFileVersion::languageIdOfLocale()
{
    QFETCH(QLocale::Language, language);
    QFETCH(QLocale::Territory, territory);
    QFETCH(quint16, id);
    QCOMPARE(ocm::files::windowsLanguageId(language, territory), id);
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included after the
// class because Q_OBJECT stands in a source file, not a header.
QTEST_GUILESS_MAIN(TestFileVersion)
#include "tst_fileversion.moc"
