#include "text/GlyphAtlas.h"

#include "text/GlyphFieldRenderer.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>

namespace {

constexpr std::size_t pageBytes = std::size_t(GlyphAtlas::pageSize) * GlyphAtlas::pageSize;
// Between fields, so that linear filtering at a quad's edge never reads a
// neighbour's texels.
constexpr int gap = 1;

// Glyph keys hold the face's id above the glyph's index; the specials use an
// id that no face has.
constexpr quint64 specialFaceId = 0xFFFFFFFFu;

quint64 glyphKey(quint32 faceId, quint32 glyph)
{
    return (quint64(faceId) << 32) | glyph;
}

GlyphField fieldOf(GlyphAtlas::Special which)
{
    switch (which) {
    case GlyphAtlas::Special::Placeholder:
        return GlyphFieldRenderer::placeholder();
    case GlyphAtlas::Special::Caret:
        return GlyphFieldRenderer::caret();
    case GlyphAtlas::Special::Underline:
        break;
    }
    return GlyphFieldRenderer::underline();
}

quint64 specialKey(GlyphAtlas::Special which)
{
    return glyphKey(specialFaceId, quint32(which));
}

QOpenGLFunctions *gl()
{
    return QOpenGLContext::currentContext()->functions();
}

} // namespace

// One texture and the shelves packed on it: rows of fields, each as tall as
// its tallest, filled left to right.
struct GlyphAtlas::Page
{
    struct Shelf
    {
        int y;
        int height;
        int nextX;
    };

    Page() : texture(QOpenGLTexture::Target2D)
    {
        texture.setFormat(QOpenGLTexture::R8_UNorm);
        texture.setSize(pageSize, pageSize);
        texture.setMipLevels(1);
        texture.allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
        texture.setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        texture.setWrapMode(QOpenGLTexture::ClampToEdge);
        // The font program reads the field from alpha, as the baked atlases
        // store it, and its debug view shows the field as grey.
        texture.setSwizzleMask(QOpenGLTexture::RedValue, QOpenGLTexture::RedValue,
                               QOpenGLTexture::RedValue, QOpenGLTexture::RedValue);
        clear();
    }

    // The gaps must read as "far outside": storage starts undefined, and an
    // emptied page still holds the fields it had.
    void clear()
    {
        shelves.clear();
        nextShelfY = 0;
        const std::vector<uchar> zeros(pageBytes, 0);
        upload(0, 0, pageSize, pageSize, zeros.data());
    }

    // `pixels` holds `height` rows of `width` bytes, without padding.
    void upload(int x, int y, int width, int height, const uchar *pixels)
    {
        QOpenGLFunctions *f = gl();
        texture.bind();
        // One-byte texels: a row may end anywhere.
        GLint alignment = 4;
        f->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f->glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }

    // A QImage pads its rows to four bytes.
    void upload(const QPoint &corner, const QImage &image)
    {
        std::vector<uchar> rows(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(),
                        rows.begin() + std::ptrdiff_t(y) * image.width());
        upload(corner.x(), corner.y(), image.width(), image.height(), rows.data());
    }

    // The top-left texel of a free `width` x `height` rectangle, on the
    // least tall shelf it fits, or on a new one; nothing when the page is full.
    std::optional<QPoint> allocate(int width, int height)
    {
        Shelf *best = nullptr;
        for (Shelf &shelf : shelves)
            if (height <= shelf.height && shelf.nextX + width <= pageSize &&
                (!best || shelf.height < best->height))
                best = &shelf;
        if (best) {
            const QPoint corner(best->nextX, best->y);
            best->nextX += width + gap;
            return corner;
        }
        if (nextShelfY + height > pageSize || width > pageSize)
            return std::nullopt;
        shelves.push_back(Shelf{nextShelfY, height, width + gap});
        nextShelfY += height + gap;
        return QPoint(0, shelves.back().y);
    }

    QOpenGLTexture texture;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
    // The atlas's useClock when a glyph on the page was last asked for.
    quint64 lastUse = 0;
};

GlyphAtlas::GlyphAtlas(std::size_t memoryCap) : memoryCap(memoryCap) {}

GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Entry &GlyphAtlas::glyph(const FontFace &face, quint32 glyph)
{
    const quint64 key = glyphKey(quint32(face.id()), glyph);
    if (const auto known = entries.constFind(key); known != entries.constEnd())
        return markUsed(*known);
    QString error;
    const std::optional<GlyphField> field = GlyphFieldRenderer::render(face, glyph, &error);
    if (field)
        return place(key, *field);
    qWarning().noquote()
        << QStringLiteral("Glyph %1 of %2 shows as a box: %3").arg(glyph).arg(face.path(), error);
    // Remembered as the box, so that the glyph is tried once only; it goes
    // with the box's page.
    const Entry placeholder = special(Special::Placeholder);
    return *entries.insert(key, placeholder);
}

const GlyphAtlas::Entry &GlyphAtlas::special(Special which)
{
    const quint64 key = specialKey(which);
    if (const auto known = entries.constFind(key); known != entries.constEnd())
        return markUsed(*known);
    return place(key, fieldOf(which));
}

const GlyphAtlas::Entry &GlyphAtlas::markUsed(const Entry &entry)
{
    if (entry.page >= 0)
        pages[std::size_t(entry.page)]->lastUse = useClock;
    return entry;
}

const GlyphAtlas::Entry &GlyphAtlas::place(quint64 key, const GlyphField &field)
{
    Entry entry;
    entry.left = field.left;
    entry.top = field.top;
    entry.width = field.width;
    entry.height = field.height;
    const QImage &image = field.image;
    if (image.isNull())
        return *entries.insert(key, entry);
    std::optional<QPoint> corner;
    const int page = pageWithRoom(image.width(), image.height(), &corner);
    if (page < 0) {
        qWarning().noquote() << QStringLiteral("A glyph field of %1 x %2 pixels is larger than "
                                               "a page of the atlas; it shows as a box")
                                    .arg(image.width())
                                    .arg(image.height());
        const Entry placeholder = special(Special::Placeholder);
        return *entries.insert(key, placeholder);
    }
    Page &target = *pages[std::size_t(page)];
    target.upload(*corner, image);
    target.lastUse = useClock;
    entry.page = page;
    entry.texCoords = QRectF(double(corner->x()) / pageSize, double(corner->y()) / pageSize,
                             double(image.width()) / pageSize, double(image.height()) / pageSize);
    return *entries.insert(key, entry);
}

// A page with room for the field, in this order: any page that has it, a
// new page within the cap, the least recently used page emptied, or a new
// page past the cap. The last is for a single layout that needs more pages
// than the cap holds: emptying a page it draws from would show wrong glyphs,
// while the extra memory lasts only until the pages are next released.
int GlyphAtlas::pageWithRoom(int width, int height, std::optional<QPoint> *corner)
{
    if (width > pageSize || height > pageSize)
        return -1;
    for (std::size_t page = 0; page < pages.size(); ++page)
        if ((*corner = pages[page]->allocate(width, height)))
            return int(page);
    const int reused = (pages.size() + 1) * pageBytes > memoryCap ? leastRecentlyUsedPage() : -1;
    if (reused >= 0) {
        empty(reused);
        *corner = pages[std::size_t(reused)]->allocate(width, height);
        return reused;
    }
    pages.push_back(std::make_unique<Page>());
    *corner = pages.back()->allocate(width, height);
    return int(pages.size() - 1);
}

// Not one that a glyph was asked for on since the last beginUse().
int GlyphAtlas::leastRecentlyUsedPage() const
{
    int oldest = -1;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const quint64 lastUse = pages[page]->lastUse;
        if (lastUse < useClock && (oldest < 0 || lastUse < pages[std::size_t(oldest)]->lastUse))
            oldest = int(page);
    }
    return oldest;
}

void GlyphAtlas::empty(int page)
{
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->page == page)
            it = entries.erase(it);
        else
            ++it;
    }
    pages[std::size_t(page)]->clear();
    ++emptied;
}

void GlyphAtlas::bindPage(int page)
{
    pages[std::size_t(page)]->texture.bind();
}

int GlyphAtlas::pageCount() const
{
    return int(pages.size());
}

std::size_t GlyphAtlas::memoryUsed() const
{
    return pages.size() * pageBytes;
}

void GlyphAtlas::beginUse()
{
    ++useClock;
}

// The released pages count as emptied: labels that drew from them lay
// themselves out again.
void GlyphAtlas::release()
{
    emptied += pages.size();
    entries.clear();
    pages.clear();
}
