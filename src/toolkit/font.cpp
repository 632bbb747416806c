#include "toolkit/font.h"

#include <QFontDatabase>
#include <QHash>

namespace {

// Family named by the window -> family installed here. Filled by RegisterWindowFonts.
QHash<QString, QString>& Substitutes() {
    static QHash<QString, QString> map;
    return map;
}

QString LoadFace(const QString& file) {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + file);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace

void RegisterWindowFonts() {
    auto& map = Substitutes();
    if (!map.isEmpty()) return;

    const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString tahoma = LoadFace(QStringLiteral("tahoma.ttf"));
    LoadFace(QStringLiteral("tahomabd.ttf"));
    const QString msSans = LoadFace(QStringLiteral("ms_sans_serif.ttf"));

    map.insert(QStringLiteral("Tahoma"), tahoma.isEmpty() ? desktop : tahoma);
    const QString sans = msSans.isEmpty() ? map.value(QStringLiteral("Tahoma")) : msSans;
    map.insert(QStringLiteral("MS Sans Serif"), sans);
    map.insert(QStringLiteral("Microsoft Sans Serif"), sans);
    const QString comic = QStringLiteral("Comic Neue");
    map.insert(QStringLiteral("Comic Sans MS"), QFontDatabase::hasFamily(comic) ? comic : desktop);

    // Also for fonts named outside MakeFont (style sheets, rich text).
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != it.value()) QFont::insertSubstitution(it.key(), it.value());
    }
}

QFont MakeFont(const FontSpec& spec) {
    QFont font;
    if (spec.family) {
        const QString family = QString::fromUtf8(spec.family);
        font.setFamily(Substitutes().value(family, family));
    }
    font.setPixelSize(spec.pixelSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}
