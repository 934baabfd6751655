#pragma once

#include <QString>

// A count's words come from a catalogue's numerus forms, their source
// writing "(s)" where English adds its plural's "s". With no catalogue that
// has the message, Qt hands the source back as it is: English's own two
// forms are made from it here, so that English needs no catalogue.
namespace PluralText {

QString orEnglish(QString translated, int n);

} // namespace PluralText
