/*
 * Runs the update check against HTTPS servers inside the test process and observes it from
 * outside: the requests a server saw, the questions asked, the addresses opened and the quit
 * requests. A test sets up a server's answer first, points the settings at that server, then runs
 * the check as build 12, so that an answer of 13 counts as newer. Tests of the transfer alone call
 * the fetch directly, and those of the early start hand a running fetch to the check. The test
 * authority's certificate, loaded once at the start, is shared by the settings of all these tests.
 */
#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

#include "support/httpsserver.h"
#include "update/updatecheck.h"

using namespace ocm;
using namespace ocm::update;
using ocm::testsupport::HttpResponse;
using ocm::testsupport::HttpsServer;

// Lets these types be columns of the data tables below; the macro has to stand at global scope,
// outside the namespaces.
Q_DECLARE_METATYPE(ocm::testsupport::HttpResponse)
Q_DECLARE_METATYPE(ocm::testsupport::HttpsServer::Identity)

namespace {

// The path the check adds to the project's base address, so servers register their answers under
// it; addresses() pins the same path.
const QByteArray updatePath = "/files/manager/update.ini";

// Records the questions and the addresses handed to the browser, and answers
// the questions from a script (unscripted: No).
struct RecordingSeam
{
    enum class Kind {
        Question
    };
    struct Box
    {
        Kind kind;
        QString caption;
        QString text;
    };
    // Used up from the front, one for each question; a question beyond the end of the list gets
    // No.
    QList<bool> answers;
    QList<Box> boxes;
    QStringList openedUrls;

    QStringList log() const
    {
        QStringList lines;
        for (const Box &box : boxes)
            lines << QStringLiteral("Question: ") + box.text;
        return lines;
    }
    // The returned callbacks hold a pointer to this object, so it has to stay in place and alive
    // as long as the Prompt is used.
    Prompt prompt()
    {
        return {[this](const QString &caption, const QString &text) {
                    boxes.append({Kind::Question, caption, text});
                    return answers.isEmpty() ? false : answers.takeFirst();
                },
                [this](const QString &url) { openedUrls << url; }};
    }
};

// What one check left behind. Each check gets a fresh one, so counts start at zero and are not
// mixed between runs.
struct CheckResult
{
    RecordingSeam seam;
    int quitRequests = 0;
};

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    // Timeout and size limit keep their defaults here, which the tests of those limits rely on and
    // verify before use. The server has to be listening already, as its address is read now.
    Settings settingsFor(const HttpsServer &server) const
    {
        Settings s;
        s.projectBase = server.baseUrl();
        // The top-level name "invalid" is reserved and never resolves, so a request sent to the
        // catalog by mistake could not reach a real host.
        s.catalogBase = QUrl(QStringLiteral("http://catalog.invalid"));
        s.extraCaCertificates = {m_ca};
        return s;
    }

    // Runs one whole check as build 12 and leaves its traces in `result`, which callers read as
    // soon as this returns. The default answer is No, so a test that expects no question does not
    // open a page by accident.
    void check(const Settings &s, CheckResult &result, bool answer = false)
    {
        result.seam.answers = {answer};
        runUpdateCheck(s, QStringLiteral("12"), result.seam.prompt(), QStringLiteral("Title v2.0.0"),
                       QStringLiteral("Newer build. Open?"), [&result] { ++result.quitRequests; });
    }

    QSslCertificate m_ca;

private slots:
    // A failure here stops the whole run, so the tests can count on a usable TLS backend and a
    // valid authority certificate.
    void initTestCase()
    {
        QVERIFY2(QSslSocket::supportsSsl(), "Qt's TLS backend is not available");
        m_ca = ocm::testsupport::testCaCertificate();
        QVERIFY(!m_ca.isNull());
    }

    // Every test but these needs a TLS server of this process.
    void init()
    {
        // Holds function names as text, so renaming one of these tests means changing it here too;
        // otherwise it is skipped where no TLS server can run.
        static const QSet<QByteArray> serverless{"conversionRule", "addresses", "nothingListening"};
        if (!serverless.contains(QTest::currentTestFunction()) && !HttpsServer::tlsServerWorks())
            QSKIP("This system's TLS cannot be a server (Wine's Schannel); update.tls_client tests the client "
                  "against OpenSSL's server");
    }

    // The rule the rows pin down: leading spaces and one sign are allowed, then digits up to the
    // very end, within the range of a signed 32-bit number. Anything after the last digit, even a
    // line break, makes the text invalid.
    void conversionRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "13" << true << 13;
        QTest::newRow("leading spaces and sign") << "   +13" << true << 13;
        QTest::newRow("negative") << "-7" << true << -7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
        // cannot be spelled as a plain negated int literal.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        // One above the largest value that is accepted: it has to be refused, not wrapped round to
        // a negative number.
        QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "+" << false << 0;
        QTest::newRow("line break after") << "13\n" << false << 0;
        QTest::newRow("CR LF after") << "13\r\n" << false << 0;
        QTest::newRow("trailing space") << "13 " << false << 0;
        QTest::newRow("leading tab") << "\t13" << false << 0;
        QTest::newRow("hexadecimal") << "0x0D" << false << 0;
        QTest::newRow("decimal point") << "13.0" << false << 0;
    }
    void conversionRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<qint32> number = parseBuildNumber(text);
        QCOMPARE(number.has_value(), valid);
        // Invalid rows carry 0 only to fill the column; there is no number to compare it with.
        if (valid)
            QCOMPARE(*number, value);
    }

    void addresses()
    {
        Settings s;
        s.projectBase = QUrl(QStringLiteral("https://orrerium.example"));
        QCOMPARE(updateFileUrl(s).toString(), QStringLiteral("https://orrerium.example/files/manager/update.ini"));
        QCOMPARE(downloadTopicUrl(s).toString(),
                 QStringLiteral("https://orrerium.example/forum/viewtopic.php?p=135983#p135983"));
        // The shipped defaults: the project is asked over https, the catalog over http, and the
        // host names come from macros given to the build.
        const Settings d = defaultSettings();
        QCOMPARE(d.projectBase.scheme(), QStringLiteral("https"));
        QCOMPARE(d.projectBase.host(), QStringLiteral(OCM_PROJECT_HOST));
        QCOMPARE(d.catalogBase.scheme(), QStringLiteral("http"));
        QCOMPARE(d.catalogBase.host(), QStringLiteral(OCM_CATALOG_HOST));
        QCOMPARE(d.timeoutMs, 5000);
        QVERIFY(d.maxBodyBytes > 0 && d.maxBodyBytes <= 1024);
    }

    // What the server answers decides whether the question is asked.
    void answerDecidesQuestion_data()
    {
        QTest::addColumn<HttpsServer::Identity>("identity");
        QTest::addColumn<HttpResponse>("response");
        QTest::addColumn<bool>("asked");
        const auto trusted = HttpsServer::Identity::Trusted;
        QTest::newRow("newer build") << trusted << HttpResponse::ok("13") << true;
        // Compared as text, "  +100" would sort before "12"; the question appears only if the
        // values are compared as numbers.
        QTest::newRow("much newer, spaces and sign") << trusted << HttpResponse::ok("  +100") << true;
        QTest::newRow("same build") << trusted << HttpResponse::ok("12") << false;
        QTest::newRow("older build") << trusted << HttpResponse::ok("11") << false;
        // Reading this without its sign would give 13 and ask; as -13 it is below 12.
        QTest::newRow("negative") << trusted << HttpResponse::ok("-13") << false;
        QTest::newRow("line break after") << trusted << HttpResponse::ok("13\n") << false;
        QTest::newRow("empty body") << trusted << HttpResponse::ok("") << false;
        QTest::newRow("not a number") << trusted << HttpResponse::ok("<html>13</html>") << false;
        // This is 2 to the power of 32 plus 13, so a parser that wrapped at 32 bits would see 13
        // and ask.
        QTest::newRow("beyond 32 bits") << trusted << HttpResponse::ok("4294967309") << false;
        QTest::newRow("not found") << trusted << HttpResponse::error(404) << false;
        QTest::newRow("server error") << trusted << HttpResponse::error(500) << false;
        // Leading spaces are valid, so only the size stops this one: 100 spaces and two digits
        // make 102 bytes, past the limit of 64.
        QTest::newRow("number padded past the limit")
            << trusted << HttpResponse::ok(QByteArray(100, ' ') + "13") << false;
        // Both rows with a bad certificate send 13, an answer that would raise the question if the
        // connection were accepted.
        QTest::newRow("untrusted certificate") << HttpsServer::Identity::Untrusted << HttpResponse::ok("13") << false;
        QTest::newRow("certificate for another host")
            << HttpsServer::Identity::WrongHost << HttpResponse::ok("13") << false;
    }
    void answerDecidesQuestion()
    {
        QFETCH(HttpsServer::Identity, identity);
        QFETCH(HttpResponse, response);
        QFETCH(bool, asked);

        HttpsServer server(identity);
        QVERIFY(server.listen());
        server.respond(updatePath, response);
        CheckResult result;
        check(settingsFor(server), result);

        if (asked) {
            QCOMPARE(result.seam.boxes.size(), 1);
            QCOMPARE(result.seam.boxes.at(0).kind, RecordingSeam::Kind::Question);
            QCOMPARE(result.seam.boxes.at(0).caption, QStringLiteral("Title v2.0.0"));
            QCOMPARE(result.seam.boxes.at(0).text, QStringLiteral("Newer build. Open?"));
        } else {
            QCOMPARE(result.seam.boxes.size(), 0);
        }
        QVERIFY(result.seam.openedUrls.isEmpty()); // answered No
        QCOMPARE(result.quitRequests, 0);
    }

    // The leading space has to survive: the fetch hands over raw bytes, and judging them is left
    // to the number parser.
    void fetchGivesTheBodyAsSent()
    {
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, HttpResponse::ok(" 27"));
        const std::optional<QByteArray> body = fetchUpdateFile(settingsFor(server));
        QVERIFY(body.has_value());
        QCOMPARE(*body, QByteArray(" 27"));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).method, QByteArray("GET"));
        QCOMPARE(server.requests().at(0).headers.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    }

    // A long answer is not read to its end: the fetch gives up past the limit.
    void longAnswerRefused_data()
    {
        // The announced and unannounced rows differ in whether the size is known beforehand, so
        // the limit has to hold both with and without a declared length.
        QTest::addColumn<HttpResponse>("response");
        QTest::newRow("huge, announced") << HttpResponse::huge(4 << 20, true);
        QTest::newRow("huge, unannounced") << HttpResponse::huge(4 << 20, false);
        QTest::newRow("one byte past the limit") << HttpResponse::huge(65, false);
    }
    void longAnswerRefused()
    {
        QFETCH(HttpResponse, response);
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, response);
        Settings s = settingsFor(server);
        // The 65-byte row and the 64-byte answer below are chosen around this default; if it
        // changes, they have to change with it.
        QCOMPARE(s.maxBodyBytes, qint64(64));
        QVERIFY(!fetchUpdateFile(s).has_value());
        // The other side of the limit: exactly 64 bytes still come through whole, so the refusal
        // above is due to the one byte more.
        server.respond(updatePath, HttpResponse::huge(64, false));
        QCOMPARE(fetchUpdateFile(s).value_or("none"), QByteArray(64, '1'));
    }

    void nothingListening()
    {
        // Listening on port 0 makes the system pick a free port. The port is read while the probe
        // is open and the probe closed before the check, so the connection meets a port with no
        // listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        Settings s;
        s.projectBase = QUrl(QStringLiteral("https://localhost:%1").arg(probe.serverPort()));
        s.extraCaCertificates = {m_ca};
        probe.close();
        CheckResult result;
        check(s, result);
        QVERIFY(result.seam.boxes.isEmpty());
    }

    // A redirect to another host is followed, the cookie it sets comes back
    // with the next request, and the final body counts.
    void redirectFollowedWithItsCookies()
    {
        HttpsServer final;
        QVERIFY(final.listen());
        final.respond("/moved/update.ini", HttpResponse::ok("13"));
        HttpsServer first;
        QVERIFY(first.listen());
        // Two hops are needed: the first, on the same server, shows the cookie coming back; the
        // second leaves for another server under an absolute address.
        first.respond(updatePath, HttpResponse::redirect("/hop").withHeader("Set-Cookie", "visit=abc; Path=/"));
        first.respond("/hop", HttpResponse::redirect(final.baseUrl().toString().toLatin1() + "/moved/update.ini", 301));

        CheckResult result;
        check(settingsFor(first), result);

        // Only the final server sends 13, so the question proves that its body was the one judged.
        QCOMPARE(result.seam.boxes.size(), 1);
        // The client may send a request again on a fresh connection (a busy
        // machine, a connection closed under it); what counts is which
        // addresses were asked for and what each request carried.
        QSet<QByteArray> targets;
        for (const auto &request : first.requests()) {
            targets.insert(request.target);
            if (request.target == "/hop")
                QVERIFY(request.headers.value("cookie").contains("visit=abc"));
        }
        // A set, so a repeated request does no harm, while a skipped hop or a stray address still
        // fails.
        QCOMPARE(targets, (QSet<QByteArray>{updatePath, "/hop"}));
        QVERIFY(!final.requests().isEmpty());
        for (const auto &request : final.requests()) {
            QCOMPARE(request.target, QByteArray("/moved/update.ini"));
            QCOMPARE(request.headers.value("accept"),
                     QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        }
    }

    void cookiesDoNotOutliveTheCheck()
    {
        HttpsServer server;
        QVERIFY(server.listen());
        // The cookie is valid for an hour, so its absence from the second check cannot come from
        // expiry, only from cookies not being kept.
        server.respond(updatePath, HttpResponse::ok("12").withHeader("Set-Cookie", "visit=abc; Path=/; Max-Age=3600"));
        CheckResult first;
        check(settingsFor(server), first);
        CheckResult second;
        check(settingsFor(server), second);
        // No request of either check sends the cookie back (a request sent
        // again on a fresh connection included).
        QVERIFY(server.requests().size() >= 2);
        for (const auto &request : server.requests())
            QVERIFY(!request.headers.contains("cookie"));
    }

    void redirectFromHttpsToHttpRefused()
    {
        // Would answer 13 if it were asked, so following the redirect would show both as a
        // question and as a request recorded here.
        HttpsServer plain(HttpsServer::Identity::PlainHttp);
        QVERIFY(plain.listen());
        plain.respond(updatePath, HttpResponse::ok("13"));
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, HttpResponse::redirect(plain.baseUrl().toString().toLatin1() + updatePath));

        CheckResult result;
        check(settingsFor(server), result);

        QVERIFY(result.seam.boxes.isEmpty());
        QVERIFY(plain.requests().isEmpty());
    }

    // A server that never finishes its answer cannot hold the start-up: the
    // check gives up on its own bound (5 s) and asks nothing.
    void unfinishedAnswerGivesUp_data()
    {
        QTest::addColumn<HttpResponse>("response");
        QTest::newRow("no answer at all") << HttpResponse::hang();
        // With bytes still coming in, a timeout that starts anew on each arrival would not fire;
        // this row needs a bound on the whole transfer.
        QTest::newRow("body trickling slowly") << HttpResponse::trickle();
    }
    void unfinishedAnswerGivesUp()
    {
        QFETCH(HttpResponse, response);
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, response);
        const Settings s = settingsFor(server);
        QCOMPARE(s.timeoutMs, 5000);

        QElapsedTimer clock;
        clock.start();
        CheckResult result;
        check(s, result);
        const qint64 elapsed = clock.elapsed();

        QVERIFY(result.seam.boxes.isEmpty());
        QCOMPARE(server.requests().size(), 1);
        // Leaves three seconds above the 5000 ms bound for a slow machine, yet fails if the bound
        // were waited out twice.
        QVERIFY2(elapsed < 8000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    }

    // A fetch started early sends its request at once, on its own thread,
    // and the check that runs later takes its answer: the same question, and
    // Yes opens the page and asks to quit as before.
    void earlyFetchAnswersTheCheck_data()
    {
        QTest::addColumn<QByteArray>("latest");
        QTest::addColumn<bool>("yes");
        QTest::newRow("newer, yes") << QByteArray("13") << true;
        QTest::newRow("newer, no") << QByteArray("13") << false;
        // Yes is scripted but must not be used: without a question there is neither a page nor a
        // quit request.
        QTest::newRow("same build") << QByteArray("12") << true;
    }
    void earlyFetchAnswersTheCheck()
    {
        QFETCH(QByteArray, latest);
        QFETCH(bool, yes);
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, HttpResponse::ok(latest));
        const std::shared_ptr<EarlyFetch> fetch = startUpdateFetch(settingsFor(server));
        // Waiting here, before the check is called, shows that starting the fetch is enough to
        // send the request.
        QTRY_COMPARE(server.requests().size(), 1); // before the check runs

        CheckResult result;
        result.seam.answers = {yes};
        runUpdateCheck(*fetch, QStringLiteral("12"), result.seam.prompt(), QStringLiteral("Title v2.0.0"),
                       QStringLiteral("Newer build. Open?"), [&result] { ++result.quitRequests; });
        const bool asked = latest == "13";
        QCOMPARE(result.seam.log(),
                 asked ? QStringList{QStringLiteral("Question: Newer build. Open?")} : QStringList{});
        QCOMPARE(result.quitRequests, asked && yes ? 1 : 0);
        QCOMPARE(result.seam.openedUrls.size(), asked && yes ? 1 : 0);
        // Still one request: the check took the early answer and did not fetch again.
        QCOMPARE(server.requests().size(), 1);
    }

    // An early fetch that meets a server that never answers gives up on its
    // own bound, and the check asks nothing.
    void earlyFetchGivesUp()
    {
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, HttpResponse::hang());
        Settings s = settingsFor(server);
        // Has to be set before the fetch starts. The short bound keeps the test quick and shows
        // that the early fetch follows the settings.
        s.timeoutMs = 300;
        const std::shared_ptr<EarlyFetch> fetch = startUpdateFetch(s);
        CheckResult result;
        runUpdateCheck(*fetch, QStringLiteral("12"), result.seam.prompt(), QStringLiteral("Title v2.0.0"),
                       QStringLiteral("Newer build. Open?"), [&result] { ++result.quitRequests; });
        QVERIFY(result.seam.boxes.isEmpty());
        QCOMPARE(result.quitRequests, 0);
    }

    void yesOpensDownloadPageAndQuits_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void yesOpensDownloadPageAndQuits()
    {
        QFETCH(bool, yes);
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond(updatePath, HttpResponse::ok("13"));
        const Settings s = settingsFor(server);
        CheckResult result;
        check(s, result, yes);

        QCOMPARE(result.seam.boxes.size(), 1);
        if (yes) {
            // The page lies below the same base address as the update file, here the test
            // server's, not a fixed host.
            QCOMPARE(
                result.seam.openedUrls,
                QStringList{server.baseUrl().toString() + QStringLiteral("/forum/viewtopic.php?p=135983#p135983")});
            QCOMPARE(result.quitRequests, 1);
        } else {
            QVERIFY(result.seam.openedUrls.isEmpty());
            QCOMPARE(result.quitRequests, 0);
        }
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
