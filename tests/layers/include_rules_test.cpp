// The source tree's layers: every include points down (gui -> subsystems -> util ->
// platform), only the window layer and the program entry use Qt Widgets, and the INI
// engine is used through its one public header.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

// A file may include its own rank or a lower one: gui (3) may use util (1), but util may not use
// gui. Folders of equal rank may use each other unless AreSiblings() forbids it. A new folder
// under src/ needs an entry here, or EveryFolderIsALayer fails.
const std::map<QString, int> kLayerRank = {
    {QStringLiteral("platform"), 0}, {QStringLiteral("util"), 1},    {QStringLiteral("library"), 2},
    {QStringLiteral("adapters"), 2}, {QStringLiteral("scripts"), 2}, {QStringLiteral("about"), 2},
    {QStringLiteral("gui"), 3},      {QStringLiteral("cli"), 3},     {QStringLiteral("app"), 4},
};

// Layers of one rank that stand side by side and must not use each other: the
// window and the command line each build on the subsystems alone.
bool AreSiblings(const QString& own, const QString& target)
{
    // Includes within one front end stay allowed, since the two names must differ.
    const QSet<QString> frontEnds = {QStringLiteral("gui"), QStringLiteral("cli")};
    return own != target && frontEnds.contains(own) && frontEnds.contains(target);
}

QString SourceRoot()
{
    // Read from the environment when the test runs. Without the variable the path is relative to
    // the working directory, and SourcesWereFound fails if nothing lies there.
    return QDir(QString::fromLocal8Bit(qgetenv("TAVOLIN_SOURCE_DIR"))).filePath(QStringLiteral("src"));
}

// Every header name Qt Widgets installs ("QWidget", "qwidget.h", "QtWidgets", ...).
QSet<QString> WidgetHeaders()
{
    // Names only, without their folder, so they can be compared with the last part of an include
    // path.
    QSet<QString> names;
    QDirIterator it(QStringLiteral(TAVOLIN_QT_WIDGETS_INCLUDE_DIR), QDir::Files);
    while (it.hasNext())
        names.insert(QFileInfo(it.next()).fileName());
    return names;
}

// One include directive and where it stands; `quoted` tells the project's own headers from those
// in angle brackets.
struct Include {
    QString file; // relative to src/
    int line;
    QString target;
    bool quoted;
};

std::vector<Include> Includes()
{
    // Group 1 is the opening delimiter, group 2 the path. The line #include "util/x.h" gives the
    // target util/x.h with `quoted` true, and <QDir> gives QDir with `quoted` false.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    std::vector<Include> result;
    const QDir root(SourceRoot());
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        int number = 0;
        while (!file.atEnd()) {
            const QString text = QString::fromUtf8(file.readLine());
            // Counted before the match, so line numbers start at 1 as in an editor.
            ++number;
            const auto match = pattern.match(text);
            if (match.hasMatch())
                result.push_back({root.relativeFilePath(file.fileName()), number, match.captured(2),
                                  match.captured(1) == QStringLiteral("\"")});
        }
    }
    return result;
}

QString LayerOf(const QString& path)
{
    // The part before the first slash: "platform/ini/ini_file.h" gives "platform". A path without
    // a slash gives the file name itself, which has no rank.
    return path.section(QLatin1Char('/'), 0, 0);
}

std::string Where(const Include& include)
{
    return QStringLiteral("src/%1:%2: #include %3")
        .arg(include.file)
        .arg(include.line)
        .arg(include.target)
        .toStdString();
}

TEST(IncludeRules, SourcesWereFound)
{
    // The other include tests loop over this list and would pass without checking anything if it
    // were empty.
    ASSERT_GT(Includes().size(), 0u) << "no includes under " << SourceRoot().toStdString();
}

TEST(IncludeRules, EveryFolderIsALayer)
{
    for (const QString& folder : QDir(SourceRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(kLayerRank.count(folder)) << "src/" << folder.toStdString() << " belongs to no layer";
}

TEST(IncludeRules, IncludesPointDown)
{
    for (const Include& include : Includes()) {
        if (!include.quoted)
            continue;
        const auto own = kLayerRank.find(LayerOf(include.file));
        const auto target = kLayerRank.find(LayerOf(include.target));
        // These two have to end the test, because the iterators are dereferenced below. The second
        // also demands that quoted includes are written from src/ on, even between files of one
        // folder.
        ASSERT_NE(own, kLayerRank.end()) << Where(include);
        ASSERT_NE(target, kLayerRank.end()) << Where(include) << " names no layer";
        // Only recorded, so a single run lists every include that points up.
        EXPECT_LE(target->second, own->second) << Where(include) << " points up";
        EXPECT_FALSE(AreSiblings(own->first, target->first))
            << Where(include) << " joins the window and the command line";
    }
}

TEST(IncludeRules, OnlyTheWindowLayerUsesWidgets)
{
    const QSet<QString> widgetHeaders = WidgetHeaders();
    // With a wrong header folder the set would lack the names and forbidden includes would go
    // unnoticed.
    ASSERT_TRUE(widgetHeaders.contains(QStringLiteral("QWidget"))) << "Qt Widgets headers not found";
    for (const Include& include : Includes()) {
        const QString layer = LayerOf(include.file);
        if (include.quoted || layer == QStringLiteral("gui") || layer == QStringLiteral("app"))
            continue;
        // Reduces <QtWidgets/QLabel> to QLabel, so the long and the short spelling are both
        // recognised.
        const QString name = include.target.section(QLatin1Char('/'), -1);
        const bool widgets = include.target.startsWith(QStringLiteral("QtWidgets/")) || widgetHeaders.contains(name);
        EXPECT_FALSE(widgets) << Where(include) << " uses Qt Widgets outside src/gui";
    }
}

TEST(IncludeRules, IniEngineHasOnePublicHeader)
{
    for (const Include& include : Includes()) {
        // The engine's own files may include each other freely; everyone else is held to the one
        // header.
        if (!include.quoted || include.file.startsWith(QStringLiteral("platform/ini/")))
            continue;
        if (include.target.startsWith(QStringLiteral("platform/ini/"))) {
            EXPECT_EQ(include.target, QStringLiteral("platform/ini/ini_file.h")) << Where(include);
        }
    }
}

} // namespace
