#include "scripts/script_arguments.h"

std::vector<std::string> AdapterScriptArguments(const std::string& vbsPath, const std::string& pcName)
{
    return {vbsPath + kAdapterScript, pcName, vbsPath, kAdapterListFile};
}

std::vector<std::string> SetIpScriptArguments(const std::string& vbsPath, const std::string& ip,
                                              const std::string& subnet, const std::string& gateway,
                                              const std::string& dns, const std::string& adapter)
{
    return {vbsPath + kSetIpScript, ip, subnet, gateway, dns, adapter, vbsPath};
}

std::vector<std::string> SetDhcpScriptArguments(const std::string& vbsPath, const std::string& adapter)
{
    return {vbsPath + kSetDhcpScript, adapter, vbsPath};
}

std::vector<std::string> GetIpConfigScriptArguments(const std::string& vbsPath, const std::string& adapter)
{
    return {vbsPath + kGetIpConfigScript, adapter, vbsPath, kIpConfigFile};
}
