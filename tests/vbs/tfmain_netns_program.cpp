// The main window with the real network scripts, inside the demo network namespace
// (run by netns_program_test.sh through tools/demo-netns.sh): discovery at the first
// showing, a static change, a switch to DHCP, a read-back and a rejected change,
// all through the window's handlers, as the user's commands run them.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "gui/radio_group.h"
#include "gui/status_bar.h"
#include "platform/text_file.h"
#include "support/gui/window_fixture.h"

namespace {

// An unset variable comes back as empty text, because a std::string must not be built from a null
// pointer. Callers can't tell unset from empty.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// One entry in the library; the first showing clicks it, so its values stand in the fields.
const std::string kLibrary =
    Crlf({"[A]", "Root=Demo", "0Titel=B\xfcro statisch", "0IP=198.51.100.10", "0Subnet=255.255.255.128",
          "0GW=198.51.100.1", "0DNS=198.51.100.53, 198.51.100.54", "0Hinweis=Test"});

// The scripts beside the program, as an installation places them: this user's and
// closed to others, as the program wants them under root whatever the checkout's modes.
void CopyScripts(const std::string& programFolder)
{
    // The source folder comes from the environment, which the calling script has to provide;
    // programFolder must end with a slash, since "vbs" is appended directly.
    const QString source = QString::fromStdString(Env("TAVOLIN_SOURCE_DIR") + "/vbs");
    const QString target = QString::fromStdString(programFolder + "vbs");
    ASSERT_TRUE(QDir().mkpath(target));
    const QStringList names = QDir(source).entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << "no scripts in " << source.toStdString();
    for (const QString& name : names) {
        // QFile::copy doesn't overwrite, so a script of the same name already in the target makes
        // this fail.
        ASSERT_TRUE(QFile::copy(source + u'/' + name, target + u'/' + name)) << name.toStdString();
        QFile copy(target + u'/' + name);
        // The copy takes over the source's permissions, and only the write bits for group and
        // others are cleared: 0775 becomes 0755, so the script stays executable.
        copy.setPermissions(copy.permissions() & ~(QFile::WriteGroup | QFile::WriteOther));
    }
}

// Asks the ip tool directly, so the checks don't depend on what the window reports. If ip can't be
// started or prints nothing, the result is empty and a contains() check on it fails.
QString Kernel(const QStringList& arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    ip.waitForFinished(5000);
    return QString::fromUtf8(ip.readAllStandardOutput());
}

// Looks for the first lease line whose second field is exactly this MAC address and returns its
// third field. Shorter lines are passed over, and a file that can't be opened gives an empty text
// like a missing lease.
QString LeasedAddress(const std::string& mac)
{
    std::ifstream leases(Env("TAVOLIN_DEMO_LEASES"));
    std::string line;
    while (std::getline(leases, line)) {
        std::istringstream fields(line);
        std::string expiry, leasedMac, address;
        if (fields >> expiry >> leasedMac >> address && leasedMac == mac)
            return QString::fromStdString(address);
    }
    return {};
}

QString Log(const TFMain& window)
{
    return window.Protokoll->toPlainText();
}

// The window is constructed with the test object, but nothing is shown until SetUp has copied the
// scripts, because the first showing already runs discovery. Each test gets a new window and
// folder, while the adapters in the namespace keep their state from one test to the next.
class ProgramInNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so no address is changed outside
        // the namespace.
        if (Env("TAVOLIN_DEMO_NETNS").empty())
            GTEST_SKIP() << "runs only inside the demo namespace (netns_program_test.sh)";
        CopyScripts(fixture.folder.programFolder());
        // Replaces the fixture's 5 s, since real network scripts and a DHCP exchange can take
        // longer than fake ones.
        fixture.window.scriptTimeoutMs = 30000;
        fixture.show();
        // The streamed text is evaluated only when the check fails, so front() isn't called on an
        // empty list.
        ASSERT_TRUE(fixture.dialogs.errors().empty()) << fixture.dialogs.errors().front().toStdString();
    }

    // Calls a handler through the window's runGuarded. On a false result the message takes the
    // last recorded error, so it relies on one having been shown.
    void Run(void (TFMain::*handler)())
    {
        const bool ok = window.runGuarded([this, handler] { (window.*handler)(); });
        ASSERT_TRUE(ok) << fixture.dialogs.errors().back().toStdString();
    }

    WindowFixture fixture{kLibrary, std::nullopt}; // no adapter file: the first showing discovers
    TFMain& window = fixture.window;
};

TEST_F(ProgramInNamespace, FirstShowingDiscoversTheNamespacesAdapters)
{
    ASSERT_EQ(window.Adapter->count(), 2);
    EXPECT_EQ(window.Adapter->itemText(0), QStringLiteral(u"Büro mit DHCP (tvlan0)"));
    EXPECT_EQ(window.Adapter->itemText(1), QStringLiteral(u"Labor ohne DHCP (tvlan1)"));
    // The list widget shows Unicode text while Adapters holds the same name as Windows-1252 bytes,
    // so both forms are checked.
    EXPECT_EQ(window.Adapters[0], "B\xfcro mit DHCP (tvlan0)");
    EXPECT_EQ(window.Adapter->ItemIndex(), 0);
    EXPECT_TRUE(FileExists(fixture.folder.programFolder() + "tavolin-demo.ini"))
        << "adapter file named after the demo's host name";
}

TEST_F(ProgramInNamespace, StaticDhcpAndReadBackChangeTheAdapter)
{
    // The static change below sends what stands in the fields, so it depends on the library entry
    // having been clicked at the first showing.
    ASSERT_EQ(window.ip->text(), QStringLiteral("198.51.100.10")) << "the first entry was not clicked";

    Run(&TFMain::setIPClick);
    // Comparing from the start of the log fixes the order of the lines as well as their values,
    // and shows that the new settings are read back after the change.
    EXPECT_TRUE(Log(window).startsWith(QStringLiteral(u"Lese IP-Konfiguration\n\nAdapter: Büro mit DHCP (tvlan0)\n"
                                                      u"DHCP aktiviert: Nein\nIP-Adresse: 198.51.100.10\n"
                                                      u"Subnetzmaske: 255.255.255.128\n"
                                                      u"Standardgateway: 198.51.100.1\n"
                                                      u"DNS-Server: 198.51.100.53, 198.51.100.54\n")))
        << Log(window).toStdString();
    EXPECT_EQ(window.Status->panelText(1), QStringLiteral(u"Änderung durchgeführt!"));
    EXPECT_TRUE(Kernel({QStringLiteral("-4"), QStringLiteral("-o"), QStringLiteral("addr"), QStringLiteral("show"),
                        QStringLiteral("dev"), QStringLiteral("tvlan0")})
                    .contains(QStringLiteral(" 198.51.100.10/25 ")));

    window.ip->clear(); // DHCP passes no address
    Run(&TFMain::btnDHCPClick);
    // The server chooses the address, so the expected one is taken from its lease file by the
    // adapter's MAC address.
    const QString lease = LeasedAddress("02:54:56:00:00:01");
    ASSERT_FALSE(lease.isEmpty()) << "the DHCP server leased nothing";
    EXPECT_TRUE(Log(window).contains(QStringLiteral("DHCP aktiviert: Ja\nIP-Adresse: ") + lease + u'\n'))
        << Log(window).toStdString();

    // The DHCP change may have left its own text here, so a marker text is set that no handler
    // would write; any update by the read-back then shows.
    window.Status->setPanelText(1, QStringLiteral("unberührt"));
    Run(&TFMain::ipconfigClick);
    EXPECT_TRUE(Log(window).startsWith(QStringLiteral("Lese IP-Konfiguration\n\n"))) << Log(window).toStdString();
    EXPECT_TRUE(Log(window).contains(QStringLiteral("IP-Adresse: ") + lease + u'\n')) << Log(window).toStdString();
    EXPECT_EQ(window.Status->panelText(1), QStringLiteral("unberührt")) << "a read-back leaves the status alone";
}

TEST_F(ProgramInNamespace, RejectedChangeShowsItsReasonAndChangesNothing)
{
    Run(&TFMain::setIPClick);
    // In this mask the third byte has ones again after the zeros of the second, so it matches no
    // prefix length. The address changes too, so that a half-applied change would show .20 instead
    // of .10 in the read-back.
    window.subnet->setText(QStringLiteral("255.0.255.0"));
    window.ip->setText(QStringLiteral("198.51.100.20"));
    Run(&TFMain::setIPClick);
    EXPECT_TRUE(Log(window).startsWith(QStringLiteral(u"Lese IP-Konfiguration\n\nFehler bei der letzten Änderung: "
                                                      u"ungültige Subnetzmaske: „255.0.255.0“")))
        << Log(window).toStdString();
    EXPECT_TRUE(Log(window).contains(QStringLiteral("IP-Adresse: 198.51.100.10\n"))) << Log(window).toStdString();
}

} // namespace
