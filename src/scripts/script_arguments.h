#pragma once

#include <string>
#include <vector>

// File names of the script folder (its path ends in '/').
inline constexpr const char* kMarkerFile = "ok";
inline constexpr const char* kAdapterScript = "adapter.vbs";
inline constexpr const char* kSetIpScript = "setip.vbs";
inline constexpr const char* kSetDhcpScript = "setdhcp.vbs";
inline constexpr const char* kGetIpConfigScript = "getipconfig.vbs";
inline constexpr const char* kAdapterListFile = "Netadapter.txt";
inline constexpr const char* kIpConfigFile = "ip.txt";
inline constexpr const char* kFolderLockFile = ".skriptlauf.lock"; // held while a script of the folder runs
// Files beside the scripts that the scripts read or run (with root rights, too).
inline constexpr const char* kScriptHelperFiles[] = {"netlib.sh", "udhcpc-event.sh"};

// The argument vectors of the four scripts, the script's path first. Every value is
// one argument, passed unchanged (no quotes added, nothing trimmed or checked).
// scriptFolder holds the scripts; outputFolder (the "folder" argument) is where a
// script writes its marker and output files. In a portable folder both are the same
// vbs/ folder; installed, the scripts stay read-only and their output goes to the
// user's folder.

// Discovery: script, computer name, script folder, "Netadapter.txt".
std::vector<std::string> AdapterScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                                const std::string& pcName);

// Static configuration: script, IP, mask, gateway, DNS, adapter description, script folder.
std::vector<std::string> SetIpScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                              const std::string& ip, const std::string& subnet,
                                              const std::string& gateway, const std::string& dns,
                                              const std::string& adapter);

// DHCP: script, adapter description, script folder.
std::vector<std::string> SetDhcpScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                                const std::string& adapter);

// Read-back: script, adapter description, script folder, "ip.txt".
std::vector<std::string> GetIpConfigScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                                    const std::string& adapter);
