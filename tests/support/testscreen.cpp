#include "support/testscreen.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ocm::testsupport {

std::unique_ptr<QTemporaryFile> useTestScreen()
{
    const QByteArray wanted =
        qEnvironmentVariableIsSet("OCM_TEST_SCREEN") ? qgetenv("OCM_TEST_SCREEN") : QByteArray("640x480");
    const QList<QByteArray> size = wanted.split('x');
    if (size.size() != 2)
        qFatal("OCM_TEST_SCREEN must read WIDTHxHEIGHT");
    // The offscreen platform takes its screens from a configuration file,
    // named relative to the current folder: the platform's arguments are
    // split at colons, a drive's too.
    auto config = std::make_unique<QTemporaryFile>(QDir::currentPath() + QStringLiteral("/screenfit-XXXXXX.json"));
    if (!config->open())
        qFatal("no temporary file for the screen configuration");
    const QJsonObject screen{{"name", "test"},
                             {"x", 0},
                             {"y", 0},
                             {"width", size[0].toInt()},
                             {"height", size[1].toInt()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    config->write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    config->flush();
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QDir::current().relativeFilePath(config->fileName()).toLocal8Bit());
    return config;
}

} // namespace ocm::testsupport
