/*
 * Turns the user's text into an object's index, trying names before numbers, and words the message
 * for a miss.
 */
#include "model/ObjectLookup.h"

#include <QCoreApplication>

int ObjectLookup::find(const QStringList &names, const QString &text)
{
    const int named = names.indexOf(text);
    // An object named "2" therefore wins over the second object.
    if (named >= 0)
        return named;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // With 3 names, "3" gives 2, while "0" and "4" give -1.
    return isNumber && number >= 1 && number <= names.size() ? number - 1 : -1;
}

QString ObjectLookup::notFound(const QString &text, const QString &file, int objects)
{
    return QCoreApplication::translate(
               "ObjectLookup", "no object \"%1\" in \"%2\": give a name or a number from 1 to %3")
        .arg(text, file)
        .arg(objects);
}
