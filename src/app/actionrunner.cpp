#include "app/actionrunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <memory>

#include "app/texts.h"
#include "files/install/installation.h"
#include "files/io/fileio.h"

namespace ocm::app {

// The dialog of work that takes a while: what the action does, and what it
// waits for, with a bar that moves while the window's thread answers. It has
// no Cancel and no close button, and neither Escape nor Alt+F4 closes it:
// nothing cuts an action. Its texts take the keyboard focus, so that a
// keyboard user (and a screen reader) reaches them.
class ProgressDialog final : public QDialog
{
public:
    ProgressDialog(QWidget *window, const QString &title, std::function<void()> closeAsked)
        : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_closeAsked(std::move(closeAsked))
    {
        setObjectName(QStringLiteral("ActionProgress"));
        setWindowTitle(title);
        setWindowModality(Qt::ApplicationModal);
        setMinimumWidth(420);
        auto *layout = new QVBoxLayout(this);
        m_doing = new QLabel(this);
        m_doing->setObjectName(QStringLiteral("ActionProgressDoing"));
        m_waiting = new QLabel(this);
        m_waiting->setObjectName(QStringLiteral("ActionProgressWaiting"));
        for (QLabel *label : {m_doing, m_waiting}) {
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            label->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(label);
        }
        m_waiting->hide();
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("ActionProgressBar"));
        m_bar->setRange(0, 0); // how far the work is, nobody knows; that it goes on, the bar shows
        m_bar->setTextVisible(false);
        layout->addWidget(m_bar);
    }

    void showTexts(const QString &doing, const QString &waiting)
    {
        m_doing->setText(doing);
        m_waiting->setText(waiting);
        m_waiting->setVisible(!waiting.isEmpty());
        setAccessibleName(doing);
        m_bar->setAccessibleName(doing);
        m_bar->setAccessibleDescription(waiting);
    }

    void open()
    {
        show();
        activateWindow();
        m_doing->setFocus(Qt::OtherFocusReason);
    }

    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        m_closeAsked();
    }

private:
    std::function<void()> m_closeAsked;
    QLabel *m_doing;
    QLabel *m_waiting;
    QProgressBar *m_bar;
};

// What the work hears of its waits, handed to the window's thread, which
// shows it the next time its loop runs.
class ActionRunner::Waits final : public files::WaitObserver
{
public:
    explicit Waits(ActionRunner *runner) : m_runner(runner) {}
    void waitingFor(const QString &path) override { tell(path); }
    void waitOver() override { tell(QString()); }

private:
    void tell(const QString &path) noexcept
    {
        try {
            QMetaObject::invokeMethod(
                m_runner, [runner = m_runner, path] { runner->showWaiting(path); }, Qt::QueuedConnection);
        } catch (...) {
            // Only the dialog's line is lost.
        }
    }

    ActionRunner *m_runner;
};

// The window busy while the work runs: the busy cursor, no input, the
// progress dialog on its way.
class ActionRunner::Busy
{
public:
    explicit Busy(ActionRunner &runner) : m_runner(runner)
    {
        m_runner.m_running = true;
        m_runner.m_waitingFor.clear();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(&m_runner);
        m_runner.m_progressDelay.start();
    }
    ~Busy()
    {
        m_runner.m_progressDelay.stop();
        delete m_runner.m_dialog.data();
        qApp->removeEventFilter(&m_runner);
        QGuiApplication::restoreOverrideCursor();
        m_runner.m_waitingFor.clear();
        m_runner.m_running = false;
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    ActionRunner &m_runner;
};

ActionRunner::ActionRunner(const widgets::TabContext &context) : m_context(context)
{
    m_progressDelay.setSingleShot(true);
    m_progressDelay.setInterval(kProgressDelayMs);
    connect(&m_progressDelay, &QTimer::timeout, this, &ActionRunner::showProgress);
}

ActionRunner::~ActionRunner()
{
    delete m_dialog.data();
    if (m_worker) {
        m_worker->quit();
        m_worker->wait();
    }
}

bool ActionRunner::workerReady()
{
    if (m_worker && m_worker->isRunning())
        return true;
    auto worker = std::make_unique<QThread>();
    worker->setObjectName(QStringLiteral("action"));
    worker->start();
    if (!worker->isRunning())
        return false;
    auto there = std::make_unique<QObject>();
    there->moveToThread(worker.get());
    m_there = std::move(there);
    m_worker = std::move(worker);
    return true;
}

void ActionRunner::runWork(Doing doing, const std::function<void(files::WaitObserver *)> &work)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (m_running || !qobject_cast<const QApplication *>(application)
        || QThread::currentThread() != application->thread()) {
        work(nullptr);
        return;
    }
    if (!workerReady()) {
        // No thread to be had: the work runs here, as it always did.
        work(nullptr);
        return;
    }
    m_doing = doing;
    const Busy busy(*this);
    Waits waits(this);
    std::exception_ptr stopped;
    std::atomic<bool> done = false;
    QEventLoop loop;
    const quint64 run = ++m_runs;
    m_waiting = &loop;
    m_waitingRun = run;
    QMetaObject::invokeMethod(
        m_there.get(),
        [&, run] {
            try {
                work(&waits);
            } catch (...) {
                stopped = std::current_exception();
            }
            done.store(true);
            // From here on the waiting side may have gone on: only the runner
            // and the run's number are touched. The word reaches the loop
            // that waits for this run, never a later one.
            QMetaObject::invokeMethod(
                this,
                [this, run] {
                    if (m_waiting && m_waitingRun == run)
                        m_waiting->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    if (!done.load())
        loop.exec();
    // The loop ends early only when the application is told to quit: the
    // work still runs to its end, and the window still paints meanwhile; the
    // word that it ended wakes this thread.
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_waiting = nullptr;
    if (stopped)
        std::rethrow_exception(stopped);
}

bool ActionRunner::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_running || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Alt+F4 goes on to the system, which makes it a request to close
        // the window, answered once the action has ended.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier)
            return false;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        break;
    default:
        return false;
    }
    // The window's own controls, not the progress dialog or a message box.
    return static_cast<QWidget *>(watched)->window() == m_context.window;
}

void ActionRunner::showProgress()
{
    if (!m_running || m_dialog)
        return;
    m_dialog = new ProgressDialog(m_context.window, m_context.state->appTitle, [this] { closeAsked(); });
    m_dialog->showTexts(doingText(), waitingText());
    m_dialog->open();
}

void ActionRunner::showWaiting(const QString &path)
{
    if (!m_running)
        return;
    m_waitingFor = path;
    if (m_dialog)
        m_dialog->showTexts(doingText(), waitingText());
}

void ActionRunner::closeAsked()
{
    emit closeRequested();
}

QString ActionRunner::doingText() const
{
    const files::Text<0> *text = &texts::ProgressSaving;
    switch (m_doing) {
    case Doing::Saving:
        break;
    case Doing::Importing:
        text = &texts::ProgressImporting;
        break;
    case Doing::Restoring:
        text = &texts::ProgressRestoring;
        break;
    case Doing::Undoing:
        text = &texts::ProgressUndoing;
        break;
    case Doing::Exporting:
        text = &texts::ProgressExporting;
        break;
    case Doing::PuttingBack:
        text = &texts::ProgressPuttingBack;
        break;
    }
    return m_context.state->messages.text(*text);
}

QString ActionRunner::waitingText() const
{
    if (m_waitingFor.isEmpty())
        return {};
    // Below the installation, as the user finds it from there
    // ("extras/Oort_Cloud"); anywhere else, whole.
    const QString installation = QDir::cleanPath(m_context.installation->folder()) + QLatin1Char('/');
    const QString path = QDir::cleanPath(m_waitingFor);
    const QString shown = path.startsWith(installation) ? QDir::toNativeSeparators(path.mid(installation.size()))
                                                        : files::displayPath(path);
    return m_context.state->messages.text(texts::ProgressWaiting, shown);
}

} // namespace ocm::app
