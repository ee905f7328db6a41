/*
 * Checks the link labels of a window: how they look at rest, under the mouse and with focus, and
 * which address a click or key opens. Each test builds a small window, installs the link behaviour
 * on its root and feeds it events, then reads fonts, cursors and the addresses recorded by the
 * seam. Some tests send events straight to a label without showing the window; those about focus
 * and real mouse moves show it first and wait for the system to catch up.
 */
#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtTest>

#include "support/scriptedseam.h"
#include "widgets/links.h"
#include "widgets/uiseam.h"

using namespace ocm;
using namespace ocm::widgets;
using namespace ocm::update;

namespace {

using RecordingSeam = ocm::testsupport::ScriptedSeam;

// The two bases differ in scheme and host, so a link built on the wrong one gives a visibly
// different address.
Settings exampleSettings()
{
    Settings s;
    s.projectBase = QUrl(QStringLiteral("https://orrerium.example"));
    s.catalogBase = QUrl(QStringLiteral("http://addons.orrerium.example"));
    return s;
}

// Delivers the event directly and returns after it is handled, so callers can check at once. The
// real pointer does not move. The default position lies inside a label of 100 by 20.
void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint pos = QPoint(2, 2))
{
    // As in real Qt events, the buttons held include the one just pressed, but no longer the one
    // just released.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Without an accessible object this gives an empty name, which fails the comparison with a label's
// text instead of crashing.
QString accessibleName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

void sendLeave(QWidget *w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

// A window holding the eight link labels, some of them nested below pages,
// and one ordinary label. The labels start with a font style of their own so
// that the install has to set it, not merely add to it.
struct Window
{
    // Declared first because the two members below take it as parent; it also owns them and
    // deletes them.
    QWidget root;
    QWidget *page = new QWidget(&root);
    QLabel *plain = new QLabel(QStringLiteral("plain"), &root);

    Window()
    {
        // Not one of the link names, so the install has to leave this label alone.
        plain->setObjectName(QStringLiteral("Label11"));
        auto *rootLayout = new QVBoxLayout(&root);
        rootLayout->addWidget(page);
        rootLayout->addWidget(plain);
        auto *layout = new QVBoxLayout(page);
        // Labels are made without a parent; adding them to the page's layout makes them children
        // of the page, one level below the root given to the install.
        for (const QString &name : linkLabelNames()) {
            auto *label = new QLabel(QStringLiteral("text of ") + name);
            label->setObjectName(name);
            QFont font = label->font();
            font.setItalic(true);
            font.setStrikeOut(true);
            label->setFont(font);
            // The layout does not run until the window is shown, so tests that never show it need
            // a size set by hand for positions on and off the label.
            label->resize(100, 20);
            layout->addWidget(label);
        }
    }
    // Searches all levels below the root and gives null for an unknown name.
    QLabel *label(const QString &name) { return root.findChild<QLabel *>(name); }
};

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        const Settings s = exampleSettings();
        QCOMPARE(projectHostText(s), QStringLiteral("orrerium.example"));
        QCOMPARE(forumAddressText(s), QStringLiteral("orrerium.example/forum"));
        QCOMPARE(luaForumAddressText(s), QStringLiteral("https://orrerium.example/forum/viewforum.php?f=11"));
        QCOMPARE(linkTarget(s, QStringLiteral("Label11")), QUrl());
        // Matches the number of rows in linkLabels_data(); a ninth link fails here until it gets a
        // row there.
        QCOMPARE(linkLabelNames().size(), 8);
    }

    // Each link label: its address, and its font style on hover and on leave.
    void linkLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("bold");
        const QString p = QStringLiteral("https://orrerium.example/");
        // The bare base address has no slash at its end, so this row cannot be built from `p`.
        QTest::newRow("LabelLink2") << "LabelLink2"
                                    << "https://orrerium.example" << false;
        QTest::newRow("Label10") << "Label10" << p + "forum/viewtopic.php?f=25&t=17640" << false;
        QTest::newRow("Label14") << "Label14" << p + "forum/viewforum.php?f=11" << false;
        // The one label that is bold at rest, so hover and leave have to keep its weight and
        // change the underline alone.
        QTest::newRow("Label32") << "Label32" << p + "download.html" << true;
        QTest::newRow("Label13") << "Label13" << p + "forum/viewtopic.php?f=23&t=17404" << false;
        QTest::newRow("Label33") << "Label33" << p + "forum/viewtopic.php?f=23&t=17405" << false;
        QTest::newRow("Label8") << "Label8" << p + "forum/viewtopic.php?f=23&t=17402" << false;
        // The one address built on the catalog's base rather than the project's.
        QTest::newRow("Label15") << "Label15"
                                 << "http://addons.orrerium.example/catalog/show_addon_details.php?addon_id=173"
                                 << false;
    }
    void linkLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, bold);

        const Settings s = exampleSettings();
        QCOMPARE(linkTarget(s, name).toString(), address);

        Window window;
        RecordingSeam seam;
        installLinkLabels(&window.root, s, seam);
        QLabel *label = window.label(name);
        QVERIFY(label);

        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        const QColor navy(0, 0, 128);
        QCOMPARE(label->palette().color(QPalette::WindowText), navy);
        QCOMPARE(label->toolTip(), address);
        QCOMPARE(accessibleName(label), label->text());
        QVERIFY(label->focusPolicy() & Qt::TabFocus);

        // Order of the flags: bold, underline, italic, strike-out. The last two were switched on
        // by Window, so false there shows that the install cleared them.
        const auto style = [label] {
            const QFont f = label->font();
            return QList<bool>{f.bold(), f.underline(), f.italic(), f.strikeOut()};
        };
        QCOMPARE(style(), (QList<bool>{bold, false, false, false}));
        for (int i = 0; i < 2; ++i) { // set, not toggled
            sendMouse(label, QEvent::MouseMove, Qt::NoButton);
            QCOMPARE(style(), (QList<bool>{bold, true, false, false}));
        }
        for (int i = 0; i < 2; ++i) {
            sendLeave(label);
            QCOMPARE(style(), (QList<bool>{bold, false, false, false}));
        }
        QCOMPARE(label->palette().color(QPalette::WindowText), navy);
        // Hovering and leaving alone must not open anything; the counts below start from this
        // empty list.
        QVERIFY(seam.openedUrls.isEmpty());

        sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton);
        QCOMPARE(seam.openedUrls, QStringList{address});
        // Return and Space each open the address once more, which makes three with the click.
        QTest::keyClick(label, Qt::Key_Return);
        QTest::keyClick(label, Qt::Key_Space);
        QCOMPARE(seam.openedUrls, (QStringList{address, address, address}));
    }

    void clickNeedsPressAndReleaseOnTheLabel()
    {
        Window window;
        RecordingSeam seam;
        installLinkLabels(&window.root, exampleSettings(), seam);
        // If it did add a second handler, the single full click further down would open the
        // address twice.
        installLinkLabels(&window.root, exampleSettings(), seam); // a second install adds nothing
        QLabel *label = window.label(QStringLiteral("Label10"));

        // Three incomplete gestures: a release without a press, a full click with the wrong
        // button, and a left press released outside the label. One complete left click follows, to
        // show that they leave no state that blocks it.
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton); // pressed elsewhere
        sendMouse(label, QEvent::MouseButtonPress, Qt::RightButton);
        sendMouse(label, QEvent::MouseButtonRelease, Qt::RightButton);
        sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(500, 500)); // dragged off
        QVERIFY(seam.openedUrls.isEmpty());

        sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton);
        QCOMPARE(seam.openedUrls.size(), 1);

        // An ordinary label stays ordinary.
        sendMouse(window.plain, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(window.plain, QEvent::MouseButtonRelease, Qt::LeftButton);
        sendMouse(window.plain, QEvent::MouseMove, Qt::NoButton);
        QCOMPARE(seam.openedUrls.size(), 1);
        QVERIFY(!window.plain->font().underline());
        QVERIFY(window.plain->cursor().shape() != Qt::PointingHandCursor);
    }

    // Real mouse moves and clicks: after a click the underline goes with the
    // mouse; only focus reached by Tab keeps it as the focus mark.
    void underlineAfterRealClick()
    {
        Window window;
        RecordingSeam seam;
        installLinkLabels(&window.root, exampleSettings(), seam);
        window.root.show();
        // Focus and real pointer events need the window to be active; merely creating it is not
        // enough.
        QVERIFY(QTest::qWaitForWindowActive(&window.root));
        QLabel *label = window.label(QStringLiteral("Label10"));
        // Puts the pointer on the ordinary label, so the link gets a genuine leave event.
        const auto leaveFor = [&window] { QTest::mouseMove(window.plain); };

        QTest::mouseMove(label);
        QTRY_VERIFY(label->font().underline());
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(seam.openedUrls.size(), 1);
        leaveFor();
        // The leave arrives through the event loop; the font is read only after the label has
        // noticed it.
        QTRY_VERIFY(!label->underMouse());
        QVERIFY(!label->font().underline());

        label->setFocus(Qt::TabFocusReason);
        // The pointer has to come and go once while the label has keyboard focus, to show that
        // leaving does not take the focus mark away.
        QTest::mouseMove(label);
        QTRY_VERIFY(label->underMouse());
        leaveFor();
        QTRY_VERIFY(!label->underMouse());
        QVERIFY(label->font().underline());
        QTest::mouseClick(label, Qt::LeftButton); // a click keeps the keyboard focus as it is
        leaveFor();
        QTRY_VERIFY(!label->underMouse());
        QVERIFY(label->font().underline());

        // Focus has to go elsewhere first: setting it on the label that already has it would send
        // no new focus event, and the old reason would stand.
        window.label(QStringLiteral("Label13"))->setFocus(Qt::TabFocusReason);
        label->setFocus(Qt::OtherFocusReason); // focus set by code is not keyboard focus
        QVERIFY(label->hasFocus());
        QVERIFY(!label->font().underline());
    }

    void focusAndTextChanges()
    {
        Window window;
        RecordingSeam seam;
        installLinkLabels(&window.root, exampleSettings(), seam);
        window.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        // Uses the bold label, so that losing focus can be seen to take away the underline but not
        // the weight.
        QLabel *label = window.label(QStringLiteral("Label32"));

        label->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(label->hasFocus());
        QVERIFY(label->font().underline()); // the focus mark
        QVERIFY(label->font().bold());
        window.label(QStringLiteral("Label10"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!label->hasFocus());
        QVERIFY(!label->font().underline());
        QVERIFY(label->font().bold());

        // The accessible name follows a text set later (by the language file or a loader).
        label->setText(QStringLiteral("Neue Version herunterladen"));
        QCOMPARE(accessibleName(label), QStringLiteral("Neue Version herunterladen"));
    }
};

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
