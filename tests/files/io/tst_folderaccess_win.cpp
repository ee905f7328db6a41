// What only Windows has of the folder access check: access lists, weighed
// for this process's token and for an administrator's. The lists are made
// here from their text form, as Windows' own tools show them; under Wine the
// folders themselves have lists made of their Unix owner and mode alone.
#include <QtTest>
#include <qt_windows.h>

#include <memory>
#include <sddl.h>

#include "files/io/folderprobe_win_p.h"

using namespace ocm::files;

namespace {

struct LocalFree
{
    void operator()(void *memory) const { ::LocalFree(memory); }
};

// A security descriptor owned by the system, which is never this test's
// user, with an access list given in its text form ("D:..."), or none at
// all for "no access list" (Wine reads "D:NO_ACCESS_CONTROL" as an empty
// list).
class Descriptor
{
public:
    explicit Descriptor(const QString &dacl)
    {
        if (dacl == QLatin1String("no access list")) {
            DWORD size = sizeof m_system;
            m_made = ::CreateWellKnownSid(WinLocalSystemSid, nullptr, m_system, &size)
                && ::InitializeSecurityDescriptor(&m_absolute, SECURITY_DESCRIPTOR_REVISION)
                && ::SetSecurityDescriptorOwner(&m_absolute, m_system, FALSE)
                && ::SetSecurityDescriptorGroup(&m_absolute, m_system, FALSE)
                && ::SetSecurityDescriptorDacl(&m_absolute, TRUE, nullptr, FALSE);
            return;
        }
        PSECURITY_DESCRIPTOR made = nullptr;
        const std::wstring text = (QStringLiteral("O:SYG:SY") + dacl).toStdWString();
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &made, nullptr))
            m_converted.reset(made);
        m_made = bool(m_converted);
    }
    bool made() const { return m_made; }
    const void *get() const { return m_converted ? m_converted.get() : static_cast<const void *>(&m_absolute); }

private:
    std::unique_ptr<void, LocalFree> m_converted;
    SECURITY_DESCRIPTOR m_absolute{};
    BYTE m_system[SECURITY_MAX_SID_SIZE]{};
    bool m_made = false;
};

} // namespace

class TestFolderAccessWin : public QObject
{
    Q_OBJECT

private slots:
    void thisProcess_data();
    void thisProcess();
    void administrator_data();
    void administrator();
};

// Lists whose entries name Everyone, or no one this process is, so that
// the answer is the same for any user who runs the test.
void TestFolderAccessWin::thisProcess_data()
{
    QTest::addColumn<QString>("dacl");
    QTest::addColumn<bool>("changes");

    QTest::newRow("modify") << "D:(A;;0x1301bf;;;WD)" << true;
    QTest::newRow("full control, as generic rights") << "D:(A;;GA;;;WD)" << true;
    QTest::newRow("add and delete child, no delete") << "D:(A;;0x46;;;WD)" << true;
    QTest::newRow("write without delete") << "D:(A;;0x116;;;WD)" << false;
    QTest::newRow("read and execute") << "D:(A;;0x1200a9;;;WD)" << false;
    QTest::newRow("full control, new folders denied") << "D:(D;;0x4;;;WD)(A;;FA;;;WD)" << false;
    QTest::newRow("someone else's") << "D:(A;;FA;;;S-1-5-21-1-2-3-1001)" << false;
    QTest::newRow("for what it holds alone") << "D:(A;OICIIO;FA;;;WD)" << false;
    QTest::newRow("no access list") << "no access list" << true;
    QTest::newRow("empty access list") << "D:" << false;
}

void TestFolderAccessWin::thisProcess()
{
    QFETCH(QString, dacl);
    QFETCH(bool, changes);
    const Descriptor made(dacl);
    QVERIFY(made.made());
    const std::optional<unsigned long> rights = detail::rightsOfThisProcess(made.get());
    QVERIFY(rights);
    QCOMPARE(detail::changesEntries(*rights), changes);
}

// Whether an administrator, whoever it is, would be let in where this user
// is not: Program Files and the folders below it, lists that refuse
// administrators too, and entries in the order Windows weighs them.
void TestFolderAccessWin::administrator_data()
{
    QTest::addColumn<QString>("dacl");
    QTest::addColumn<bool>("changes");

    QTest::newRow("Program Files' folders") << "D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)" << true;
    QTest::newRow("Program Files itself")
        << "D:(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)" << true;
    QTest::newRow("rights given to every user") << "D:(A;;0x1301bf;;;AU)" << true;
    QTest::newRow("rights in two groups' entries") << "D:(A;;0x6;;;BA)(A;;SD;;;BU)" << true;
    QTest::newRow("administrators denied new files") << "D:(D;;0x2;;;BA)(A;;FA;;;BA)" << false;
    QTest::newRow("everyone denied") << "D:(D;;FA;;;WD)(A;;FA;;;BA)" << false;
    QTest::newRow("granted before it is denied") << "D:(A;;FA;;;BA)(D;;FA;;;WD)" << true;
    QTest::newRow("one user's folder") << "D:(A;;FA;;;S-1-5-21-1-2-3-1001)(A;;0x1200a9;;;BU)" << false;
    QTest::newRow("for what it holds alone") << "D:(A;OICIIO;FA;;;BA)" << false;
    QTest::newRow("write without delete") << "D:(A;;0x116;;;BA)" << false;
    QTest::newRow("no access list") << "no access list" << true;
    QTest::newRow("empty access list") << "D:" << false;
}

void TestFolderAccessWin::administrator()
{
    QFETCH(QString, dacl);
    QFETCH(bool, changes);
    const Descriptor made(dacl);
    QVERIFY(made.made());
    QCOMPARE(detail::changesEntries(detail::administratorRights(made.get())), changes);
}

QTEST_GUILESS_MAIN(TestFolderAccessWin)
#include "tst_folderaccess_win.moc"
