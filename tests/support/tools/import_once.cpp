// Imports a settings file into an installation through the real window, for
// the crash and lock tests:
//   ocm-import-once <installation> <settings file>
// Builds the window (on the offscreen platform), prints "importing" just
// before it imports, and prints the boxes it showed, one per line, at the end.
#include <QApplication>
#include <QFile>

#include <cstdio>

#include "support/formharness.h"

using namespace ocm::testsupport;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ocm-import-once <installation> <settings file>\n");
        return 2;
    }
    FormHarness h(QFile::decodeName(argv[1]));
    h.show();
    h.seam.clear();
    h.seam.fileAnswers = {QFile::decodeName(argv[2])};
    std::printf("importing\n");
    std::fflush(stdout);
    h.form->Button3Click();
    for (const QString &line : h.seam.log())
        std::printf("%s\n", qPrintable(line));
    return 0;
}
