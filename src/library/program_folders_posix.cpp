/*
 * Decides on a POSIX system where the program's files live and prepares those folders. A writable
 * program folder outside /usr ends the choice at once. Otherwise the per-user folder is created
 * and given the sample if it is missing, then checked, and after that its script output folder
 * goes through the same steps. Failures leave as ProgramFolderError with the path in the message.
 * Paths stay byte strings for the system calls and become QString just for the messages.
 */
#include "library/program_folders.h"

#include <QCoreApplication>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "library/config_keys.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ProgramFolders", text);
}

QString PathText(const std::string& path)
{
    return QString::fromLocal8Bit(path);
}

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::string WithoutSlash(const std::string& folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

bool MayWrite(const std::string& folder)
{
    // Creating a file in a folder takes search permission as well as write permission. A folder
    // that does not exist also gives false.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Programs keep no data under /usr; see ChooseProgramFolders.
bool IsPortable(const std::string& programFolder)
{
    return !programFolder.starts_with("/usr/") && MayWrite(programFolder);
}

// Creates the folder's missing parents (private to the user, as the base directory rules
// ask) and then the folder itself; a parent that exists is used as it is.
void CreateFolder(const std::string& folder)
{
    const std::string path = WithoutSlash(folder);
    // The search starts at 1 to skip the root slash. For /home/u/.local/share/tavolin/ the loop
    // tries /home, /home/u, /home/u/.local and /home/u/.local/share; the last part is left to the
    // mkdir after the loop.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
            throw ProgramFolderError(tr("Der Ordner %1 für die Bibliothek und die Adapterdatei kann nicht "
                                        "angelegt werden: %2")
                                         .arg(PathText(folder), SystemText(errno))
                                         .toStdString());
    }
    // Unlike for the parents, EEXIST is an error here: the caller has just found nothing at this
    // path. The umask narrows the 0777.
    if (::mkdir(path.c_str(), 0777) != 0)
        throw ProgramFolderError(
            tr("Der Ordner %1 für die Bibliothek und die Adapterdatei kann nicht angelegt werden: %2")
                .arg(PathText(folder), SystemText(errno))
                .toStdString());
}

void CopySample(const std::string& sample, const std::string& library)
{
    std::ifstream in(sample, std::ios::binary);
    if (!in)
        return; // an installation without a sample starts with an empty library
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string content = bytes.str();
    // O_EXCL makes the open fail when a config.ini is already there, so a library is never
    // overwritten by the sample.
    const int out = ::open(library.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool written = out >= 0 && ::write(out, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    // Saved now because close and unlink may set errno themselves before the message is built.
    const int error = errno;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write; an error reported by close also counts as a failed copy.
    if (out >= 0)
        written = ::close(out) == 0 && written;
    if (!written) {
        // Removes a partly written library. A valid descriptor means this call created the file,
        // so nothing older is deleted.
        if (out >= 0)
            ::unlink(library.c_str());
        throw ProgramFolderError(tr("Die Beispielbibliothek %1 kann nicht nach %2 kopiert werden: %3")
                                     .arg(PathText(sample), PathText(library), SystemText(error))
                                     .toStdString());
    }
}

// An existing per-user folder, or a link to one, must be a folder this user may write.
void CheckFolder(const std::string& folder)
{
    // The slash has to go for lstat and readlink below: with it, the path would be resolved
    // through the link instead of naming the link itself.
    const std::string path = WithoutSlash(folder);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        struct stat link;
        // stat follows links and lstat does not, so a failed stat with a successful lstat on a
        // link means the target cannot be reached. That case gets its own message, naming the
        // target.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            std::string target(4096, '\0');
            const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
            // readlink writes no terminating zero; the returned length sets the size, and a
            // failure (-1) leaves the target empty.
            target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
            throw ProgramFolderError(tr("Der Ordner %1 ist ein Verweis auf %2, und dieses Ziel ist nicht "
                                        "erreichbar (ist das Netzlaufwerk verbunden?).")
                                         .arg(PathText(folder), PathText(target))
                                         .toStdString());
        }
        throw ProgramFolderError(
            tr("Der Ordner %1 kann nicht geöffnet werden: %2").arg(PathText(folder), SystemText(errno)).toStdString());
    }
    if (!S_ISDIR(info.st_mode))
        throw ProgramFolderError(
            tr("%1 ist kein Ordner. Tavolin braucht dort einen Ordner für die Bibliothek und die Adapterdatei.")
                .arg(PathText(folder))
                .toStdString());
    if (!MayWrite(path))
        throw ProgramFolderError(tr("In den Ordner %1 kann nicht geschrieben werden. Tavolin legt dort die "
                                    "Bibliothek (config.ini), die Adapterdatei und die Ausgaben der "
                                    "Netzwerkskripte ab.")
                                     .arg(PathText(folder))
                                     .toStdString());
}

bool Exists(const std::string& folder)
{
    struct stat info;
    // lstat lets a link that points nowhere count as existing. ChooseProgramFolders then skips the
    // creation, and CheckFolder reports the broken link.
    return ::lstat(WithoutSlash(folder).c_str(), &info) == 0;
}

} // namespace

ProgramFolders ChooseProgramFolders(const std::string& programFolder, const UserFolderPlace& place)
{
    if (IsPortable(programFolder))
        return ProgramFolders::Portable(programFolder);
    const std::string data = UserFolder(place);
    if (data.empty())
        throw ProgramFolderError(tr("Tavolin findet keinen Ordner für die Bibliothek und die Adapterdatei: "
                                    "weder XDG_DATA_HOME noch HOME nennt einen Ordner.")
                                     .toStdString());
    if (!Exists(data)) {
        CreateFolder(data);
        CopySample(programFolder + kSampleLibrary, data + ConfigKeys::ConfigFileName);
    }
    // Runs for a new folder as well as an old one, and before the output folder is made, so that a
    // problem with the per-user folder is reported as such.
    CheckFolder(data);
    const std::string output = data + ConfigKeys::ScriptFolder;
    if (!Exists(output) && ::mkdir(WithoutSlash(output).c_str(), 0777) != 0)
        throw ProgramFolderError(tr("Der Ordner %1 für die Ausgaben der Netzwerkskripte kann nicht angelegt werden: %2")
                                     .arg(PathText(output), SystemText(errno))
                                     .toStdString());
    // An output folder that was already there may be a file, a broken link or read-only, so it
    // needs its own check.
    CheckFolder(output);
    return {data, programFolder + ConfigKeys::ScriptFolder, output};
}
