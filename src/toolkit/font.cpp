#include "toolkit/font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QHash>
#include <array>
#include <utility>

#include "platform/proc_text.h"

namespace {

// A face the window names, in one weight, and the faces that may stand for it here, best first.
// A choice counts when it is installed, drawn from outlines (crisp at any scale) and, for bold,
// has a bold face of its own.
struct FaceChoice {
    const char* named;
    bool bold;
    std::array<const char*, 3> choices;
};

constexpr FaceChoice kFaceChoices[] = {
    {"Tahoma", false, {"Tahoma"}},
    // Wine's Tahoma Bold is wider than the regular face but drawn with the same thin strokes;
    // DejaVu Sans Condensed has the same design and widths within a few pixels, and a real bold.
    {"Tahoma", true, {"DejaVu Sans Condensed", "Tahoma"}},
    // Wine's MS Sans Serif holds only 13, 16 and 20 px bitmaps and no bold. Its outline successor
    // has Arial's proportions, which Liberation Sans (and its twin Arimo) keep.
    {"MS Sans Serif", false, {"MS Sans Serif", "Liberation Sans", "Arimo"}},
    {"MS Sans Serif", true, {"MS Sans Serif", "Liberation Sans", "Arimo"}},
    {"Microsoft Sans Serif", false, {"Microsoft Sans Serif", "Liberation Sans", "Arimo"}},
    {"Microsoft Sans Serif", true, {"Microsoft Sans Serif", "Liberation Sans", "Arimo"}},
    {"Comic Sans MS", false, {"Comic Neue"}},
    {"Comic Sans MS", true, {"Comic Neue"}},
};

using FaceKey = std::pair<QString, bool>;

// Named face and weight -> family installed here. Filled by RegisterWindowFonts.
QHash<FaceKey, QString>& Substitutes() {
    static QHash<FaceKey, QString> map;
    return map;
}

// Far more than any face of the folder (a few hundred KiB each).
constexpr std::size_t kFaceLimit = std::size_t{16} << 20;

// Read by the program's own reader, which never waits on a fifo put in a face's place; a face
// that cannot be read is one that is not there.
void LoadFace(const QString& file) {
    const auto face =
        platform::ReadTextFile("/usr/share/wine/fonts/" + file.toStdString(), kFaceLimit);
    if (!face) return;
    QFontDatabase::addApplicationFontFromData(QByteArray(face->data(), qsizetype(face->size())));
}

bool HasBoldFace(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles) {
        if (QFontDatabase::weight(family, style) >= QFont::Bold) return true;
    }
    return false;
}

bool Usable(const QString& family, bool bold) {
    return QFontDatabase::hasFamily(family) && QFontDatabase::isScalable(family) &&
           (!bold || HasBoldFace(family));
}

}  // namespace

void RegisterWindowFonts() {
    auto& map = Substitutes();
    if (!map.isEmpty()) return;

    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
        LoadFace(QString::fromLatin1(file));
    }
    const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const FaceChoice& face : kFaceChoices) {
        QString chosen = desktop;
        for (const char* choice : face.choices) {
            if (choice && Usable(QString::fromUtf8(choice), face.bold)) {
                chosen = QString::fromUtf8(choice);
                break;
            }
        }
        map.insert({QString::fromUtf8(face.named), face.bold}, chosen);
    }

    // Also for fonts named outside MakeFont (style sheets, rich text): the regular choice.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.key().second && it.key().first != it.value()) {
            QFont::insertSubstitution(it.key().first, it.value());
        }
    }
}

QString WindowFace(const QString& named, bool bold) {
    return Substitutes().value({named, bold}, named);
}

QFont MakeFont(const FontSpec& spec) {
    QFont font;
    if (spec.family) font.setFamily(WindowFace(QString::fromUtf8(spec.family), spec.bold));
    font.setPixelSize(spec.pixelSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}
