/*
 * Builds one fixed light palette and applies it, together with the style it starts from, to the
 * whole application. The palette is made on the first call and copied out from then on. It takes
 * the style's standard colours and overrides a few roles.
 */
#include "toolkit/look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "toolkit/font.h"

namespace {
const QString kStyle = QStringLiteral("Fusion");
}  // namespace

QPalette ClassicPalette() {
    static const QPalette classic = [] {
        // Fusion's own light palette for the roles the classic window does not name.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(kStyle));
        // The factory gives null for a style it cannot make; the palette is then derived from the
        // button colour alone.
        QPalette colours = fusion ? fusion->standardPalette() : QPalette(colors::ButtonFace);
        for (auto role : {QPalette::Window, QPalette::Button}) {
            colours.setColor(role, colors::ButtonFace);
        }
        // Naming no group sets active, inactive and disabled alike, so these roles give disabled
        // text the same colour.
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            colours.setColor(role, colors::WindowText);
        }
        colours.setColor(QPalette::Light, QColor(255, 255, 255));
        colours.setColor(QPalette::Dark, QColor(160, 160, 160));
        // Marks every role as set, so that none is taken from the application's palette.
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                colours.setBrush(g, r, colours.brush(g, r));
            }
        }
        return colours;
    }();
    return classic;
}

void UseClassicLook() {
    if (QApplication::style()->name().compare(kStyle, Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(kStyle);
    }
    QApplication::setPalette(ClassicPalette());
}
