#pragma once
// The art of velmot's skins: one theme is a handful of colours, and every
// skin is drawn from it by the same code, so the three skins share their
// shapes and differ in their look.
#include <QColor>
#include <QImage>
#include <QString>

struct Theme {
    QString name;
    QColor bodyTop, bodyBottom;    // the window's face, a vertical gradient
    bool brushed;                  // fine horizontal streaks, as on brushed metal
    QColor panel, panelEdge;       // recessed displays under the texts and bars
    QColor bevelLight, bevelDark;  // edges that catch and lose the light
    QColor faceTop, faceBottom;    // round buttons and tiles
    QColor icon;                   // symbols in their normal look
    QColor accent;                 // lit cells, indicators on, hovered symbols
    QColor cellOff;                // unlit cells
    QColor text;                   // every text the player writes on this skin
    QColor art1, art2;             // the two colours of the four pictures
};

// The skin file: 530 x 578 in the layout the player reads.
QImage DrawSkin(const Theme &theme);
// The about screen's artwork, the same under every skin: 530 x 197.
QImage DrawMenuImage();
