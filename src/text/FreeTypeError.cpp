/*
 * Finds the text of a FreeType error by scanning a table for its base code, leaving out any module
 * bits.
 */
#include "text/FreeTypeError.h"

namespace {

struct Entry
{
    int code;
    const char *message;
};

// FreeType's error header expands into this table.
// clang-format off
#undef FTERRORS_H_
#define FT_ERRORDEF(error, value, string) {error, string},
#define FT_ERROR_START_LIST const Entry entries[] = {
#define FT_ERROR_END_LIST {0, nullptr}};
// clang-format on
#include FT_ERRORS_H

} // namespace

QString FreeTypeError::message(FT_Error error)
{
    // The null message ends the scan, as code 0 is also the list's entry for success.
    for (const Entry *entry = entries; entry->message; ++entry)
        if (entry->code == FT_ERROR_BASE(error))
            return QString::fromLatin1(entry->message);
    return QStringLiteral("FreeType error %1").arg(error);
}
