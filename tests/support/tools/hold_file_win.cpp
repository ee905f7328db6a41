// Holds a file or folder open so that it cannot be replaced or moved, as
// another program may (a running simulator, a virus scanner), for the tests
// of a save that such a program stops. Copied under the name of the program
// it stands for. Prints "held" once it holds the path, and lets go when its
// standard input ends.
//   hold_file <path>
#include <cstdio>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: hold_file <path>\n", stderr);
        return 2;
    }
    // A file is shared for reading and writing, as the C runtime's fopen()
    // shares it, but not for being replaced; a folder (opened with backup
    // semantics) not at all.
    const DWORD attributes = ::GetFileAttributesA(argv[1]);
    const DWORD share = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        ? FILE_SHARE_READ | FILE_SHARE_WRITE
        : 0;
    const HANDLE held =
        ::CreateFileA(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", argv[1], ::GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {}
    ::CloseHandle(held);
    return 0;
}
