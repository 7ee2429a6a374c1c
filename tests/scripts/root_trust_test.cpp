/*
 * Checks which path, if any, keeps a script from running as root. One parameterized test builds a
 * program folder closed to others, lets a row of the table change it and compares the path
 * UntrustedPathForRoot names with the row's. Owners and modes are real ones on disk, so the test
 * is skipped without root. Both sides of the comparison are resolved paths, since the checker is
 * handed the script folder already resolved.
 */
#include "scripts/root_trust.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_ownership.h"
#include "support/core/program_folder.h"

namespace {

// The id passed to the checker as the program's owner. Like the next one it needs no account,
// since lchown takes bare numbers.
constexpr unsigned kProgramOwner = 47201;
constexpr unsigned kOtherUser = 47202;

// A program folder with the script, its shared file and its folder, all root's and
// writable by root alone; each row changes one thing.
struct TrustCase {
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* rule;
    std::function<void(const ProgramFolder&)> change;
    const char* untrusted; // relative to the program folder; "" when the script may run
};

class RootTrust : public ::testing::TestWithParam<TrustCase> {};

// A folder resolved whole; a file (or a link) by its folder, under its own name.
std::string Resolved(const std::string& path)
{
    // lstat does not follow a link, so a link keeps its own name here, which is what the rows with
    // a linked script or shared file expect.
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return CanonicalPath(path);
    // The slash stays with the name: "/p/vbs/setip.vbs" splits into "/p/vbs", which is resolved,
    // and "/setip.vbs". The path must therefore contain a slash.
    const auto slash = path.find_last_of('/');
    return CanonicalPath(path.substr(0, slash)) + path.substr(slash);
}

void Own(const std::string& path, unsigned user)
{
    // lchown acts on a link itself, and a group of -1 leaves the group as it is.
    ASSERT_EQ(lchown(path.c_str(), user, static_cast<gid_t>(-1)), 0) << path;
}

TEST_P(RootTrust, OnlyRootOrTheProgramsOwnerMayHaveChangedWhatRuns)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other users";
    ProgramFolder folder;
    folder.writeScript("setip.vbs", "exit 0\n");
    folder.write("netlib.sh", "# shared\n");
    // Modes are set outright because a umask such as 002 could leave the shared file
    // group-writable, and then rows that expect no refusal would fail.
    chmod(folder.path("netlib.sh").c_str(), 0644);
    chmod(folder.programFolder().c_str(), 0755);
    chmod(folder.vbsPath().c_str(), 0755);
    // Comes after the modes above, which would otherwise overwrite the row's change.
    GetParam().change(folder);

    const auto untrusted = UntrustedPathForRoot(ResolvedFolder(folder.vbsPath()), "setip.vbs", kProgramOwner);

    const std::string expected = GetParam().untrusted;
    if (expected.empty())
        EXPECT_FALSE(untrusted) << *untrusted;
    else
        EXPECT_EQ(untrusted.value_or("(none)"), Resolved(folder.programFolder() + expected));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RootTrust,
    ::testing::Values(
        TrustCase{"all_roots_and_closed_to_others", [](const ProgramFolder&) {}, ""},
        TrustCase{"a_script_of_the_programs_owner_runs",
                  [](const ProgramFolder& f) { Own(f.path("setip.vbs"), kProgramOwner); }, ""},
        TrustCase{"a_script_of_another_user_is_refused",
                  [](const ProgramFolder& f) { Own(f.path("setip.vbs"), kOtherUser); }, "vbs/setip.vbs"},
        TrustCase{"a_group_writable_script_is_refused",
                  [](const ProgramFolder& f) { chmod(f.path("setip.vbs").c_str(), 0775); }, "vbs/setip.vbs"},
        TrustCase{"a_script_anyone_may_write_is_refused",
                  [](const ProgramFolder& f) { chmod(f.path("setip.vbs").c_str(), 0757); }, "vbs/setip.vbs"},
        TrustCase{"a_group_writable_shared_file_is_refused",
                  [](const ProgramFolder& f) { chmod(f.path("netlib.sh").c_str(), 0664); }, "vbs/netlib.sh"},
        TrustCase{"a_group_writable_script_folder_is_refused",
                  [](const ProgramFolder& f) { chmod(f.vbsPath().c_str(), 0775); }, "vbs"},
        TrustCase{"a_script_folder_of_another_user_is_refused",
                  [](const ProgramFolder& f) { Own(f.vbsPath(), kOtherUser); }, "vbs"},
        TrustCase{"a_program_folder_anyone_may_write_is_refused",
                  [](const ProgramFolder& f) { chmod(f.programFolder().c_str(), 0777); }, "."},
        TrustCase{"a_sticky_program_folder_of_root_passes",
                  [](const ProgramFolder& f) { chmod(f.programFolder().c_str(), 01777); }, ""},
        TrustCase{"a_folder_above_the_program_folder_anyone_may_write_is_refused",
                  [](const ProgramFolder& f) { chmod((f.programFolder() + "..").c_str(), 0777); }, ".."},
        TrustCase{"a_linked_script_is_refused_as_its_target_could_lie_anywhere",
                  [](const ProgramFolder& f) {
                      // The script keeps its owner and mode under the new name, so the link is all
                      // there is to object to.
                      rename(f.path("setip.vbs").c_str(), f.path("real.vbs").c_str());
                      ASSERT_EQ(symlink("real.vbs", f.path("setip.vbs").c_str()), 0);
                  },
                  "vbs/setip.vbs"},
        TrustCase{"a_linked_shared_file_is_refused",
                  [](const ProgramFolder& f) {
                      rename(f.path("netlib.sh").c_str(), f.path("real.sh").c_str());
                      ASSERT_EQ(symlink("real.sh", f.path("netlib.sh").c_str()), 0);
                  },
                  "vbs/netlib.sh"},
        TrustCase{"a_linked_script_folder_is_judged_by_the_folders_of_its_target_not_of_the_link",
                  [](const ProgramFolder& f) {
                      // The real folder moves beside the program folder and vbs becomes a link to
                      // it. The program folder then turns group-writable, which would be refused
                      // if the link's own folder counted.
                      const std::string safe = f.programFolder() + "../safe";
                      ASSERT_EQ(rename(f.vbsPath().c_str(), safe.c_str()), 0);
                      ASSERT_EQ(symlink(safe.c_str(), (f.programFolder() + "vbs").c_str()), 0);
                      chmod(f.programFolder().c_str(), 02775); // the shared set-up: the group may relink vbs
                  },
                  ""},
        TrustCase{"a_linked_script_folder_whose_target_others_may_write_is_refused",
                  [](const ProgramFolder& f) {
                      // Here the target itself is writable by all, and the refusal names the
                      // target's real path, not the link.
                      const std::string open = f.programFolder() + "../open";
                      ASSERT_EQ(rename(f.vbsPath().c_str(), open.c_str()), 0);
                      chmod(open.c_str(), 0777);
                      ASSERT_EQ(symlink(open.c_str(), (f.programFolder() + "vbs").c_str()), 0);
                  },
                  "../open"}),
    [](const auto& info) { return std::string(info.param.rule); });

} // namespace
