// Reading the command line: one command, its values taken as they are, and a
// German message for every line that cannot run.
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "support/core/table_helpers.h"

namespace {

using Command = CommandLine::Command;

// Each literal becomes one list element, and an empty literal still counts, so {u"--apply", u"",
// u""} reaches the parser as three arguments. UTF-16 literals keep umlauts and German quotes
// independent of the local 8-bit encoding.
QStringList Arguments(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

// One line that must be accepted, with everything the parser should read from it. The rule also
// becomes the test's name through RowName, and googletest needs those names to be unique within
// the suite.
struct ValidRow {
    const char* rule;
    QStringList arguments;
    Command command;
    const char16_t* node;    // nullptr: empty
    const char16_t* entry;   // nullptr: empty
    const char16_t* adapter; // nullptr: no --adapter
};

// A null QString equals an empty one, so for node and entry a nullptr and u"" expect the same
// thing. Only for the adapter does the difference count, and AreRead looks at the pointer itself
// there.
QString Text(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

class ValidLines : public ::testing::TestWithParam<ValidRow> {};

TEST_P(ValidLines, AreRead)
{
    UsageError error;
    const std::optional<CommandLine> line = ParseCommandLine(GetParam().arguments, error);
    // This has to be an ASSERT, because the lines below dereference the optional. On failure the
    // parser's own message explains the refusal.
    ASSERT_TRUE(line) << error.message.toStdString();
    EXPECT_EQ(line->command, GetParam().command);
    EXPECT_EQ(line->node, Text(GetParam().node));
    EXPECT_EQ(line->entry, Text(GetParam().entry));
    // An absent adapter must be an empty optional, not an optional holding an empty string; the
    // two compare unequal. Without the branch, Text(nullptr) would turn "no --adapter" into an
    // adapter with an empty name.
    EXPECT_EQ(line->adapter, GetParam().adapter ? std::optional<QString>(Text(GetParam().adapter)) : std::nullopt);
}

// The {} in the pointer columns is nullptr. Several rows fix which reading wins: in "--adapter 1
// --apply -- -x --help" the double dash is skipped, -x becomes the node and --help the entry, so
// no help is shown. In "--list --help --bogus" help wins and the unknown option raises no error.
// After --adapter the next argument is the value even if it reads --dhcp, so that row expects Show
// and not two commands.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ValidLines,
    ::testing::Values(
        ValidRow{"help", Arguments({u"--help"}), Command::Help, {}, {}, {}},
        ValidRow{"short help", Arguments({u"-h"}), Command::Help, {}, {}, {}},
        ValidRow{
            "help wins over what follows it", Arguments({u"--list", u"--help", u"--bogus"}), Command::Help, {}, {}, {}},
        ValidRow{"list", Arguments({u"--list"}), Command::List, {}, {}, {}},
        ValidRow{"dhcp with adapter after it", Arguments({u"--dhcp", u"--adapter", u"2"}), Command::Dhcp, {}, {}, u"2"},
        ValidRow{"show with adapter before it",
                 Arguments({u"--adapter", u"eth0", u"--show"}),
                 Command::Show,
                 {},
                 {},
                 u"eth0"},
        ValidRow{"adapter with equals sign",
                 Arguments({u"--show", u"--adapter=Büro (tvlan0)"}),
                 Command::Show,
                 {},
                 {},
                 u"Büro (tvlan0)"},
        ValidRow{"apply takes the next two as titles",
                 Arguments({u"--apply", u"Büro", u"Platz \"3\" ; $(x)"}),
                 Command::Apply,
                 u"Büro",
                 u"Platz \"3\" ; $(x)",
                 {}},
        ValidRow{"titles may start with a dash",
                 Arguments({u"--apply", u"--list", u"-10 dB"}),
                 Command::Apply,
                 u"--list",
                 u"-10 dB",
                 {}},
        ValidRow{"empty titles are titles", Arguments({u"--apply", u"", u""}), Command::Apply, u"", u"", {}},
        ValidRow{"version", Arguments({u"--version", u"--bogus"}), Command::Version, {}, {}, {}},
        ValidRow{"double dash before the titles of apply",
                 Arguments({u"--adapter", u"1", u"--apply", u"--", u"-x", u"--help"}), Command::Apply, u"-x", u"--help",
                 u"1"},
        ValidRow{"double dash ends the options", Arguments({u"--show", u"--"}), Command::Show, {}, {}, {}},
        ValidRow{"adapter value may look like an option",
                 Arguments({u"--adapter", u"--dhcp", u"--show"}),
                 Command::Show,
                 {},
                 {},
                 u"--dhcp"}),
    [](const auto& info) { return RowName(info.param.rule); });

// One line that must be refused, with the full German message. The text is compared whole, so a
// change of wording, quotes or punctuation in the parser has to be made here too.
struct InvalidRow {
    const char* rule;
    QStringList arguments;
    const char16_t* message;
};

class InvalidLines : public ::testing::TestWithParam<InvalidRow> {};

TEST_P(InvalidLines, AreRefusedWithTheirReason)
{
    // A fresh error for each row, so the message compared below can only come from this call.
    UsageError error;
    EXPECT_FALSE(ParseCommandLine(GetParam().arguments, error));
    EXPECT_EQ(error.message, Text(GetParam().message));
}

// Where a line has more than one fault, the row fixes which is reported: "--x --y" names --x. With
// "--dhcp --show" the message names the later command first. "--adapter 1" and "--adapter=2" count
// as the same option given twice, and a value of only a space and a tab is treated like an empty
// one. "--format=json" is a valid format, yet it is refused because the command is --dhcp.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, InvalidLines,
    ::testing::Values(
        InvalidRow{"no command", Arguments({u"--adapter", u"1"}), u"Kein Befehl angegeben."},
        InvalidRow{"unknown option", Arguments({u"--lsit"}), u"Unbekannte Option „--lsit“."},
        InvalidRow{"plain argument", Arguments({u"Labor"}), u"Unerwartetes Argument „Labor“."},
        InvalidRow{"apply without values", Arguments({u"--apply"}), u"Zu --apply fehlen KNOTEN und EINTRAG."},
        InvalidRow{"apply with one value", Arguments({u"--apply", u"Labor"}),
                   u"Zu --apply fehlt EINTRAG (KNOTEN ist „Labor“)."},
        InvalidRow{"adapter without value", Arguments({u"--show", u"--adapter"}), u"Zu --adapter fehlt der Wert."},
        InvalidRow{"two commands", Arguments({u"--dhcp", u"--show"}),
                   u"Nur ein Befehl auf einmal: „--show“ kommt zu „--dhcp“ hinzu."},
        InvalidRow{"adapter twice", Arguments({u"--show", u"--adapter", u"1", u"--adapter=2"}),
                   u"Die Option --adapter ist mehrfach angegeben."},
        InvalidRow{"a third title", Arguments({u"--apply", u"A", u"B", u"C"}), u"Unerwartetes Argument „C“."},
        InvalidRow{"first fault is named", Arguments({u"--x", u"--y"}), u"Unbekannte Option „--x“."},
        InvalidRow{"empty adapter value never picks an adapter", Arguments({u"--dhcp", u"--adapter", u""}),
                   u"Der Wert von --adapter ist leer."},
        InvalidRow{"blank adapter value never picks an adapter", Arguments({u"--dhcp", u"--adapter= \t"}),
                   u"Der Wert von --adapter ist leer."},
        InvalidRow{"no option after the double dash", Arguments({u"--show", u"--", u"--adapter", u"1"}),
                   u"Unerwartetes Argument „--adapter“."},
        InvalidRow{"unknown format", Arguments({u"--list", u"--format", u"xml"}),
                   u"Unbekanntes Format „xml“ (möglich sind text, tsv und json)."},
        InvalidRow{"format only for list and show", Arguments({u"--dhcp", u"--format=json"}),
                   u"Die Option --format gilt nur für --list und --show."}),
    [](const auto& info) { return RowName(info.param.rule); });

} // namespace
