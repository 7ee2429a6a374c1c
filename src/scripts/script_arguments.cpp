/*
 * Builds the argument vectors for the four scripts, each starting with the script's path, which is
 * the folder and a fixed file name joined as they are. The folder must therefore end in a slash:
 * "vbs/" gives "vbs/adapter.vbs".
 */
#include "scripts/script_arguments.h"

std::vector<std::string> AdapterScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                                const std::string& pcName)
{
    return {scriptFolder + kAdapterScript, pcName, outputFolder, kAdapterListFile};
}

std::vector<std::string> SetIpScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                              const std::string& ip, const std::string& subnet,
                                              const std::string& gateway, const std::string& dns,
                                              const std::string& adapter)
{
    // An empty value keeps its place, so a missing gateway does not shift dns and adapter.
    return {scriptFolder + kSetIpScript, ip, subnet, gateway, dns, adapter, outputFolder};
}

std::vector<std::string> SetDhcpScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                                const std::string& adapter)
{
    return {scriptFolder + kSetDhcpScript, adapter, outputFolder};
}

std::vector<std::string> GetIpConfigScriptArguments(const std::string& scriptFolder, const std::string& outputFolder,
                                                    const std::string& adapter)
{
    // ReadBackHeld deletes and reads this same file name in the output folder, so both must agree.
    return {scriptFolder + kGetIpConfigScript, adapter, outputFolder, kIpConfigFile};
}
