#pragma once

#include <optional>
#include <string>

// Whether a script may run with root rights: a file that a user other than root
// (or the program's owner) could change would run with root rights for that user.
// Checks the script, the shared files beside it that the scripts read
// (kScriptHelperFiles; those missing are skipped), and every folder above each of
// them up to and including programFolder, links resolved; for a file outside
// programFolder every folder up to "/". Each must be owned by root or by
// programOwner and writable by neither group nor others (a sticky folder such as
// /tmp excepted: nobody else may replace what lies in it). Returns the first path
// that fails, or that cannot be examined; empty when all pass. A script that does
// not exist is left to the start, which reports it.
std::optional<std::string> UntrustedPathForRoot(const std::string& script, const std::string& programFolder,
                                                unsigned programOwner);
