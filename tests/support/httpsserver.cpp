/*
 * Serves scripted HTTP answers over a plain or a TLS socket server, driven entirely by Qt signals.
 * A new connection goes through take, which hooks its incoming data up to serve; serve gathers
 * bytes until the request head is complete, records the request and looks up the response for its
 * target. Normal and huge responses end in answer, which writes everything and closes, while the
 * other modes leave the connection open. The state of a connection lives in properties of its
 * socket, so each one carries exactly one request.
 */
#include "support/httpsserver.h"

#include <QEventLoop>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope. The static initialiser makes it run once, however often a resource is read.
static void loadTestTlsResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(tls);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace ocm::testsupport {

namespace {

QByteArray readResource(const QString &name)
{
    loadTestTlsResources();
    QFile file(QStringLiteral(":/ocm-test-tls/") + name);
    // qFatal ends the process, so callers never see a missing certificate or key as empty data.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test TLS file %s is missing", qPrintable(name));
    return file.readAll();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

QSslCertificate testCaCertificate()
{
    return QSslCertificate(readResource(QStringLiteral("ca.pem")), QSsl::Pem);
}

HttpResponse HttpResponse::ok(const QByteArray &body)
{
    HttpResponse r;
    r.body = body;
    return r;
}

HttpResponse HttpResponse::error(int status)
{
    HttpResponse r;
    r.status = status;
    r.body = "13"; // a body that would count if the status were ignored
    return r;
}

HttpResponse HttpResponse::redirect(const QByteArray &location, int status)
{
    HttpResponse r;
    r.status = status;
    r.headers.append({"Location", location});
    return r;
}

HttpResponse HttpResponse::hang()
{
    HttpResponse r;
    r.mode = Mode::Hang;
    return r;
}

HttpResponse HttpResponse::trickle()
{
    HttpResponse r;
    r.mode = Mode::TrickleBody;
    return r;
}

HttpResponse HttpResponse::huge(qint64 size, bool announceLength)
{
    HttpResponse r;
    r.mode = Mode::Huge;
    r.hugeSize = size;
    r.announceLength = announceLength;
    return r;
}

HttpsServer::HttpsServer(Identity identity, QObject *parent) : QObject(parent), m_identity(identity)
{
    if (identity == Identity::PlainHttp) {
        m_server = new QTcpServer(this);
    } else {
        // The name picks a matching pair of resources, such as server.pem and server.key.
        const QString name = identity == Identity::Trusted ? QStringLiteral("server")
            : identity == Identity::WrongHost              ? QStringLiteral("otherhost")
                                                           : QStringLiteral("rogue");
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(readResource(name + QStringLiteral(".pem")), QSsl::Pem));
        config.setPrivateKey(QSslKey(readResource(name + QStringLiteral(".key")), QSsl::Rsa, QSsl::Pem));
        // The server asks for no client certificate; checking the server's certificate is the
        // client's side of the handshake.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto *server = new QSslServer(this);
        server->setSslConfiguration(config);
        m_server = server;
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpsServer::take);
}

HttpsServer::~HttpsServer() = default;

// Tries one real handshake against a server of its own and keeps the result for the rest of the
// process. Verification is off in the client, so the answer depends on the handshake alone and not
// on who signed the certificate.
bool HttpsServer::tlsServerWorks()
{
    static const bool works = [] {
        HttpsServer server(Identity::Trusted);
        if (!server.listen())
            return false;
        QSslSocket client;
        client.setPeerVerifyMode(QSslSocket::VerifyNone);
        QEventLoop loop;
        // Success, an error or five seconds end the loop, whichever comes first; isEncrypted then
        // tells success from the other two.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        connect(&client, &QSslSocket::encrypted, &loop, &QEventLoop::quit);
        connect(&client, &QSslSocket::errorOccurred, &loop, &QEventLoop::quit);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.m_server->serverPort());
        loop.exec();
        return client.isEncrypted();
    }();
    return works;
}

bool HttpsServer::listen()
{
    // Port 0 lets the system choose a free port, so port and baseUrl are meaningful only after
    // this has succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 HttpsServer::port() const
{
    return m_server->serverPort();
}

QUrl HttpsServer::baseUrl() const
{
    const char *scheme = m_identity == Identity::PlainHttp ? "http" : "https";
    return QUrl(QStringLiteral("%1://localhost:%2").arg(QLatin1String(scheme)).arg(port()));
}

void HttpsServer::respond(const QByteArray &target, const HttpResponse &response)
{
    m_responses.insert(target, response);
}

void HttpsServer::take()
{
    // Several connections may be waiting when the signal arrives, so the queue is emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        // Data that arrived before the connection to readyRead was made would not be announced
        // again, so it is served here.
        if (socket->bytesAvailable() > 0)
            serve(socket);
    }
}

void HttpsServer::serve(QTcpSocket *socket)
{
    // Whatever follows the first request head is read and dropped, so a second request on the same
    // connection gets no answer.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A head may arrive in pieces. With "GET / HT" the blank line is not found, the piece is
    // stored, and the next call puts the new bytes behind it.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("answered", true);

    HttpRequest request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // Splitting at the line feed leaves a carriage return at the end of each line, which trimmed
    // removes. value gives an empty array where a part is missing, so a malformed request line
    // does not go out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // Only the first colon separates: "Host: localhost:8080" becomes "host" with the value
        // "localhost:8080". Lines without a name before the colon are skipped.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // Recorded before the response is chosen, so requests that hang or get a 404 are listed too.
    m_requests.append(request);

    // The target is compared as a whole, query included: a response for "/a" does not answer
    // "/a?x=1".
    const HttpResponse response = m_responses.value(request.target, HttpResponse::error(404));
    switch (response.mode) {
    case HttpResponse::Mode::Hang:
        return;
    case HttpResponse::Mode::TrickleBody: {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        // The timer is a child of the socket and stops with it once the client disconnects.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start(200);
        return;
    }
    case HttpResponse::Mode::Normal:
    case HttpResponse::Mode::Huge:
        // The socket is the context of the delayed call, so the call is dropped if the client
        // leaves first. The lambda holds its own copy of the response, as the local one is gone by
        // then.
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket, [socket, response] { answer(socket, response); });
        else
            answer(socket, response);
        return;
    }
}

void HttpsServer::answer(QTcpSocket *socket, const HttpResponse &response)
{
    const qint64 size = response.mode == HttpResponse::Mode::Huge ? response.hugeSize : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
        + "\r\nConnection: close\r\n";
    // Without a length the client can tell the end of the body only by the connection closing.
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    socket->write(head + "\r\n");
    socket->write(response.mode == HttpResponse::Mode::Huge ? QByteArray(size, '1') : response.body);
    // Closes only after the pending bytes are written, so a huge body is not cut short.
    socket->disconnectFromHost();
}

} // namespace ocm::testsupport
