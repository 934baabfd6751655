#pragma once

#include "text/FontFace.h"
#include "text/GlyphField.h"

#include <QHash>
#include <QOpenGLTexture>
#include <QPoint>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

// The run-time fields on the GPU: one-channel pages, each field packed on
// shelves, made and uploaded the first time a glyph is asked for. Pages are
// added as glyphs arrive; past the memory cap the least recently used page
// is emptied for the new ones. The pages read their channel as alpha, as
// the baked atlases store it, so one font program draws both.
// Construction needs no context; everything else needs the owner's current.
class GlyphAtlas
{
public:
    static constexpr int pageSize = 1024;
    static constexpr std::size_t defaultMemoryCap = std::size_t(64) << 20;

    // Where a field lies: its page, its texture rectangle (y down, from the
    // page's top row), and its quad from the glyph's origin in em, y up.
    struct Entry
    {
        int page = -1;
        QRectF texCoords;
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    // Glyphs of no font.
    enum class Special
    {
        Placeholder,
        Caret,
        Underline
    };

    explicit GlyphAtlas(std::size_t memoryCap = defaultMemoryCap);
    ~GlyphAtlas();

    GlyphAtlas(const GlyphAtlas &) = delete;
    GlyphAtlas &operator=(const GlyphAtlas &) = delete;

    // A glyph whose field FreeType cannot make gets the placeholder. An
    // entry stays valid until the next call that may add one.
    const Entry &glyph(const FontFace &face, quint32 glyph);
    const Entry &special(Special which);
    // Binds a page's texture on the active texture unit.
    void bindPage(int page);
    int pageCount() const;
    std::size_t memoryUsed() const;
    // Counts the pages emptied so far: whoever kept entries from an older
    // generation asks for them again.
    quint64 generation() const { return emptied; }
    // Glyphs asked for from here on are the newest; a layout calls it first,
    // so that the pages it draws from are never the ones emptied for it.
    void beginUse();
    // Deletes the pages; the owner's context must be current.
    void release();

private:
    struct Page;
    const Entry &place(quint64 key, const GlyphField &field);
    const Entry &markUsed(const Entry &entry);
    int pageWithRoom(int width, int height, std::optional<QPoint> *corner);
    int leastRecentlyUsedPage() const;
    void empty(int page);

    std::size_t memoryCap;
    std::vector<std::unique_ptr<Page>> pages;
    QHash<quint64, Entry> entries;
    quint64 emptied = 0;
    quint64 useClock = 0;
};
