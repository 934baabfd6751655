// Feeds arbitrary bytes to the font descriptor reader under every script.

#include "text/FontDescriptor.h"

#include <QByteArray>
#include <QTextStream>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    // Decoded as the file reader decodes: a text stream with default settings.
    QTextStream stream(bytes);
    const QString text = stream.readAll();
    const int lines = text.count(QLatin1Char('\n')) + 1;
    for (int script = FontDescriptor::Latin; script <= FontDescriptor::Chinese; ++script) {
        const QMap<QString, Glyph> table = FontDescriptor::parse(text, script);
        // One entry at most per glyph line, and every key one code unit or empty.
        if (table.size() > lines)
            std::abort();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            if (it.key().size() > 1)
                std::abort();
    }
    return 0;
}
