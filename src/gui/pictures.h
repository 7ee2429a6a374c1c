#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// The program's pictures, compiled in as resources.

inline constexpr int kPictureSize = 16;

// Indexes into both picture lists, shared by toolbar and main menu.
enum PictureIndex {
    PictureApplyStatic = 0,
    PictureCreate = 1,
    PictureSave = 2,
    PictureDelete = 3,
    PictureDhcp = 4,
    PictureShowConfig = 5,
    PictureCount = 6
};

// The six 16 x 16 pictures in index order: the normal ones, or the highlighted ones
// shown while the mouse pointer is over a toolbar button.
QList<QPixmap> Pictures(bool highlighted);

// A toolbar button's icon: the normal picture, and the highlighted one while the
// pointer is over the (flat) button.
QIcon ToolBarIcon(const QPixmap& normal, const QPixmap& highlighted);

// The application icon in 48, 32 and 16 pixels.
QIcon ApplicationIcon();
