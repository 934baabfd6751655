/*
 * Settles a leftover "(s)" by the count: 1 drops it, 0 or 2 makes it "s".
 */
#include "model/PluralText.h"

QString PluralText::orEnglish(QString translated, int n)
{
    return translated.replace(QLatin1String("(s)"), n == 1 ? QString() : QStringLiteral("s"));
}
