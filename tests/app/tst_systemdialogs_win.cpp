// Export and import through Windows' own file dialogs, answered as a user
// answers them: a name typed into the dialog's file name field, then its OK
// button. The files the actions leave on disk are checked.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>
#include <qt_windows.h>

#include <atomic>
#include <thread>

#include "files/io/fileio.h"
#include "support/formharness.h"
#include "support/modalanswer.h"
#include "support/sample.h"
#include "widgets/uiseam.h"

using namespace ocm;
using namespace ocm::testsupport;

namespace {

// A visible dialog window (Windows' class for dialogs) of this process, but
// `other`.
HWND findSystemDialog(HWND other = nullptr)
{
    struct Search
    {
        HWND other;
        DWORD process = ::GetCurrentProcessId();
        HWND found = nullptr;
    } search{other};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            wchar_t name[16] = {};
            ::GetClassNameW(window, name, 16);
            if (window == s->other || process != s->process || !::IsWindowVisible(window)
                || std::wcscmp(name, L"#32770") != 0)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        LPARAM(&search));
    return search.found;
}

// The dialog's file name field: the edit control inside the file name box
// (control 1148 on Windows), or else its only visible edit control (Wine's).
HWND fileNameField(HWND dialog)
{
    struct Search
    {
        HWND dialog;
        HWND inNameBox = nullptr;
        HWND firstVisible = nullptr;
    } search{dialog};
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            wchar_t name[16] = {};
            ::GetClassNameW(child, name, 16);
            if (std::wcscmp(name, L"Edit") != 0 || !::IsWindowVisible(child))
                return TRUE;
            if (!s->firstVisible)
                s->firstVisible = child;
            for (HWND up = child; up && up != s->dialog; up = ::GetParent(up)) {
                if (::GetDlgCtrlID(up) == 1148)
                    s->inNameBox = child;
            }
            return TRUE;
        },
        LPARAM(&search));
    return search.inNameBox ? search.inNameBox : search.firstVisible;
}

// Answers the next system file dialog of this process from a thread of its
// own, as the dialog's modal loop runs on the test's: types `name` into its
// file name field and presses OK. The answer is written before it is flagged.
class SystemDialogAnswer
{
public:
    explicit SystemDialogAnswer(const QString &name)
        : m_thread([this, typed = name.toStdWString()] {
              HWND dialog = nullptr;
              for (int waited = 0; waited < 120000 && !m_stop; waited += 50) {
                  dialog = findSystemDialog();
                  const HWND field = dialog ? fileNameField(dialog) : nullptr;
                  const HWND ok = dialog ? ::GetDlgItem(dialog, IDOK) : nullptr;
                  if (field && ok) {
                      wchar_t shown[MAX_PATH] = {};
                      ::SendMessageW(field, WM_GETTEXT, MAX_PATH, LPARAM(shown));
                      m_proposed = QString::fromWCharArray(shown);
                      ::SendMessageW(field, WM_SETTEXT, 0, LPARAM(typed.c_str()));
                      ::PostMessageW(ok, BM_CLICK, 0, 0);
                      m_answered = true;
                      break;
                  }
                  ::Sleep(50);
              }
              // Anything the dialog asks after OK (whether to replace a file)
              // is noted and answered Yes, so that the action goes on.
              while (m_answered && !m_stop) {
                  if (const HWND question = findSystemDialog(dialog)) {
                      m_askedMore = true;
                      ::PostMessageW(question, WM_COMMAND, IDYES, 0);
                  }
                  ::Sleep(50);
              }
          })
    {}
    ~SystemDialogAnswer()
    {
        m_stop = true;
        m_thread.join();
    }
    bool answered() const { return m_answered; }
    // Whether another dialog came up after OK.
    bool askedMore() const { return m_askedMore; }
    // What the file name field held when the dialog opened.
    QString proposed() const { return m_answered ? m_proposed : QString(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answered{false};
    std::atomic<bool> m_askedMore{false};
    QString m_proposed;
    std::thread m_thread;
};

} // namespace

class TestSystemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void typedNameWithoutExtensionIsExportedAsTyped();
};

// A name typed without an extension is written as typed, not with the
// filter's ".cfg", and an existing file is updated without a question; a file
// typed with another extension is imported.
void TestSystemDialogs::typedNameWithoutExtensionIsExportedAsTyped()
{
    QTemporaryDir tmp, out;
    const QString dir = tmp.filePath(QStringLiteral("sim"));
    makeInstallation(dir);
    FormHarness h(dir, QStringLiteral("English"), [](app::Environment &env) { env.seam = &widgets::desktopSeam(); });
    h.show();
    QStringList boxes;
    ModalAnswer boxAnswer([&](QWidget *modal) { answerMessageBox(modal, QMessageBox::Ok, boxes); });

    // A bare name is saved in the folder the dialog opened in, the
    // installation's; typed again, the file is updated without a question.
    const QString mine = dir + QStringLiteral("/mine");
    for (int time = 0; time < 2; ++time) {
        SystemDialogAnswer answer(QStringLiteral("mine"));
        h.form->Button4Click();
        QVERIFY(answer.answered());
        QCOMPARE(answer.proposed(), QStringLiteral("settings.cfg"));
        QVERIFY(!answer.askedMore());
    }
    QVERIFY(QFileInfo(mine).isFile());
    QVERIFY(!QFileInfo::exists(mine + QStringLiteral(".cfg")));
    QVERIFY(readFile(mine).contains("OrbitPathSamplePoints=100"));
    QCOMPARE(boxes.size(), 2);
    QVERIFY2(boxes[1].endsWith(QLatin1Char(' ') + QDir::toNativeSeparators(mine)), qPrintable(boxes[1]));

    QVERIFY(QFile::rename(mine, out.filePath(QStringLiteral("settings.ini"))));
    h.ui()->Edit2->setText(QStringLiteral("300"));
    h.form->BitBtn1Click();
    {
        SystemDialogAnswer answer(QDir::toNativeSeparators(out.filePath(QStringLiteral("settings.ini"))));
        h.form->Button3Click();
        QVERIFY(answer.answered());
    }
    QCOMPARE(h.ui()->Edit2->text(), QStringLiteral("100"));
    QVERIFY(readFile(dir + QStringLiteral("/orrerium.cfg")).contains("OrbitPathSamplePoints  100\r\n"));
}

QTEST_MAIN(TestSystemDialogs)
#include "tst_systemdialogs_win.moc"
