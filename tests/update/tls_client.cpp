// The update check's TLS client against a server that is not Qt's own: the
// OpenSSL server that tls_client_test.sh starts outside the process. Where
// the system's TLS cannot be a server (Wine's Schannel), this is what shows
// that the client side works: a trusted certificate gives the answer, an
// unknown authority or another host name gives nothing.
//   OCM_TLS_PORT=<port> OCM_TLS_OTHER_HOST_PORT=<port> tls_client
#include <QtTest>

#include "files/system/wine.h"
#include "support/httpsserver.h"
#include "update/updatecheck.h"

using namespace ocm::update;

class TlsClient : public QObject
{
    Q_OBJECT

private slots:
    void answerOnlyFromTrustedServer_data()
    {
        QTest::addColumn<QByteArray>("portVariable");
        QTest::addColumn<bool>("trustTestAuthority");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("trusted") << QByteArray("OCM_TLS_PORT") << true << QByteArray("13");
        QTest::newRow("unknown authority") << QByteArray("OCM_TLS_PORT") << false << QByteArray("none");
        QTest::newRow("other host name") << QByteArray("OCM_TLS_OTHER_HOST_PORT") << true << QByteArray("none");
    }

    void answerOnlyFromTrustedServer()
    {
        QFETCH(QByteArray, portVariable);
        QFETCH(bool, trustTestAuthority);
        QFETCH(QByteArray, expected);
        const int port = qEnvironmentVariableIntValue(portVariable.constData());
        if (port == 0)
            QSKIP("run by tls_client_test.sh, which starts the server");
        if (trustTestAuthority && expected != "none" && ocm::files::runningUnderWine())
            QSKIP("Wine's Schannel does not complete a handshake with a certificate of an authority the program "
                  "adds (GnuTLS: \"The requested data were not available.\"); this row needs Windows' own");
        Settings settings;
        settings.projectBase = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
        settings.timeoutMs = 10000;
        if (trustTestAuthority)
            settings.extraCaCertificates = {ocm::testsupport::testCaCertificate()};
        QCOMPARE(fetchUpdateFile(settings).value_or("none"), expected);
    }
};

QTEST_GUILESS_MAIN(TlsClient)
#include "tls_client.moc"
