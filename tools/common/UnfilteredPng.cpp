/*
 * Encodes the image through libpng row by row, from a copy converted to the 8-bit layout that the
 * header announces.
 */
#include "UnfilteredPng.h"

#include <QFile>
#include <cstdio>
#include <png.h>

namespace {

// Closes the file and frees libpng's state on every way out of write().
struct PngFile
{
    std::FILE *file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~PngFile()
    {
        png_destroy_write_struct(&png, &info);
        if (file)
            std::fclose(file);
    }
};

} // namespace

bool UnfilteredPng::write(const QImage &image, const QString &path)
{
    const bool alpha = image.hasAlphaChannel();
    // Both formats fix the byte order in memory as R, G, B(, A) on every machine, which is the
    // order PNG rows need.
    const QImage rows =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    PngFile out;
    out.file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out.file)
        return false;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    out.info = out.png ? png_create_info_struct(out.png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero: a
    // failure in a later call ends here as false, and the destructor of out cleans up.
    if (!out.info || setjmp(png_jmpbuf(out.png)))
        return false;

    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(out.png, out.info, png_uint_32(rows.dotsPerMeterX()),
                 png_uint_32(rows.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(out.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(out.png, 9);
    png_write_info(out.png, out.info);
    // constScanLine steps over QImage's padding: three RGB pixels fill 9 bytes of a 12-byte row.
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(out.png, rows.constScanLine(y));
    png_write_end(out.png, out.info);
    return true;
}
