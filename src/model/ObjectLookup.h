#pragma once

#include <QString>
#include <QStringList>

// Finds a model's object as the command line names it: by its label's name,
// the first of that name in the file's order, or else by its number, counted
// from 1 as the labels count unnamed objects.
class ObjectLookup
{
public:
    // The object's index, or -1 when no object answers to `text`.
    static int find(const QStringList &names, const QString &text);
    // Why find() gave -1, in one line.
    static QString notFound(const QString &text, const QString &file, int objects);
};
