// Drives the unpacked program from inside, for the archive test: a Qt generic
// plugin that the test loads into it through QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=ocmsavehook. Once the main window is up it writes
// what the main tab loaded and the process's memory map to the report file
// ($OCM_HOOK_REPORT), changes two settings, presses the main tab's Save,
// answers every message box with its default button (writing its text) and
// closes the window. Started outside an installation, it answers the box
// that says so.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// Where the libraries of this process were loaded from (libraries_*.cpp).
QByteArray loadedLibraries();

namespace {

void report(const QByteArray &line)
{
    QFile file(qEnvironmentVariable("OCM_HOOK_REPORT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

class SaveDriver : public QObject
{
public:
    SaveDriver()
    {
        connect(&m_boxes, &QTimer::timeout, this, &SaveDriver::answerBox);
        connect(&m_window, &QTimer::timeout, this, &SaveDriver::driveWindow);
        m_boxes.start(50);
        m_window.start(50);
    }

private:
    static QWidget *mainWindow()
    {
        // The window holding the designer form (its root is named TMainForm).
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QWidget *>(QStringLiteral("TMainForm")))
                return w;
        return nullptr;
    }

    void answerBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_answered)
            return;
        // Answered once, from the box's own event loop once this timer's
        // slot has returned.
        m_answered = box;
        report("box: " + box->text().toUtf8());
        QAbstractButton *button = box->defaultButton();
        QTimer::singleShot(0, box, [box, button] {
            if (button)
                button->click();
            else
                box->reject();
        });
    }

    void driveWindow()
    {
        QWidget *window = mainWindow();
        if (!window)
            return;
        m_window.stop();
        auto *dir1 = window->findChild<QLineEdit *>(QStringLiteral("EditDir1"));
        auto *orbit = window->findChild<QLineEdit *>(QStringLiteral("Edit2"));
        auto *arrow = window->findChild<QRadioButton *>(QStringLiteral("RadioButton3"));
        auto *save = window->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        if (!dir1 || !orbit || !arrow || !save) {
            report("error: main tab controls not found");
            window->close();
            return;
        }
        report("loaded: EditDir1=" + dir1->text().toUtf8() + " Edit2=" + orbit->text().toUtf8());
        report("title: " + window->windowTitle().toUtf8());
        report("maps:\n" + loadedLibraries() + "end of maps");
        orbit->setText(QStringLiteral("200"));
        arrow->click();
        // Outside this timer's slot, so that the box the save shows is answered.
        QTimer::singleShot(0, this, [save, window] {
            save->click();
            report("saved");
            window->close();
        });
    }

    QTimer m_boxes, m_window;
    QPointer<QMessageBox> m_answered;
};

} // namespace

class SaveHookPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "savehook.json")

public:
    QObject *create(const QString &, const QString &) override { return new SaveDriver; }
};

#include "savehook.moc"
