/*
 * Reads INI files and their status through Win32 handles, on the scale the cache uses.
 * StatusOfHandle collects the raw status of an open handle, and IniFileStamp::Of turns it into a
 * stamp with times in nanoseconds since 1970. IniReadFile compares the stamps from before and
 * after ReadAll to tell whether the bytes belong to one version. IniClockNow counts on the same
 * scale, so its result can be compared with the times in a stamp.
 */
#include "platform/ini/ini_native_file.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace {

// File times count 100-ns steps from 1601; the cache counts nanoseconds from 1970.
constexpr std::int64_t kStepsFrom1601To1970 = 116'444'736'000'000'000;

std::int64_t Nanoseconds(std::int64_t steps)
{
    // One second past the start of 1970 is 10'000'000 steps above the offset and gives
    // 1'000'000'000 ns; earlier times come out negative, hence the signed type.
    return (steps - kStepsFrom1601To1970) * 100;
}

std::int64_t StepsOf(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

bool StatusOfHandle(HANDLE file, IniNativeStatus& status)
{
    BY_HANDLE_FILE_INFORMATION info{};
    // The change time is missing from BY_HANDLE_FILE_INFORMATION, so it takes a second query;
    // status stays untouched unless both succeed.
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandle(file, &info) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        return false;
    status.volume = info.dwVolumeSerialNumber;
    status.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    status.modified = StepsOf(info.ftLastWriteTime);
    status.changed = basic.ChangeTime.QuadPart;
    status.attributes = info.dwFileAttributes;
    return true;
}

// Shared for every kind of access: a writer may replace the file while it is read.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool ReadAll(HANDLE file, std::string& bytes, std::size_t expected)
{
    bytes.resize(expected + 1); // one more byte shows that the file has grown
    std::size_t size = 0;
    for (;;) {
        // With 100 bytes expected the buffer has 101, so an unchanged file never fills it and the
        // next read ends the loop. A full buffer means growth, and since it starts with at least
        // one byte, doubling always makes room.
        if (size == bytes.size())
            bytes.resize(2 * size);
        DWORD got = 0;
        // ReadFile takes a 32-bit count; the cap keeps a larger remainder from being cut off by
        // the cast.
        const auto room = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - size, 1u << 30));
        if (!ReadFile(file, bytes.data() + size, room, &got, nullptr))
            return false;
        if (got == 0) {
            bytes.resize(size);
            return true;
        }
        size += got;
    }
}

} // namespace

IniFileStamp IniFileStamp::Of(const IniNativeStatus& st)
{
    return {st.volume, st.index, st.size, Nanoseconds(st.modified), Nanoseconds(st.changed)};
}

std::int64_t IniClockNow()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return Nanoseconds(StepsOf(now));
}

bool IniStatusOf(const std::string& path, IniNativeStatus& status)
{
    // Access 0 is enough to query the status and does not ask to read the data; the backup flag
    // lets a directory be opened too.
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = StatusOfHandle(file, status);
    CloseHandle(file);
    return known;
}

IniReadOutcome IniReadFile(const std::string& path, IniNativeStatus& status, IniFileStamp& stamp, std::string& bytes)
{
    const HANDLE file =
        CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Other errors, such as denied access, must not pass for a missing file.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? IniReadOutcome::Missing
                                                                              : IniReadOutcome::Unreadable;
    }
    IniReadOutcome outcome = IniReadOutcome::Changing;
    for (int attempt = 0; attempt < 3 && outcome == IniReadOutcome::Changing; ++attempt) {
        IniNativeStatus after{};
        LARGE_INTEGER start{};
        // The order matters: the size is needed before reading, the pointer must go back to the
        // start after an earlier attempt, and the second status must follow the last read.
        if (!StatusOfHandle(file, status) || GetFileType(file) != FILE_TYPE_DISK ||
            (status.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
            !ReadAll(file, bytes, static_cast<std::size_t>(status.size)) || !StatusOfHandle(file, after)) {
            outcome = IniReadOutcome::Unreadable;
            break;
        }
        stamp = IniFileStamp::Of(after);
        if (stamp == IniFileStamp::Of(status))
            outcome = IniReadOutcome::Stable;
        status = after;
    }
    CloseHandle(file);
    return outcome;
}
