#include "gui/pictures.h"

#include <array>

// The pictures live in the GUI library; this reference keeps them linked into
// every program that uses the window.
static void LoadResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)loaded;
}

namespace {

constexpr std::array<const char*, PictureCount> kPictureNames = {
    "apply_static", "create", "save", "delete", "dhcp", "show_config",
};

constexpr std::array<int, 3> kIconSizes = {48, 32, 16};

QString PicturePath(const char* name, bool highlighted)
{
    return QStringLiteral(":/pictures/%1%2.png")
        .arg(QLatin1String(name), highlighted ? QStringLiteral("_hot") : QString());
}

} // namespace

QList<QPixmap> Pictures(bool highlighted)
{
    LoadResources();
    QList<QPixmap> pictures;
    for (const char* name : kPictureNames)
        pictures.append(QPixmap(PicturePath(name, highlighted)));
    return pictures;
}

QIcon ToolBarIcon(const QPixmap& normal, const QPixmap& highlighted)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // Flat toolbar buttons draw the Active mode while the pointer is over them.
    icon.addPixmap(highlighted, QIcon::Active);
    return icon;
}

QIcon ApplicationIcon()
{
    LoadResources();
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icon/tavolin_%1.png").arg(size), QSize(size, size));
    return icon;
}
