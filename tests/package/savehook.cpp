// Drives the unpacked program from inside, for the archive test: a Qt generic
// plugin that the test loads into it through QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=ocmsavehook. Once the main window is up it writes
// what the main tab loaded and the process's memory map to the report file
// ($OCM_HOOK_REPORT), changes two settings, presses the main tab's Save,
// answers every message box with its default button (writing its text) and
// closes the window. Started outside an installation, it answers the box
// that says so. With $OCM_HOOK_SHOT it first looks at the window as the
// screen shows it (and keeps that picture there, a PNG): whether each filled
// text field of the main tab shows its text. With $OCM_HOOK_LOOK set it
// also tells which faces draw the version label and whether a capital's
// accent fits the line, and closes the window without saving.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGenericPlugin>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

// Where the libraries of this process were loaded from (libraries_*.cpp).
QByteArray loadedLibraries();

namespace {

void report(const QByteArray &line)
{
    QFile file(qEnvironmentVariable("OCM_HOOK_REPORT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

// The window as the screen shows it.
QImage screenShot(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image.scaled(frame.size());
}

// Whether the part of `shot` under `widget`'s `area` holds drawn text: pixels
// unlike the area's background (its commonest colour) in at least three
// columns, so that a text cursor alone does not count.
bool showsText(const QImage &shot, QWidget *window, QWidget *widget, QRect area)
{
    area.moveTopLeft(widget->mapToGlobal(area.topLeft()) - window->frameGeometry().topLeft());
    area &= shot.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    int columns = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb p = shot.pixel(x, y);
            if (qMax(qAbs(qRed(p) - qRed(background)),
                     qMax(qAbs(qGreen(p) - qGreen(background)), qAbs(qBlue(p) - qBlue(background))))
                > 64) {
                ++columns;
                break;
            }
        }
    }
    return columns >= 3;
}

// The filled text fields of the main tab, and whether the screen shows each
// one's text.
QList<QPair<QLineEdit *, bool>> filledFields(QWidget *window, const QImage &shot)
{
    QList<QPair<QLineEdit *, bool>> fields;
    auto *tab = window->findChild<QWidget *>(QStringLiteral("MainTab"));
    for (QLineEdit *field : tab ? tab->findChildren<QLineEdit *>() : QList<QLineEdit *>())
        if (field->isVisible() && !field->text().isEmpty())
            fields.append({field, showsText(shot, window, field, field->rect().adjusted(2, 2, -2, -2))});
    return fields;
}

// The faces Qt draws `label`'s text with, one for each run of glyphs.
QStringList facesOf(QLabel *label)
{
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName()))
            faces.append(run.rawFont().familyName());
    return faces;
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
        if (!qEnvironmentVariable("OCM_HOOK_SHOT").isEmpty()) {
            // Looked at until every field shows its text, or for five
            // seconds: the system draws the window some time after it shows.
            m_looks = 0;
            connect(&m_look, &QTimer::timeout, this, [this, window, orbit, arrow, save] {
                const QImage shot = screenShot(window);
                const auto fields = filledFields(window, shot);
                const bool shown =
                    !fields.isEmpty() && std::all_of(fields.cbegin(), fields.cend(), [](auto f) { return f.second; });
                if (!shown && ++m_looks < 20)
                    return;
                m_look.stop();
                shot.save(qEnvironmentVariable("OCM_HOOK_SHOT"), "PNG");
                for (const auto &field : fields)
                    report((field.second ? "field shown: " : "field blank: ") + field.first->objectName().toUtf8());
                if (qEnvironmentVariableIsSet("OCM_HOOK_LOOK"))
                    look(window);
                else
                    saveTab(window, orbit, arrow, save);
            });
            m_look.start(250);
            return;
        }
        saveTab(window, orbit, arrow, save);
    }

    // The version label: drawn, in which faces; and whether the accents of
    // the capitals of the shipped languages fit the line a group box title
    // gets.
    void look(QWidget *window)
    {
        auto *label = window->findChild<QLabel *>(QStringLiteral("Label19"));
        auto *group = window->findChild<QGroupBox *>(QStringLiteral("GroupBox12"));
        if (!label || !group) {
            report("error: Label19 or GroupBox12 not found");
        } else {
            const QImage shot = screenShot(window);
            report("label: " + label->text().toUtf8()
                   + (showsText(shot, window, label, label->rect()) ? "" : " (blank)"));
            report("label faces: " + facesOf(label).join(QStringLiteral(", ")).toUtf8());
            const QFontMetrics metrics(group->font());
            const int top = -metrics.tightBoundingRect(QStringLiteral("ÄÖÜЁЙ")).top();
            report(top <= metrics.ascent() ? QByteArray("accents: fit")
                                           : "accents: cut, " + QByteArray::number(top) + " pixels high on a line "
                           + QByteArray::number(metrics.ascent()) + " pixels above the baseline");
        }
        report("looked");
        window->close();
    }

    void saveTab(QWidget *window, QLineEdit *orbit, QRadioButton *arrow, QPushButton *save)
    {
        orbit->setText(QStringLiteral("200"));
        arrow->click();
        // Outside this timer's slot, so that the box the save shows is answered.
        QTimer::singleShot(0, this, [save, window] {
            save->click();
            report("saved");
            window->close();
        });
    }

    QTimer m_boxes, m_window, m_look;
    int m_looks = 0;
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
