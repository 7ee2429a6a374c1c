#include "scripts/root_trust.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_ownership.h"
#include "support/core/fake_scripts.h"

namespace {

constexpr unsigned kProgramOwner = 47201;
constexpr unsigned kOtherUser = 47202;

// A program folder with the script, its shared file and its folder, all root's and
// writable by root alone; each row changes one thing.
struct TrustCase {
    const char* rule;
    std::function<void(const ScriptFolder&)> change;
    const char* untrusted; // relative to the program folder; "" when the script may run
};

class RootTrust : public ::testing::TestWithParam<TrustCase> {};

void Own(const std::string& path, unsigned user)
{
    ASSERT_EQ(lchown(path.c_str(), user, static_cast<gid_t>(-1)), 0) << path;
}

TEST_P(RootTrust, OnlyRootOrTheProgramsOwnerMayHaveChangedWhatRuns)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other users";
    ScriptFolder folder;
    folder.writeScript("setip.vbs", "exit 0\n");
    folder.write("netlib.sh", "# shared\n");
    chmod(folder.path("netlib.sh").c_str(), 0644);
    chmod(folder.programFolder().c_str(), 0755);
    chmod(folder.vbsPath().c_str(), 0755);
    GetParam().change(folder);

    const auto untrusted = UntrustedPathForRoot(folder.path("setip.vbs"), folder.programFolder(), kProgramOwner);

    const std::string expected = GetParam().untrusted;
    if (expected.empty())
        EXPECT_FALSE(untrusted) << *untrusted;
    else
        EXPECT_EQ(untrusted.value_or("(none)"), CanonicalPath(folder.programFolder() + expected));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RootTrust,
    ::testing::Values(
        TrustCase{"all_roots_and_closed_to_others", [](const ScriptFolder&) {}, ""},
        TrustCase{"a_script_of_the_programs_owner_runs",
                  [](const ScriptFolder& f) { Own(f.path("setip.vbs"), kProgramOwner); }, ""},
        TrustCase{"a_script_of_another_user_is_refused",
                  [](const ScriptFolder& f) { Own(f.path("setip.vbs"), kOtherUser); }, "vbs/setip.vbs"},
        TrustCase{"a_group_writable_script_is_refused",
                  [](const ScriptFolder& f) { chmod(f.path("setip.vbs").c_str(), 0775); }, "vbs/setip.vbs"},
        TrustCase{"a_script_anyone_may_write_is_refused",
                  [](const ScriptFolder& f) { chmod(f.path("setip.vbs").c_str(), 0757); }, "vbs/setip.vbs"},
        TrustCase{"a_group_writable_shared_file_is_refused",
                  [](const ScriptFolder& f) { chmod(f.path("netlib.sh").c_str(), 0664); }, "vbs/netlib.sh"},
        TrustCase{"a_group_writable_script_folder_is_refused",
                  [](const ScriptFolder& f) { chmod(f.vbsPath().c_str(), 0775); }, "vbs"},
        TrustCase{"a_script_folder_of_another_user_is_refused",
                  [](const ScriptFolder& f) { Own(f.vbsPath(), kOtherUser); }, "vbs"},
        TrustCase{"a_program_folder_anyone_may_write_is_refused",
                  [](const ScriptFolder& f) { chmod(f.programFolder().c_str(), 0777); }, "."},
        TrustCase{"a_sticky_program_folder_of_root_passes",
                  [](const ScriptFolder& f) { chmod(f.programFolder().c_str(), 01777); }, ""},
        TrustCase{"the_folders_above_the_program_folder_are_not_asked",
                  [](const ScriptFolder& f) { chmod((f.programFolder() + "..").c_str(), 0777); }, ""},
        TrustCase{"a_linked_script_is_judged_by_its_target_and_the_targets_folders",
                  [](const ScriptFolder& f) {
                      mkdir((f.programFolder() + "../open").c_str(), 0777);
                      chmod((f.programFolder() + "../open").c_str(), 0777);
                      rename(f.path("setip.vbs").c_str(), (f.programFolder() + "../open/setip.vbs").c_str());
                      ASSERT_EQ(symlink("../../open/setip.vbs", f.path("setip.vbs").c_str()), 0);
                  },
                  "../open"}),
    [](const auto& info) { return std::string(info.param.rule); });

} // namespace
