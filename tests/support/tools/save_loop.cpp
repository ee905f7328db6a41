// Saves a file over and over through the line list, for the crash test:
//   ocm-save-loop <file>
// Loads the file once, prints "ready", then switches every "Visible false"
// line to "Visible true" and saves, switches them back and saves again, and
// so on until it is killed. Prints "saved <n>" after every completed save.
#include <QFile>

#include <cstdio>

#include "files/errors.h"
#include "files/text/linelist.h"

using ocm::files::LineList;

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ocm-save-loop <file>\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    try {
        LineList list = LineList::load(path);
        std::printf("ready\n");
        std::fflush(stdout);
        const QString off = QStringLiteral("\tVisible false"), on = QStringLiteral("\tVisible true");
        for (long n = 1;; ++n) {
            const bool toOn = n % 2 == 1;
            for (qsizetype i = 0; i < list.count(); ++i) {
                if (list.line(i) == (toOn ? off : on))
                    list.setLine(i, toOn ? on : off);
            }
            list.save(path);
            std::printf("saved %ld\n", n);
            std::fflush(stdout);
        }
    } catch (const ocm::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
