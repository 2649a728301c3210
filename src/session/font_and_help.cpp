/*
 * Decides whether a font dialog's answer changes the display font, picks the caption text for a
 * book, and builds the About box text. The font check compares sizes at 32-bit float precision and
 * compares faces by the family the font system resolves, so two names for one face count as the
 * same font.
 */
#include "session/font_and_help.h"

#include "library/directory_setup.h"
#include "library/settings.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>

#include <cmath>

namespace quillon {

namespace {

QString resolvedFamily(const QString& name)
{
    // Asks the font system which family it would render for name, so a substituted name compares
    // equal to the face it is shown in.
    return QFontInfo(QFont(name)).family();
}

} // namespace

bool fontChoiceChanges(const FontChoice& current, const FontChoice& chosen)
{
    // An unusable choice changes nothing: an empty name, a NaN or infinite size, or a size that
    // rounds to 0 or less (0.4 rounds to 0 and is refused, 0.5 rounds to 1 and passes).
    if (chosen.name.isEmpty() || !std::isfinite(chosen.size) || std::round(chosen.size) <= 0)
        return false;
    // Sizes are kept as 32-bit floats in the files.
    if (float(chosen.size) != float(current.size))
        return true;
    // Different names alone are not enough; both must also resolve to different families. Equal
    // names skip the two font lookups.
    return chosen.name != current.name && resolvedFamily(chosen.name) != resolvedFamily(current.name);
}

QString captionTitle(const QString& title, const QString& bookPath)
{
    return title == bookPath ? GetShortName(title) : title;
}

QString aboutText(const QString& productTitle)
{
    const QString mail = QStringLiteral("            ");
    const QString post = QStringLiteral("           ");
    const QStringList lines = {
        QStringLiteral("Thank you for your purchase of"),
        productTitle + QStringLiteral(", a reader for electronic books by the Quillon developers."),
        QString(),
        QStringLiteral("Please feel free to contact us at any time with"),
        QStringLiteral("new orders, suggestions or bug reports."),
        QString(),
        QStringLiteral("e-mail:  ") + QStringLiteral("orders@quillon.example"),
        mail + QStringLiteral("wishes@quillon.example"),
        mail + QStringLiteral("support@quillon.example"),
        QString(),
        QStringLiteral("visit:     ") + HomePageUrl,
        QString(),
        QStringLiteral("or"),
        QString(),
        QStringLiteral("s-mail:  ") + QStringLiteral("Quillon Books"),
        post + QStringLiteral("1 Reading Lane"),
        post + QStringLiteral("Bookham BK1 4PG"),
    };
    // Lines are separated by CR with none after the last; each empty QString makes a blank line.
    return lines.join(QLatin1Char('\r'));
}

} // namespace quillon
