#include "update/updatecheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <memory>

#include "files/errors.h"
#include "files/system/helperthread.h"
#include "files/text/number.h"
#include "update/tlsbackend.h"

#ifndef OCM_PROJECT_HOST
#define OCM_PROJECT_HOST "orrerium.example"
#endif
#ifndef OCM_BUILD_NUMBER
#error "OCM_BUILD_NUMBER comes from the project's version"
#endif
#ifndef OCM_CATALOG_HOST
#define OCM_CATALOG_HOST "addons.orrerium.example"
#endif

namespace ocm::update {

namespace {

// An address below a base: the base, "/" and the path (which may carry a query
// and a fragment).
QUrl below(const QUrl &base, const QString &path)
{
    // With the trailing slash stripped, a base written with or without one gives a single slash
    // before the path.
    return QUrl(base.toString(QUrl::StripTrailingSlash) + QLatin1Char('/') + path);
}

} // namespace

QString ownBuildNumber()
{
    return QString::number(OCM_BUILD_NUMBER);
}

Settings defaultSettings()
{
    Settings s;
    // Adjacent literals are joined by the compiler, so a host given by the build must be a quoted
    // string.
    s.projectBase = QUrl(QStringLiteral("https://" OCM_PROJECT_HOST));
    s.catalogBase = QUrl(QStringLiteral("http://" OCM_CATALOG_HOST));
    return s;
}

QUrl updateFileUrl(const Settings &settings)
{
    return below(settings.projectBase, QStringLiteral("files/manager/update.ini"));
}

QUrl downloadTopicUrl(const Settings &settings)
{
    return below(settings.projectBase, QStringLiteral("forum/viewtopic.php?p=135983#p135983"));
}

std::optional<qint32> parseBuildNumber(const QString &text)
{
    try {
        return ocm::files::strToInt(text);
    } catch (const ocm::ConvertError &) {
        return std::nullopt;
    }
}

std::optional<QByteArray> fetchUpdateFile(const Settings &settings)
{
    // The manager is made and used inside this call, so it belongs to whichever thread runs the
    // fetch, as Qt requires.
    QNetworkAccessManager manager;
    // Cookies live only as long as this one request and its redirects.
    manager.setCookieJar(new QNetworkCookieJar(&manager));
    // This policy refuses a redirect from https to http.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkRequest request(updateFileUrl(settings));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setTransferTimeout(settings.timeoutMs);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!settings.extraCaCertificates.isEmpty())
        tls.addCaCertificates(settings.extraCaCertificates);
    request.setSslConfiguration(tls);

    // A negative limit counts as 0. That also keeps the buffer size below at 1 or more, because 0
    // would mean an unlimited buffer to Qt.
    const qint64 limit = qMax<qint64>(settings.maxBodyBytes, 0);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(limit + 1);

    QByteArray body;
    bool tooLong = false;
    bool timedOut = false;
    QEventLoop loop;
    const auto take = [&] {
        // Reads up to one byte past the limit, which tells a full answer from one that is too
        // long. With a limit of 64 and 40 bytes held, at most 25 more are read: 64 in all is
        // accepted, 65 is refused.
        body += reply->read(limit + 1 - body.size());
        if (body.size() > limit || reply->bytesAvailable() > 0) {
            tooLong = true;
            reply->abort();
        }
    };
    // An announced length over the limit ends the request before its body is read; an answer
    // without a length is measured by take().
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The transfer timeout only measures silence; this bounds the whole wait,
    // so a server that trickles bytes cannot hold the start-up either.
    QTimer deadline;
    deadline.setSingleShot(true);
    // abort() makes the reply emit finished, which ends the loop; the flag records why.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(settings.timeoutMs);

    // A reply that has already finished does not emit the signal again, so entering the loop then
    // would leave nothing to end it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (tooLong || timedOut || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    // Collects what arrived after the last readyRead; this may still push the body over the limit,
    // hence the second check of tooLong.
    if (reply->bytesAvailable() > 0)
        take();
    if (tooLong)
        return std::nullopt;
    // Without a status attribute toInt() gives 0, which is refused like any other number outside
    // 200 to 299.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return std::nullopt;
    return body;
}

namespace {

// Compares the answer with this program's build and asks; never throws.
void answerUpdate(const Settings &settings, const std::optional<QByteArray> &body, const QString &ownBuild,
                  const Prompt &prompt, const QString &caption, const QString &message11,
                  const std::function<void()> &requestQuit)
{
    try {
        if (!body)
            return;
        const std::optional<qint32> latest = parseBuildNumber(QString::fromUtf8(*body));
        const std::optional<qint32> own = parseBuildNumber(ownBuild);
        // Only a higher number leads to the question: with own build 120, an answer of 120 or 119
        // ends here and 121 goes on.
        if (!latest || !own || *latest <= *own)
            return;
        // A prompt without an ask function counts as No.
        if (!prompt.ask || !prompt.ask(caption, message11))
            return;
        try {
            if (prompt.openUrl)
                prompt.openUrl(downloadTopicUrl(settings).toString());
        } catch (...) {
            // A browser that cannot be started does not keep the program running.
        }
        if (requestQuit)
            requestQuit();
    } catch (...) {
        // Being offline or talking to a broken server is not worth a message.
    }
}

std::optional<QByteArray> fetchQuietly(const Settings &settings)
{
    // On the worker thread an exception that escaped would end the whole program, so it becomes an
    // empty answer here.
    try {
        return fetchUpdateFile(settings);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

EarlyFetch::EarlyFetch(const Settings &settings) : m_settings(settings)
{
    m_started.start();
    loadTlsBackendHere();
    // The window's thread builds the window meanwhile; the fetch is not to
    // take turns with it on one processor.
    const int windowsProcessor = files::currentProcessor();
    m_here = std::make_unique<QObject>();
    m_thread.reset(QThread::create([this, windowsProcessor] {
        m_began.store(true);
        files::keepOffProcessor(windowsProcessor);
        m_body = fetchQuietly(m_settings);
        m_answered.store(true, std::memory_order_release);
        // The thread's own end (its network objects and the TLS library's
        // per-thread state freed) is not waited for.
        QMetaObject::invokeMethod(
            m_here.get(),
            [this] {
                if (m_waiting)
                    m_waiting->quit();
            },
            Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("update check"));
    m_thread->start();
    // A thread the system would not make (a thread that already ended did
    // begin): there is no answer, as when the fetch fails.
    if (!m_thread->isRunning() && !m_began.load())
        m_answered.store(true, std::memory_order_release);
}

EarlyFetch::~EarlyFetch()
{
    // The thread is null once take() has collected the answer; otherwise this can block until the
    // fetch ends.
    if (m_thread)
        m_thread->wait();
}

void EarlyFetch::wait()
{
    if (answered())
        return;
    // The worker's word reaches this loop as a queued call, also when it
    // comes before exec() starts.
    QEventLoop loop;
    m_waiting = &loop;
    if (!answered())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = nullptr;
}

std::optional<QByteArray> EarlyFetch::take()
{
    wait();
    return m_body;
}

bool EarlyFetch::answered() const
{
    return m_answered.load(std::memory_order_acquire);
}

std::shared_ptr<EarlyFetch> startUpdateFetch(const Settings &settings)
{
    return std::make_shared<EarlyFetch>(settings);
}

void runUpdateCheck(const Settings &settings, const QString &ownBuild, const Prompt &prompt, const QString &caption,
                    const QString &message11, const std::function<void()> &requestQuit)
{
    answerUpdate(settings, fetchQuietly(settings), ownBuild, prompt, caption, message11, requestQuit);
}

void runUpdateCheck(EarlyFetch &fetch, const QString &ownBuild, const Prompt &prompt, const QString &caption,
                    const QString &message11, const std::function<void()> &requestQuit)
{
    std::optional<QByteArray> body;
    try {
        body = fetch.take();
    } catch (...) {}
    answerUpdate(fetch.settings(), body, ownBuild, prompt, caption, message11, requestQuit);
}

} // namespace ocm::update
