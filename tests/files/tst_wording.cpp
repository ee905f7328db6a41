// The file floor's errors carry their texts unworded, and are worded where
// they are shown, in the language at hand there.
#include <QHash>
#include <QtTest>

#include "files/errors.h"

using namespace ocm;
using namespace ocm::files;

namespace {

// A language that knows some texts by key.
class Language : public Words
{
public:
    explicit Language(QHash<QString, QString> words) : m_words(std::move(words)) {}
    QString lookUp(const TextKey &text) const override
    {
        return m_words.value(QLatin1String(text.key), Words::lookUp(text));
    }

private:
    QHash<QString, QString> m_words;
};

const Language kGerman({{"FolderCannotMove", "Der Ordner \"%1\" kann nicht nach \"%2\" verschoben werden. %3"},
                        {"FolderNameTaken", "in %1 gibt es schon einen Ordner dieses Namens"},
                        {"FileCannotOpen", "%2 (Datei \"%1\")"},
                        {"FileReadOnly", "Die Datei ist schreibgeschützt."}});

} // namespace

class TestWording : public QObject
{
    Q_OBJECT

private slots:
    // The message and the reason in the words of whoever shows them; what
    // the program fills in (paths, the system's words) stays as it is.
    void wordedWhereShown()
    {
        const Phrase reason(texts::FolderNameTaken, QStringLiteral("temp"));
        const FileError error(Phrase(texts::CannotMoveFolder, QStringLiteral("a"), QStringLiteral("b"), reason),
                              reason);
        QCOMPARE(error.message(),
                 QStringLiteral("Cannot move the folder \"a\" to \"b\". a folder of that name is already in temp"));
        QCOMPARE(QString::fromUtf8(error.what()), error.message());
        QCOMPARE(error.message(kGerman),
                 QStringLiteral("Der Ordner \"a\" kann nicht nach \"b\" verschoben werden. "
                                "in temp gibt es schon einen Ordner dieses Namens"));
        QCOMPARE(error.reason(kGerman), QStringLiteral("in temp gibt es schon einen Ordner dieses Namens"));

        const FileError system = FileError::cannotOpen(QStringLiteral("x.cfg"), QStringLiteral("Permission denied"));
        QCOMPARE(system.message(kGerman), QStringLiteral("Permission denied (Datei \"x.cfg\")"));
    }

    // Every place is filled at once: a path that holds "%2" is not taken for
    // the place of the reason, in English or in a language that puts the
    // places in another order.
    void placesFilledAtOnce()
    {
        const FileError error = FileError::cannotOpen(QStringLiteral("C:/100%2/a%1.cfg"), Phrase(texts::ReadOnly));
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"C:/100%2/a%1.cfg\". The file is read-only."));
        QCOMPARE(error.message(kGerman),
                 QStringLiteral("Die Datei ist schreibgeschützt. (Datei \"C:/100%2/a%1.cfg\")"));
    }

    // A caller that knows better why a file could not be changed puts its
    // reason in the place of the system's, wherever the message has it; the
    // file another program held stays known.
    void reasonReplaced()
    {
        FileError moved(Phrase(texts::CannotMoveFolder, QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("Access is denied.")),
                        QStringLiteral("Access is denied."));
        moved.setHeld(QStringLiteral("a"), {QStringLiteral("orrerium.exe")});
        const FileError better = moved.withReason(Phrase(texts::ReadOnly));
        QCOMPARE(better.message(kGerman),
                 QStringLiteral(
                     "Der Ordner \"a\" kann nicht nach \"b\" verschoben werden. Die Datei ist schreibgeschützt."));
        QCOMPARE(better.reason(), QStringLiteral("The file is read-only."));
        QCOMPARE(better.heldPath(), QStringLiteral("a"));
        QCOMPARE(better.holders(), QStringList{QStringLiteral("orrerium.exe")});

        // The reason on a line of its own after the message.
        const Phrase full(QStringLiteral("Disk full"));
        const FileError written(Phrase(texts::CannotWrite, QStringLiteral("s.cfg")) + QStringLiteral("\n") + full,
                                full);
        QCOMPARE(written.withReason(Phrase(texts::ReadOnly)).message(),
                 QStringLiteral("Unable to write to s.cfg\nThe file is read-only."));
    }
};

QTEST_GUILESS_MAIN(TestWording)
#include "tst_wording.moc"
