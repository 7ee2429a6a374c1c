#include "util/pc_name.h"

#include "platform/system_info.h"

namespace {

// The computer name has always been read into a buffer of this size.
constexpr std::size_t kMaxNameLength = 128;

} // namespace

std::string GetPCName()
{
    return HostName().substr(0, kMaxNameLength);
}
