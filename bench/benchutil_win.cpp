#include "benchutil.h"

#include <QDir>
#include <qt_windows.h>

#include <chrono>
#include <psapi.h>
#include <stdexcept>
#include <string>

namespace ocm::bench {

namespace {

// One argument as the C runtime's command line parser reads it back:
// quoted when it holds a blank or a quote, with the backslashes before a
// quote (and before the closing quote) doubled.
std::wstring quoteArgument(const QString &argument)
{
    const std::wstring arg = argument.toStdWString();
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

// Closes a handle when it goes out of scope.
struct Handle
{
    HANDLE h = nullptr;
    ~Handle()
    {
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    void close()
    {
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        h = nullptr;
    }
};

} // namespace

ChildRun runChild(const QString &program, const QStringList &args, const QString &stdoutFile, const QByteArray &marker)
{
    // Unlike Linux, Windows does not carry this process's peak memory over
    // into a child, so the child is started directly and its own peak read
    // from its handle once it has ended.
    std::wstring commandLine = quoteArgument(QDir::toNativeSeparators(program));
    for (const QString &a : args)
        commandLine += L' ' + quoteArgument(a);

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!stdoutFile.isEmpty()) {
        writeEnd.h =
            CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(stdoutFile).utf16()), GENERIC_WRITE,
                        FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (writeEnd.h == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot create " + stdoutFile.toStdString());
    } else {
        if (!CreatePipe(&readEnd.h, &writeEnd.h, &inheritable, 0))
            throw std::runtime_error("CreatePipe failed");
        // Only the child's end is handed down; with this end in the child
        // too, the pipe would never report its end.
        SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.h;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("cannot start " + program.toStdString() + ": error " + std::to_string(GetLastError()));
    }
    Handle processHandle{process.hProcess};
    CloseHandle(process.hThread);
    writeEnd.close();

    bool marked = false;
    if (readEnd.h) {
        char buffer[4096];
        DWORD n = 0;
        // Ends when the child's end closes (ERROR_BROKEN_PIPE), at its exit.
        while (ReadFile(readEnd.h, buffer, sizeof buffer, &n, nullptr) && n > 0) {
            run.output.append(buffer, n);
            if (!marked && hasMarkerLine(run.output, marker)) {
                run.wallMs = elapsedMs();
                marked = true;
            }
        }
    }
    WaitForSingleObject(processHandle.h, INFINITE);
    if (!marked)
        run.wallMs = elapsedMs();
    DWORD exitCode = 0;
    run.exitCode = GetExitCodeProcess(processHandle.h, &exitCode) ? int(exitCode) : -1;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (K32GetProcessMemoryInfo(processHandle.h, &counters, sizeof counters))
        run.maxRssMiB = double(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
    return run;
}

QString selfPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return QDir::fromNativeSeparators(QString::fromStdWString(path));
}

void prepareQtChildren()
{
    // The children inherit this process's environment block, which qputenv
    // changes as well as the C runtime's copy.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
}

} // namespace ocm::bench
