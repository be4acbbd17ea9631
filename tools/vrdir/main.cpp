// vrdir [--machine-hive FILE] [--user-hive FILE] [PATH]
// Without PATH, lists the drive letters with their types and labels; with PATH (a folder or
// a pattern such as "C:\Data\*.dxf"), lists the matching entries the way "dir" does.
#include <cstdio>
#include <string>

#include "base/error.h"
#include "base/format.h"
#include "base/text.h"
#include "base/time.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "fs/find.h"
#include "locale/date_time_format.h"
#include "locale/locale.h"
#include "registry/drive_map_loader.h"
#include "registry/hives.h"

namespace {

// Takes UTF-16, as the Windows calls return it, and writes UTF-8 to stdout, one line per call.
void Print(const std::u16string& line) {
    std::printf("%s\n", base::Utf16ToUtf8(line).c_str());
}

const char16_t* DriveTypeName(UINT type) {
    switch (type) {
        case DRIVE_REMOVABLE:
            return u"removable";
        case DRIVE_FIXED:
            return u"fixed";
        case DRIVE_REMOTE:
            return u"remote";
        case DRIVE_CDROM:
            return u"CD-ROM";
        case DRIVE_RAMDISK:
            return u"RAM disk";
        default:
            return u"unknown";
    }
}

int ListDrives() {
    DWORD drives = GetLogicalDrives();
    // Bit n of the mask stands for the letter 'A' + n, so a mask of 0x0C lists "C:\" and "D:\".
    for (int n = 0; n < 26; ++n) {
        if (!(drives & (1u << n)))
            continue;
        std::u16string root = {static_cast<char16_t>(u'A' + n), u':', u'\\'};
        // Both buffers start empty and the call's result is not checked, so a drive whose volume
        // cannot be read still gets its row.
        WCHAR label[MAX_PATH] = {};
        WCHAR file_system[MAX_PATH] = {};
        GetVolumeInformationW(root.c_str(), label, MAX_PATH, nullptr, nullptr, nullptr, file_system,
                              MAX_PATH);
        Print(base::Format(u"%s  %-9s  %-8s  %s", root.c_str(),
                           DriveTypeName(GetDriveTypeW(root.c_str())), file_system, label));
    }
    return 0;
}

// Takes the UTC time a directory entry holds, shifts it to local time, splits it into fields and
// formats them for the user's locale. If either conversion fails the column shows "?" and the
// listing goes on.
std::u16string DateAndTime(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return u"?";
    WCHAR date[64] = {}, time[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, time, 64);
    return base::Format(u"%-10s %-8s", date, time);
}

int ListFolder(std::u16string path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it is ruled out
    // first; otherwise a pattern would be taken for a folder. "C:\Data" becomes "C:\Data\*.*", and
    // "C:\" gets no second backslash.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (path.back() != u'\\')
            path += u'\\';
        path += u"*.*";
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // Read at once, before another call can replace the thread's last error.
        DWORD error = GetLastError();
        std::fprintf(stderr, "vrdir: %s%s", base::Utf16ToUtf8(path).c_str(),
                     base::Utf16ToUtf8(u": " + base::SystemMessageText(error)).c_str());
        return 1;
    }
    int files = 0, folders = 0;
    ULONGLONG bytes = 0;
    // FindFirstFileW has already filled data with the first entry, so the body runs before the
    // first FindNextFileW.
    do {
        bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        // The size comes as two 32-bit halves; the high one is widened before the shift. High 1
        // and low 0 give 4294967296.
        ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        std::u16string marks;
        marks += (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ? u'H' : u'-';
        marks += (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? u'R' : u'-';
        // The strings made by base::Format here live until the whole statement ends, so their
        // c_str() pointers stay valid during the outer call.
        Print(base::Format(u"%s  %s  %14s  %s", DateAndTime(data.ftLastWriteTime).c_str(),
                           marks.c_str(), folder ? u"<DIR>" : base::Format(u"%I64u", size).c_str(),
                           data.cFileName));
        folder ? ++folders : ++files;
        if (!folder)
            bytes += size;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    Print(base::Format(u"%d file(s), %I64u bytes; %d folder(s)", files, bytes, folders));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // Comes before argc is tested: it receives &argc, and the tests below count only the program
    // name and PATH.
    if (!registry::ConfigureHivesFromArguments(&argc, argv, &error)) {
        std::fprintf(stderr, "vrdir: %s\n", error.c_str());
        return 2;
    }
    registry::LoadDriveMapFromMachineHive();
    if (argc > 2) {
        std::fprintf(stderr, "usage: vrdir [--machine-hive FILE] [--user-hive FILE] [PATH]\n");
        return 2;
    }
    return argc == 2 ? ListFolder(base::Utf8ToUtf16(argv[1])) : ListDrives();
}
