/*
 * Compares the reported name with the system's host name and, where a test may set a private one,
 * expects the part before the first dot, or "localhost" for an empty name; elsewhere those tests
 * are skipped.
 */
#include "util/pc_name.h"

#include "platform/system_info.h"
#include "support/core/with_host_name.h"

#include <gtest/gtest.h>

namespace {

TEST(PCName, IsTheHostName)
{
    EXPECT_EQ(GetPCName(), HostName());
    EXPECT_FALSE(GetPCName().empty());
}

TEST(PCName, DropsTheDomain)
{
    std::optional<std::string> name = WithHostName("PC42.firma.example", GetPCName);
    if (!name)
        GTEST_SKIP() << "no private host name allowed here";
    EXPECT_EQ(*name, "PC42");
}

TEST(PCName, IsNeverEmpty)
{
    std::optional<std::string> name = WithHostName("", GetPCName);
    if (!name)
        GTEST_SKIP() << "no private host name allowed here";
    EXPECT_EQ(*name, "localhost");
}

} // namespace
