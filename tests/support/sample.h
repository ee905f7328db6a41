#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace ocm::testsupport {

// Writes bytes to a file, creating its folders; QFAIL-free (throws on failure).
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Joins lines with CR LF after each, as the program writes them.
QByteArray crlf(std::initializer_list<const char *> lines);

// An orrerium.cfg holding every line the main tab reads, with comments and
// lines the program must leave alone, CR LF line ends, no mark.
QByteArray sampleOrreriumCfg();

// What a sample installation holds at its root.
struct InstallationOptions
{
    bool orreriumCfg = true;
    QByteArray orreriumCfgBytes = sampleOrreriumCfg();
    bool orreriumExe = true;
    // File version of orrerium.exe; nullopt: an executable without version resource.
    std::optional<std::array<quint16, 4>> exeVersion = std::array<quint16, 4>{1, 6, 1, 0};
    bool educationalExe = false; // orrerium161-ED.exe
    // Language files by language name ("Russian" -> manager/language/Russian.lng).
    QMap<QString, QByteArray> languageFiles;
};

// Lays out the root of a simulator installation in `dir` (which must exist).
void makeInstallation(const QString &dir, const InstallationOptions &options = {});

} // namespace ocm::testsupport
