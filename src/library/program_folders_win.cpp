#include "library/program_folders.h"

// A Windows program is portable: its library, adapter file, scripts and their output stay
// beside the executable, in the folder the user unpacked it to.
ProgramFolders ChooseProgramFolders(const std::string& programFolder, const UserFolderPlace&)
{
    return ProgramFolders::Portable(programFolder);
}
