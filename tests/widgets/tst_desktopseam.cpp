// The production dialogs of desktopSeam(), driven as a user drives them.
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/modalanswer.h"
#include "widgets/uiseam.h"

using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

const QString kFilter = QStringLiteral("Configuration files (*.cfg)");

QStringList listedNames(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

} // namespace

class TestDesktopSeam : public QObject
{
    Q_OBJECT

private slots:
    void openTypedName_data();
    void openTypedName();
};

void TestDesktopSeam::openTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("existing file the filter hides") << QStringLiteral("settings.ini") << true;
    QTest::newRow("no such file") << QStringLiteral("missing.ini") << false;
}

// A name typed in full opens an existing file whatever the filter shows, as
// the native dialogs do, while the list still shows what the filter lets
// through, folders first, and a name of no file is still refused. The name is
// typed once the folder is listed: until then the dialog knows nothing the
// filter hides, and Open is enabled for any name.
void TestDesktopSeam::openTypedName()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    for (const char *name : {"settings.ini", "other.cfg", "B.cfg", "a.cfg"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QStringList expectedList = {"sub", "a.cfg", "B.cfg", "other.cfg"};

    QStringList filters;
    QString selectedFilter;
    QStringList listed;
    bool openEnabled = false;
    QElapsedTimer shown;
    shown.start();
    ModalAnswer answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        listed = listedNames(dialog);
        if (listed != expectedList && shown.elapsed() < 5000)
            return;
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), typed);
        QPushButton *open = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
        openEnabled = open->isEnabled();
        if (openEnabled)
            QTest::mouseClick(open, Qt::LeftButton);
        else
            dialog->reject();
    });
    const std::optional<QString> chosen = desktopSeam().openFileName(nullptr, dir.path(), kFilter);

    QCOMPARE(listed, expectedList);
    QCOMPARE(filters.value(0), kFilter);
    QCOMPARE(selectedFilter, kFilter);
    QCOMPARE(openEnabled, opens);
    QCOMPARE(chosen, opens ? std::optional(QDir::toNativeSeparators(dir.filePath(typed))) : std::nullopt);
}

QTEST_MAIN(TestDesktopSeam)
#include "tst_desktopseam.moc"
