// Lays out a sample simulator installation, for the demo and the benchmarks:
//   ocm-make-sample <folder> [lua variant 0-4]
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace ocm::testsupport;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ocm-make-sample <folder> [lua variant 0-4]\n");
        return 2;
    }
    const QString dir = args.at(1);
    const int variant = args.size() > 2 ? args.at(2).toInt() : 2;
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
