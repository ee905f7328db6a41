/*
 * Checks SettingsFile against real files in temporary folders, comparing the values it reads and
 * the exact bytes it leaves on disk. Methods ending in _data() fill a table, and the method of the
 * same name without that ending runs once per row, fetching its columns by name. The ANSI code
 * page is shared state outside the SettingsFile objects, so it is set before each run and reset
 * after it. Read tests write raw bytes and ask for one key; write tests compare the whole file
 * afterwards, so a changed neighbouring line also fails. Failure tests expect a FileError and then
 * look at what is still on disk.
 */
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "files/errors.h"
#include "files/formats/settingsfile.h"
#include "files/text/systemlocale.h"
#include "support/readable.h"
#include "support/sample.h"

using ocm::FileError;
using ocm::files::SettingsFile;
using ocm::testsupport::readFile;
using ocm::testsupport::writeFile;

namespace {

// The byte order mark is put in front by hand because QStringEncoder writes none by default. "k"
// becomes FF FE 6B 00.
QByteArray utf16le(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE).encode(text);
}

// Same text as utf16le() would give, but with the high byte first: "k" becomes FE FF 00 6B.
QByteArray utf16be(const QString &text)
{
    return QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringConverter::Utf16BE).encode(text);
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. The tests stay independent
// because each makes its own QTemporaryDir, which removes the folder with its files when it goes
// out of scope.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each table row too. The expected bytes for unmarked files depend on this code
    // page, for example E9 for "é" and E8 for "è".
    void init() { ocm::files::setAnsiCodePageName("windows-1252"); }
    // Runs even when a check has ended the test early, so a code page chosen inside a test cannot
    // leak into the next one.
    void cleanup() { ocm::files::setAnsiCodePageName({}); }

    void readString_data();
    void readString();
    void readNumber_data();
    void readNumber();
    void readMissingFileGivesDefaults();
    void checkReadable();
    void write_data();
    void write();
    void writeSeveralKeysIntoNewFile();
    void failedWriteLeavesFileAndNamesIt_data();
    void failedWriteLeavesFileAndNamesIt();
    void failingExportKeepsEarlierKeys();
    void codePageWithoutConverter();
    void largeFile();
};

// Columns must be added before the first row, and their types must match the QFETCH lines in
// readString(). An expected "<def>" means that no entry was found, since readString() passes that
// text as the default.
void TestSettingsFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The order of the lines matters: one entry stands before any header, "Twice" occurs twice,
    // and [main] repeats [Main] in another case so that rows can tell which of the two sections is
    // searched.
    const QByteArray sample = "before=outside\r\n"
                              "; comment=ignored\r\n"
                              "[Main]\r\n"
                              "Plain=abc\r\n"
                              "  Spaced  =   two words   \r\n"
                              "Double=\"quoted value\"\r\n"
                              "Single=' padded '\r\n"
                              "Inner=a\"b\"c\r\n"
                              "Mixed=\"abc'\r\n"
                              "Lone=\"\r\n"
                              "Empty=\r\n"
                              "Twice=first\r\n"
                              "Twice=second\r\n"
                              "Eq=a=b\r\n"
                              ";Commented=no\r\n"
                              "NoEquals\r\n"
                              "\r\n"
                              "[ Other ]\r\n"
                              "Plain=other\r\n"
                              "[main]\r\n"
                              "Later=in a repeated section\r\n";

    QTest::newRow("plain") << sample << "Main"
                           << "Plain"
                           << "abc";
    QTest::newRow("names ignore case") << sample << "MAIN"
                                       << "pLaIn"
                                       << "abc";
    // The spaces here are in the names the caller passes, not in the file, so both sides have to
    // be trimmed before they are compared.
    QTest::newRow("names ignore spaces") << sample << " Main "
                                         << " Plain "
                                         << "abc";
    QTest::newRow("spaces around key and value") << sample << "Main"
                                                 << "Spaced"
                                                 << "two words";
    QTest::newRow("double quotes stripped") << sample << "Main"
                                            << "Double"
                                            << "quoted value";
    // Trimming happens outside the quotes and before they are removed. The spaces within ' padded
    // ' therefore survive, which makes quoting the way to keep outer spaces in a value.
    QTest::newRow("single quotes stripped, inside kept") << sample << "Main"
                                                         << "Single"
                                                         << " padded ";
    // The value starts with a letter, so no pair of quotes encloses it and nothing is removed.
    QTest::newRow("inner quotes kept") << sample << "Main"
                                       << "Inner"
                                       << "a\"b\"c";
    // The first character is a double quote and the last a single one. Only an equal pair is
    // stripped.
    QTest::newRow("unmatched quotes kept") << sample << "Main"
                                           << "Mixed"
                                           << "\"abc'";
    // A lone quote is both first and last character of the value. Stripping needs at least two
    // characters, or this value would be lost.
    QTest::newRow("single quote char kept") << sample << "Main"
                                            << "Lone"
                                            << "\"";
    // An entry that exists with nothing after '=' gives an empty string and not the default,
    // unlike a missing key.
    QTest::newRow("empty value") << sample << "Main"
                                 << "Empty"
                                 << "";
    QTest::newRow("first occurrence wins") << sample << "Main"
                                           << "Twice"
                                           << "first";
    // The line is split at its first '=', so "Eq=a=b" has the key "Eq" and the value "a=b".
    QTest::newRow("value holds '='") << sample << "Main"
                                     << "Eq"
                                     << "a=b";
    QTest::newRow("comment is no entry") << sample << "Main"
                                         << "Commented"
                                         << "<def>";
    QTest::newRow("line without '=' is no entry") << sample << "Main"
                                                  << "NoEquals"
                                                  << "<def>";
    QTest::newRow("lines before any section belong to none") << sample << "Main"
                                                             << "before"
                                                             << "<def>";
    QTest::newRow("section header with spaces") << sample << "other"
                                                << "plain"
                                                << "other";
    // "Later" stands under the second [main] header. The search ends with the first matching
    // section and does not merge the two.
    QTest::newRow("only the first section of a name counts") << sample << "Main"
                                                             << "Later"
                                                             << "<def>";
    QTest::newRow("missing key") << sample << "Main"
                                 << "Nope"
                                 << "<def>";
    QTest::newRow("missing section") << sample << "Nope"
                                     << "Plain"
                                     << "<def>";
    QTest::newRow("empty file") << QByteArray() << "Main"
                                << "Plain"
                                << "<def>";

    // The value is longer than the limit on purpose: of 3000 characters the first 2047 are
    // returned, and the rest is cut without an error.
    const QString longValue(3000, QLatin1Char('x'));
    QTest::newRow("at most 2047 characters") << QByteArray("[S]\r\nk=" + longValue.toLatin1() + "\r\n") << "S"
                                             << "k" << QString(2047, QLatin1Char('x'));

    // A CR alone ends a line. Were it part of the value, "a" would be "1\rb=2" and "b" would not
    // be found in [S]; the "b=3" under [T] must not be taken instead.
    QTest::newRow("LF and CR line breaks") << QByteArray("[S]\na=1\rb=2\n[T]\rb=3") << "S"
                                           << "b"
                                           << "2";
    QTest::newRow("last line without break") << QByteArray("[S]\r\nk=end") << "S"
                                             << "k"
                                             << "end";
    QTest::newRow("tabs are spaces") << QByteArray("[S]\r\n\tk\t=\tv\t\r\n") << "S"
                                     << "k"
                                     << "v";
    // E9 is "é" in windows-1252, which init() has set. The file has no mark, so its bytes are read
    // in the ANSI code page.
    QTest::newRow("ANSI file") << QByteArray("[S]\r\nk=caf\xE9\r\n") << "S"
                               << "k" << QString::fromUtf8("café");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\n") << "S"
                                     << "k" << QString::fromUtf8("café");
    // The header has "Ü" and the caller asks for "ü", so ignoring case has to work beyond the
    // ASCII letters.
    QTest::newRow("UTF-16 LE with mark") << utf16le(QString::fromUtf8("[Ü]\r\nk=Жук\r\n")) << QString::fromUtf8("ü")
                                         << "K" << QString::fromUtf8("Жук");
    QTest::newRow("UTF-16 BE with mark") << utf16be(QString::fromUtf8("[S]\r\nk=Жук\r\n")) << "S"
                                         << "k" << QString::fromUtf8("Жук");
}

// Stores the row's bytes unchanged and looks up one key through a new SettingsFile, so every row
// starts from what is on disk.
void TestSettingsFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    writeFile(path, content);
    QCOMPARE(SettingsFile(path).readString(section, key, "<def>"), expected);
}

// Each row gives one value text with two results: the integer, where 7 stands for "not a number",
// and the checkbox state, where a number other than zero counts as checked.
void TestSettingsFile::readNumber_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected"); // with 7 as the default
    QTest::addColumn<bool>("checked"); // with unchecked as the default

    // The values are wrapped in QByteArray because a bare string literal streamed into a row
    // becomes a QString, which would not match the column type.
    QTest::newRow("decimal") << QByteArray("42") << 42 << true;
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("minus") << QByteArray("-1") << -1 << true;
    QTest::newRow("plus") << QByteArray("+5") << 5 << true;
    // The result equals the default of 7, so only the checked state of true shows that the text
    // was really parsed.
    QTest::newRow("leading zeros") << QByteArray("007") << 7 << true;
    QTest::newRow("spaces around") << QByteArray("  12  ") << 12 << true;
    QTest::newRow("quoted") << QByteArray("\"3\"") << 3 << true;
    QTest::newRow("hex") << QByteArray("0x1F") << 31 << true;
    QTest::newRow("hex capital X") << QByteArray("0XfF") << 255 << true;
    // Hex fills all 32 bits and is then taken as signed: 4294967295 - 4294967296 = -1.
    QTest::newRow("hex above 31 bits wraps") << QByteArray("0xFFFFFFFF") << -1 << true;
    // This needs 33 bits, so it is no number at all; the upper bit is not simply dropped, which
    // would have given 0.
    QTest::newRow("hex above 32 bits") << QByteArray("0x100000000") << 7 << false;
    QTest::newRow("just 0x") << QByteArray("0x") << 7 << false;
    QTest::newRow("bad hex digit") << QByteArray("0x1G") << 7 << false;
    QTest::newRow("signed hex") << QByteArray("-0x10") << 7 << false;
    QTest::newRow("int max") << QByteArray("2147483647") << 2147483647 << true;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied to the literal only afterwards.
    QTest::newRow("int min") << QByteArray("-2147483648") << int(-2147483647 - 1) << true;
    // One above the largest int gives the default. Decimal numbers do not wrap as hex numbers do.
    QTest::newRow("overflow") << QByteArray("2147483648") << 7 << false;
    QTest::newRow("word") << QByteArray("yes") << 7 << false;
    // The whole text has to be a number. The leading 12 is not used on its own.
    QTest::newRow("trailing text") << QByteArray("12abc") << 7 << false;
    QTest::newRow("inner space") << QByteArray("1 2") << 7 << false;
    QTest::newRow("decimal point") << QByteArray("1.5") << 7 << false;
    QTest::newRow("sign alone") << QByteArray("-") << 7 << false;
    QTest::newRow("empty") << QByteArray("") << 7 << false;
}

// Puts the value between "k=" and the line break without any change, so quotes and outer spaces
// pass through the same trimming as text values before the number is parsed.
void TestSettingsFile::readNumber()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    QFETCH(bool, checked);

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    writeFile(path, "[S]\r\nk=" + value + "\r\n");
    const SettingsFile file(path);
    // Section and key are given in another case than in the file, so the number readers must match
    // names as readString() does.
    QCOMPARE(file.readInteger("s", "K", 7), expected);
    QCOMPARE(file.readBool("S", "k"), checked);
    // A non-number falls back to the default, also for a checkbox.
    if (expected == 7)
        QCOMPARE(file.readBool("S", "k", true), true);
}

// Plain reads do not report a file that cannot be opened. The second path is the folder itself,
// which exists but cannot be read as a file, and it has to behave like the missing one.
void TestSettingsFile::readMissingFileGivesDefaults()
{
    QTemporaryDir dir;
    for (const QString &path : {dir.filePath("missing.cfg"), dir.path()}) {
        const SettingsFile file(path);
        // Without a default argument the results are an empty string, 0 and false.
        QCOMPARE(file.readString("S", "k"), QString());
        QCOMPARE(file.readString("S", "k", "d"), QString("d"));
        QCOMPARE(file.readInteger("S", "k"), 0);
        QCOMPARE(file.readBool("S", "k"), false);
    }
}

// This is the counterpart to the silent defaults: a caller that must know whether the file can be
// read gets a FileError. An empty file counts as readable.
void TestSettingsFile::checkReadable()
{
    QTemporaryDir dir;
    const QString present = dir.filePath("present.cfg");
    const QString empty = dir.filePath("empty.cfg");
    writeFile(present, "[S]\r\nk=1\r\n");
    writeFile(empty, QByteArray());
    // The full name is needed, because inside this method the plain name would find the test
    // method itself.
    ocm::testsupport::checkReadable(SettingsFile(present));
    ocm::testsupport::checkReadable(SettingsFile(empty));

    // The last path goes through a regular file as if it were a folder, so it fails for another
    // reason than a missing file.
    for (const QString &path : {dir.filePath("missing.cfg"), dir.path(), present + "/below.cfg"}) {
        try {
            ocm::testsupport::checkReadable(SettingsFile(path));
            QFAIL(qPrintable("no error for " + path));
        } catch (const FileError &e) {
            QVERIFY2(e.message().startsWith("Cannot open file \"" + path + "\". "), qPrintable(e.message()));
            QVERIFY2(e.message().size() > path.size() + 20, qPrintable(e.message())); // a reason follows
        }
    }
}

// Each row gives the file before and after one writeString() call. The bytes must match exactly,
// including line breaks, spacing and the byte order mark.
void TestSettingsFile::write_data()
{
    // Tells an existing empty file from no file at all, since "before" is empty in both cases.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Other lines keep their own line breaks (LF, CR, CR LF) and spacing.
    const QByteArray mixed = "; header comment\n"
                             "[Main]\r\n"
                             "  ExtrasDir1 = old \n"
                             "Edit=keep\r"
                             "\r\n"
                             "[Other]\n"
                             "x = 1\n";

    // The replaced line is written anew as key=value with CR LF, so its indentation, its spaces
    // and its LF go. The key keeps the file's spelling, "ExtrasDir1", and not the caller's
    // "EXTRASDIR1".
    QTest::newRow("replace in place") << true << mixed << "main"
                                      << "EXTRASDIR1"
                                      << "C:/new"
                                      << QByteArray("; header comment\n"
                                                    "[Main]\r\n"
                                                    "ExtrasDir1=C:/new\r\n"
                                                    "Edit=keep\r"
                                                    "\r\n"
                                                    "[Other]\n"
                                                    "x = 1\n");
    // A write changes the same entry that a read returns. Changing the second one would leave the
    // old value in effect.
    QTest::newRow("replace first of two") << true << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << "S"
                                          << "k"
                                          << "9" << QByteArray("[S]\r\nk=9\r\nk=2\r\n");
    // The new line ends with CR LF even where the old one had no break.
    QTest::newRow("replace last line without break") << true << QByteArray("[S]\r\nk=1") << "S"
                                                     << "k"
                                                     << "2" << QByteArray("[S]\r\nk=2\r\n");
    // The new key goes after "Edit=keep" and before the blank line, so the gap in front of [Other]
    // stays. The CR ending the line above is left as it is.
    QTest::newRow("append after last non-blank line of section") << true << mixed << "Main"
                                                                 << "New"
                                                                 << "v"
                                                                 << QByteArray("; header comment\n"
                                                                               "[Main]\r\n"
                                                                               "  ExtrasDir1 = old \n"
                                                                               "Edit=keep\r"
                                                                               "New=v\r\n"
                                                                               "\r\n"
                                                                               "[Other]\n"
                                                                               "x = 1\n");
    // A comment is a non-blank line, so the new key goes below it and not directly after "a=1".
    QTest::newRow("append after comment closing the section")
        << true << QByteArray("[S]\r\na=1\r\n; note\r\n\r\n[T]\r\n") << "S"
        << "b"
        << "2" << QByteArray("[S]\r\na=1\r\n; note\r\nb=2\r\n\r\n[T]\r\n");
    QTest::newRow("append to empty section") << true << QByteArray("[S]\r\n\r\n[T]\r\n") << "S"
                                             << "k"
                                             << "v" << QByteArray("[S]\r\nk=v\r\n\r\n[T]\r\n");
    // The missing break has to be added first, or the result would be the single line "a=1b=2".
    QTest::newRow("append to last section without final break") << true << QByteArray("[S]\r\na=1") << "s"
                                                                << "b"
                                                                << "2" << QByteArray("[S]\r\na=1\r\nb=2\r\n");
    QTest::newRow("append to header at end of file") << true << QByteArray("[S]") << "S"
                                                     << "k"
                                                     << "v" << QByteArray("[S]\r\nk=v\r\n");
    // The "k=old" under the second [s] is not touched. A read would not look there, so the value
    // is added to the first section instead.
    QTest::newRow("only the first section of a name")
        << true << QByteArray("[S]\r\na=1\r\n[T]\r\n[s]\r\nk=old\r\n") << "S"
        << "k"
        << "new" << QByteArray("[S]\r\na=1\r\nk=new\r\n[T]\r\n[s]\r\nk=old\r\n");
    QTest::newRow("new section at end") << true << mixed << "LuaTools"
                                        << "ShowTools"
                                        << "1" << mixed + "[LuaTools]\r\nShowTools=1\r\n";
    QTest::newRow("new section after last line without break") << true << QByteArray("[S]\r\na=1") << "T"
                                                               << "b"
                                                               << "2" << QByteArray("[S]\r\na=1\r\n[T]\r\nb=2\r\n");
    // Blank lines at the end are kept, and the new header follows them. This differs from a new
    // key, which goes in front of such lines.
    QTest::newRow("new section after trailing blank lines") << true << QByteArray("[S]\r\na=1\r\n\r\n") << "T"
                                                            << "b"
                                                            << "2" << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n");
    QTest::newRow("key outside any section is not the key") << true << QByteArray("k=top\r\n") << "S"
                                                            << "k"
                                                            << "v" << QByteArray("k=top\r\n[S]\r\nk=v\r\n");
    QTest::newRow("empty existing file") << true << QByteArray() << "Main"
                                         << "ExtrasDir1"
                                         << "extras" << QByteArray("[Main]\r\nExtrasDir1=extras\r\n");
    // With no file there is no mark to follow, so the text is stored in the ANSI code page and no
    // mark is added.
    QTest::newRow("new file in the ANSI code page")
        << false << QByteArray() << "Main"
        << "InitScript" << QString::fromUtf8("café.cel") << QByteArray("[Main]\r\nInitScript=caf\xE9.cel\r\n");
    // windows-1252 assigns no character to 81 and 8D, so decoding and encoding the whole file
    // could change the comment line. Only the entry's own line may be encoded anew.
    QTest::newRow("ANSI file bytes kept")
        << true << QByteArray("[S]\r\n; \x81\x8D\xFF\r\nk=\xE9\r\n") << "S"
        << "k" << QString::fromUtf8("è") << QByteArray("[S]\r\n; \x81\x8D\xFF\r\nk=\xE8\r\n");
    // The characters "✓" and "Ж" are not in windows-1252, so this passes only if the new line is
    // encoded like the file. The LF after the old entry stays, while the new line gets CR LF.
    QTest::newRow("UTF-16 LE stays UTF-16 LE with mark")
        << true << utf16le(QString::fromUtf8("[Main]\r\nk=Жук\n[Other]\r\n")) << "main"
        << "n" << QString::fromUtf8("€ ✓") << utf16le(QString::fromUtf8("[Main]\r\nk=Жук\nn=€ ✓\r\n[Other]\r\n"));
    QTest::newRow("UTF-16 LE new section")
        << true << utf16le(QString::fromUtf8("[Main]\r\nk=1")) << "Ж"
        << "n" << QString::fromUtf8("ü") << utf16le(QString::fromUtf8("[Main]\r\nk=1\r\n[Ж]\r\nn=ü\r\n"));
    QTest::newRow("UTF-16 BE stays UTF-16 BE")
        << true << utf16be(QString::fromUtf8("[S]\r\nk=1\r\n")) << "S"
        << "k" << QString::fromUtf8("Ж") << utf16be(QString::fromUtf8("[S]\r\nk=Ж\r\n"));
    // The new value is encoded as UTF-8, D0 96 for "Ж" and C3 A9 for "é", because the mark decides
    // the encoding and not the code page.
    QTest::newRow("UTF-8 with mark stays UTF-8")
        << true << QByteArray("\xEF\xBB\xBF[S]\r\nk=1\r\n") << "S"
        << "k" << QString::fromUtf8("Жé") << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xD0\x96\xC3\xA9\r\n");
    // A file with nothing but its mark already has an encoding, so the new section is written as
    // UTF-16 LE after that mark.
    QTest::newRow("mark only") << true << QByteArray("\xFF\xFE") << "S"
                               << "k"
                               << "v" << utf16le("[S]\r\nk=v\r\n");
    // A damaged UTF-16 file with an odd byte at its end keeps that byte last,
    // so that what is written before it stays readable.
    QTest::newRow("UTF-16 odd byte stays last, new section") << true << utf16le("[S]\r\n") + 'x' << "T"
                                                             << "k"
                                                             << "v" << utf16le("[S]\r\n[T]\r\nk=v\r\n") + 'x';
    // Both the break missing after "a=1" and the new line are inserted before the stray byte.
    // Placed after it, they would start at an odd offset and each pair of bytes would be split
    // wrongly.
    QTest::newRow("UTF-16 odd byte stays last, new key") << true << utf16le("[S]\r\na=1") + 'x' << "S"
                                                         << "k"
                                                         << "v" << utf16le("[S]\r\na=1\r\nk=v\r\n") + 'x';
}

// Creates the file only if the row asks for it, writes one key, and then checks the bytes, the
// value read back and the folder.
void TestSettingsFile::write()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    if (exists)
        writeFile(path, before);
    SettingsFile file(path);
    file.writeString(section, key, value);
    QCOMPARE(readFile(path), after);
    // The same object reads the new value, so it must not answer from content it saw before the
    // write. Reading trims, hence trimmed() on the expected side.
    QCOMPARE(file.readString(section, key), value.trimmed());
    // No temporary or backup file may be left beside the settings file, hidden ones included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.cfg"});
}

// Builds a file through one object, with each call working on what the earlier ones stored. The
// first key is written again at the end and must keep its place at the top.
void TestSettingsFile::writeSeveralKeysIntoNewFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    SettingsFile file(path);
    file.writeString("Main", "ExtrasDir1", "extras");
    file.writeInteger("Main", "ScriptSystemAccessPolicy", -1);
    file.writeBool("ObjectsTime", "SunFlares", true);
    file.writeBool("ObjectsTime", "JupiterRings", false);
    // Outer spaces are stored as given, without quotes around them, so they are in the file but
    // are gone when the value is read back as "spaced".
    file.writeString("Main", "ExtrasDir1", " spaced ");
    QCOMPARE(readFile(path),
             QByteArray("[Main]\r\n"
                        "ExtrasDir1= spaced \r\n"
                        "ScriptSystemAccessPolicy=-1\r\n"
                        "[ObjectsTime]\r\n"
                        "SunFlares=1\r\n"
                        "JupiterRings=0\r\n"));
    QCOMPARE(file.readInteger("Main", "ScriptSystemAccessPolicy"), -1);
    QCOMPARE(file.readBool("ObjectsTime", "SunFlares"), true);
    // The default is true here, so a result of false can only come from the stored 0.
    QCOMPARE(file.readBool("ObjectsTime", "JupiterRings", true), false);
    QCOMPARE(file.readString("Main", "ExtrasDir1"), QString("spaced"));
}

// Three rows have a target that cannot be written, and the last has a value that cannot be
// encoded. All of them must fail in the same way for the caller.
void TestSettingsFile::failedWriteLeavesFileAndNamesIt_data()
{
    QTest::addColumn<QString>("target"); // relative to the temporary folder; "." is the folder itself
    QTest::addColumn<QString>("value");

    QTest::newRow("path is a folder") << "."
                                      << "v";
    // settings.cfg is made as a regular file by the test, so nothing can be created below it.
    QTest::newRow("parent is a file") << "settings.cfg/inner.cfg"
                                      << "v";
    // A missing parent folder is an error. It is not created on the way.
    QTest::newRow("parent missing") << "nope/settings.cfg"
                                    << "v";
    QTest::newRow("character outside the code page") << "settings.cfg" << QString::fromUtf8("Жук");
}

void TestSettingsFile::failedWriteLeavesFileAndNamesIt()
{
    QFETCH(QString, target);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QByteArray old = "; kept\n[S]\r\nk=old\r\n";
    const QString existing = dir.filePath("settings.cfg");
    writeFile(existing, old);
    // The folder row uses dir.path() directly, because the message is compared with the exact path
    // given and filePath(".") would add "/." to it.
    const QString path = target == "." ? dir.path() : dir.filePath(target);

    try {
        SettingsFile(path).writeString("S", "k", value);
        QFAIL("the write did not fail");
    } catch (const FileError &e) {
        const QString prefix = "Unable to write to " + path;
        QVERIFY2(e.message().startsWith(prefix), qPrintable(e.message()));
        // The reason follows on its own line.
        QVERIFY2(e.message().size() > prefix.size() + 1 && e.message().at(prefix.size()) == u'\n',
                 qPrintable(e.message()));
    }
    // The good file next to the target, or the target itself in the last row, must be unchanged,
    // and the folder must hold nothing new.
    QCOMPARE(readFile(existing), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"settings.cfg"});
}

// Each writeString() reaches the disk by itself, so a later key that fails takes nothing back and
// leaves no half-written line.
void TestSettingsFile::failingExportKeepsEarlierKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    SettingsFile file(path);
    file.writeString("Main", "ExtrasDir1", "extras");
    QVERIFY_THROWS_EXCEPTION(FileError, file.writeString("Main", "ExtrasDir2", QString::fromUtf8("日本")));
    QCOMPARE(readFile(path), QByteArray("[Main]\r\nExtrasDir1=extras\r\n"));

    // Another code page stores what windows-1252 cannot.
    ocm::files::setAnsiCodePageName("windows-1251");
    // The object was made under the old code page and still uses the new one, so the name is
    // looked up at the time of the call. "Жук" is C6 F3 EA in windows-1251, and the older ASCII
    // lines read the same in both.
    file.writeString("Main", "ExtrasDir2", QString::fromUtf8("Жук"));
    QCOMPARE(readFile(path), QByteArray("[Main]\r\nExtrasDir1=extras\r\nExtrasDir2=\xC6\xF3\xEA\r\n"));
    QCOMPARE(file.readString("Main", "ExtrasDir2"), QString::fromUtf8("Жук"));
}

// Without a converter for the code page the keys are still read, as Latin-1,
// but nothing is written that could not be read back.
void TestSettingsFile::codePageWithoutConverter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    // E9 is "é" in Latin-1 as well, so the name can still be read after the code page is lost.
    const QByteArray before("[Main]\r\nName=Caf\xE9\r\n");
    writeFile(path, before);
    ocm::files::setAnsiCodePageName("no-such-code-page");

    SettingsFile file(path);
    QCOMPARE(file.readString("Main", "Name"), QString::fromUtf8("Café"));
    try {
        // The value is plain ASCII and is refused all the same: without a converter no text is
        // written to a file that has no mark.
        file.writeString("Main", "Other", "plain");
        QFAIL("the write went through");
    } catch (const FileError &e) {
        QVERIFY2(e.message().contains("no-such-code-page is not available"), qPrintable(e.message()));
    }
    QCOMPARE(readFile(path), before);
}

void TestSettingsFile::largeFile()
{
    // About 48 MB of filler before the section: reads and writes still work
    // and keep every other byte.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.cfg");
    QByteArray filler = "[Filler]\r\n";
    // One line has 4 + 90 + 2 = 96 bytes. After the 10 bytes of the header the loop adds 524288 of
    // them and stops at 50331658 bytes, within the reserved size.
    const QByteArray line = "key=" + QByteArray(90, 'x') + "\r\n";
    filler.reserve(48 * 1024 * 1024 + 64);
    while (filler.size() < 48 * 1024 * 1024)
        filler += line;
    writeFile(path, filler + "[Main]\r\nk=1\r\n");

    SettingsFile file(path);
    QCOMPARE(file.readInteger("Main", "k"), 1);
    // The key occurs in every filler line, and the first one answers.
    QCOMPARE(file.readString("Filler", "key"), QString(90, QLatin1Char('x')));
    // The first write replaces a line at the end of the file and the second adds one after it, so
    // both the replacing and the appending path handle the large content.
    file.writeString("Main", "k", "2");
    file.writeString("Main", "n", "3");
    QCOMPARE(readFile(path), filler + "[Main]\r\nk=2\r\nn=3\r\n");
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
