// The main window's form: every control the program's code addresses exists
// with the expected kind and design state, the pages are laid out without
// overlaps or cut-off English captions, and the two small widgets the form
// needs (the radio group and the cursor pictures) behave.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

#include "widgets/cursorpictures.h"
#include "widgets/disabledbuttons.h"
#include "widgets/radiogroup.h"

using namespace ocm::widgets;

namespace {

// Twenty-one bars joined by twenty line breaks, so the text is 21 lines high with no empty last
// line. layoutIsClean() puts it into Label30 and Label31 to measure them at that height.
QString bars21()
{
    QStringList bars;
    for (int i = 0; i < 21; ++i)
        bars << QStringLiteral("|");
    return bars.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. init() and cleanup() surround
// each of those runs, so no test sees what an earlier one did to the form.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlExists_data();
    void controlExists();
    void pagesInOrder();
    void fixedGeometry();
    void designState();
    void linkLabels_data();
    void linkLabels();
    void labelsNameTheirInputs_data();
    void labelsNameTheirInputs();
    void columnsInOrder();
    void layoutIsClean();
    void disabledButtonsLookDisabled();

    void radioGroupItems();
    void radioGroupIndex_data();
    void radioGroupIndex();
    void radioGroupReportsChanges();

    void cursorPictures();

private:
    template<typename T> T *child(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }

    // The window is the parent of the controls and deletes them; m_ui holds only plain pointers
    // into it. As m_ui is declared last, it is also destroyed first.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Ui::TMainForm> m_ui;
};

// setupUi() fills a bare QWidget, not the program's own form class. What the tests read is
// therefore the design state, before code that belongs to the program has touched it.
void TestForm::init()
{
    m_window = std::make_unique<QWidget>();
    m_ui = std::make_unique<Ui::TMainForm>();
    m_ui->setupUi(m_window.get());
}

// The pointers go before the widgets they point to, the reverse of init().
void TestForm::cleanup()
{
    m_ui.reset();
    m_window.reset();
}

// The row is tagged with the control's name, so a failure names the control at once. A control
// added to the form and used by code needs an entry here under its exact class.
void TestForm::controlExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");

    const auto add = [](const QString &kind, const QStringList &names) {
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name << kind;
    };
    QStringList checkBoxes;
    // The numbers run from 1 to 63 without 10 and 21, which makes 61 check boxes.
    for (int n : {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23,
                  24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                  45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})
        checkBoxes << QStringLiteral("CheckBox%1").arg(n);

    add("QTabWidget", {"PageControl1", "PageControl2"});
    // The tab pages are plain QWidgets; the tab widgets lend them no class of their own.
    add("QWidget", {"MainTab", "ObjectTab", "LuaTab", "SettingTab", "AboutTab", "Page1", "Page2"});
    add("QGroupBox",
        {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4", "GroupBox5", "GroupBox7", "GroupBox8", "GroupBox9",
         "GroupBox10", "GroupBox11", "GroupBox12", "GroupBox13"});
    // metaObject()->className() includes the namespaces, so the kind has to be written out in
    // full.
    add("ocm::widgets::RadioGroup", {"RadioGroup1"});
    add("QLineEdit",
        {"EditDir1", "EditDir2", "EditDir3", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "EditScreenDir",
         "EditStartScript", "EditDemoScript"});
    add("QPushButton",
        {"ButtonDir1", "ButtonDir2", "ButtonDir3", "Button1", "Button3", "Button4", "BitBtn1", "BitBtn2", "BitBtn3",
         "BitBtn4", "ButtonUndo"});
    add("QScrollBar", {"ScrollBar1", "ScrollBar2"});
    add("QComboBox", {"ComboBox1", "ComboBox2"});
    add("QRadioButton", {"RadioButton1", "RadioButton2", "RadioButton3"});
    add("QCheckBox", checkBoxes);
    // The three pictures, Image2 to Image4, are labels too and are listed with them.
    add("QLabel",
        {"Label1",          "Label2",     "Label3",    "Label4",        "Label5",     "Label6",    "Label7",
         "Label8",          "Label9",     "Label10",   "Label11",       "Label12",    "Label13",   "Label14",
         "Label15",         "Label17",    "Label18",   "Label19",       "Label20",    "Label21",   "Label22",
         "Label23",         "Label24",    "Label25",   "Label26",       "Label27",    "Label28",   "Label29",
         "Label30",         "Label31",    "Label32",   "Label33",       "LabelDir1",  "LabelDir2", "LabelDir3",
         "LabelDirComment", "LabelAbout", "LabelUndo", "LabelOrrerium", "LabelLink2", "Image2",    "Image3",
         "Image4"});
}

void TestForm::controlExists()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    // The search goes through the whole widget tree, so a count of 0 means the control is missing
    // and 2 means a name was given twice. QCOMPARE leaves the function on failure, so first() is
    // not reached on an empty list.
    const QList<QWidget *> found = m_window->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    // This compares the exact class: a control of a derived class fails, although findChild() for
    // the base class would still find it.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), kind);
}

void TestForm::pagesInOrder()
{
    // Comparing the whole list of names by tab index catches a missing, extra or swapped page in
    // one step.
    const auto pageNames = [](const QTabWidget *tabs) {
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->widget(i)->objectName();
        return names;
    };
    QCOMPARE(pageNames(m_ui->PageControl1), QStringList({"MainTab", "ObjectTab", "LuaTab", "SettingTab", "AboutTab"}));
    QCOMPARE(m_ui->PageControl1->currentWidget(), m_ui->MainTab);
    QCOMPARE(pageNames(m_ui->PageControl2), QStringList({"Page1", "Page2"}));
    QCOMPARE(m_ui->PageControl2->currentWidget(), m_ui->Page1);

    // Controls sit on the page their tab's code expects.
    QVERIFY(m_ui->MainTab->isAncestorOf(m_ui->BitBtn1));
    QVERIFY(m_ui->ObjectTab->isAncestorOf(m_ui->BitBtn2));
    QVERIFY(m_ui->LuaTab->isAncestorOf(m_ui->BitBtn3));
    QVERIFY(m_ui->SettingTab->isAncestorOf(m_ui->BitBtn4));
    QVERIFY(m_ui->AboutTab->isAncestorOf(m_ui->LabelLink2));
    QVERIFY(m_ui->GroupBox4->isAncestorOf(m_ui->Image3));
    QVERIFY(m_ui->GroupBox13->isAncestorOf(m_ui->CheckBox63));
    QVERIFY(m_ui->GroupBox3->isAncestorOf(m_ui->GroupBox13));
    QVERIFY(m_ui->GroupBox8->isAncestorOf(m_ui->RadioGroup1));
    QVERIFY(m_ui->GroupBox5->isAncestorOf(m_ui->CheckBox22));
    // CheckBox22 is in the group box but outside the inner tab widget, so switching between Page1
    // and Page2 does not hide it.
    QVERIFY(!m_ui->PageControl2->isAncestorOf(m_ui->CheckBox22));
}

void TestForm::fixedGeometry()
{
    // Equal minimum and maximum sizes are what keep the user from resizing the window. The
    // absolute positions checked below rely on that.
    QCOMPARE(m_window->minimumSize(), QSize(792, 566));
    QCOMPARE(m_window->maximumSize(), QSize(792, 566));
    QCOMPARE(m_ui->Label19->geometry(), QRect(4, 1, 780, 20));
    QCOMPARE(m_ui->Label32->pos(), QPoint(368, 1));
    // The tab widget fills the rest of the window exactly: 24 + 542 = 566.
    QCOMPARE(m_ui->PageControl1->geometry(), QRect(0, 24, 792, 542));

    // The code grows GroupBox8 from 161 to 281 pixels and shows RadioGroup1
    // in the strip that appears.
    QCOMPARE(m_ui->GroupBox8->height(), 161);
    // QRect::bottom() is top + height - 1, so a bottom below 281 lets the group end exactly at the
    // grown edge. Its top may begin at 157, four pixels inside the old height of 161, but no
    // higher.
    const QRect group = m_ui->RadioGroup1->geometry();
    QVERIFY2(group.top() >= 161 - 4 && group.bottom() < 281, qPrintable(QDebug::toString(group)));

    // Each picture is 40 x 40 above the radio button of the same cursor.
    const QList<QPair<QLabel *, QRadioButton *>> pairs = {
        {m_ui->Image2, m_ui->RadioButton1}, {m_ui->Image3, m_ui->RadioButton2}, {m_ui->Image4, m_ui->RadioButton3}};
    for (const auto &[image, radio] : pairs) {
        QCOMPARE(image->size(), QSize(40, 40));
        QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
        // The picture must end above the button. The next check asks only that the two share some
        // columns, not that they are centred on each other.
        QVERIFY(image->geometry().bottom() < radio->geometry().top());
        QVERIFY(image->geometry().left() < radio->geometry().right()
                && radio->geometry().left() < image->geometry().right());
    }
}

void TestForm::designState()
{
    QCOMPARE(m_ui->Edit2->maxLength(), 3);
    QCOMPARE(m_ui->Edit3->maxLength(), 4);
    // A fresh QLineEdit supplies Qt's default limit, so the test states that no limit was set
    // without writing that number down.
    QCOMPARE(m_ui->Edit5->maxLength(), QLineEdit().maxLength());
    QCOMPARE(m_ui->Edit4->maxLength(), QLineEdit().maxLength());
    QVERIFY(m_ui->Edit1->isReadOnly());
    for (QLineEdit *edit : {m_ui->EditDir1, m_ui->EditDir2})
        QVERIFY(edit->isReadOnly() && !edit->isEnabled());
    // Unlike the first two folder fields, the third is enabled though read-only: its text can be
    // selected and copied, and its picker below is usable.
    QVERIFY(m_ui->EditDir3->isReadOnly() && m_ui->EditDir3->isEnabled());
    QVERIFY(!m_ui->EditScreenDir->isReadOnly());
    QVERIFY(!m_ui->ButtonDir1->isEnabled() && !m_ui->ButtonDir2->isEnabled());
    QVERIFY(m_ui->ButtonDir3->isEnabled() && m_ui->Button1->isEnabled());
    for (QPushButton *picker : {m_ui->ButtonDir1, m_ui->ButtonDir2, m_ui->ButtonDir3, m_ui->Button1})
        QCOMPARE(picker->text(), QStringLiteral("..."));

    struct Slider
    {
        QScrollBar *bar;
        int min, max, value, step;
    };
    // The numbers are minimum, maximum, start value and step. ScrollBar1 starts at its minimum of
    // 5 and takes (400 - 5) / 5 = 79 steps to reach the far end.
    for (const Slider &s : {Slider{m_ui->ScrollBar1, 5, 400, 5, 5}, Slider{m_ui->ScrollBar2, 0, 50, 0, 1}}) {
        QCOMPARE(s.bar->orientation(), Qt::Horizontal);
        QCOMPARE(s.bar->minimum(), s.min);
        QCOMPARE(s.bar->maximum(), s.max);
        QCOMPARE(s.bar->value(), s.value);
        QCOMPARE(s.bar->singleStep(), s.step);
        // The page step equals the single step, so a click in the trough moves the value no
        // further than a click on an arrow.
        QCOMPARE(s.bar->pageStep(), s.step);
        // Qt gives scroll bars no focus by default. StrongFocus has to be set in the form, or the
        // keyboard could not reach them.
        QCOMPARE(s.bar->focusPolicy(), Qt::StrongFocus);
    }

    // The lists are empty by design; layoutIsClean() has to add entries itself before it measures
    // the form.
    for (QComboBox *list : {m_ui->ComboBox1, m_ui->ComboBox2}) {
        QCOMPARE(list->count(), 0);
        QVERIFY(!list->isEditable());
    }
    for (QRadioButton *radio : {m_ui->RadioButton1, m_ui->RadioButton2, m_ui->RadioButton3})
        QVERIFY(!radio->isChecked());
    // An index of -1 stands for no selection, the only possible one while the group has no items.
    QCOMPARE(m_ui->RadioGroup1->itemIndex(), -1);
    QVERIFY(m_ui->RadioGroup1->items().isEmpty());
    QCOMPARE(m_ui->RadioGroup1->title(), QStringLiteral("Color scheme"));

    // Every check box starts enabled and unchecked.
    for (QCheckBox *box : m_window->findChildren<QCheckBox *>())
        QVERIFY2(box->isEnabled() && !box->isChecked(), qPrintable(box->objectName()));

    // Shown later by code, hidden at start.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Label32), static_cast<QWidget *>(m_ui->Label13),
                       static_cast<QWidget *>(m_ui->Label33), static_cast<QWidget *>(m_ui->Label15),
                       static_cast<QWidget *>(m_ui->Label8), static_cast<QWidget *>(m_ui->Label11),
                       static_cast<QWidget *>(m_ui->Label12), static_cast<QWidget *>(m_ui->Label14),
                       static_cast<QWidget *>(m_ui->RadioGroup1)})
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    // isHidden() reads the widget's own state. isVisible() would be useless in this test: the
    // window is not shown, so it is false for every control.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Label10), static_cast<QWidget *>(m_ui->LabelLink2),
                       static_cast<QWidget *>(m_ui->Label19), static_cast<QWidget *>(m_ui->BitBtn3)})
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));

    QVERIFY(m_ui->Label11->font().bold());
    QCOMPARE(m_ui->Label11->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(m_ui->LabelOrrerium->text(), QStringLiteral("Orrerium Website:"));
    for (QLabel *wrapped : {m_ui->LabelDirComment, m_ui->Label7, m_ui->Label17, m_ui->Label18, m_ui->Label9})
        QVERIFY2(wrapped->wordWrap(), qPrintable(wrapped->objectName()));

    // The edition line: bold teal, 16 pixels.
    m_window->ensurePolished();
    // Polishing gives a widget its final font and palette from the style. It normally happens when
    // the widget is first shown, which this test does not do, so without these calls the values
    // below could be read too early.
    m_ui->Label19->ensurePolished();
    QVERIFY(m_ui->Label19->font().bold());
    QCOMPARE(m_ui->Label19->font().pixelSize(), 16);
    QCOMPARE(m_ui->Label19->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x80));
}

void TestForm::linkLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    for (const char *name : {"Label13", "Label33", "Label15", "Label8", "Label14", "Label10", "LabelLink2"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    // Label32 is the one link in bold, hence its own row.
    QTest::newRow("Label32") << QStringLiteral("Label32") << true;
}

void TestForm::linkLabels()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    auto *label = m_window->findChild<QLabel *>(name);
    QVERIFY(label);
    // The colour is checked for the active and the inactive window, because a palette keeps them
    // apart: a link set in one group only would change colour when the window loses focus.
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label->font().bold(), bold);
    QVERIFY(!label->font().underline());
}

void TestForm::labelsNameTheirInputs_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("buddy");
    // Label24 and Label25 each describe two inputs, a field and a scroll bar. A QLabel can have
    // only one buddy, so the scroll bars' rows carry false and are tested through their accessible
    // name alone.
    const QList<std::tuple<const char *, const char *, bool>> rows = {
        {"LabelDir1", "EditDir1", true},     {"LabelDir2", "EditDir2", true},
        {"LabelDir3", "EditDir3", true},     {"Label5", "Edit2", true},
        {"Label6", "Edit3", true},           {"Label20", "EditScreenDir", true},
        {"Label21", "ComboBox1", true},      {"Label22", "EditStartScript", true},
        {"Label23", "EditDemoScript", true}, {"Label24", "Edit5", true},
        {"Label24", "ScrollBar1", false},    {"Label25", "Edit1", true},
        {"Label25", "ScrollBar2", false},    {"Label29", "ComboBox2", true},
        {"Label28", "Edit4", true},
    };
    // The rows are tagged by input, as two of the labels occur twice while no input does.
    for (const auto &[label, input, buddy] : rows)
        QTest::newRow(input) << QString::fromLatin1(label) << QString::fromLatin1(input) << buddy;
}

void TestForm::labelsNameTheirInputs()
{
    QFETCH(QString, label);
    QFETCH(QString, input);
    QFETCH(bool, buddy);
    auto *caption = m_window->findChild<QLabel *>(label);
    auto *field = m_window->findChild<QWidget *>(input);
    QVERIFY(caption && field);
    if (buddy)
        QCOMPARE(caption->buddy(), field);
    // The two texts must match exactly, including any & that marks a shortcut. Changing a caption
    // in the form means changing the accessible name of its input as well.
    QCOMPARE(field->accessibleName(), caption->text());
    // Label and field share a page, so the keyboard shortcut of a translated
    // caption reaches the field.
    QCOMPARE(caption->parentWidget(), field->parentWidget());
}

// The lists below give the boxes in the order they appear on screen, from top to bottom. Moving a
// box in the form means moving its number here.
void TestForm::columnsInOrder()
{
    // A column: same left edge, strictly growing tops, all on one parent.
    const auto checkColumn = [this](const QStringList &names) {
        // Null only for the first box, which has nothing above it to be compared with. A failed
        // check leaves this lambda but not the test, so the remaining columns are still examined
        // and reported.
        QWidget *previous = nullptr;
        for (const QString &name : names) {
            auto *box = m_window->findChild<QCheckBox *>(name);
            QVERIFY2(box, qPrintable(name));
            if (previous) {
                // The parent comes first: x() and y() count from the parent's corner, so comparing
                // them across two parents would mean nothing.
                QVERIFY2(box->parentWidget() == previous->parentWidget(), qPrintable(name));
                QCOMPARE(box->x(), previous->x());
                // bottom() is the last row inside the box. A box at y 10 that is 17 high has its
                // bottom at 26, so the next may start at 26 or lower: one shared row passes, more
                // does not.
                QVERIFY2(box->y() >= previous->geometry().bottom(), qPrintable(name));
            }
            previous = box;
        }
    };
    const auto numbered = [](std::initializer_list<int> numbers) {
        QStringList names;
        for (int n : numbers)
            names << QStringLiteral("CheckBox%1").arg(n);
        return names;
    };
    const QStringList show = numbered({1, 2, 17, 18, 19, 20, 61, 62});
    // The order on screen is not the order of the numbers: this column begins with 9 and 3 and
    // goes on with 23.
    const QStringList page1Left = numbered({9, 3, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
    const QStringList page1Right = numbered({33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44});
    const QStringList page2Left = numbered({45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56});
    const QStringList page2Right = numbered({57, 58, 59, 60});
    const QStringList luaShow = numbered({5, 6, 11, 12, 7, 13, 8});
    for (const QStringList &column : {show, page1Left, page1Right, page2Left, page2Right, luaShow})
        checkColumn(column);

    QVERIFY(m_ui->GroupBox2->isAncestorOf(m_ui->CheckBox62));
    // One box per column is enough here, because checkColumn() has already required the boxes of a
    // column to share a parent.
    QCOMPARE(m_window->findChild<QCheckBox *>(page1Left.first())->parentWidget(), m_ui->Page1);
    QCOMPARE(m_window->findChild<QCheckBox *>(page1Right.last())->parentWidget(), m_ui->Page1);
    QCOMPARE(m_window->findChild<QCheckBox *>(page2Left.first())->parentWidget(), m_ui->Page2);
    QCOMPARE(m_window->findChild<QCheckBox *>(page2Right.last())->parentWidget(), m_ui->Page2);
    QVERIFY(m_ui->GroupBox3->isAncestorOf(m_ui->CheckBox8));
    QVERIFY(m_ui->GroupBox8->isAncestorOf(m_ui->CheckBox16));
    QVERIFY(m_ui->CheckBox4->geometry().bottom() < m_ui->GroupBox3->y());

    // The separator stands between the two columns of its page.
    for (const auto &[separator, left, right] : {std::tuple{m_ui->Label30, m_ui->CheckBox9, m_ui->CheckBox33},
                                                 std::tuple{m_ui->Label31, m_ui->CheckBox45, m_ui->CheckBox57}}) {
        QCOMPARE(separator->parentWidget(), left->parentWidget());
        QVERIFY(separator->x() > left->geometry().right());
        QVERIFY(separator->geometry().right() < right->x());
    }

    // Each Download label sits on the line of its check box, to its right.
    for (const auto &[link, box] :
         {std::pair{m_ui->Label13, m_ui->CheckBox17}, std::pair{m_ui->Label33, m_ui->CheckBox18},
          std::pair{m_ui->Label15, m_ui->CheckBox20}, std::pair{m_ui->Label8, m_ui->CheckBox61}}) {
        QCOMPARE(link->parentWidget(), box->parentWidget());
        // Centres are compared because a link and its box may differ in height. If both start at y
        // 20, a label 13 high has its centre at 26 and a box 17 high at 28; a difference of 2 is
        // within the 3 allowed.
        QVERIFY2(qAbs(link->geometry().center().y() - box->geometry().center().y()) <= 3,
                 qPrintable(link->objectName()));
        QVERIFY(link->x() > box->geometry().right());
    }

    // Select all lies below the pages; Label14 follows Label12 on its line.
    QVERIFY(m_ui->CheckBox22->y() > m_ui->PageControl2->geometry().bottom());
    QVERIFY(m_ui->Label14->x() > m_ui->Label12->geometry().right());
    QCOMPARE(m_ui->Label14->y(), m_ui->Label12->y());
}

// The form is first brought to its fullest state and each page is shown once; only then are sizes
// and positions measured. Faults are collected in a list instead of failing at the first one, so a
// single run reports them together.
void TestForm::layoutIsClean()
{
    // The state in which the most is visible: every hidden label shown, the
    // long texts that code puts in, the colour schemes below the grown group.
    for (QWidget *w : m_window->findChildren<QWidget *>())
        if (w->isHidden() && !w->objectName().startsWith(QLatin1String("qt_")))
            w->show();
    m_ui->Label30->setText(bars21());
    m_ui->Label31->setText(bars21());
    // Fifty spaces and twenty characters of text make a line of 70 characters, which the width
    // check below has to find room for.
    m_ui->Label11->setText(QString(50, QLatin1Char(' ')) + QStringLiteral("Lua Tools not found!"));
    m_ui->Label12->setText(QStringLiteral("Download:"));
    // Has to happen before measuring: RadioGroup1 starts at 157 or lower, so at the design height
    // of 161 it would be reported as sticking out of GroupBox8.
    m_ui->GroupBox8->resize(m_ui->GroupBox8->width(), 281);
    m_ui->RadioGroup1->setItems(
        {"Colorless transparent", "Translucent blue", "Green translucent", "Purple translucent"});
    m_ui->ComboBox1->addItems({"Ask", "Allow", "Deny"});
    m_ui->ComboBox2->addItems({"Country default", "dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"});
    m_window->show();
    // A first window under Wine waits for its desktop to start: more than
    // the usual five seconds on a busy machine.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 60000));
    // A page that has not been current may not have its final size yet. Making the outer and inner
    // pages current in turn, and handling the events this causes, lets Qt lay them out before the
    // geometry is read.
    for (int page = 0; page < m_ui->PageControl1->count(); ++page) {
        m_ui->PageControl1->setCurrentIndex(page);
        for (int sub = 0; sub < m_ui->PageControl2->count(); ++sub) {
            m_ui->PageControl2->setCurrentIndex(sub);
            QApplication::processEvents();
        }
    }

    QStringList faults;
    // Leaves out what Qt creates for itself: widgets without a name, those named qt_..., and the
    // scroll buttons inside a tab bar. Faults could not be told apart by name, or would not
    // concern the form.
    const QList<QWidget *> named = [this] {
        QList<QWidget *> list;
        for (QWidget *w : m_window->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
                && !qobject_cast<QTabBar *>(w->parentWidget()))
                list << w;
        return list;
    }();
    for (QWidget *w : named) {
        QWidget *parent = w->parentWidget();
        // Tab pages lie on top of each other in their stack by design, so neither the overlap
        // check nor the one for sticking out applies to them.
        const bool onStack = qobject_cast<QStackedWidget *>(parent) != nullptr;
        if (!onStack && !parent->rect().contains(w->geometry()))
            faults << w->objectName() + QStringLiteral(" sticks out of ") + parent->objectName();
        for (QWidget *other : named) {
            // Geometry is relative to the parent, so only siblings can be compared. The comparison
            // of names lets a pair through in one direction only: Label2 against Label3 is tested,
            // Label3 against Label2 is skipped.
            if (other == w || other->parentWidget() != parent || onStack || other->objectName() < w->objectName())
                continue;
            if (w == m_ui->Label19 || other == m_ui->Label19)
                continue; // the download link is drawn over the free end of the edition line
            if (w->geometry().intersects(other->geometry()))
                faults << w->objectName() + QStringLiteral(" overlaps ") + other->objectName();
        }

        // The order of the casts matters. QPushButton is also a QAbstractButton and must be caught
        // first. A label without text, such as a picture, matches none of the later cases and is
        // not measured.
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty()) {
            if (label->wordWrap() || label->text().contains(QLatin1Char('\n'))) {
                // Wrapped text needs a height that depends on the width the label really has. Text
                // with fixed line breaks, such as the 21 bars, has one natural height, which
                // sizeHint() gives.
                const int needed =
                    label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                if (needed > label->height())
                    faults << label->objectName() + QStringLiteral(" cut off at the bottom");
            } else if (label->sizeHint().width() > label->width()) {
                faults << label->objectName() + QStringLiteral(" cut off at the right");
            }
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            // Measured by the text plus 8 pixels, not by sizeHint(), which adds the style's own
            // padding. A caption 12 pixels wide, for instance, needs a button of at least 20.
            if (button->fontMetrics().horizontalAdvance(button->text()) + 8 > button->width())
                faults << button->objectName() + QStringLiteral(" text too wide");
        } else if (auto *box = qobject_cast<QAbstractButton *>(w)) {
            // Check boxes and radio buttons come here. Their size hint includes the indicator and
            // its gap, so it is the full width the caption needs.
            if (box->sizeHint().width() > box->width())
                faults << box->objectName() + QStringLiteral(" cut off at the right");
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            if (group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width())
                faults << group->objectName() + QStringLiteral(" title too wide");
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// The pickers of the two locked folder fields, in the style the program
// sets up, are drawn unlike the usable one beside them by their frame or
// face, not only by the grey of three dots: Wine's own theme draws both
// states alike.
void TestForm::disabledButtonsLookDisabled()
{
    // Kept for two uses: it goes into the failure message, and the last line of the test sets this
    // style again.
    const QString previous = QApplication::style()->name();
    markDisabledButtons();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 60000));
    QPushButton *const pickers[] = {m_ui->ButtonDir1, m_ui->ButtonDir2, m_ui->ButtonDir3};
    // Without text, a dot drawn grey instead of black cannot count as a difference; what remains
    // is the frame and the face.
    for (QPushButton *picker : pickers)
        picker->setText(QString());
    const QImage usable = m_ui->ButtonDir3->grab().toImage();
    for (QPushButton *locked : {m_ui->ButtonDir1, m_ui->ButtonDir2}) {
        QVERIFY(!locked->isEnabled());
        const QImage image = locked->grab().toImage();
        // The loop below reads the same coordinates from both images, so it needs them to be of
        // equal size.
        QCOMPARE(image.size(), usable.size());
        int differ = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differ += image.pixel(x, y) != usable.pixel(x, y) ? 1 : 0;
        const int all = image.width() * image.height();
        // More than a tenth of the pixels must differ, written as a product to stay in whole
        // numbers. Of 25 x 25 = 625 pixels, 62 are too few (620) and 63 are enough (630).
        QVERIFY2(differ * 10 > all,
                 qPrintable(QStringLiteral("%1: %2 of %3 pixels unlike %4 (%5)")
                                .arg(locked->objectName())
                                .arg(differ)
                                .arg(all)
                                .arg(m_ui->ButtonDir3->objectName(), previous)));
    }
    // The style belongs to the application, not to the form, so building a new form in init()
    // would not bring the old one back for later tests.
    QApplication::setStyle(previous);
}

void TestForm::radioGroupItems()
{
    RadioGroup group;
    // The buttons get their names from the group's name and their index, as in RadioGroup1Item0.
    // The name is therefore set before the items.
    group.setObjectName(QStringLiteral("RadioGroup1"));
    // Connected before the first setItems(), so a signal sent while merely filling the group would
    // be counted.
    QSignalSpy spy(&group, &RadioGroup::itemIndexChanged);
    group.setItems({"Colorless transparent", "Translucent blue", "Green translucent"});
    QCOMPARE(group.items(), QStringList({"Colorless transparent", "Translucent blue", "Green translucent"}));
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(spy.count(), 0);

    const QList<QRadioButton *> buttons = group.findChildren<QRadioButton *>();
    QCOMPARE(buttons.size(), 3);
    for (int n = 0; n < 3; ++n) {
        auto *button = group.findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item%1").arg(n));
        QVERIFY(button);
        QCOMPARE(button->text(), group.items().at(n));
        QVERIFY(!button->isChecked());
    }

    // New items keep a selection that still exists and drop one that does not.
    group.setItemIndex(1);
    // The selection just made has sent a signal of its own, which must not count towards the next
    // check.
    spy.clear();
    group.setItems({"A", "B", "C", "D"});
    // The selection is kept by index, not by text: the second item stays selected although it now
    // reads "B".
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(group.findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item1"))->isChecked());
    // The old buttons must be gone as soon as setItems() returns. If they were still waiting to be
    // deleted, 3 + 4 = 7 would be found.
    QCOMPARE(group.findChildren<QRadioButton *>().size(), 4);
    QCOMPARE(spy.count(), 0);
    group.setItems({"A"});
    // With one item left, index 1 no longer exists. The selection falls back to -1, not to the
    // remaining item, and is reported once with the new value.
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), -1);
    QVERIFY(!group.findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item0"))->isChecked());
}

// The steps are applied in turn to a group of four items, so the valid indexes are 0 to 3. Only
// the final state is compared.
void TestForm::radioGroupIndex_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("expected");
    QTest::newRow("select") << QList<int>{2} << 2;
    QTest::newRow("reselect") << QList<int>{2, 0} << 0;
    QTest::newRow("clear after select") << QList<int>{3, -1} << -1;
    QTest::newRow("below -1 clears") << QList<int>{1, -7} << -1;
    // Too large an index is brought down to the last item, here 9 to 3, while a negative one
    // clears the selection.
    QTest::newRow("beyond the end selects the last") << QList<int>{9} << 3;
    QTest::newRow("select after clear") << QList<int>{1, -1, 2} << 2;
}

void TestForm::radioGroupIndex()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, expected);
    RadioGroup group;
    group.setItems({"Colorless transparent", "Translucent blue", "Green translucent", "Purple translucent"});
    for (int step : steps)
        group.setItemIndex(step);
    QCOMPARE(group.itemIndex(), expected);
    const QList<QRadioButton *> buttons = group.findChildren<QRadioButton *>();
    // No n equals -1, so for the rows that expect it this demands that every button is unchecked.
    // The buttons are taken in the order findChildren() returns them, which must be the order of
    // the items.
    for (int n = 0; n < buttons.size(); ++n)
        QCOMPARE(buttons.at(n)->isChecked(), n == expected);
}

void TestForm::radioGroupReportsChanges()
{
    RadioGroup group;
    group.setObjectName(QStringLiteral("RadioGroup1"));
    group.setItems({"A", "B", "C"});
    group.resize(200, 120);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group, 60000));
    QSignalSpy spy(&group, &RadioGroup::itemIndexChanged);

    group.setItemIndex(1);
    group.setItemIndex(1); // unchanged: no report
    QCOMPARE(spy.count(), 1);
    // takeFirst() also removes the record, so the count starts from zero again for the next step.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 1);

    auto *third = group.findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item2"));
    // The click goes 8 pixels from the left edge, onto the indicator. The middle of a button much
    // wider than its one-letter caption can lie outside the area that reacts to clicks.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(8, third->height() / 2));
    QCOMPARE(group.itemIndex(), 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 2);

    group.setItemIndex(-1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), -1);
    // Clearing a group that has no selection changes nothing and stays silent, like selecting the
    // same item twice.
    group.setItemIndex(-1);
    QCOMPARE(spy.count(), 0);

    // After clearing, the buttons are exclusive again.
    group.setItemIndex(0);
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(8, third->height() / 2));
    int checked = 0;
    for (QRadioButton *button : group.findChildren<QRadioButton *>())
        checked += button->isChecked() ? 1 : 0;
    // If clearing had left the buttons independent of each other, item 0 would still be checked
    // beside the clicked item 2 and the count would be 2.
    QCOMPARE(checked, 1);
    QCOMPARE(group.itemIndex(), 2);
}

void TestForm::cursorPictures()
{
    QList<QImage> images;
    for (int which = 0; which < 3; ++which) {
        const QPixmap picture = cursorPicture(which);
        QCOMPARE(picture.size(), QSize(40, 40));
        images << picture.toImage();
    }
    QVERIFY(images[0] != images[1] && images[1] != images[2] && images[0] != images[2]);

    // A pixel must be fully opaque to count as either. Grey values from 60 to 200 are neither
    // light nor dark, so a washed-out picture fails both ways.
    const auto light = [](QRgb c) { return qGray(c) > 200 && qAlpha(c) == 255; };
    const auto dark = [](QRgb c) { return qGray(c) < 60 && qAlpha(c) == 255; };
    // Crosshair: dark arms on a light ground, a gap in the middle.
    QVERIFY(light(images[0].pixel(20, 20)));
    // The middle of a picture 40 pixels wide falls between pixels 19 and 20, so a thin arm may be
    // drawn on either one.
    QVERIFY(dark(images[0].pixel(12, 20)) || dark(images[0].pixel(12, 19)));
    QVERIFY(dark(images[0].pixel(20, 12)) || dark(images[0].pixel(19, 12)));
    QVERIFY(light(images[0].pixel(5, 5)));
    // Inverted crosshair: the same cross, light on dark.
    QVERIFY(dark(images[1].pixel(20, 20)));
    QVERIFY(light(images[1].pixel(12, 20)) || light(images[1].pixel(12, 19)));
    QVERIFY(dark(images[1].pixel(5, 5)));
    // Arrow: a dark outline around a light body, pointing to the top left.
    QVERIFY(light(images[2].pixel(33, 8)));
    // The outline is counted, not looked up at fixed points, so its exact shape may change. Four
    // columns on either side are left out of the count.
    int darkPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 4; x < 36; ++x)
            darkPixels += dark(images[2].pixel(x, y)) ? 1 : 0;
    QVERIFY(darkPixels > 20);

    // An index past the three pictures must still give a real picture with a fully transparent
    // centre; a null pixmap would not pass.
    QVERIFY(cursorPicture(3).toImage().pixel(20, 20) == qRgba(0, 0, 0, 0));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
