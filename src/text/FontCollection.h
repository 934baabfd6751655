#pragma once

#include "text/FontFace.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <vector>

// The faces that text is drawn from: the system's fonts as fontconfig lists
// them, a sans-serif face first and, for a character it lacks, the best face
// that has it; or a fixed list of files. Faces open on first use and stay
// open; a file that FreeType cannot read is passed over, with one line on
// the debug output the first time. Needs no OpenGL; GUI thread only.
class FontCollection
{
public:
    // The system's fonts, through fontconfig.
    FontCollection();
    // These files alone, first to last, without fontconfig: for the tests
    // and the measurements, which must not depend on what is installed.
    explicit FontCollection(const QStringList &files);
    ~FontCollection();

    FontCollection(const FontCollection &) = delete;
    FontCollection &operator=(const FontCollection &) = delete;

    // The face that draws `character`: `preferred` when it has it, else the
    // first face that has it, asking fontconfig for one with `language`
    // (BCP 47, may be empty) where the faces opened so far have none. Null
    // when no font has the character; the answer is remembered.
    const FontFace *faceFor(char32_t character, const QByteArray &language,
                            const FontFace *preferred = nullptr);
    // The first face: sans-serif, or the first of the files. Null when no
    // font can be read at all.
    const FontFace *primary();
    // The fonts that FreeType could not read, one line each.
    const QStringList &problems() const { return unreadable; }
    FT_Library library() const { return freeType; }

private:
    using Question = QPair<quint32, QByteArray>;

    const FontFace *openFace(const QString &path, int index);
    const FontFace *openedFaceFor(char32_t character);
    const FontFace *systemFaceFor(char32_t character, const QByteArray &language);
    const FontFace *firstReadable(FcPattern *pattern, char32_t character);
    FcConfig *systemFonts();

    FT_Library freeType = nullptr;
    FcConfig *fontconfig = nullptr;
    bool fontconfigLoaded = false;
    bool useFontconfig;
    bool primaryChosen = false;
    const FontFace *first = nullptr;
    QStringList files;
    std::vector<std::unique_ptr<FontFace>> faces;
    // Null for a file that could not be read, so that it is tried once.
    QHash<QString, const FontFace *> opened;
    QHash<Question, const FontFace *> answers;
    QStringList unreadable;
};
