#include "platform/error_text.h"

namespace {

// Lower case as CharLower does it for Windows-1252: ASCII, the Latin-1 capitals
// (except the multiplication sign) and the four capitals in 0x80..0x9F.
char LowerAnsi(char c)
{
    auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<char>(byte + 0x10);
    case 0x9F: // Ÿ
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

} // namespace

std::string ErrorDisplayText(const std::string& message)
{
    // Bytes compare unsigned, so any character beyond ASCII also earns the period.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string ApplicationTitle(const std::string& executablePath)
{
    std::string name = executablePath.substr(executablePath.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = LowerAnsi(name[i]);
    return name;
}
