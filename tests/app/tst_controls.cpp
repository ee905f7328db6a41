#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "support/modalanswer.h"
#include "support/simconfig_fixture.h"
#include "widgets/highlight.h"

using namespace ocm;
using ocm::app::TMainForm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

// Looks the field up by object name, so that a data row can carry the name as text. A name that no
// line edit under PageControl1 bears gives null.
QLineEdit *edit(Ui::TMainForm *ui, const QString &name)
{
    return ui->PageControl1->findChild<QLineEdit *>(name);
}

// One digit per radio button in the order 1, 2, 3, so "010" means that only RadioButton2 is
// checked. A wrong state such as none checked ("000") or two at once ("110") shows up as well,
// which asking a single button would miss.
QString checkedCursor(Ui::TMainForm *ui)
{
    return QStringLiteral("%1%2%3")
        .arg(int(ui->RadioButton1->isChecked()))
        .arg(int(ui->RadioButton2->isChecked()))
        .arg(int(ui->RadioButton3->isChecked()));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once for each
// row of the slot with the same name plus "_data". The two names of a pair must therefore change
// together.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void keyFilter_data();
    void keyFilter();
    void typingIntoNumericFields_data();
    void typingIntoNumericFields();
    void editingKeysStillWork();
    void pastedText_data();
    void pastedText();
    void codeText();
    void highlightTakenOff_data();
    void highlightTakenOff();
    void rotationScrollBar();
    void mouseScrollBarAlwaysUsesDot();
    void scrollBarKeys_data();
    void scrollBarKeys();
    void scrollBarFocusMark();
    void cursorChoice_data();
    void cursorChoice();
    void extrasDirectoryPicker();
    void screenshotPicker();
    void productionFolderPicker();
    void altAzimuthCaption();
};

// The rows pair a key code with the text the key event carries, because either may decide. Delete
// and Tab carry control characters and yet must pass, while Return and Ctrl+V carry them and must
// be dropped. The arrow and End carry no text at all.
void TestControls::keyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dropped");

    QTest::newRow("digit") << int(Qt::Key_7) << "7" << false;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << false;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << true;
    QTest::newRow("dot") << int(Qt::Key_Period) << "." << true;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
    // A digit by Unicode's reckoning but not one of 0 to 9, so a filter built on QChar::isDigit()
    // would wrongly let it through.
    QTest::newRow("arabic-indic digit") << int(Qt::Key_unknown) << QString(QChar(0x0663)) << true;
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << true;
    // Ctrl+V arrives here as the control character 0x16 and is dropped as a key press. That
    // pasting works by other routes is checked in pastedText.
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << "\x16" << true;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << "" << false;
    QTest::newRow("end") << int(Qt::Key_End) << "" << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << false;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false;
}

// Calls the four key handlers directly, without sending the event to a field. They return true
// when the key is to be dropped, and all four must agree on each row.
void TestControls::keyFilter()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, dropped);

    MainTabFixture f;
    // Emptied first, so that a field already at its length limit cannot be the reason why a digit
    // is refused.
    for (QLineEdit *field : {f.ui()->Edit2, f.ui()->Edit3, f.ui()->Edit4, f.ui()->Edit5})
        field->clear();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    TMainForm *form = f.harness->form.get();
    QCOMPARE(form->Edit2KeyPress(&event), dropped);
    QCOMPARE(form->Edit3KeyPress(&event), dropped);
    QCOMPARE(form->Edit4KeyPress(&event), dropped);
    QCOMPARE(form->Edit5KeyPress(&event), dropped);
}

// The initial text is set by code, the typed text goes in key by key. With "a-. 7" only the 7
// survives; with "12345" Edit2 stops after three digits and Edit3 after four.
void TestControls::typingIntoNumericFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Edit2 drops all but digits") << "Edit2"
                                                << ""
                                                << "a-. 7"
                                                << "7";
    QTest::newRow("Edit2 takes three") << "Edit2"
                                       << ""
                                       << "12345"
                                       << "123";
    QTest::newRow("Edit3 takes four") << "Edit3"
                                      << ""
                                      << "12345"
                                      << "1234";
    QTest::newRow("Edit5 has no limit") << "Edit5"
                                        << ""
                                        << "1234567"
                                        << "1234567";
    QTest::newRow("Edit4 has no limit") << "Edit4"
                                        << ""
                                        << "x98765,4"
                                        << "987654";
    // Six digits are already over Edit2's limit of three. The typed 5 must not go in, and the
    // typing must not cut the text that is there either.
    QTest::newRow("Edit2 filled by code beyond its limit") << "Edit2"
                                                           << "200100"
                                                           << "5"
                                                           << "200100";
    QTest::newRow("Edit3 at its limit") << "Edit3"
                                        << "1234"
                                        << "5"
                                        << "1234";
}

// Sends real key clicks to the field, so the filter and the length limit are tested together, as
// wired up in the window, and not just the handlers' return values.
void TestControls::typingIntoNumericFields()
{
    QFETCH(QString, name);
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    MainTabFixture f;
    QLineEdit *field = edit(f.ui(), name);
    QVERIFY(field);
    // Edit4 sits on the Lua tab, which is disabled without Lua tools.
    field->setEnabled(true);
    // Leaves the cursor at the end, so the typed keys are appended to the initial text.
    field->setText(initial);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), expected);
}

// Guards against a filter that drops too much. The text goes from "123" to "12" (End, Backspace),
// to "2" (Home, Delete), then the right arrow steps past the 2 and "58" makes "258", which just
// fills the three places: deleting must have given the room back.
void TestControls::editingKeysStillWork()
{
    MainTabFixture f;
    QLineEdit *field = f.ui()->Edit2;
    field->setText(QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QStringLiteral("2"));
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClicks(field, QStringLiteral("58"));
    QCOMPARE(field->text(), QStringLiteral("258"));
}

// The room left is the limit less what stays in the field. In "into the middle", "19" leaves one
// place of three, so only the 2 of "2345" goes in, between the 1 and the 9.
void TestControls::pastedText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // -1: all selected
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("byMenu"); // the context menu's Paste, else Shift+Insert
    QTest::addColumn<QString>("expected");

    QTest::newRow("cut to the limit") << "Edit2"
                                      << "" << 0 << "12345" << true << "123";
    QTest::newRow("cut to the room left") << "Edit3"
                                          << "12" << 2 << "3456" << false << "1234";
    QTest::newRow("into the middle") << "Edit2"
                                     << "19" << 1 << "2345" << true << "129";
    QTest::newRow("full field") << "Edit2"
                                << "123" << 3 << "4" << false << "123";
    QTest::newRow("beyond the limit by code") << "Edit2"
                                              << "200100" << 6 << "5" << true << "200100";
    // The selected "123" goes away first, so all three places are free again and "98765" is cut to
    // "987".
    QTest::newRow("replaces the selection") << "Edit2"
                                            << "123" << -1 << "98765" << true << "987";
    // One wrong character refuses the whole paste: the result is "1", not "14" with the x left
    // out.
    QTest::newRow("not only digits") << "Edit2"
                                     << "1" << 1 << "4x" << true << "1";
    QTest::newRow("no limit") << "Edit5"
                              << "" << 0 << "1234567" << false << "1234567";
}

// Pasted text keeps to digits, and to the length limit: what does not fit is
// cut off, as typing stops at the limit.
void TestControls::pastedText()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(bool, byMenu);
    QFETCH(QString, expected);

    MainTabFixture f;
    // Keyboard focus and the popup menu need an active window, so the test waits for it before
    // touching the field.
    QVERIFY(QTest::qWaitForWindowActive(f.harness->form.get()));
    QLineEdit *field = edit(f.ui(), name);
    field->setText(before);
    field->setFocus();
    // Must come after setText(), which moves the cursor to the end and drops the selection.
    if (cursor < 0)
        field->selectAll();
    else
        field->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(clipboard);

    if (byMenu) {
        // Asks for the context menu as the keyboard's menu key does, with a position inside the
        // field. The event is marked spontaneous, as one coming from the window system would be.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(field, &event);
        // A guarded pointer, because the menu deletes itself once closed. It turns null then, and
        // the wait below relies on that to know that the menu is done before the text is compared.
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_P); // "&Paste"
        QTRY_VERIFY(!menu);
    } else {
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    }
    QCOMPARE(field->text(), expected);
}

// Text set by code is taken whole, as a value read from a file must be.
void TestControls::codeText()
{
    // Neither the limit (six digits in Edit2) nor the digit filter (the "a" in Edit3) may touch
    // text set by code. Cutting it would silently change a setting that the user never edited.
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    ui->Edit2->setText(QStringLiteral("100400"));
    QCOMPARE(ui->Edit2->text(), QStringLiteral("100400"));
    ui->Edit3->setText(QStringLiteral("1a"));
    QCOMPARE(ui->Edit3->text(), QStringLiteral("1a"));
}

void TestControls::highlightTakenOff_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Two things take the error mark off: a change of the text and a mouse click in the field. The
// mark is set again in between, so that each is tested by itself.
void TestControls::highlightTakenOff()
{
    QFETCH(QString, name);
    MainTabFixture f;
    QLineEdit *field = edit(f.ui(), name);
    QVERIFY(field);

    widgets::setErrorHighlight(field, true);
    // The text must really differ from before, since QLineEdit reports no change when it is given
    // the text it already has.
    field->setText(field->text() + QStringLiteral("1"));
    QVERIFY(!widgets::hasErrorHighlight(field));

    widgets::setErrorHighlight(field, true);
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(!widgets::hasErrorHighlight(field));
}

// The bar writes its value into Edit5, but Edit5 does not write back. The steps below build on one
// another, so their order matters.
void TestControls::rotationScrollBar()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    QScrollBar *bar = ui->ScrollBar1;
    QCOMPARE(bar->minimum(), 5);
    QCOMPARE(bar->maximum(), 400);

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(ui->Edit5->text(), QStringLiteral("400"));
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(ui->Edit5->text(), QStringLiteral("5"));

    // At the left end the left arrow moves nothing and rewrites nothing.
    QTest::keyClicks(ui->Edit5, QStringLiteral("7"));
    // The bar is already at its minimum, so its value does not change and the typed "57" stays.
    // Rewriting the field here would lose what the user typed.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(bar->value(), 5);
    QCOMPARE(ui->Edit5->text(), QStringLiteral("57"));

    // Counts from the bar's own value 5, not from the 57 in the field, and so gives 10. The page
    // step that follows is just as long and gives 15.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(ui->Edit5->text(), QStringLiteral("10"));
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(ui->Edit5->text(), QStringLiteral("15"));
    // A value between the steps of five is shown as it is, not rounded.
    bar->setValue(123);
    QCOMPARE(ui->Edit5->text(), QStringLiteral("123"));

    // Typing does not move the scroll bar.
    QTest::keyClicks(ui->Edit5, QStringLiteral("4"));
    QCOMPARE(bar->value(), 123);
}

// The bar counts tenths: position 23 reads "2.3", and 7 reads "0.7" with its leading zero. The
// text must have a dot whatever the user's locale.
void TestControls::mouseScrollBarAlwaysUsesDot()
{
    const QLocale saved;
    // German writes a decimal comma, so formatting by locale would give "2,3" and fail. It is set
    // before the window is built, so that the window is made under this locale too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    // 99 lies beyond the end and is held at 50, hence "5.0". The 0 before it makes the bar really
    // move there, so the text is written anew and not left over from the 50.
    const QList<QPair<int, QString>> positions = {{23, "2.3"}, {7, "0.7"}, {50, "5.0"}, {0, "0.0"}, {99, "5.0"}};
    for (const auto &[position, text] : positions) {
        ui->ScrollBar2->setValue(position);
        QCOMPARE(ui->Edit1->text(), text);
    }
    ui->ScrollBar2->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(ui->Edit1->text(), QStringLiteral("4.9"));
    QLocale::setDefault(saved);
}

// The expected texts follow from the steps: ScrollBar1 moves by 5 (100 to 105 or 95), ScrollBar2
// by one tenth (20 to 21, shown as "2.1"). Home and End go to the ends of each range.
void TestControls::scrollBarKeys_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");

    // From the middle: ScrollBar1 at 100 (Edit5), ScrollBar2 at 20 (Edit1).
    QTest::newRow("ScrollBar1 right") << "ScrollBar1" << int(Qt::Key_Right) << "105";
    QTest::newRow("ScrollBar1 left") << "ScrollBar1" << int(Qt::Key_Left) << "95";
    QTest::newRow("ScrollBar1 end") << "ScrollBar1" << int(Qt::Key_End) << "400";
    QTest::newRow("ScrollBar1 home") << "ScrollBar1" << int(Qt::Key_Home) << "5";
    QTest::newRow("ScrollBar2 right") << "ScrollBar2" << int(Qt::Key_Right) << "2.1";
    QTest::newRow("ScrollBar2 left") << "ScrollBar2" << int(Qt::Key_Left) << "1.9";
    QTest::newRow("ScrollBar2 end") << "ScrollBar2" << int(Qt::Key_End) << "5.0";
    QTest::newRow("ScrollBar2 home") << "ScrollBar2" << int(Qt::Key_Home) << "0.0";
}

// The scroll bars take the keyboard (the only way to change the mouse
// sensitivity without a mouse), and their keys move the way they are drawn.
void TestControls::scrollBarKeys()
{
    QFETCH(QString, bar);
    QFETCH(int, key);
    QFETCH(QString, field);

    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    // Both bars start away from their ends, so that each of the four keys has somewhere to move.
    ui->ScrollBar1->setValue(100);
    ui->ScrollBar2->setValue(20);
    QScrollBar *scrollBar = ui->MainTab->findChild<QScrollBar *>(bar);
    // Checked separately because keyClick() hands the key straight to the widget, whether or not a
    // user could get there with Tab.
    QVERIFY(scrollBar->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(scrollBar, Qt::Key(key));
    QCOMPARE((bar == QLatin1String("ScrollBar1") ? ui->Edit5 : ui->Edit1)->text(), field);
}

// A scroll bar reached with the Tab key shows its focus.
void TestControls::scrollBarFocusMark()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    QVERIFY(QTest::qWaitForWindowActive(f.harness->form.get()));
    for (QScrollBar *bar : {ui->ScrollBar1, ui->ScrollBar2}) {
        // Takes the focus away from the bar, so that the plain picture is truly one without focus,
        // and gives both rounds the same starting point.
        ui->Edit2->setFocus();
        const QImage plain = bar->grab().toImage();
        // Goes by real Tab presses and not setFocus(), since a style may draw the mark only for
        // focus that came from the keyboard. The bound of 100 ends the loop if the bar is not in
        // the tab order, and the check after it then names the bar.
        for (int presses = 0; presses < 100 && !bar->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(bar->hasFocus(), qPrintable(bar->objectName()));
        QVERIFY2(bar->grab().toImage() != plain, qPrintable(bar->objectName()));
    }
}

// The pictures are numbered one higher than their radio buttons: Image2 belongs to RadioButton1,
// and so on. As RadioButton1 is checked from the start, the Image2 row shows that a click on the
// current choice leaves it in place.
void TestControls::cursorChoice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("checked");

    // The sample file selects the crosshair.
    QTest::newRow("Image3") << "Image3"
                            << "010";
    QTest::newRow("Image4") << "Image4"
                            << "001";
    QTest::newRow("Image2") << "Image2"
                            << "100";
    QTest::newRow("RadioButton2 clicked") << "RadioButton2"
                                          << "010";
    QTest::newRow("RadioButton3 set by code") << "code3"
                                              << "001";
}

void TestControls::cursorChoice()
{
    QFETCH(QString, action);
    QFETCH(QString, checked);

    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    // The starting state is checked first, so that a changed sample file fails here and not as a
    // puzzling result further down.
    QCOMPARE(checkedCursor(ui), QStringLiteral("100"));
    // An action is a picture's object name, the radio button's name, or any other word, here
    // "code3", for setting the button without a click.
    if (action.startsWith(QLatin1String("Image")))
        QTest::mouseClick(ui->GroupBox4->findChild<QLabel *>(action), Qt::LeftButton);
    else if (action == QLatin1String("RadioButton2"))
        ui->RadioButton2->click();
    else
        ui->RadioButton3->setChecked(true);
    QCOMPARE(checkedCursor(ui), checked);
}

// Three clicks in a row on the same button: cancelled, answered with a folder, answered with a
// root. Each request is kept in folderRequests, and an answer is queued only before the second and
// third click.
void TestControls::extrasDirectoryPicker()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    const QString title = QStringLiteral("Choose folder with the addons for Orrerium:");
    const QString extras = QDir::toNativeSeparators(f.dir.filePath(QStringLiteral("extras")));

    // Only the third directory can be picked.
    QVERIFY(!ui->ButtonDir1->isEnabled() && !ui->ButtonDir2->isEnabled() && ui->ButtonDir3->isEnabled());
    QVERIFY(!ui->EditDir1->isEnabled() && !ui->EditDir2->isEnabled());

    // Cancel: the field stays, the working copy holds the executable folder.
    ui->ButtonDir3->click();
    QCOMPARE(f.seam().folderRequests.size(), 1);
    QCOMPARE(f.seam().folderRequests[0].title, title);
    QCOMPARE(f.seam().folderRequests[0].initial, f.nativeRoot());
    QCOMPARE(ui->EditDir3->text(), QString());
    // The working copy and the field part ways here: after the cancel, entry 2, the third
    // directory counted from 0, names the executable folder while the field is still empty. The
    // paths are brought to one form first, because separators may differ.
    QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(f.state().extrasDirs[2])), QDir(f.dir.path()).absolutePath());

    // OK: full path in native form, without a trailing separator.
    f.seam().folderAnswers << extras + QDir::separator();
    ui->ButtonDir3->click();
    QCOMPARE(f.seam().folderRequests[1].initial, f.nativeRoot());
    QCOMPARE(ui->EditDir3->text(), extras);
    QCOMPARE(f.state().extrasDirs[2], extras);

    // A root keeps its separator.
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    f.seam().folderAnswers << root;
    ui->ButtonDir3->click();
    QCOMPARE(ui->EditDir3->text(), root);
    // The log takes the message boxes, so an empty one means that picking a folder, or cancelling,
    // asked and reported nothing.
    QCOMPARE(f.seam().log(), QStringList());
}

// The picker's starting folder comes from the working copy's screenDir, not from the field. The
// test keeps the two different to tell them apart.
void TestControls::screenshotPicker()
{
    MainTabFixture f;
    Ui::TMainForm *ui = f.ui();
    const QString title = QStringLiteral("Choose folder to save screenshots:");
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("shots")));
    const QString shots = QDir::toNativeSeparators(f.dir.filePath(QStringLiteral("shots")));

    // A working copy naming no folder is emptied and nothing is selected;
    // the text typed into the field plays no part.
    f.state().screenDir = f.dir.filePath(QStringLiteral("missing"));
    ui->EditScreenDir->setText(shots);
    ui->Button1->click();
    QCOMPARE(f.seam().folderRequests.size(), 1);
    QCOMPARE(f.seam().folderRequests[0].title, title);
    QCOMPARE(f.seam().folderRequests[0].initial, QString());
    QCOMPARE(f.state().screenDir, QString());
    QCOMPARE(ui->EditScreenDir->text(), shots);

    // A folder relative to the installation, as orrerium.cfg may hold it.
    f.state().screenDir = QStringLiteral("shots");
    f.seam().folderAnswers << shots;
    ui->Button1->click();
    // The relative "shots" must have been resolved against the installation: the request holds the
    // full native path.
    QCOMPARE(f.seam().folderRequests[1].initial, shots);
    QCOMPARE(ui->EditScreenDir->text(), shots);
    QCOMPARE(f.state().screenDir, shots);

    // Cancel keeps the field.
    ui->EditScreenDir->setText(QStringLiteral("typed"));
    ui->Button1->click();
    // Still the folder picked before, not "typed", which stands only in the field.
    QCOMPARE(f.seam().folderRequests[2].initial, shots);
    QCOMPARE(ui->EditScreenDir->text(), QStringLiteral("typed"));
}

// The real folder picker, opened by real clicks: folders only, no way to make
// a new folder, and with nothing selected it opens at the top of the tree
// (the desktop, else the home folder), not at the process's working folder.
void TestControls::productionFolderPicker()
{
    // Uses the desktop's own seam in place of the recording one, so a true QFileDialog opens and
    // blocks until it is answered from within its own event loop.
    QTemporaryDir dir;
    makeInstallation(dir.path());
    FormHarness h(dir.path(), QStringLiteral("English"), [](app::Environment &env) { env.seam = &desktopSeam(); });
    h.show();
    const QString savedCurrent = QDir::currentPath();
    // Makes the working folder differ from the desktop and home folders. Otherwise a picker that
    // wrongly opened at the working folder could pass unnoticed.
    QDir::setCurrent(dir.path());

    // What is noted of each dialog while it is open; the checks run after it has closed. Both
    // flags start at the value that fails.
    struct Seen
    {
        QString title;
        QString folder;
        bool foldersOnly = false;
        bool newFolderOffered = true;
    };
    QList<Seen> seen;
    // Must be in place before the clicks below, each of which returns only once its dialog is
    // closed. It writes to seen by reference, so seen is declared before it and outlives it.
    ModalAnswer answer([&seen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        Seen s;
        s.title = dialog->windowTitle();
        s.folder = dialog->directory().absolutePath();
        s.foldersOnly = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
        s.newFolderOffered = !dialog->testOption(QFileDialog::ReadOnly);
        // The read-only option alone is not taken as proof: a button that is still visible and
        // whose tooltip speaks of a new folder counts as offering one.
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->toolTip().contains(QLatin1String("New Folder"), Qt::CaseInsensitive))
                s.newFolderOffered = true;
        }
        seen << s;
        // OK at once.
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    QTest::mouseClick(h.ui()->ButtonDir3, Qt::LeftButton);
    // Names no folder, so the second picker has nothing to select and must fall back to the top of
    // the tree.
    h.form->state().screenDir = QStringLiteral("no such folder");
    QTest::mouseClick(h.ui()->Button1, Qt::LeftButton);
    // Put back ahead of the checks, since a failing one returns at once, and before the temporary
    // folder is removed.
    QDir::setCurrent(savedCurrent);

    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // writableLocation() may name a desktop folder that does not exist, hence the test for a real
    // folder before falling back to home.
    const QString top = QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].title, QStringLiteral("Choose folder with the addons for Orrerium:"));
    QCOMPARE(seen[0].folder, QDir(dir.path()).absolutePath());
    QCOMPARE(seen[1].title, QStringLiteral("Choose folder to save screenshots:"));
    QCOMPARE(seen[1].folder, QDir(top).absolutePath());
    for (const Seen &s : seen) {
        QVERIFY(s.foldersOnly);
        QVERIFY(!s.newFolderOffered);
    }
    QCOMPARE(h.ui()->EditDir3->text(), QDir::toNativeSeparators(QDir(dir.path()).absolutePath()));
    QCOMPARE(h.ui()->EditScreenDir->text(), QDir::toNativeSeparators(QDir(top).absolutePath()));
}

// The caption follows the tick even when code sets it. The box is surely ticked after the first
// step, so the second always changes its state, whatever the sample file holds.
void TestControls::altAzimuthCaption()
{
    MainTabFixture f;
    QCheckBox *box = f.ui()->CheckBox16;
    box->setChecked(true);
    QCOMPARE(box->text(), QStringLiteral("Alt-azimuth mode enabled"));
    box->setChecked(false);
    QCOMPARE(box->text(), QStringLiteral("Alt-azimuth mode disabled"));
}

// The .moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
