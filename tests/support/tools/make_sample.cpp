// Lays out a sample simulator installation, for the demo and the benchmarks:
//   ocm-make-sample <folder> [lua variant 0-4]
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"

using namespace ocm::testsupport;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // No options: "--help" or a mistyped one would otherwise become a folder.
    // A wrong call prints the usage and makes nothing.
    bool variantOk = true;
    const int variant = args.size() > 2 ? args.at(2).toInt(&variantOk) : 2;
    const bool option = std::any_of(args.cbegin() + 1, args.cend(),
                                    [](const QString &arg) { return arg.startsWith(QLatin1Char('-')); });
    if (args.size() < 2 || args.size() > 3 || option || !variantOk || variant < 0 || variant > 4) {
        std::fprintf(stderr,
                     "usage: ocm-make-sample <folder> [lua variant 0-4]\n"
                     "Lays out a sample Orrerium installation in <folder> (Lua variant 2 by default).\n");
        return 2;
    }
    const QString dir = args.at(1);
    try {
        makeInstallation(dir);
        makeDemoAddons(dir);
        makeDemoLuaTools(dir, variant);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("sample installation in %s\n", qPrintable(QDir(dir).absolutePath()));
    return 0;
}
