#include "app/controls.h"
#include "ui_tmainform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QValidator>

#include "app/texts.h"
#include "files/io/pathcase.h"
#include "widgets/highlight.h"
#include "widgets/texts.h"

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;

namespace {

// Digits only, at most `limit` of them (0: any number). Text set by code is
// taken as it is, so a value read from the file is shown whole even when it is
// too long. What a user's edit (a paste, a drop) inserts is cut to the room
// left, as a limited edit control does; an edit that would bring in anything
// but digits changes nothing.
class DigitValidator : public QValidator
{
public:
    DigitValidator(int limit, QObject *parent) : QValidator(parent), m_limit(limit) {}

    int limit() const { return m_limit; }
    // Around a user's edit: `before` is the field's text before it.
    void beginUserEdit(const QString &before) const
    {
        m_userEdit = true;
        m_before = before;
    }
    void endUserEdit() const { m_userEdit = false; }

    State validate(QString &input, int &pos) const override
    {
        if (digitsWithinLimit(input))
            return Acceptable;
        if (!m_userEdit)
            return Invalid;
        // The edit replaced part of the text before it by what ends at the
        // cursor; what follows the cursor is the unchanged end of that text.
        const qsizetype suffix = input.size() - pos;
        qsizetype prefix = 0;
        if (suffix <= m_before.size()) {
            const qsizetype maxPrefix = qMin(qsizetype(pos), m_before.size() - suffix);
            while (prefix < maxPrefix && input.at(prefix) == m_before.at(prefix))
                ++prefix;
            const qsizetype room = qMax<qsizetype>(0, m_limit - prefix - suffix);
            const QString kept = input.left(prefix) + input.mid(prefix, pos - prefix).left(room) + input.right(suffix);
            if (digitsWithinLimit(kept)) {
                input = kept;
                pos = int(kept.size() - suffix);
                return Acceptable;
            }
        }
        // Nothing fits: the text stays as it was.
        input = m_before;
        pos = int(qMin(qsizetype(pos), m_before.size()));
        return Acceptable;
    }

private:
    bool digitsWithinLimit(const QString &text) const
    {
        for (const QChar ch : text) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
        }
        return m_limit == 0 || text.size() <= m_limit;
    }

    int m_limit;
    mutable bool m_userEdit = false;
    mutable QString m_before;
};

void limitToDigits(QLineEdit *field, int limit)
{
    field->setValidator(new DigitValidator(limit, field));
    // The length is kept by the validator: a maximum length on the field would
    // also cut text set by code.
    field->setMaxLength(32767);
}

const DigitValidator *digitValidator(const QLineEdit *field)
{
    return field ? dynamic_cast<const DigitValidator *>(field->validator()) : nullptr;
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
        static_cast<QObject *>(m_bar)->event(event); // the bar paints itself first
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

bool ControlBehaviour::rejectKey(const QLineEdit *field, const QKeyEvent *event) const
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
    if (!digit)
        return ch != QLatin1Char('\b');
    // A digit that would take the text past the limit is dropped, also when
    // code has filled the field beyond it.
    const DigitValidator *validator = digitValidator(field);
    if (!validator || validator->limit() == 0)
        return false;
    return field->text().size() - field->selectedText().size() + 1 > validator->limit();
}

bool ControlBehaviour::deliverUserEdit(QLineEdit *field, QEvent *event)
{
    const DigitValidator *validator = digitValidator(field);
    if (!validator || m_delivering)
        return false;
    bool paste = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        paste = static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste);
        if (!paste)
            return false;
        break;
    case QEvent::ContextMenu:        // its Paste entry
    case QEvent::MouseButtonRelease: // the middle button pastes the selection
    case QEvent::Drop:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    m_delivering = true;
    validator->beginUserEdit(field->text());
    if (paste)
        field->paste();
    else
        QCoreApplication::sendEvent(field, event);
    m_delivering = false;
    // The context menu stays open after its event and pastes later: the edit
    // lasts as long as the menu.
    auto *menu =
        event->type() == QEvent::ContextMenu ? qobject_cast<QMenu *>(QApplication::activePopupWidget()) : nullptr;
    if (menu)
        QObject::connect(menu, &QObject::destroyed, field, [validator] { validator->endUserEdit(); });
    else
        validator->endUserEdit();
    return true;
}

void ControlBehaviour::clearHighlight(QLineEdit *field)
{
    widgets::setErrorHighlight(field, false);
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
    entry = QDir::toNativeSeparators(m_context.installation->folder());
    const QString initial = QFileInfo(entry).isDir() ? nativeFolder(entry) : QString();
    if (initial.isEmpty())
        entry.clear();
    const std::optional<QString> chosen =
        m_context.seam->pickFolder(m_context.window, m_context.state->messages.text(texts::ExtrasDir), initial);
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
        // A relative folder lies below the executable folder, its names found whatever their case.
        const QString folder = QDir::fromNativeSeparators(workingCopy);
        const QString absolute = QDir::isAbsolutePath(folder) ? folder : m_context.installation->path(folder);
        if (QFileInfo(absolute).isDir())
            initial = nativeFolder(absolute);
    }
    if (initial.isEmpty())
        workingCopy.clear();
    const std::optional<QString> chosen =
        m_context.seam->pickFolder(m_context.window, m_context.state->messages.text(texts::ScreenDir), initial);
    if (!chosen)
        return;
    workingCopy = nativeFolder(*chosen);
    m_context.ui->EditScreenDir->setText(workingCopy);
}

void ControlBehaviour::altAzimuthToggled()
{
    const bool on = m_context.ui->CheckBox16->isChecked();
    m_context.ui->CheckBox16->setText(
        m_context.state->messages.text(on ? widgets::texts::AltAzimuthOn : widgets::texts::AltAzimuthOff));
}

} // namespace ocm::app
