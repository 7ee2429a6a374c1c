// Where the program keeps its files: beside the executable in a writable (portable) folder,
// else in the user's own folder, created with the sample library on the first start.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/program_folders.h"
#include "support/core/root_only.h"
#include "support/core/table_helpers.h"

namespace {

namespace fs = std::filesystem;

// Root may write everywhere; the rule is about what a normal user may, so as root every
// row runs as this user (ids no account uses).
const TestUser kUser{61201, 61201, {}};

// The line ends are CR LF, and the rows compare whole files with this text, so a copy that changed
// even the line ends would fail.
const std::string kSample = "[A]\r\nRoot=Beispiel\r\n";

// A program folder and a home, owned by the user the rule runs as.
class Place {
public:
    // The temporary folder starts out open to its owner alone. It is opened to 0755 and handed
    // over so that the other user can reach the folders below it and leave a reply file in it.
    Place() : m_root(m_dir.path().toStdString() + "/")
    {
        ::chmod(m_root.c_str(), 0755);
        own(m_root);
        makeFolder(program());
        makeFolder(program() + "vbs/");
        write(program() + kSampleLibrary, kSample);
        makeFolder(home());
    }
    // This body runs before m_dir is destroyed and removes the tree. Links are skipped because
    // chmod follows them and would change the target instead.
    ~Place()
    {
        // Folders a row closed must open again, or the temporary folder stays.
        for (const auto& entry : fs::recursive_directory_iterator(m_root))
            if (entry.is_directory() && !entry.is_symlink())
                ::chmod(entry.path().c_str(), 0755);
    }

    // These paths all end in a slash, so callers append a name directly; AskAsUser relies on it
    // too when it appends "../".
    std::string root() const { return m_root; }
    std::string program() const { return m_root + "programm/"; }
    std::string home() const { return m_root + "home/"; }
    // Where the user folder is expected when HOME alone decides; rows that set an absolute
    // XDG_DATA_HOME spell out their own path.
    std::string userFolder() const { return home() + ".local/share/tavolin/"; }

    // Missing parents are made as well, but just the last folder is handed to the user. As root, a
    // parent made on the way stays with root, and the user can pass through it but not write in
    // it.
    void makeFolder(const std::string& path) const
    {
        fs::create_directories(path);
        own(path);
    }
    void write(const std::string& path, const std::string& bytes) const
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its owner changes.
        std::ofstream(path, std::ios::binary) << bytes;
        own(path);
    }
    // Does nothing for a normal user, who owns what the test makes anyway. lchown changes a link
    // itself rather than its target, so it also suits the linked user folder.
    void own(const std::string& path) const
    {
        if (geteuid() == 0) {
            ASSERT_EQ(::lchown(path.c_str(), kUser.uid, kUser.primaryGroup), 0) << path;
        }
    }
    // A file that cannot be opened reads as an empty string, so comparing it with expected content
    // fails without a separate check.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    QTemporaryDir m_dir;
    // Built from m_dir's path, so it must stay declared after m_dir: members are initialised in
    // the order of their declaration.
    std::string m_root;
};

// The rule's answer, as the user would get it: the folders, or the error's text.
struct Answer {
    // Decides which of the other two counts: when set, the message is filled and the folders stay
    // empty; otherwise it is the reverse.
    bool failed = false;
    std::string message;
    ProgramFolders folders;
};

// Calls ChooseProgramFolders with the rights of a normal user. A normal user calls it directly;
// root runs it through RunAs, since root's own rights would make a closed folder look writable.
Answer AskAsUser(const std::string& programFolder, const UserFolderPlace& place)
{
    // A ProgramFolderError is turned into an ordinary answer here, because an exception could not
    // travel back from the child to the test.
    const auto ask = [&] {
        Answer answer;
        try {
            answer.folders = ChooseProgramFolders(programFolder, place);
        } catch (const ProgramFolderError& error) {
            answer.failed = true;
            answer.message = error.what();
        }
        return answer;
    };
    if (geteuid() != 0)
        return ask();
    // The answer comes back through a file the child writes: three lines, or "!" and the message.
    const std::string reply = programFolder + "../antwort";
    const int status = RunAs(kUser, 022, [&] {
        const Answer answer = ask();
        std::ofstream out(reply);
        if (answer.failed)
            out << "!\n" << answer.message << "\n";
        else
            out << answer.folders.data << "\n" << answer.folders.scripts << "\n" << answer.folders.output << "\n";
        return out ? 0 : 1;
    });
    // An ASSERT would not compile in a function that returns a value. If the child failed without
    // a reply, the folders stay empty and the row's own checks fail as well.
    EXPECT_EQ(status, 0) << "the rule did not run as the user";
    std::ifstream in(reply);
    std::string first;
    std::getline(in, first);
    Answer answer;
    // Only one line is read back after the mark, so a longer error message would arrive cut off at
    // its first line break.
    if (first == "!") {
        answer.failed = true;
        std::getline(in, answer.message);
    } else {
        answer.folders.data = first;
        std::getline(in, answer.folders.scripts);
        std::getline(in, answer.folders.output);
    }
    std::filesystem::remove(reply);
    return answer;
}

// One row of the table, run in the order prepare, environment, ask, expect. The first two may be
// nullptr, which gives an empty std::function that the test body checks for; expect is called
// unchecked and must be set.
struct FolderRow {
    const char* rule;
    std::function<void(const Place&)> prepare;
    std::function<UserFolderPlace(const Place&)> environment; // default: HOME only
    std::function<void(const Place&, const Answer&)> expect;
};

// The first value stands for XDG_DATA_HOME, left empty here, and the second for HOME.
UserFolderPlace HomeOnly(const Place& place)
{
    return {"", place.home()};
}

// Checks the split layout: library and output in the user folder, scripts still in the program
// folder. The ASSERT leaves just this helper, so a caller's later checks run even after it fails.
void ExpectUserFolder(const Place& place, const Answer& answer, const std::string& data)
{
    ASSERT_FALSE(answer.failed) << answer.message;
    EXPECT_EQ(answer.folders.data, data);
    EXPECT_EQ(answer.folders.scripts, place.program() + "vbs/") << "the scripts run from the installation";
    EXPECT_EQ(answer.folders.output, data + "vbs/");
    EXPECT_TRUE(fs::is_directory(data + "vbs/")) << "the scripts' output folder is there";
    EXPECT_FALSE(fs::exists(place.program() + "config.ini")) << "nothing is written beside the executable";
}

// Wants both the wording and the path in the message, so an error of the right kind about the
// wrong folder does not pass.
void ExpectError(const Answer& answer, const std::string& text, const std::string& path)
{
    ASSERT_TRUE(answer.failed);
    EXPECT_NE(answer.message.find(text), std::string::npos) << answer.message;
    EXPECT_NE(answer.message.find(path), std::string::npos) << "the message names " << path << ": " << answer.message;
}

// Mode 0555 lets everyone read and enter the folder but lets no normal user write in it, which
// forces the choice of the user folder.
void CloseProgramFolder(const Place& place)
{
    ::chmod(place.program().c_str(), 0555);
}

class ProgramFoldersTest : public ::testing::TestWithParam<FolderRow> {};

TEST_P(ProgramFoldersTest, FolderRule)
{
    // Each row gets a new place, so folders that one row closes or fills cannot affect the next.
    const Place place;
    const FolderRow& row = GetParam();
    if (row.prepare)
        row.prepare(place);
    // Worked out after prepare has run, so an environment may refer to folders that prepare made.
    const UserFolderPlace environment = row.environment ? row.environment(place) : HomeOnly(place);
    row.expect(place, AskAsUser(place.program(), environment));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramFoldersTest,
    ::testing::Values(
        FolderRow{"a writable program folder keeps everything beside the executable", nullptr, nullptr,
                  [](const Place& place, const Answer& answer) {
                      ASSERT_FALSE(answer.failed) << answer.message;
                      EXPECT_EQ(answer.folders.data, place.program());
                      EXPECT_EQ(answer.folders.scripts, place.program() + "vbs/");
                      EXPECT_EQ(answer.folders.output, place.program() + "vbs/");
                      // HOME is set in this row too, so the missing .local shows that a writable
                      // program folder wins before the user folder is even considered.
                      EXPECT_FALSE(fs::exists(place.home() + ".local")) << "no user folder is made";
                  }},
        FolderRow{"a read-only program folder makes the user folder with the sample library", CloseProgramFolder,
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      ExpectUserFolder(place, answer, place.userFolder());
                      EXPECT_EQ(Place::read(place.userFolder() + "config.ini"), kSample);
                  }},
        FolderRow{"XDG_DATA_HOME names the user folder's parent and is made when missing", CloseProgramFolder,
                  [](const Place& place) {
                      // Two levels are missing and the value has no closing slash: home/daten/neu
                      // must become home/daten/neu/tavolin/, with each level made on the way.
                      return UserFolderPlace{place.home() + "daten/neu", place.home()};
                  },
                  [](const Place& place, const Answer& answer) {
                      ExpectUserFolder(place, answer, place.home() + "daten/neu/tavolin/");
                      EXPECT_EQ(Place::read(place.home() + "daten/neu/tavolin/config.ini"), kSample);
                  }},
        FolderRow{
            "a relative XDG_DATA_HOME is ignored", CloseProgramFolder,
            [](const Place& place) {
                // "daten" is not joined to the home or the working folder; the answer falls back
                // to .local/share below HOME.
                return UserFolderPlace{"daten", place.home()};
            },
            [](const Place& place, const Answer& answer) { ExpectUserFolder(place, answer, place.userFolder()); }},
        FolderRow{"an existing user folder is used as it is: the user's library stays, nothing is copied",
                  [](const Place& place) {
                      CloseProgramFolder(place);
                      place.makeFolder(place.userFolder());
                      // The content differs from the sample, so a copy over the user's library
                      // would show.
                      place.write(place.userFolder() + "config.ini", "[A]\r\nRoot=Meins\r\n");
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      ExpectUserFolder(place, answer, place.userFolder());
                      EXPECT_EQ(Place::read(place.userFolder() + "config.ini"), "[A]\r\nRoot=Meins\r\n");
                  }},
        FolderRow{"an existing user folder without a library gets no sample",
                  [](const Place& place) {
                      CloseProgramFolder(place);
                      place.makeFolder(place.userFolder());
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      ExpectUserFolder(place, answer, place.userFolder());
                      // The sample is tied to making the user folder, not to a missing config.ini,
                      // although the vbs folder is still added.
                      EXPECT_FALSE(fs::exists(place.userFolder() + "config.ini"));
                  }},
        FolderRow{"a user folder that links to a shared folder is used through the link",
                  [](const Place& place) {
                      CloseProgramFolder(place);
                      place.makeFolder(place.root() + "netz/bibliothek");
                      place.write(place.root() + "netz/bibliothek/config.ini", "[A]\r\nRoot=Geteilt\r\n");
                      // The link's parent must exist first, as create_symlink makes no folders.
                      place.makeFolder(place.home() + ".local/share");
                      fs::create_symlink(place.root() + "netz/bibliothek", place.home() + ".local/share/tavolin");
                      place.own(place.home() + ".local/share/tavolin");
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      // The answer keeps the path through the link and does not resolve it to
                      // netz/bibliothek, while the new vbs folder lands in the target.
                      ExpectUserFolder(place, answer, place.userFolder());
                      EXPECT_TRUE(fs::is_directory(place.root() + "netz/bibliothek/vbs"))
                          << "output beside the library";
                      EXPECT_EQ(Place::read(place.root() + "netz/bibliothek/config.ini"), "[A]\r\nRoot=Geteilt\r\n");
                  }},
        FolderRow{"a link to a folder that is not there is an error, and nothing is made",
                  [](const Place& place) {
                      CloseProgramFolder(place);
                      place.makeFolder(place.home() + ".local/share");
                      // fs::exists follows links and gives false for this one, just as for an
                      // empty place; the rule must tell the two apart instead of making a new user
                      // folder.
                      fs::create_symlink(place.root() + "nicht-verbunden", place.home() + ".local/share/tavolin");
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      // The message has to name the link's target, the folder the user must
                      // reconnect, and not just the link.
                      ExpectError(answer, "nicht erreichbar", place.root() + "nicht-verbunden");
                      EXPECT_FALSE(fs::exists(place.root() + "nicht-verbunden"));
                  }},
        FolderRow{"a user folder this user may not write is an error that says so",
                  [](const Place& place) {
                      CloseProgramFolder(place);
                      // The folder exists and is then closed, so this row fails at writing, where
                      // the next one fails at making the folder.
                      place.makeFolder(place.userFolder());
                      ::chmod(place.userFolder().c_str(), 0555);
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      ExpectError(answer, "kann nicht geschrieben werden", place.userFolder());
                  }},
        FolderRow{"a user folder that cannot be made is an error that says so",
                  [](const Place& place) {
                      // The home holds no .local yet, so closing it stops the very first level,
                      // but the message still names the whole user folder.
                      CloseProgramFolder(place);
                      ::chmod(place.home().c_str(), 0555);
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      ExpectError(answer, "kann nicht angelegt werden", place.userFolder());
                  }},
        FolderRow{"a file in the user folder's place is an error",
                  [](const Place& place) {
                      CloseProgramFolder(place);
                      place.makeFolder(place.home() + ".local/share");
                      place.write(place.home() + ".local/share/tavolin", "");
                  },
                  nullptr,
                  [](const Place& place, const Answer& answer) {
                      // The path is given without its closing slash; the search is for a part of
                      // the message, so either form is accepted.
                      ExpectError(answer, "ist kein Ordner", place.home() + ".local/share/tavolin");
                  }},
        FolderRow{"without HOME and XDG_DATA_HOME there is no user folder", CloseProgramFolder,
                  [](const Place&) { return UserFolderPlace{}; },
                  [](const Place&, const Answer& answer) {
                      ASSERT_TRUE(answer.failed);
                      EXPECT_NE(answer.message.find("HOME"), std::string::npos) << answer.message;
                  }}),
    [](const auto& info) { return RowName(info.param.rule); });

// Root may write into an installation under /usr, but programs keep no data there.
TEST(ProgramFoldersUsrTest, AFolderUnderUsrIsNeverPortable)
{
    // Called directly and not through AskAsUser: run as root, /usr/lib is writable, so its
    // location alone must rule it out. The user folder lies in the temporary place, so the real
    // home stays untouched.
    const Place place;
    const ProgramFolders folders = ChooseProgramFolders("/usr/lib/", HomeOnly(place));
    EXPECT_EQ(folders.data, place.userFolder());
    EXPECT_EQ(folders.scripts, "/usr/lib/vbs/");
    EXPECT_FALSE(fs::exists("/usr/lib/config.ini"));
}

} // namespace
