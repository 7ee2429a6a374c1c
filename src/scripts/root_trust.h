#pragma once

#include <optional>
#include <string>

#include "platform/resolved_folder.h"

// Whether a script may run with root rights: a file that a user other than root
// (or the program's owner) could change would run with root rights for that user.
// Checks, in the folder as it was resolved and opened, the script `scriptName`, the
// shared files beside it that the scripts read (kScriptHelperFiles; those missing
// are skipped), and every folder of the resolved chain from the script's folder up
// to "/". Each must be owned by root or by programOwner and writable by neither
// group nor others (a sticky folder such as /tmp excepted: nobody else may replace
// what lies in it). The script and the shared files must be files of their own,
// not links, since a link's target could lie anywhere. Returns the first path that
// fails, or that cannot be examined; empty when all pass. A script that does not
// exist is left to the start, which reports it.
//
// The folder is not looked up again: the caller starts the script through
// folder.Descriptor(), so what runs is what was checked.
std::optional<std::string> UntrustedPathForRoot(const ResolvedFolder& folder, const std::string& scriptName,
                                                unsigned programOwner);
