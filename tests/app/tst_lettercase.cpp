// An installation whose names are spelt in other letter cases, as copied
// from Windows or unpacked from an archive ("ORRERIUM.CFG", "Extras/",
// "Temp/", "CONFIG.LUA"), starts, loads, saves and parks exactly as the same
// installation in the program's own spelling. Run on a case-sensitive
// temporary folder.
#include "ui_tmainform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "files/text/systemlocale.h"
#include "support/formharness.h"
#include "support/objectnames.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

using Tree = QMap<QString, QByteArray>;

// Another spelling of `name`: folders capitalised, files in capitals, or
// whichever of the others differs from the name.
QString otherCase(const QString &name, bool folder)
{
    const QString capitalised = name.left(1).toUpper() + name.mid(1);
    const QStringList tries = folder ? QStringList{capitalised, name.toUpper(), name.toLower()}
                                     : QStringList{name.toUpper(), capitalised, name.toLower()};
    for (const QString &spelling : tries) {
        if (spelling != name)
            return spelling;
    }
    return name;
}

// Renames every file and folder below `dir` to another spelling, deepest first.
void respell(const QString &dir)
{
    QStringList paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString target = info.path() + QLatin1Char('/') + otherCase(info.fileName(), info.isDir());
        if (target != path && !QFile::rename(path, target))
            qFatal("cannot rename %s", qPrintable(path));
    }
}

// The tree with every name in small letters.
Tree folded(const Tree &tree)
{
    Tree result;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        result.insert(it.key().toLower(), it.value());
    return result;
}

// What the window shows: every button, field, list and label by name.
QMap<QString, QString> shown(QWidget *form)
{
    QMap<QString, QString> result;
    result.insert(QStringLiteral("title"), form->windowTitle());
    const auto flags = [](QWidget *w) {
        return QStringLiteral("%1%2").arg(w->isEnabled() ? 'E' : '-').arg(w->isHidden() ? 'H' : '-');
    };
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        result.insert(b->objectName(), flags(b) + (b->isChecked() ? 'C' : '-') + b->text());
    for (QLineEdit *e : form->findChildren<QLineEdit *>())
        result.insert(e->objectName(), flags(e) + e->text());
    for (QComboBox *c : form->findChildren<QComboBox *>())
        result.insert(c->objectName(), flags(c) + c->currentText());
    for (QLabel *l : form->findChildren<QLabel *>())
        result.insert(l->objectName(), flags(l) + l->text());
    return result;
}

// One installation driven through two rounds of changes and saves.
struct Run
{
    bool started = false;
    QList<QMap<QString, QString>> shownAfterLoad;
    QStringList log;
    QStringList pickerFolders; // below the installation, in small letters
    Tree before;
    QList<Tree> afterSaves;
};

Run drive(const QString &dir)
{
    Run run;
    run.before = snapshot(dir);
    for (int round = 0; round < 2; ++round) {
        FormHarness h(dir, QStringLiteral("German"));
        run.started = h.form->state().installationFound;
        h.show();
        Ui::TMainForm *ui = h.ui();
        run.shownAfterLoad.append(shown(h.form.get()));

        // The screenshot folder picker opens at the folder orrerium.cfg names.
        h.form->Button1Click();
        if (!h.seam.folderRequests.isEmpty()) {
            const QString initial = QDir::fromNativeSeparators(h.seam.folderRequests.constLast().initial);
            run.pickerFolders.append(initial.startsWith(dir) ? initial.mid(dir.size()).toLower() : initial);
        }

        ui->Edit2->setText(round == 0 ? QStringLiteral("200") : QStringLiteral("240"));
        for (const model::AddonRow &row : model::addonTable()) {
            auto *box = h.form->findChild<QCheckBox *>(QLatin1String(checkBoxOf(row.id)));
            if (box->isEnabled())
                box->setChecked(!box->isChecked());
        }
        for (QCheckBox *box : {ui->CheckBox4, ui->CheckBox5, ui->CheckBox63})
            box->setChecked(!box->isChecked());
        h.form->BitBtn1Click();
        h.form->BitBtn2Click();
        h.form->BitBtn3Click();
        run.log += h.seam.log();
        run.afterSaves.append(snapshot(dir));
    }
    return run;
}

// The demo installation with a screenshot folder and a German language file.
void layOut(const QString &dir, int luaVariant)
{
    InstallationOptions options;
    options.orreriumCfgBytes.replace("ScriptScreenshotDirectory \"\"", "ScriptScreenshotDirectory \"shots\"");
    options.languageFiles.insert(QStringLiteral("German"), "[Strings]\r\nAppName=Sternwarte\r\n");
    makeInstallation(dir, options);
    QVERIFY(QDir(dir).mkpath(QStringLiteral("shots")));
    makeDemoAddons(dir);
    makeDemoLuaTools(dir, luaVariant);
}

} // namespace

class TestLetterCase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsOwnSpelling_data();
    void sameAsOwnSpelling();
    void temporaryFolderMadeOnlyWhenMissing();
};

void TestLetterCase::initTestCase()
{
    files::setAnsiCodePageName("windows-1252");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("a")), "x");
    if (QFileInfo::exists(dir.filePath(QStringLiteral("A"))))
        QSKIP("the temporary folder ignores the case of names");
}

void TestLetterCase::sameAsOwnSpelling_data()
{
    QTest::addColumn<int>("luaVariant");
    QTest::newRow("Lua Kestrel Tools v1.5/2.0") << 1;
    QTest::newRow("Lua Atlas Tools v1.2 beta 9") << 4;
}

void TestLetterCase::sameAsOwnSpelling()
{
    QFETCH(int, luaVariant);
    QTemporaryDir ownTmp, otherTmp;
    QVERIFY(ownTmp.isValid() && otherTmp.isValid());
    const QString own = ownTmp.path() + QLatin1Char('/');
    const QString other = otherTmp.path() + QLatin1Char('/');
    layOut(own, luaVariant);
    layOut(other, luaVariant);
    respell(other);
    QVERIFY(QFileInfo::exists(other + QStringLiteral("ORRERIUM.CFG")));
    QVERIFY(QFileInfo::exists(other + QStringLiteral("Temp")));
    QCOMPARE(folded(snapshot(other)), folded(snapshot(own)));

    const Run expected = drive(own);
    const Run actual = drive(other);

    // The program's own spelling shows the installation as the test laid it out.
    QVERIFY(expected.started);
    QCOMPARE(expected.shownAfterLoad.constFirst().value(QStringLiteral("title")).left(10),
             QStringLiteral("Sternwarte"));
    QCOMPARE(expected.pickerFolders, QStringList(2, QStringLiteral("shots")));
    QCOMPARE(expected.log.size(), 6); // one box for each save
    QVERIFY(expected.log.first().startsWith(QStringLiteral("Information: ")));
    QVERIFY(expected.afterSaves[0] != expected.before);
    QVERIFY(expected.afterSaves[1] != expected.afterSaves[0]);

    QCOMPARE(actual.started, expected.started);
    QCOMPARE(actual.shownAfterLoad, expected.shownAfterLoad);
    QCOMPARE(actual.pickerFolders, expected.pickerFolders);
    // The warnings name the folders as they are spelt on disk.
    QCOMPARE(actual.log.join(QLatin1Char('|')).toLower(), expected.log.join(QLatin1Char('|')).toLower());
    for (int round = 0; round < 2; ++round) {
        const Tree tree = actual.afterSaves[round];
        QCOMPARE(folded(tree).size(), tree.size()); // no second temp, extras or file beside the first
        QCOMPARE(folded(tree), folded(expected.afterSaves[round]));
    }
    QVERIFY(!QFileInfo::exists(other + QStringLiteral("temp")));
}

void TestLetterCase::temporaryFolderMadeOnlyWhenMissing()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dir = tmp.path() + QLatin1Char('/');
    makeInstallation(dir);
    respell(dir);
    {
        FormHarness h(dir);
        QVERIFY(h.form->state().installationFound);
    }
    QVERIFY(QFileInfo(dir + QStringLiteral("temp")).isDir());
    QVERIFY(QDir(dir + QStringLiteral("temp")).rename(dir + QStringLiteral("temp"), dir + QStringLiteral("TEMP")));
    {
        FormHarness h(dir);
        QVERIFY(h.form->state().installationFound);
    }
    QCOMPARE(QDir(dir).entryList({QStringLiteral("temp")}, QDir::Dirs), QStringList{QStringLiteral("TEMP")});
}

QTEST_MAIN(TestLetterCase)
#include "tst_lettercase.moc"
