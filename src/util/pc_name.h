#pragma once

#include <string>

// The computer's name as the program uses it (the adapter file is this name
// followed by ".ini"): the host name up to its first dot, at most 128 characters,
// never empty ("localhost" when the system has none).
std::string GetPCName();
