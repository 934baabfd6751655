/*
 * Tells a model's format from its bytes, not from its file name, and refuses what it cannot place
 * with a reason fit to show. ModelSniffer::sniff tries the tests in a fixed order: binary
 * signatures and sizes first, then JSON and XML by their first character, and last the plain text
 * formats, from the most distinctive to the loosest. JSON is walked through the whole buffer,
 * while the XML and text tests see only a sample from its start. The kind found can then be turned
 * into a file extension for assimp or a name for people.
 */
#include "model/ModelSniffer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// The text checks look at most this far into a file.
constexpr qint64 sampleSize = 64 * 1024;

// The size is compared first, so that memcmp never reads past a buffer shorter than the prefix.
bool startsWith(const char *data, qint64 size, const char *prefix)
{
    const size_t length = std::strlen(prefix);
    return size >= qint64(length) && std::memcmp(data, prefix, length) == 0;
}

// A fixed ASCII set, which no locale changes and which takes a negative char without harm, unlike
// std::isspace.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// No NUL and no control character besides white space.
bool isText(const char *data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative and fall
        // under 0x20. They pass as text, so names in UTF-8 or Latin-1 do not rule a file out.
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 && !isSpace(char(c)))
            return false;
        if (c == 0x7f)
            return false;
    }
    return true;
}

// Past a UTF-8 byte order mark and white space.
qint64 skipBomAndSpace(const char *data, qint64 size)
{
    qint64 at = startsWith(data, size, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < size && isSpace(data[at]))
        ++at;
    return at;
}

// A walk over JSON that builds nothing: enough to find the top-level
// "asset" object's "version" however large the buffers before it.
class JsonSkim
{
public:
    JsonSkim(const char *data, qint64 size) : p(data), end(data + size) {}

    // The top-level object's asset.version string, or a null string.
    QByteArray assetVersion()
    {
        // Succeeds only if the top-level object is read through to its closing bracket: a version
        // found in JSON that is cut short afterwards is dropped.
        space();
        if (!take('{'))
            return {};
        QByteArray version;
        if (!members([&](const QByteArray &key) {
                if (key == "asset") {
                    space();
                    // An "asset" that is not an object, or a "version" that is not a string, is
                    // skipped like any other value, which leaves the version null.
                    if (p < end && *p == '{') {
                        ++p;
                        return members([&](const QByteArray &assetKey) {
                            if (assetKey == "version") {
                                space();
                                QByteArray value;
                                if (p < end && *p == '"' && string(&value)) {
                                    version = value.isNull() ? QByteArray("") : value;
                                    return true;
                                }
                            }
                            return skipValue();
                        });
                    }
                }
                return skipValue();
            }))
            return {};
        return version;
    }

private:
    void space()
    {
        while (p < end && isSpace(*p))
            ++p;
    }

    // Skips white space, then steps over `c` if it is next. On false only the white space has been
    // consumed, so another character can be tried.
    bool take(char c)
    {
        space();
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }

    // After the '{': "key": value pairs up to the '}', each value left to
    // `onKey`, which must consume it.
    template <typename OnKey>
    bool members(OnKey onKey)
    {
        // The empty object, which has no key to read.
        if (take('}'))
            return true;
        for (;;) {
            space();
            QByteArray key;
            if (p >= end || *p != '"' || !string(&key) || !take(':'))
                return false;
            if (!onKey(key))
                return false;
            // A comma must be followed by another key; anything else but the closing bracket makes
            // the walk fail.
            if (take(','))
                continue;
            return take('}');
        }
    }

    // At a '"': the string up to its closing quote, escapes kept as written.
    bool string(QByteArray *value)
    {
        // Steps over the opening quote, which the caller has already seen. On success p stands
        // just past the closing one.
        const char *start = ++p;
        while (p < end && *p != '"') {
            // The character after a backslash is passed over unread, so that \" does not end the
            // string. At the end of the data this can carry p beyond `end`, which is why the tests
            // here use < and >= and not equality.
            if (*p == '\\')
                ++p;
            ++p;
        }
        if (p >= end)
            return false;
        if (value)
            *value = QByteArray(start, int(p - start));
        ++p;
        return true;
    }

    // Any value, nested ones by counting brackets outside strings.
    bool skipValue()
    {
        space();
        if (p >= end)
            return false;
        if (*p == '"')
            return string(nullptr);
        if (*p == '{' || *p == '[') {
            // A counter instead of recursion, so that deep nesting costs no stack. Strings are
            // skipped whole, since a bracket inside one must not count: in [1, "]", {}] the depth
            // goes 1, 2, 1, 0 and the quoted bracket is passed by.
            qint64 depth = 0;
            while (p < end) {
                const char c = *p;
                if (c == '"') {
                    if (!string(nullptr))
                        return false;
                    continue;
                }
                if (c == '{' || c == '[')
                    ++depth;
                else if (c == '}' || c == ']')
                    --depth;
                ++p;
                if (depth == 0)
                    return true;
            }
            return false;
        }
        // A number, true, false or null.
        while (p < end && !isSpace(*p) && *p != ',' && *p != '}' && *p != ']')
            ++p;
        return true;
    }

    const char *p;
    const char *end;
};

// Most of the sample's statements are OBJ's, the first one is, and some
// state geometry. Lines continued with a backslash are one statement.
bool looksLikeObj(const char *data, qint64 size, bool whole)
{
    static const char *const keywords[] = {
        "v", "vt", "vn", "vp", "f", "l", "p", "g", "o", "s", "mg", "usemtl", "mtllib",
        "cstype", "deg", "bmat", "step", "curv", "curv2", "surf", "parm", "trim", "hole",
        "scrv", "sp", "end", "con", "bevel", "c_interp", "d_interp", "lod", "usemap",
        "maplib", "shadow_obj", "trace_obj", "ctech", "stech", "vc"};
    static const char *const geometry[] = {"v", "vt", "vn", "f", "o", "g", "usemtl", "mtllib"};
    // `statements` counts every statement, `known` those with an OBJ keyword, `geometric` those
    // whose keyword is in the shorter list.
    int statements = 0, known = 0, geometric = 0;
    bool continued = false;
    qint64 at = 0;
    while (at < size) {
        const char *line = data + at;
        const char *newline = static_cast<const char *>(std::memchr(line, '\n', size_t(size - at)));
        // Judging half a line could take a keyword cut in two for an unknown one. In a whole file
        // the last line may lack its newline and still counts.
        if (!newline && !whole)
            break; // the sample cuts this line
        const qint64 length = newline ? newline - line : size - at;
        at += length + 1;
        qint64 i = 0;
        while (i < length && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // Trims the '\r' of a CRLF line as well, so that a backslash before it is still seen as
        // the last character.
        qint64 last = length;
        while (last > i && isSpace(line[last - 1]))
            --last;
        // Kept from the line before, as `continued` now takes this line's own ending. Comment
        // lines pass through here too, so one that ends in a backslash also swallows the line
        // after it.
        const bool wasContinued = continued;
        continued = last > i && line[last - 1] == '\\';
        if (wasContinued || i == last || line[i] == '#')
            continue;
        qint64 j = i;
        while (j < last && !isSpace(line[j]))
            ++j;
        const QByteArray word(line + i, int(j - i));
        ++statements;
        const bool isKnown = std::any_of(std::begin(keywords), std::end(keywords),
                                         [&](const char *k) { return word == k; });
        // Ends the test early for most other text, whose first word is seldom an OBJ keyword.
        if (!isKnown && statements == 1)
            return false;
        known += isKnown ? 1 : 0;
        geometric += std::any_of(std::begin(geometry), std::end(geometry),
                                 [&](const char *k) { return word == k; }) ? 1 : 0;
    }
    // Nine in ten, in whole numbers: 18 known of 20 pass with 180 against 180, 17 fail with 170.
    // Text without any statement fails on the first condition.
    return geometric > 0 && known * 10 >= statements * 9;
}

// Asks for more than the opening word, since ordinary prose can begin with "solid" too: a facet or
// the closing keyword must also be in the sample. Case does not matter.
bool looksLikeStlText(const char *data, qint64 size)
{
    const qint64 at = skipBomAndSpace(data, size);
    if (size - at < 5 || qstrnicmp(data + at, "solid", 5) != 0)
        return false;
    // The keyword must stand alone, so that "solidity" does not match.
    if (size - at > 5 && !isSpace(data[at + 5]))
        return false;
    // fromRawData only borrows the bytes; toLower makes the copy that is searched.
    const QByteArray sample = QByteArray::fromRawData(data, int(size)).toLower();
    return sample.contains("facet") || sample.contains("endsolid");
}

// Takes either the opening comment or, where that is absent, the header section's name at the
// start of a line.
bool looksLikeFbxText(const char *data, qint64 size)
{
    const qint64 at = skipBomAndSpace(data, size);
    if (startsWith(data + at, size - at, "; FBX"))
        return true;
    const QByteArray sample = QByteArray::fromRawData(data, int(size));
    return sample.startsWith("FBXHeaderExtension:") || sample.contains("\nFBXHeaderExtension:");
}

// Only the root element decides, so a sample that breaks off later does no harm. Malformed XML
// before it also ends the loop, as atEnd() turns true on an error, and gives false.
bool looksLikeCollada(const char *data, qint64 size)
{
    QXmlStreamReader xml(QByteArray::fromRawData(data, int(size)));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("COLLADA");
    }
    return false;
}

ModelSniffer::Result known(ModelSniffer::Kind kind)
{
    ModelSniffer::Result result;
    result.kind = kind;
    return result;
}

// Sets only the problem and leaves the kind at its default.
ModelSniffer::Result refused(const QString &problem)
{
    ModelSniffer::Result result;
    result.problem = problem;
    return result;
}

} // namespace

QString ModelSniffer::unsupported()
{
    return QCoreApplication::translate(
        "ModelSniffer",
        "not a model this viewer reads: it reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA");
}

// The order matters: a test further down relies on the ones above having failed. `data` is only
// read, and must hold `size` bytes.
ModelSniffer::Result ModelSniffer::sniff(const char *data, qint64 size)
{
    if (startsWith(data, size, "glTF")) {
        // The magic, the version and the length take four bytes each, and the reads below need all
        // twelve.
        if (size < 12)
            return refused(QCoreApplication::translate(
                "ModelSniffer", "the glTF binary is cut short: it holds no whole header"));
        const quint32 version = qFromLittleEndian<quint32>(data + 4);
        const quint32 length = qFromLittleEndian<quint32>(data + 8);
        if (version == 1)
            return refused(QCoreApplication::translate(
                "ModelSniffer", "a glTF 1.0 model: this viewer reads glTF 2.0, "
                                "OBJ, PLY, STL, FBX and COLLADA"));
        if (version != 2)
            return refused(unsupported());
        // Only a file shorter than its header says is refused: a length of 1000 in a file of 900
        // bytes. Bytes after the counted length are let through.
        if (qint64(length) > size)
            return refused(QCoreApplication::translate(
                               "ModelSniffer", "the glTF binary is cut short: its header counts "
                                               "%1 bytes, the file holds %2")
                               .arg(length)
                               .arg(size));
        return known(Kind::Glb);
    }
    if (startsWith(data, size, "Kaydara FBX Binary"))
        return known(Kind::FbxBinary);
    if (startsWith(data, size, "ply\n") || startsWith(data, size, "ply\r\n")) {
        // Assimp 5.2's PLY reader never returns from a header without its
        // end (measured: "ply\nformat ascii 1." hangs it), so the header
        // must end within the first MiB.
        const QByteArray header = QByteArray::fromRawData(data, int(std::min(size, qint64(1) << 20)));
        // "ply" alone is a weak sign, so without a format line the file goes on to the other
        // tests.
        if (header.contains("\nformat ")) {
            if (!header.contains("\nend_header"))
                return refused(QCoreApplication::translate(
                    "ModelSniffer", "the PLY header is cut short: it has no end_header line"));
            return known(Kind::Ply);
        }
    }
    // Binary STL has no signature, so its size must fit exactly: an 80-byte header, a 4-byte count
    // and 50 bytes a triangle, 684 bytes for 12. This comes before the text tests because the free
    // header may itself begin with "solid". The count is widened first, as 50 times a large one
    // would overflow 32 bits.
    if (size >= 84 && 84 + 50 * qint64(qFromLittleEndian<quint32>(data + 80)) == size)
        return known(Kind::StlBinary);

    const qint64 start = skipBomAndSpace(data, size);
    if (start < size && data[start] == '{') {
        // Searches the full buffer, not the sample, because "asset" may stand after large embedded
        // buffers.
        const QByteArray version = JsonSkim(data, size).assetVersion();
        if (version.startsWith("2."))
            return known(Kind::Gltf);
        if (version.startsWith("1.") || version == "1")
            return refused(QCoreApplication::translate(
                "ModelSniffer", "a glTF 1.0 model: this viewer reads glTF 2.0, "
                                "OBJ, PLY, STL, FBX and COLLADA"));
        // JSON without a glTF version is refused here, and not tried as another text format.
        return refused(unsupported());
    }
    // `whole` tells looksLikeObj whether the sample's last line is complete or merely cut.
    const qint64 sample = std::min(size, sampleSize);
    const bool whole = sample == size;
    if (start < size && data[start] == '<')
        return looksLikeCollada(data, sample) ? known(Kind::Collada) : refused(unsupported());
    // Turns away the remaining binary files before the text tests, which search for words that
    // could turn up in them by chance.
    if (!isText(data, sample))
        return refused(unsupported());
    if (looksLikeStlText(data, sample))
        return known(Kind::StlText);
    if (looksLikeFbxText(data, sample))
        return known(Kind::FbxText);
    // Last, because it weighs up short common words instead of looking for a distinctive opening.
    if (looksLikeObj(data, sample, whole))
        return known(Kind::Obj);
    return refused(unsupported());
}

// Text and binary forms of STL and FBX share an extension. Unknown gives an empty string, never a
// null pointer.
const char *ModelSniffer::assimpExtension(Kind kind)
{
    switch (kind) {
    case Kind::Glb: return "glb";
    case Kind::Gltf: return "gltf";
    case Kind::Obj: return "obj";
    case Kind::Ply: return "ply";
    case Kind::StlBinary:
    case Kind::StlText: return "stl";
    case Kind::FbxBinary:
    case Kind::FbxText: return "fbx";
    case Kind::Collada: return "dae";
    case Kind::Unknown: break;
    }
    return "";
}

// Only the names that contain the word "binary" are translated. Unknown gives a null string, and
// so would a new kind that is not given a case here.
QString ModelSniffer::name(Kind kind)
{
    // The formats' own names stay as they are written in every language.
    switch (kind) {
    case Kind::Glb:
        return QCoreApplication::translate("ModelSniffer", "glTF 2.0 binary");
    case Kind::Gltf:
        return QStringLiteral("glTF 2.0");
    case Kind::Obj:
        return QStringLiteral("OBJ");
    case Kind::Ply:
        return QStringLiteral("PLY");
    case Kind::StlBinary:
        return QCoreApplication::translate("ModelSniffer", "binary STL");
    case Kind::StlText:
        return QStringLiteral("STL");
    case Kind::FbxBinary:
        return QCoreApplication::translate("ModelSniffer", "binary FBX");
    case Kind::FbxText:
        return QStringLiteral("FBX");
    case Kind::Collada:
        return QStringLiteral("COLLADA");
    case Kind::Unknown:
        break;
    }
    return {};
}
