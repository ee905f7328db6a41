#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace ocm::testsupport {

// The certificate authority that signed the test servers' certificates. Only
// tests trust it.
QSslCertificate testCaCertificate();

// A scripted answer of the test server for one path.
struct HttpResponse
{
    enum class Mode {
        Normal,      // status line, headers, body, then close
        Hang,        // read the request and never answer
        TrickleBody, // headers without a length, then one space every 200 ms, forever
        Huge         // a body of hugeSize bytes
    };
    Mode mode = Mode::Normal;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 hugeSize = 0;
    bool announceLength = true; // send Content-Length (Huge and Normal)
    int delayMs = 0;            // how long the server thinks before it answers (Huge and Normal)

    HttpResponse after(int ms) const
    {
        HttpResponse r = *this;
        r.delayMs = ms;
        return r;
    }
    HttpResponse withHeader(const QByteArray &name, const QByteArray &value) const
    {
        HttpResponse r = *this;
        r.headers.append(qMakePair(name, value));
        return r;
    }

    static HttpResponse ok(const QByteArray &body);
    static HttpResponse error(int status);
    static HttpResponse redirect(const QByteArray &location, int status = 302);
    static HttpResponse hang();
    static HttpResponse trickle();
    static HttpResponse huge(qint64 size, bool announceLength);
};

// A request as the server received it; header names in lower case.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers;
};

// A small HTTP/1.1 server on 127.0.0.1 for one test, with or without TLS. It
// answers each path with its scripted response (404 for others) and records
// the requests. It runs on the thread of its creator, so the client under test
// must run an event loop while it waits (as the update check does).
class HttpsServer : public QObject
{
    Q_OBJECT
public:
    enum class Identity {
        Trusted,   // signed by the test authority, for localhost and 127.0.0.1
        WrongHost, // signed by the test authority, for another host name
        Untrusted, // self-signed for localhost
        PlainHttp  // no TLS at all
    };

    explicit HttpsServer(Identity identity = Identity::Trusted, QObject *parent = nullptr);
    ~HttpsServer() override;

    bool listen();
    // Whether this system's TLS can serve a handshake at all; Wine's Schannel
    // cannot. The client is then tested against OpenSSL's own server
    // (update.tls_client).
    static bool tlsServerWorks();
    quint16 port() const;
    // https://localhost:<port> (http:// for PlainHttp), no trailing slash.
    QUrl baseUrl() const;

    void respond(const QByteArray &target, const HttpResponse &response);
    const QList<HttpRequest> &requests() const { return m_requests; }

private:
    void take();
    void serve(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const HttpResponse &response);

    Identity m_identity;
    QTcpServer *m_server = nullptr;
    QHash<QByteArray, HttpResponse> m_responses;
    QList<HttpRequest> m_requests;
};

} // namespace ocm::testsupport
