#pragma once

#include <stdexcept>
#include <string>

// Where the program keeps its files. Every folder ends in '/'.
struct ProgramFolders {
    std::string data;    // the library (config.ini) and the adapter file (<computer>.ini)
    std::string scripts; // the network scripts; the program only runs them
    std::string output;  // the scripts' marker, their output files and the lock of a script run

    // Everything beside the executable: data in the folder, scripts and their output in vbs/.
    static ProgramFolders Portable(const std::string& programFolder);
};

// What the per-user folder is made of: $XDG_DATA_HOME and $HOME as the program found them.
struct UserFolderPlace {
    std::string xdgDataHome;
    std::string home;

    static UserFolderPlace FromEnvironment();
};

// The per-user folder: $XDG_DATA_HOME/tavolin/ when XDG_DATA_HOME is an absolute path
// (the base directory rules ignore a relative one), else $HOME/.local/share/tavolin/.
// Empty when neither gives a folder.
std::string UserFolder(const UserFolderPlace& place);

// The sample library that an installation ships beside the executable.
inline constexpr char kSampleLibrary[] = "config.ini.beispiel";

// A folder the program needs and cannot use. what() is the German message for the user.
class ProgramFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one rule for where the program keeps its files, for the window and the command line.
// - A portable folder: when the program's folder is writable for this user, everything stays
//   beside the executable (ProgramFolders::Portable). A folder under /usr never counts as
//   writable: programs keep no data there, and root, who may write anywhere, would otherwise
//   put its library into the installation.
// - Installed: the scripts run from the program's vbs/ folder; library and adapter file live in
//   the per-user folder, the scripts' output in its vbs/ subfolder. The per-user folder (with
//   any missing parents) is created on the first start, and the sample library beside the
//   executable, when there is one, is copied in as config.ini. An existing folder, or a link
//   to one (a network folder shared by several computers), is used as it is: nothing is copied.
// Raises ProgramFolderError when there is no per-user folder, it cannot be created, it is no
// folder, a link points nowhere, or this user may not write to it or to its vbs/ subfolder.
ProgramFolders ChooseProgramFolders(const std::string& programFolder, const UserFolderPlace& place);
