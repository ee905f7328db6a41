#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace ocm {
class UiSeam;
}

namespace ocm::update {

// Where the program looks for news of itself and what its links point at.
struct Settings {
    QUrl projectBase;            // https://<project host>
    QUrl catalogBase;            // http://<add-on catalogue host>
    int timeoutMs = 5000;        // the whole update request, redirects included
    qint64 maxBodyBytes = 64;    // a longer answer is not a build number
    QList<QSslCertificate> extraCaCertificates;   // trusted besides the system's
};

// The hosts the program was built with.
Settings defaultSettings();

// The program's own build number, as text.
inline constexpr const char *ownBuildNumber = "12";

// The file that holds the number of the latest build, and the forum post that
// serves as the download page.
QUrl updateFileUrl(const Settings &settings);
QUrl downloadTopicUrl(const Settings &settings);

// Reads a build number: optional leading spaces, an optional sign, decimal
// digits and nothing after them, within signed 32 bits.
std::optional<qint32> parseBuildNumber(const QString &text);

// Fetches the update file and waits for it. Gives nothing on any failure:
// network, TLS, an HTTP error status, an insecure redirect, an answer longer
// than maxBodyBytes, or no answer within timeoutMs.
std::optional<QByteArray> fetchUpdateFile(const Settings &settings);

// The whole check: fetch, compare with ownBuild, ask Message11 as a question;
// on Yes open the download topic page and call requestQuit. Every failure is
// silent. Never throws.
void runUpdateCheck(const Settings &settings, const QString &ownBuild, ocm::UiSeam &seam, QWidget *owner,
                    const QString &caption, const QString &message11, const std::function<void()> &requestQuit);

} // namespace ocm::update
