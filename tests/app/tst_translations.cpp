// The language files that ship with the program, loaded through the real
// main window on their language: every text translated, every text fitting
// its control.
#include "ui_tmainform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>

#include "app/qttranslations.h"
#include "app/texts.h"
#include "files/formats/languagefile.h"
#include "files/text/codepageconverter.h"
#include "files/text/systemlocale.h"
#include "model/messagetable.h"
#include "support/everytext.h"
#include "support/formharness.h"
#include "support/modalanswer.h"
#include "support/sample.h"
#include "support/sample_lua.h"
#include "widgets/captions.h"
#include "widgets/radiogroup.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

QByteArray shippedFile(const QString &language)
{
    QFile file(QStringLiteral(OCM_TRANSLATIONS_DIR "/") + language + QStringLiteral(".lng"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// What a control shows: a label's or button's text, a group's title, a tab's caption.
QString shownText(QWidget *root, const QString &name)
{
    QWidget *control = root->findChild<QWidget *>(name);
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(control))
        return group->title();
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        if (const int index = tabs->indexOf(control); index >= 0)
            return tabs->tabText(index);
    }
    return QStringLiteral("<no control %1>").arg(name);
}

QStringList listItems(QWidget *root, const QString &name)
{
    if (auto *combo = root->findChild<QComboBox *>(name)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    if (auto *group = root->findChild<RadioGroup *>(name))
        return group->items();
    return {};
}

// Every text of the window that is wider than its control, as
// "name: text (needed > width)". Labels are measured line by line, or, when
// they wrap, by the height their text needs at their width.
QStringList overflows(QWidget *root)
{
    QStringList found;
    const auto report = [&](const QWidget *w, const QString &text, int needed, int room) {
        if (needed > room)
            found << QStringLiteral("%1: \"%2\" (%3 > %4)").arg(w->objectName(), text).arg(needed).arg(room);
    };
    // Pages not yet shown have not laid out their children.
    for (QLayout *layout : root->findChildren<QLayout *>())
        layout->activate();
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QFontMetrics fm(w->font());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->wordWrap()) {
                report(label, label->text(), label->heightForWidth(label->contentsRect().width()),
                       label->contentsRect().height());
            } else {
                for (const QString &line : label->text().split(QLatin1Char('\n')))
                    report(label, line, fm.horizontalAdvance(line), label->contentsRect().width());
            }
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            report(w, static_cast<QAbstractButton *>(w)->text(), w->sizeHint().width(), w->width());
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            const int padding = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            report(button, button->text(), fm.horizontalAdvance(button->text()) + padding, button->width());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            // The title sits between the frame's corners, a few pixels in from each side.
            report(group, group->title(), fm.horizontalAdvance(group->title()) + 16, group->width());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // The widest item plus the drop-down button, as the style sizes the box.
            report(combo, combo->objectName(), combo->sizeHint().width(), combo->width());
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            report(tabs, tabs->objectName(), tabs->tabBar()->sizeHint().width(), tabs->width());
        }
    }
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // A failed check must not leave its code page to the next case.
    void cleanup() { files::setAnsiCodePageName({}); }

    void shippedFiles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("codePage");
        QTest::newRow("Russian") << "Russian" << QByteArray("windows-1251");
        QTest::newRow("German") << "German" << QByteArray("windows-1252");
    }

    // The file is stored as the program reads it on a system of its language:
    // the ANSI code page without a byte-order mark, CR LF after every line.
    void shippedFiles()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        const QByteArray bytes = shippedFile(language);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        ocm::files::CodePageConverter decode(codePage);
        QVERIFY(decode.isValid());
        const QString text = decode.decode(bytes);
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        // Pure ASCII would mean the translation is missing its own letters.
        QVERIFY(std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) >= 0x80; }));
    }

    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QStringList>("writtenAsInEnglish");
        // Names the language writes exactly as English does.
        QTest::newRow("Russian") << "Russian" << QByteArray("windows-1251")
                                 << QStringList{"CheckBox36", "CheckBox37", "CheckBox38", "CheckBox44",
                                                "CheckBox46", "CheckBox49", "CheckBox50"};
        QTest::newRow("German") << "German" << QByteArray("windows-1252")
                                << QStringList{"CheckBox9",  "CheckBox3",  "CheckBox23", "CheckBox28", "CheckBox29",
                                               "CheckBox32", "CheckBox34", "CheckBox35", "CheckBox36", "CheckBox37",
                                               "CheckBox38", "CheckBox40", "CheckBox41", "CheckBox42", "CheckBox44",
                                               "CheckBox46", "CheckBox47", "CheckBox48", "CheckBox49", "CheckBox50",
                                               "CheckBox52", "CheckBox55", "CheckBox56", "CheckBox57", "CheckBox58",
                                               "CheckBox59"};
    }

    // Loaded by the window on its language, the file holds every text and
    // leaves no caption, list item, message or title at its English text,
    // except the few names the language writes as English does.
    void everyTextTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        QFETCH(QStringList, writtenAsInEnglish);
        files::setAnsiCodePageName(codePage);
        const QByteArray bytes = shippedFile(language);
        QTemporaryDir dir;
        InstallationOptions options;
        options.languageFiles[language] = bytes;
        makeInstallation(dir.path(), options);
        FormHarness english(dir.path(), QStringLiteral("English"));
        FormHarness translated(dir.path(), language);
        english.show();
        translated.show();
        const files::LanguageFile file = files::LanguageFile::fromBytes(bytes, codePage);
        const QString absent = QStringLiteral("\x01absent");

        for (const widgets::Caption &c : widgets::captionTable()) {
            if (!c.englishDefault)
                continue; // the forum address, not a text
            const QString where = QStringLiteral("%1/%2").arg(QLatin1String(c.section), QLatin1String(c.key));
            QVERIFY2(file.readString(QLatin1String(c.section), QLatin1String(c.key), absent) != absent,
                     qPrintable(where + QStringLiteral(" missing")));
            if (writtenAsInEnglish.contains(QLatin1String(c.key)))
                continue;
            const QString name = QLatin1String(c.control ? c.control : c.key);
            const QString shown = shownText(translated.form.get(), name);
            QVERIFY2(shown != shownText(english.form.get(), name),
                     qPrintable(where + QStringLiteral(" left in English: ") + shown));
        }
        for (const widgets::ItemList &list : widgets::itemLists()) {
            const QString name = QLatin1String(list.control);
            const QStringList shown = listItems(translated.form.get(), name);
            const QStringList inEnglish = listItems(english.form.get(), name);
            QCOMPARE(shown.size(), int(list.englishDefaults.size()));
            for (qsizetype i = 0; i < shown.size(); ++i)
                QVERIFY2(shown[i] != inEnglish[i], qPrintable(name + QStringLiteral(" item ") + shown[i]));
        }
        // Every text of the program's own that is not a caption, the file
        // floor's reasons and errors and the words Qt's dialogs may lack
        // among them, is in the file, with the same places for what the
        // program fills in.
        const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
        const auto placeholders = [&](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
                found << m.captured();
            found.removeDuplicates();
            found.sort();
            return found;
        };
        for (const files::TextKey *t : everyText()) {
            const QString section = QLatin1String(t->section);
            const QString key = QLatin1String(t->key);
            const QString englishText = QString::fromUtf8(t->english);
            const QString value = file.readString(section, key, absent);
            QVERIFY2(value != absent, qPrintable(section + QLatin1Char('/') + key + QStringLiteral(" missing")));
            QVERIFY2(placeholders(value) == placeholders(englishText),
                     qPrintable(section + QLatin1Char('/') + key + QStringLiteral(" fills in other places: ") + value));
            // A text of placeholders and punctuation alone has no words to translate.
            if (!QString(englishText).remove(placeholder).contains(QRegularExpression(QStringLiteral("\\w"))))
                continue;
            const QString text = translated.form->state().messages.lookUp(*t);
            QVERIFY2(text != english.form->state().messages.lookUp(*t),
                     qPrintable(section + QLatin1Char('/') + key + QStringLiteral(" left in English: ") + text));
        }
        QVERIFY(translated.form->windowTitle() != english.form->windowTitle());
        QVERIFY(widgets::dialogFilter(file) != widgets::dialogFilter(files::LanguageFile()));
    }

    void ownTextsInLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("restoreWarning");
        QTest::addColumn<QString>("exportError");
        QTest::newRow("Russian") << "Russian" << QByteArray("windows-1251")
                                 << QStringLiteral(
                                        "Warning: Настройки по умолчанию восстановлены, но эти дополнения не "
                                        "удалось переключить:\nОблако Оорта: папка с таким именем уже есть в "
                                        "temp")
                                 << QStringLiteral("Exception: Не удаётся записать в %1\nПапка %2 не существует.");
        QTest::newRow("German") << "German" << QByteArray("windows-1252")
                                << QStringLiteral("Warning: Die Standardeinstellungen wurden wiederhergestellt, aber "
                                                  "diese Add-ons konnten nicht umgeschaltet werden:\nOortsche Wolke: "
                                                  "in temp gibt es schon einen Ordner dieses Namens")
                                << QStringLiteral("Exception: In %1 kann nicht geschrieben werden\nDer Ordner %2 "
                                                  "existiert nicht.");
    }

    // The reasons the program gives itself reach the message in the
    // language, from the file floor up: an add-on that could not be parked
    // at a restore, and an export into a folder that is not there.
    void ownTextsInLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        QFETCH(QString, restoreWarning);
        QFETCH(QString, exportError);
        files::setAnsiCodePageName(codePage);
        QTemporaryDir dir;
        makeWholeInstallation(dir.path()); // Oort Cloud is in extras and in temp
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("manager/language")));
        QFile lng(dir.filePath(QStringLiteral("manager/language/") + language + QStringLiteral(".lng")));
        QVERIFY(lng.open(QIODevice::WriteOnly) && lng.write(shippedFile(language)) > 0);
        lng.close();
        FormHarness h(dir.path(), language);
        h.show();
        h.seam.answers = {true};
        h.form->BitBtn4Click();
        QCOMPARE(h.seam.log().constLast(), restoreWarning);

        const QString folder = dir.filePath(QStringLiteral("missing"));
        const QString file = folder + QStringLiteral("/settings.cfg");
        h.seam.fileAnswers = {file};
        h.form->Button4Click();
        QCOMPARE(h.seam.log().constLast(), exportError.arg(file, QDir::toNativeSeparators(folder)));
    }

    void undoSummaryCounts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("counts");
        QTest::newRow("Russian") << "Russian" << QByteArray("windows-1251") << shippedFile("Russian")
                                 << QStringLiteral("Основные настройки сохранены") << QStringLiteral("1 файл, 0 папок");
        QTest::newRow("German") << "German" << QByteArray("windows-1252") << shippedFile("German")
                                << QStringLiteral("Haupteinstellungen gespeichert")
                                << QStringLiteral("1 Datei, 0 Ordner");
        // A language file from before the counted texts keeps its own line.
        QTest::newRow("older language file")
            << "Older" << QByteArray("windows-1252")
            << QByteArray("[Strings]\r\nUndoMain=Gespeichert\r\nUndoSummary=%1 um %2: %3 Dateien, %4 Ordner\r\n")
            << QStringLiteral("Gespeichert um") << QStringLiteral(": 1 Dateien, 0 Ordner");
    }

    // The Undo label after a save of one file counts in the language's own forms.
    void undoSummaryCounts()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, file);
        QFETCH(QString, action);
        QFETCH(QString, counts);
        files::setAnsiCodePageName(codePage);
        QTemporaryDir dir;
        InstallationOptions options;
        options.languageFiles[language] = file;
        makeInstallation(dir.path(), options);
        FormHarness h(dir.path(), language);
        h.show();
        h.ui()->Edit2->setText(QStringLiteral("200"));
        h.form->BitBtn1Click();
        const QString label = h.ui()->LabelUndo->text();
        QVERIFY2(label.contains(action) && label.endsWith(counts), qPrintable(label));

        // Counts that take the other forms.
        const model::MessageTable &messages = h.form->state().messages;
        if (language == QLatin1String("Russian")) {
            QCOMPARE(messages.counted(app::texts::UndoFiles, 3), QStringLiteral("3 файла"));
            QCOMPARE(messages.counted(app::texts::UndoFolders, 21), QStringLiteral("21 папка"));
            QCOMPARE(messages.counted(app::texts::UndoFolders, 2), QStringLiteral("2 папки"));
            QCOMPARE(messages.counted(app::texts::UndoFiles, 12), QStringLiteral("12 файлов"));
        } else if (language == QLatin1String("German")) {
            QCOMPARE(messages.counted(app::texts::UndoFiles, 2), QStringLiteral("2 Dateien"));
            QCOMPARE(messages.counted(app::texts::UndoFolders, 1), QStringLiteral("1 Ordner"));
        }
    }

    void qtDialogsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("folder"); // the file dialog's type of a folder
        QTest::newRow("German") << "German" << QByteArray("windows-1252") << "de"
                                << "Ja"
                                << "Nein"
                                << "Verzeichnis";
        QTest::newRow("Russian") << "Russian" << QByteArray("windows-1251") << "ru" << QStringLiteral("Да")
                                 << QStringLiteral("Нет") << QStringLiteral("Папка");
        QTest::newRow("English: Qt's own") << "English" << QByteArray("windows-1252") << ""
                                           << "Yes"
                                           << "No"
                                           << "Folder";
    }

    // With Qt's translations of the language installed, and what they lack
    // filled in from the shipped language file, the production question box
    // offers its buttons in that language, and the file dialog's type column
    // names a folder in it.
    void qtDialogsTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        QFETCH(QString, code);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, folder);
        QCOMPARE(app::qtLanguageCode(language), code);
        app::QtTranslations *translator = app::installQtTranslations(language, QStringLiteral(OCM_QT_TRANSLATIONS_DIR));
        QCOMPARE(translator != nullptr, !code.isEmpty());
        if (translator)
            translator->fillIn(files::LanguageFile::fromBytes(shippedFile(language), codePage));
        const QString folderType =
            QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
        QStringList buttons;
        ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No})
                buttons << (box->button(button) ? box->button(button)->text().remove(QLatin1Char('&')) : QString());
            box->button(QMessageBox::No)->click();
        });
        const bool answeredYes = desktopSeam().messageBox(nullptr, BoxKind::Question, QStringLiteral("Caption"),
                                                          QStringLiteral("Question?"));
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QVERIFY(!answeredYes);
        QCOMPARE(buttons, (QStringList{yes, no}));
        QCOMPARE(folderType, folder);
    }

    void everyTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("codePage");
        QTest::newRow("English") << "English" << QByteArray("windows-1252");
        shippedFiles_data();
    }

    // Every text of the window, in the states that change texts (an outdated
    // simulator, no Lua tools or the v1.5/2.0 notice, the alt-azimuth switch
    // either way), is no wider than its control in the control's font.
    void everyTextFits()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        files::setAnsiCodePageName(codePage);
        for (const int luaVariant : {0, 1}) {
            QTemporaryDir dir;
            InstallationOptions options;
            options.exeVersion = std::array<quint16, 4>{1, 5, 0, 0};
            options.languageFiles[language] = shippedFile(language);
            makeInstallation(dir.path(), options);
            if (luaVariant)
                makeLuaTools(dir.path(), luaVariant);
            FormHarness harness(dir.path(), language);
            harness.show();
            QVERIFY(harness.ui()->Label32->isVisibleTo(harness.form.get()));
            for (const bool altAzimuth : {true, false}) {
                harness.ui()->CheckBox16->setChecked(altAzimuth);
                const QStringList tooWide = overflows(harness.form.get());
                QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QLatin1Char('\n'))));
            }
        }
    }

    void cursorChoicesApart_data() { everyTextFits_data(); }

    // The three cursor choices stand side by side in one row: each label ends
    // well before the next choice's circle, so that a long translation does
    // not read as one run of words with its neighbour.
    void cursorChoicesApart()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, codePage);
        files::setAnsiCodePageName(codePage);
        QTemporaryDir dir;
        InstallationOptions options;
        options.languageFiles[language] = shippedFile(language);
        makeInstallation(dir.path(), options);
        FormHarness harness(dir.path(), language);
        harness.show();
        const Ui::TMainForm *ui = harness.ui();
        const QRadioButton *row[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
        for (int i = 0; i + 1 < 3; ++i) {
            // The style's size for the button is its circle, the spacing and
            // the text, plus a few pixels of margin for the focus frame.
            const int labelEnd = row[i]->x() + row[i]->sizeHint().width();
            const int gap = row[i + 1]->x() - labelEnd;
            // About two letters of the label's own font.
            const int room = 2 * row[i]->fontMetrics().averageCharWidth();
            QVERIFY2(gap >= room,
                     qPrintable(QStringLiteral("\"%1\" ends %2 px before \"%3\" (at least %4)")
                                    .arg(row[i]->text())
                                    .arg(gap)
                                    .arg(row[i + 1]->text())
                                    .arg(room)));
        }
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
