#pragma once
// Fonts and colours of the window, by pixel size as the layout gives them.
#include <QColor>
#include <QFont>
#include <QString>

struct FontSpec {
    const char* family = nullptr;  // nullptr: inherit the parent's font
    int pixelSize = 11;
    bool bold = false;
    bool italic = false;
    QColor color = QColor(0, 0, 0);
};

namespace colors {
inline const QColor Navy(0, 0, 128);
inline const QColor Red(255, 0, 0);
inline const QColor Blue(0, 0, 255);
inline const QColor Black(0, 0, 0);
inline const QColor WindowText(0, 0, 0);
inline const QColor ButtonFace(240, 240, 240);
}  // namespace colors

// Loads the Tahoma and MS Sans Serif faces shipped by fonts-wine and chooses, for each face the
// window names and each weight, a face installed here that scales and has a real bold: bold
// Tahoma and the bitmap-only MS Sans Serif go to outline faces of the same proportions, Comic
// Sans MS to Comic Neue; absent faces fall back to the desktop's sans serif. Call once after the
// application exists.
void RegisterWindowFonts();

// The family drawn for a face the window names, in that weight (the name itself before
// RegisterWindowFonts or for a face it does not know).
QString WindowFace(const QString& named, bool bold);

// The Qt font for a spec (family substitutions applied).
QFont MakeFont(const FontSpec& spec);
