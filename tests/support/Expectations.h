#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

// One thing a picture must show, named for the message that says it is
// missing.
struct Expectation
{
    QString what;
    bool met;
};

// The names of the expectations not met, for the failure's message.
inline QStringList unmet(std::initializer_list<Expectation> expectations)
{
    QStringList missing;
    for (const Expectation &expectation : expectations)
        if (!expectation.met)
            missing << expectation.what;
    return missing;
}
