#include "files/io/folderprobe.h"

#include <qt_windows.h>

#include <optional>
#include <string>
#include <vector>

#include "files/io/fileio_p.h"
#include "files/io/folderprobe_win_p.h"
#include "files/io/syscall_win_p.h"
#include "files/system/elevation.h"
#include "files/system/wine.h"

namespace ocm::files {
namespace {

// New files and folders need these rights on the folder. Removing or
// replacing an entry needs FILE_DELETE_CHILD on the folder or DELETE on the
// entry itself; the entries have DELETE where the folder's access list gives
// it to the folder and what it holds, as Explorer's "Modify" does, so the
// folder's own DELETE stands for theirs.
constexpr DWORD kAddEntries = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
constexpr DWORD kRemoveEntries = FILE_DELETE_CHILD | DELETE;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes the handle it is given, however the check ends.
class Handle
{
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle()
    {
        if (m_handle)
            ::CloseHandle(m_handle);
    }
    Handle(Handle &&other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE *out() { return &m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HANDLE m_handle;
};

GENERIC_MAPPING fileMapping()
{
    return {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
}

FolderAccess refused(DWORD error)
{
    return {false, detail::systemReason(int(error)), false};
}

// Opens the folder for `rights` alone, with every kind of sharing, so that
// the open changes nothing and is in no other program's way.
Handle openFolder(const std::wstring &path, DWORD rights)
{
    return Handle(
        ::CreateFileW(path.c_str(), rights, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The folder's owner, group and access list (AccessCheck wants all three);
// empty when this user may not read them.
std::vector<char> securityOf(const std::wstring &path)
{
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    ::GetFileSecurityW(path.c_str(), parts, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<char> descriptor(size);
    if (!::GetFileSecurityW(path.c_str(), parts, descriptor.data(), size, &size))
        return {};
    return descriptor;
}

// A share's own permissions are the server's: its access list, read here,
// names the server's accounts, and no token of this computer's says what
// the server lets in.
bool onNetworkShare(const std::wstring &path)
{
    std::wstring volume(path.size() + 2, L'\0');
    if (!::GetVolumePathNameW(path.c_str(), volume.data(), DWORD(volume.size())))
        return false;
    return ::GetDriveTypeW(volume.c_str()) == DRIVE_REMOTE;
}

// The rights `token` (an impersonation token, or one for identification)
// has on an object of `descriptor`: every right the access list grants it,
// as one check; none when the check cannot be made.
std::optional<unsigned long> rightsOf(HANDLE token, const void *descriptor)
{
    GENERIC_MAPPING mapping = fileMapping();
    // Room for the privileges the system names as used, which it may for
    // the rights that privileges give.
    union
    {
        PRIVILEGE_SET set;
        char room[sizeof(PRIVILEGE_SET) + 8 * sizeof(LUID_AND_ATTRIBUTES)];
    } privileges;
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL status = FALSE;
    if (!::AccessCheck(const_cast<void *>(descriptor), token, MAXIMUM_ALLOWED, &mapping, &privileges.set,
                       &privilegesSize, &granted, &status))
        return std::nullopt;
    return status ? granted : 0;
}

Handle processToken(DWORD rights)
{
    Handle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), rights, token.out()))
        *token.out() = nullptr;
    return token;
}

bool isAdministrator()
{
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    return ::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)
        && ::CheckTokenMembership(nullptr, sid, &member) && member;
}

// Whether this user, started again as administrator, could change entries
// in a folder of `descriptor` that this copy may not change.
bool administratorWouldChange(const void *descriptor)
{
    // Wine's access lists are made of the Unix owner and mode, which no
    // administrator of Wine's is above.
    if (runningUnderWine())
        return false;
    if (runsElevated())
        return false;
    Handle token = processToken(TOKEN_QUERY);
    if (!token)
        return false;
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    if (!::GetTokenInformation(token.get(), TokenElevationType, &type, sizeof type, &size))
        return false;
    // An administrator whose token Windows has filtered: the elevated copy
    // runs with the full token linked to it, which is asked itself.
    if (type == TokenElevationTypeLimited) {
        TOKEN_LINKED_TOKEN linked{};
        if (!::GetTokenInformation(token.get(), TokenLinkedToken, &linked, sizeof linked, &size))
            return false;
        const Handle full(linked.LinkedToken);
        TOKEN_TYPE kind = TokenImpersonation;
        if (!::GetTokenInformation(full.get(), TokenType, &kind, sizeof kind, &size))
            return false;
        Handle identification;
        if (kind != TokenImpersonation && !::DuplicateToken(full.get(), SecurityIdentification, identification.out()))
            return false;
        const std::optional<unsigned long> rights =
            rightsOf(kind == TokenImpersonation ? full.get() : identification.get(), descriptor);
        return rights && detail::changesEntries(*rights);
    }
    // An administrator without a filtered token already has what elevation
    // gives; anyone else is asked for an administrator's password, and that
    // administrator's token is weighed.
    if (isAdministrator())
        return false;
    return detail::changesEntries(detail::administratorRights(descriptor));
}

} // namespace

bool detail::changesEntries(unsigned long rights)
{
    return (rights & kAddEntries) == kAddEntries && (rights & kRemoveEntries) != 0;
}

std::optional<unsigned long> detail::rightsOfThisProcess(const void *securityDescriptor)
{
    // AccessCheck weighs an impersonation token; one for identification is
    // all it needs.
    const Handle token = processToken(TOKEN_QUERY | TOKEN_DUPLICATE);
    Handle identification;
    if (!token || !::DuplicateToken(token.get(), SecurityIdentification, identification.out()))
        return std::nullopt;
    return rightsOf(identification.get(), securityDescriptor);
}

unsigned long detail::administratorRights(const void *securityDescriptor)
{
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorDacl(const_cast<void *>(securityDescriptor), &present, &dacl, &defaulted))
        return 0;
    // No access list at all lets everyone in.
    if (!present || !dacl)
        return FILE_ALL_ACCESS;
    static const WELL_KNOWN_SID_TYPE groups[] = {WinBuiltinAdministratorsSid, WinWorldSid,
                                                 WinAuthenticatedUserSid,     WinBuiltinUsersSid,
                                                 WinInteractiveSid,           WinLocalSid};
    std::vector<std::vector<BYTE>> sids;
    for (const WELL_KNOWN_SID_TYPE group : groups) {
        std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
        DWORD size = DWORD(sid.size());
        if (::CreateWellKnownSid(group, nullptr, sid.data(), &size))
            sids.push_back(std::move(sid));
    }
    const auto held = [&](PSID sid) {
        for (std::vector<BYTE> &group : sids) {
            if (::EqualSid(sid, group.data()))
                return true;
        }
        return false;
    };
    // The entries in order, as the system weighs them for every right at
    // once: a right denied before it is granted stays denied. Entries for
    // the folder's contents alone do not apply to it; object and callback
    // entries, which Windows' own tools never put on files, are passed over.
    GENERIC_MAPPING mapping = fileMapping();
    DWORD granted = 0;
    DWORD denied = 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void *entry = nullptr;
        if (!::GetAce(dacl, i, &entry))
            return 0;
        const auto *header = static_cast<const ACE_HEADER *>(entry);
        if (header->AceFlags & INHERIT_ONLY_ACE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_DENIED_ACE_TYPE)
            continue;
        // Both kinds are laid out alike: the header, the rights, the SID.
        auto *ace = static_cast<ACCESS_ALLOWED_ACE *>(entry);
        if (!held(&ace->SidStart))
            continue;
        DWORD rights = ace->Mask;
        ::MapGenericMask(&rights, &mapping);
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE)
            granted |= rights & ~denied;
        else
            denied |= rights & ~granted;
    }
    return granted;
}

FolderAccess folderAccess(const QString &folder)
{
    // Asked, never tried: a file made and removed to find out would change
    // the folder's modification time, and backup and sync tools would take
    // every start of the program for a change.
    const std::wstring path = detail::longPath(folder);
    {
        // Opened for its attributes alone: what is there, and on which disk.
        const Handle probe = openFolder(path, FILE_READ_ATTRIBUTES);
        if (!probe) {
            const DWORD error = ::GetLastError();
            // A new file in a folder that is not there meets "path not found".
            return refused(error == ERROR_FILE_NOT_FOUND ? DWORD(ERROR_PATH_NOT_FOUND) : error);
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (::GetFileInformationByHandle(probe.get(), &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return refused(ERROR_DIRECTORY);
        // No one changes a read-only disk, an administrator neither.
        DWORD flags = 0;
        if (::GetVolumeInformationByHandleW(probe.get(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
            && (flags & FILE_READ_ONLY_VOLUME))
            return refused(ERROR_WRITE_PROTECT);
    }
    // The system's own verdict on this token, integrity level and share
    // included: the folder opened for the rights to add entries, which
    // writes nothing. Another program's open of the folder that shares
    // nothing is no refusal: new entries go in all the same.
    const Handle forEntries = openFolder(path, kAddEntries);
    DWORD error = forEntries ? DWORD(ERROR_SUCCESS) : ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION)
        error = ERROR_SUCCESS;
    // The open is not the whole answer: removing entries is a right of its
    // own, an enabled backup privilege would let the open through where the
    // program's writes are refused, and under Wine the open of a folder
    // always succeeds while its access list, made of the Unix owner and
    // mode, refuses. The access list is weighed for this token too, except
    // on a share.
    const bool share = onNetworkShare(path);
    const std::vector<char> descriptor = share ? std::vector<char>() : securityOf(path);
    if (error == ERROR_SUCCESS && !descriptor.empty()) {
        const std::optional<unsigned long> rights = detail::rightsOfThisProcess(descriptor.data());
        if (rights && !detail::changesEntries(*rights))
            error = ERROR_ACCESS_DENIED;
    }
    if (error == ERROR_SUCCESS)
        return {};
    FolderAccess access = refused(error);
    access.administratorMayChange =
        error == ERROR_ACCESS_DENIED && !descriptor.empty() && administratorWouldChange(descriptor.data());
    return access;
}

} // namespace ocm::files
