#include <QXmlStreamReader>
#include <QtTest>

#include "files/formats/peimage.h"

using ocm::files::PeFacts;

// The manifest Windows reads from the program when it starts it, read back
// from the built program.
class TestManifest : public QObject
{
    Q_OBJECT

private slots:
    void programSaysWhatWindowsNeeds();
};

void TestManifest::programSaysWhatWindowsNeeds()
{
    const PeFacts facts = ocm::files::readPeFacts(QStringLiteral(OCM_PROGRAM));
    QCOMPARE(facts.machine, PeFacts::Machine::X86_64);
    QVERIFY2(facts.manifest, "the program carries no manifest");
    // Any execution level turns Windows' file virtualization off; asInvoker
    // asks for no more rights than the user has.
    QCOMPARE(ocm::files::requestedExecutionLevel(*facts.manifest), QStringLiteral("asInvoker"));

    QStringList supportedOs;
    QString longPathAware;
    QStringList elements;
    QXmlStreamReader xml(*facts.manifest);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        elements << xml.name().toString();
        if (xml.name() == QLatin1String("supportedOS"))
            supportedOs << xml.attributes().value(QLatin1String("Id")).toString().toLower();
        else if (xml.name() == QLatin1String("longPathAware"))
            longPathAware = xml.readElementText().trimmed();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    // Windows 10 and 11, 8.1, 8 and 7.
    const QStringList expectedOs = {QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
                                    QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
                                    QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
                                    QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}")};
    for (const QString &id : expectedOs)
        QVERIFY2(supportedOs.contains(id), qPrintable(id));
    QCOMPARE(longPathAware, QStringLiteral("true"));
    // Qt sets per-monitor (v2) DPI awareness itself at start; a manifest that
    // set any would make that call fail, and Qt would then take the
    // manifest's for v2 whatever it said. The ANSI code page stays the
    // system's, the one the simulator's files are in.
    for (const char *absent : {"dpiAware", "dpiAwareness", "activeCodePage"})
        QVERIFY2(!elements.contains(QLatin1String(absent)), absent);
}

QTEST_GUILESS_MAIN(TestManifest)
#include "tst_manifest_win.moc"
