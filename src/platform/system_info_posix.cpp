#include "platform/path_separator.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <limits.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Used when the kernel gives no host name. An empty name would make the adapter
// file ".ini", a hidden file shared by every nameless computer; "localhost" is the
// name Linux itself reports when none is configured, and it is a usable file name.
const char* const kFallbackHostName = "localhost";

// The kernel marks the path of an executable that was replaced or removed while it
// runs (the usual way to update a program: a new file moved over the old one) with
// " (deleted)". The program's name is that of the path, not of the mark.
std::string WithoutDeletedMark(const std::string& path)
{
    static const std::string mark = " (deleted)";
    if (path.size() <= mark.size() || path.compare(path.size() - mark.size(), mark.size(), mark) != 0)
        return path;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return path; // a file that is really named so
    return path.substr(0, path.size() - mark.size());
}

} // namespace

const char kPathSeparator[2] = "/";

std::string RunningExecutableFile()
{
    return "/proc/self/exe";
}

std::string ExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            throw std::runtime_error(
                QCoreApplication::translate("SystemInfo", "Der Ordner des Programms kann nicht ermittelt werden: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)))
                    .toStdString());
        }
        if (static_cast<std::size_t>(length) < buffer.size())
            return WithoutDeletedMark(std::string(buffer.data(), static_cast<std::size_t>(length)));
        buffer.resize(buffer.size() * 2);
    }
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string HostName()
{
    // One byte more than the call may fill, so the name always ends in a zero byte.
    char buffer[HOST_NAME_MAX + 2] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return kFallbackHostName;
    std::string name(buffer);
    name = name.substr(0, name.find('.'));
    return name.empty() ? kFallbackHostName : name;
}
