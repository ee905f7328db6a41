/*
 * Builds the fixed text and files of a sample installation on disk. File content passes through
 * writeFile, which makes missing folders first, while the executables come from writePeImage.
 * makeInstallation ties these together from its options, and readFile gives tests the bytes back
 * for comparison.
 */
#include "support/sample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/errors.h"
#include "support/pewriter.h"

namespace ocm::testsupport {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too: write returns the number of bytes taken, or -1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Gives a text instead of throwing, so a comparison with expected bytes, even empty ones,
    // fails and shows why.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

QByteArray crlf(std::initializer_list<const char *> lines)
{
    QByteArray out;
    // An empty string yields a bare line break: {"a", ""} becomes "a\r\n\r\n".
    for (const char *line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

QByteArray sampleOrreriumCfg()
{
    return crlf({
        "# Orrerium main configuration file",
        "",
        "Configuration",
        "{",
        "  # Folders searched for add-ons",
        "  ExtrasDirectories [ \"extras-standard\" \"extras\" ]",
        "",
        "  StarTextures \"stars.png\"",
        "  OrbitPathSamplePoints  100",
        "  RingSystemSections     100",
        "",
        "  # Cursor: \"crosshair\", \"inverting crosshair\" or \"arrow\"",
        "  Cursor           \"crosshair\"",
        "",
        "  ScriptScreenshotDirory \"\"",
        "  ScriptScreenshotDirectory \"\"",
        "  ScriptSystemAccessPolicy \"ask\"",
        "  InitScript \"start.orx\"",
        "  DemoScript \"demo.orx\"",
        "",
        "  RotateAcceleration 120.0",
        "  MouseRotationSensitivity 1.0",
        "  FaintestVisibleMagnitude 6.0",
        "}",
    });
}

void makeInstallation(const QString &dir, const InstallationOptions &options)
{
    QDir().mkpath(dir);
    const QString root = QDir(dir).absolutePath() + QLatin1Char('/');
    // Switching a part off merely skips its writing; a file already in the folder stays.
    if (options.orreriumCfg)
        writeFile(root + QStringLiteral("orrerium.cfg"), options.orreriumCfgBytes);
    if (options.orreriumExe)
        writePeImage(root + QStringLiteral("orrerium.exe"), options.exeVersion);
    if (options.educationalExe)
        writePeImage(root + QStringLiteral("orrerium161-ED.exe"), options.exeVersion);
    for (auto it = options.languageFiles.cbegin(); it != options.languageFiles.cend(); ++it)
        writeFile(root + QStringLiteral("manager/language/") + it.key() + QStringLiteral(".lng"), it.value());
    // These two exist even when no add-on is laid out; mkpath accepts folders that are already
    // there.
    QDir(root).mkpath(QStringLiteral("extras"));
    QDir(root).mkpath(QStringLiteral("extras-standard"));
}

} // namespace ocm::testsupport
