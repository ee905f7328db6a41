#include "app/controls.h"

#include "app/highlight.h"
#include "ui_tmainform.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QRegularExpressionValidator>

namespace ocm::app {

namespace {

// Digits only, at most `limit` of them (0: any number). The validator keeps
// pasted text to the same rule as typed text; text set by code is taken as it
// is, so a value read from the file is shown whole even when it is too long.
void limitToDigits(QLineEdit *field, int limit)
{
    const QString pattern = limit > 0 ? QStringLiteral("[0-9]{0,%1}").arg(limit) : QStringLiteral("[0-9]*");
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    // The length is kept by the validator: a maximum length on the field would
    // also cut text set by code.
    field->setMaxLength(32767);
}

// A chosen folder as the user's system writes it: native separators and no
// trailing separator, except for a root such as C:\ or /.
QString nativeFolder(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
}

// Draws the style's focus frame over a scroll bar that has the keyboard focus;
// the styles draw none for scroll bars. Lives as the bar's child.
class FocusMark : public QObject
{
public:
    explicit FocusMark(QWidget *bar) : QObject(bar), m_bar(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_bar || event->type() != QEvent::Paint)
            return false;
        static_cast<QObject *>(m_bar)->event(event);   // the bar paints itself first
        if (m_bar->hasFocus()) {
            QPainter painter(m_bar);
            QStyleOptionFocusRect option;
            option.initFrom(m_bar);
            option.backgroundColor = m_bar->palette().color(QPalette::Window);
            m_bar->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_bar);
        }
        return true;
    }

private:
    QWidget *m_bar;
};

// A scroll bar that the keyboard works as it is drawn: Right and End toward
// the maximum, Left and Home toward the minimum. Qt's scroll bars invert the
// keys by default, which suits a scrolled view, not a slider.
void keyboardSlider(QScrollBar *bar)
{
    bar->setInvertedControls(false);
    new FocusMark(bar);
}

} // namespace

ControlBehaviour::ControlBehaviour(FormContext &context) : m_context(context)
{
    Ui::TMainForm *ui = m_context.ui;
    limitToDigits(ui->Edit2, 3);
    limitToDigits(ui->Edit3, 4);
    limitToDigits(ui->Edit4, 0);
    limitToDigits(ui->Edit5, 0);
    keyboardSlider(ui->ScrollBar1);
    keyboardSlider(ui->ScrollBar2);
}

bool ControlBehaviour::rejectKey(const QKeyEvent *event) const
{
    // Keys that type nothing (arrows, Home, End, Delete, Tab, modifiers) keep
    // their usual meaning.
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.isEmpty())
        return false;
    // A typed character passes when it is a digit or backspace; everything
    // else, control characters included, is dropped.
    if (typed.size() != 1)
        return true;
    const QChar ch = typed.at(0);
    const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    return !(digit || ch == QLatin1Char('\b'));
}

void ControlBehaviour::clearHighlight(QLineEdit *field)
{
    setErrorHighlight(field, false);
}

void ControlBehaviour::scrollBar1Changed()
{
    m_context.ui->Edit5->setText(QString::number(m_context.ui->ScrollBar1->value()));
}

void ControlBehaviour::scrollBar2Changed()
{
    // Tenths with one decimal and always "." as the separator.
    const int position = m_context.ui->ScrollBar2->value();
    m_context.ui->Edit1->setText(QStringLiteral("%1.%2").arg(position / 10).arg(position % 10));
}

void ControlBehaviour::radioClicked(int which)
{
    Ui::TMainForm *ui = m_context.ui;
    QRadioButton *buttons[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
    for (int i = 0; i < 3; ++i) {
        if (i + 1 != which && buttons[i]->isChecked())
            buttons[i]->setChecked(false);
    }
}

void ControlBehaviour::imageClicked(int which)
{
    Ui::TMainForm *ui = m_context.ui;
    QRadioButton *buttons[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
    if (which >= 1 && which <= 3)
        buttons[which - 1]->setChecked(true);
}

void ControlBehaviour::pickExtrasDirectory(int n)
{
    if (n < 1 || n > 3)
        return;
    Ui::TMainForm *ui = m_context.ui;
    QString &entry = m_context.state->extrasDirs[size_t(n - 1)];
    // The picker always opens at the executable folder.
    entry = QDir::toNativeSeparators(m_context.state->exeDir);
    const QString initial = QFileInfo(entry).isDir() ? nativeFolder(entry) : QString();
    if (initial.isEmpty())
        entry.clear();
    const std::optional<QString> chosen =
        m_context.seam->pickFolder(m_context.window, m_context.state->messages.str("ExtrasDir"), initial);
    if (!chosen)
        return;
    entry = nativeFolder(*chosen);
    QLineEdit *fields[] = {ui->EditDir1, ui->EditDir2, ui->EditDir3};
    fields[n - 1]->setText(entry);
}

void ControlBehaviour::pickScreenshotDirectory()
{
    // The picker opens at the working copy, not at what was typed into the
    // field since; a folder that does not exist empties the working copy.
    QString &workingCopy = m_context.state->screenDir;
    QString initial;
    if (!workingCopy.isEmpty()) {
        const QString absolute = QDir(m_context.state->exeDir).absoluteFilePath(QDir::fromNativeSeparators(workingCopy));
        if (QFileInfo(absolute).isDir())
            initial = nativeFolder(absolute);
    }
    if (initial.isEmpty())
        workingCopy.clear();
    const std::optional<QString> chosen =
        m_context.seam->pickFolder(m_context.window, m_context.state->messages.str("ScreenDir"), initial);
    if (!chosen)
        return;
    workingCopy = nativeFolder(*chosen);
    m_context.ui->EditScreenDir->setText(workingCopy);
}

void ControlBehaviour::altAzimuthToggled()
{
    const bool on = m_context.ui->CheckBox16->isChecked();
    m_context.ui->CheckBox16->setText(m_context.state->messages.str(on ? "AltAzimuthOn" : "AltAzimuthOff"));
}

} // namespace ocm::app
