#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QObject;
class QThread;

namespace ocm::update {

// What the check asks of the desktop: the question whether to open the
// download page (true: Yes), with its caption, and the browser.
struct Prompt
{
    std::function<bool(const QString &caption, const QString &question)> ask;
    std::function<void(const QString &url)> openUrl;
};

// Where the program looks for news of itself and what its links point at.
struct Settings
{
    QUrl projectBase;                           // https://<project host>
    QUrl catalogBase;                           // http://<add-on catalogue host>
    int timeoutMs = 5000;                       // the whole update request, redirects included
    qint64 maxBodyBytes = 64;                   // a longer answer is not a build number
    QList<QSslCertificate> extraCaCertificates; // trusted besides the system's
};

// The hosts the program was built with.
Settings defaultSettings();

// The program's own build number, the fourth number of its version.
QString ownBuildNumber();

// The file that holds the number of the latest build, and the forum post that
// serves as the download page.
QUrl updateFileUrl(const Settings &settings);
QUrl downloadTopicUrl(const Settings &settings);

// Reads a build number: optional leading spaces, an optional sign, decimal
// digits and nothing after them, within signed 32 bits.
std::optional<qint32> parseBuildNumber(const QString &text);

// Fetches the update file and waits for it. Returns nothing on any failure:
// network, TLS, an HTTP error status, an insecure redirect, an answer longer
// than maxBodyBytes, or no answer within timeoutMs.
std::optional<QByteArray> fetchUpdateFile(const Settings &settings);

// The update file fetched on a worker thread from the moment it is made, so
// that the request and the loading of the TLS backend overlap with building
// the window. take() hands over the answer, waiting for it while the calling
// thread goes on handling its events (but not the user's input); the fetch
// keeps its own time bound from its start. The answer is handed over as soon
// as the worker has it, before its thread has wound down. Destroying it waits
// for the worker's end.
class EarlyFetch
{
public:
    explicit EarlyFetch(const Settings &settings);
    ~EarlyFetch();
    EarlyFetch(const EarlyFetch &) = delete;
    EarlyFetch &operator=(const EarlyFetch &) = delete;

    const Settings &settings() const { return m_settings; }
    // Waits for the answer as take() does, without handing it over.
    void wait();
    // What fetchUpdateFile returns; only the first call waits.
    std::optional<QByteArray> take();
    // Whether take() would return its answer without waiting.
    bool answered() const;
    // Milliseconds since the fetch started.
    qint64 elapsedMs() const { return m_started.elapsed(); }

private:
    Settings m_settings;
    QElapsedTimer m_started;
    // Lives on the thread that made the fetch: the worker's word that it has
    // the answer reaches that thread's event loop through it.
    std::unique_ptr<QObject> m_here;
    QEventLoop *m_waiting = nullptr; // the loop wait() runs, on m_here's thread
    std::unique_ptr<QThread> m_thread;
    std::optional<QByteArray> m_body; // written by the worker before m_answered
    std::atomic<bool> m_began = false;
    std::atomic<bool> m_answered = false;
};

// Starts the fetch for an update check that runs later.
std::shared_ptr<EarlyFetch> startUpdateFetch(const Settings &settings);

// The whole check: fetch, compare with ownBuild, ask Message11 as a question;
// on Yes open the download topic page and call requestQuit. Every failure is
// silent. Never throws.
void runUpdateCheck(const Settings &settings, const QString &ownBuild, const Prompt &prompt, const QString &caption,
                    const QString &message11, const std::function<void()> &requestQuit);
// The same check with the answer of a fetch started earlier.
void runUpdateCheck(EarlyFetch &fetch, const QString &ownBuild, const Prompt &prompt, const QString &caption,
                    const QString &message11, const std::function<void()> &requestQuit);

} // namespace ocm::update
