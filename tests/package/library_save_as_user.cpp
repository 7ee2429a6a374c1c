// Saves an entry into the library of an installed program as its user would: the folders
// come from the same rule as the program's (the user's folder when the installation is
// read-only), the writes from the library's operations. Prints the library's path.
//   library_save_as_user <program folder, ending in '/'> <node title> <entry title> <IP>
#include <QCoreApplication>
#include <iostream>
#include <optional>

#include "library/config_keys.h"
#include "library/library_operations.h"
#include "library/program_folders.h"
#include "platform/ini/ini_file.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::cerr << "usage: library_save_as_user PROGRAM_FOLDER NODE ENTRY IP\n";
        return 2;
    }
    namespace Ops = LibraryOperations;
    try {
        const ProgramFolders folders = ChooseProgramFolders(argv[1], UserFolderPlace::FromEnvironment());
        const std::string library = folders.data + ConfigKeys::ConfigFileName;
        IniFile ini(library);
        const std::string node = Ops::NewNode(ini, argv[2]);
        if (node.empty())
            return 1;
        const std::optional<ShownItem> shownNode = ReadShownItem(ini.View(), node, "");
        if (!shownNode)
            return 1;
        const Ops::Result entry = Ops::NewEntry(ini, *shownNode, argv[3]);
        if (entry.outcome != Ops::Outcome::Done)
            return 1;
        if (Ops::Save(ini, entry.item, {argv[4], "", "", "255.255.255.0"}).outcome != Ops::Outcome::Done)
            return 1;
        std::cout << library << "\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
