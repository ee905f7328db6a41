#include "app/startup.h"
#include "ui_tmainform.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include "app/qttranslations.h"
#include "app/savesession.h"
#include "app/texts.h"
#include "app/version.h"
#include "files/errors.h"
#include "files/io/paths.h"
#include "files/text/systemlocale.h"
#include "model/installaccess.h"
#include "model/texts.h"
#include "widgets/captions.h"
#include "widgets/links.h"
#include "widgets/waitnotice.h"

namespace ocm::app {

using widgets::BoxKind;

namespace {

QString executableFolder(const Environment &environment)
{
    return files::withTrailingSlash(environment.exeDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                 : environment.exeDir);
}

} // namespace

Startup::Startup(FormContext &context, const Environment &environment, SaveSession &session, StartupWindow window)
    : m_context(context), m_env(environment), m_session(session), m_window(std::move(window)),
      m_reads(executableFolder(environment),
              environment.languageName.isEmpty() ? files::systemLanguageName() : environment.languageName)
{}

bool Startup::run(files::Installation &installation)
{
    StartFiles files = m_reads.take();
    takeLanguageFile(files);
    showTexts(files);
    m_window.connectControls();

    if (files.installationError)
        std::rethrow_exception(files.installationError);
    installation = std::move(files.installation);

    if (installation.found())
        m_window.loadTabsEarly(files);
    askAboutUpdate();
    runStartupCheck(installation);
    if (!m_context.state->installationFound)
        return false;
    // The copy started as administrator puts back a cut-off action itself.
    if (startedElevatedCopy(installation))
        return true;
    putBackCutOffAction();
    return false;
}

void Startup::takeLanguageFile(StartFiles &files)
{
    widgets::AppState &state = *m_context.state;
    state.languageName = files.languageName;
    state.languagePath = files.languagePath;
    if (files.languageError)
        std::rethrow_exception(files.languageError);
    state.language = std::move(files.language);
}

void Startup::showTexts(StartFiles &files)
{
    widgets::AppState &state = *m_context.state;
    Ui::TMainForm *ui = m_context.ui;
    state.appTitle = state.language.text(texts::AppName) + QStringLiteral(" v") + ownVersionString();
    QGuiApplication::setApplicationDisplayName(QString());
    m_context.window->setWindowTitle(state.appTitle);

    // The interface texts, then the message table.
    widgets::applyCaptions(m_context.window, state.language,
                           {{QStringLiteral("Label10"), widgets::forumAddressText(m_env.update)}});
    ui->LabelLink2->setText(widgets::projectHostText(m_env.update));
    ui->Label14->setText(widgets::luaForumAddressText(m_env.update));
    state.messages = std::move(files.messages);
    if (m_env.qtTranslations)
        m_env.qtTranslations->fillIn(state.language);
    widgets::installLinkLabels(m_context.window, m_env.update, *m_context.seam);
    ui->Image2->setPixmap(QPixmap::fromImage(files.cursorPictures[0]));
    ui->Image3->setPixmap(QPixmap::fromImage(files.cursorPictures[1]));
    ui->Image4->setPixmap(QPixmap::fromImage(files.cursorPictures[2]));
}

void Startup::askAboutUpdate()
{
    if (!m_env.runUpdateCheck)
        return;
    // The update check may ask to quit; the start goes on in any case.
    const update::Prompt prompt{[this](const QString &caption, const QString &question) {
                                    // The user may take a while to answer: FormShow reads afresh.
                                    m_window.forgetEarlyLoads();
                                    return m_context.seam->messageBox(m_context.window, BoxKind::Question, caption,
                                                                      question);
                                },
                                [this](const QString &url) { m_context.seam->openUrl(url); }};
    const widgets::AppState &state = *m_context.state;
    const QString question = state.messages.text(model::texts::UpdateAvailable);
    const auto quit = [this] { m_window.requestQuit(); };
    const std::shared_ptr<update::EarlyFetch> fetch =
        m_env.earlyUpdate ? m_env.earlyUpdate : update::startUpdateFetch(m_env.update);
    waitForUpdateAnswer(*fetch);
    update::runUpdateCheck(*fetch, update::ownBuildNumber(), prompt, state.appTitle, question, quit);
}

void Startup::waitForUpdateAnswer(update::EarlyFetch &fetch)
{
    if (fetch.answered())
        return;
    // The notice is made only when it is needed: most answers come in time.
    std::unique_ptr<widgets::WaitNotice> notice;
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, [&] {
        if (fetch.answered())
            return;
        const widgets::AppState &state = *m_context.state;
        notice = std::make_unique<widgets::WaitNotice>(state.appTitle, state.messages.text(texts::CheckingForUpdates));
        notice->showCentred();
    });
    // The timer fires while wait() runs the event loop.
    moment.start(qMax(m_env.updateNoticeAfterMs - int(fetch.elapsedMs()), 0));
    try {
        fetch.wait();
    } catch (...) {
        // The check itself stays silent about a failed fetch.
    }
    // The notice goes here, before the question is asked.
}

void Startup::runStartupCheck(const files::Installation &installation)
{
    if (!installation.found()) {
        m_context.showMessage(BoxKind::Warning, model::texts::NotInstalled);
        return;
    }
    m_context.state->installationFound = true;
    // An existing Temp or TEMP is the parking folder; only without one is
    // temp made. Where the folder refuses it, the add-ons cannot be parked
    // and the start goes on.
    QDir().mkdir(installation.path(QStringLiteral("temp")));
    // A vertical line of bars between the two spacecraft columns.
    QString bars = QStringLiteral("|");
    for (int i = 0; i < 20; ++i)
        bars += QStringLiteral("\n|");
    m_context.ui->Label30->setText(bars);
    m_context.ui->Label31->setText(bars);
}

bool Startup::startedElevatedCopy(const files::Installation &installation)
{
    const files::InstallationAccess &access = installation.access();
    if (access.mayChange())
        return false;
    const model::MessageTable &messages = m_context.state->messages;
    const QString text =
        model::refusal(access, messages) + QStringLiteral("\n\n") + messages.text(texts::ProtectedViewOnly);
    if (access.remedy != files::InstallationAccess::Remedy::StartAsAdministrator) {
        showBox(BoxKind::Warning, text);
        return false;
    }
    if (!showBox(BoxKind::Question, text + QStringLiteral("\n\n") + messages.text(texts::ElevateQuestion)))
        return false;
    const ElevatedStart start = m_env.startAsAdministrator ? m_env.startAsAdministrator() : startAsAdministrator();
    if (start.started) {
        m_window.requestQuit();
        return true;
    }
    // A No to the system's own question goes on as the No here does.
    if (!start.cancelled)
        showBox(BoxKind::Warning, messages.text(texts::ElevateFailed) + QLatin1Char('\n') + start.reason);
    return false;
}

bool Startup::showBox(BoxKind kind, const QString &text)
{
    m_window.forgetEarlyLoads();
    return m_context.showBox(kind, text);
}

void Startup::putBackCutOffAction()
{
    // An action that was cut off (the program was ended during it) is put
    // back before anything is shown of the installation.
    bool nothingPutBack = false;
    m_window.guarded([&] {
        const QStringList putBack = m_session.recoverCutOffAction();
        nothingPutBack = putBack.isEmpty();
        if (!nothingPutBack)
            showBox(BoxKind::Warning,
                    m_context.state->messages.text(model::texts::CutOffPutBack) + QLatin1Char('\n')
                        + putBack.join(QLatin1Char('\n')));
    });
    if (!nothingPutBack)
        m_window.forgetEarlyLoads();
}

} // namespace ocm::app
