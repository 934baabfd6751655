/*
 * Checks TextureUpload first on the CPU and then on the GPU. The sizes, averages and format of
 * mipmapChain are read from its images; setImage is judged by reading the levels back from GL.
 * Both parts use the same four texels and their hand computed average, so an error in building the
 * chain can be told from one in uploading it. A null image, which must leave the texture without
 * storage, closes the set.
 */
#include "FontGlFixture.h"
#include "gpu/TextureUpload.h"

#include <QtTest>
#include <qopengl.h>

using Sizes = QVector<QSize>;
using Texel = QVector<int>;

namespace {

// Takes the texels row by row from the top. There must be width * height of them, as a new QImage
// starts with undefined pixels.
QImage rgbaImage(int width, int height, const QVector<Texel> &texels)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int i = 0; i < texels.size(); ++i) {
        // With a width of 2, texel 3 goes to row 1, column 1, which starts 4 bytes into that row.
        uchar *texel = image.scanLine(i / width) + (i % width) * 4;
        for (int c = 0; c < 4; ++c)
            texel[c] = static_cast<uchar>(texels.at(i).at(c));
    }
    return image;
}

// Right only for Format_RGBA8888, which keeps red, green, blue and alpha in this byte order on any
// machine.
Texel texelAt(const QImage &image, int x, int y)
{
    const uchar *texel = image.constScanLine(y) + x * 4;
    return {texel[0], texel[1], texel[2], texel[3]};
}

// Four texels whose sums lie halfway between multiples of 4: the average
// (69.5, 74.5, 79.5, 84.5) rounds up.
const QVector<Texel> twoByTwo{
    {0, 0, 0, 0}, {255, 255, 255, 255}, {10, 20, 30, 40}, {13, 23, 33, 43}};
// Red sums to 0 + 255 + 10 + 13 = 278, a quarter of which is 69.5; cutting off the fraction would
// give 69.
const Texel twoByTwoAverage{70, 75, 80, 85};

// Reads from the texture bound to GL_TEXTURE_2D, so the caller binds it first. GL writes the
// entire level whatever the buffer holds, so size must be that level's real size.
QVector<uchar> readLevel(int level, QSize size)
{
    QVector<uchar> bytes(size.width() * size.height() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    // Back to GL's default, since the setting belongs to the context and would affect later reads.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return bytes;
}

} // namespace

class TextureUploadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chainHalvesDownToOneTexel_data();
    void chainHalvesDownToOneTexel();
    void levelsAverageBlocks_data();
    void levelsAverageBlocks();
    void levelZeroIsTheImageInRgba();
    void textureHoldsEveryLevel();
    void nullImageLeavesNoStorage();

private:
    FontGlFixture gl;
};

void TextureUploadTest::initTestCase()
{
    QVERIFY(gl.makeCurrent());
}

// Each side is halved and rounded down but never falls below 1, and the chain ends when both are
// 1. So 5 by 3 gives 2 by 1, and a single column goes on halving its height alone.
void TextureUploadTest::chainHalvesDownToOneTexel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Sizes>("levels");

    QTest::newRow("atlas") << QSize(512, 512)
                           << Sizes{{512, 512}, {256, 256}, {128, 128}, {64, 64}, {32, 32},
                                    {16, 16},   {8, 8},     {4, 4},     {2, 2},   {1, 1}};
    QTest::newRow("one texel") << QSize(1, 1) << Sizes{{1, 1}};
    QTest::newRow("odd sides round down") << QSize(5, 3) << Sizes{{5, 3}, {2, 1}, {1, 1}};
    QTest::newRow("one column") << QSize(1, 8) << Sizes{{1, 8}, {1, 4}, {1, 2}, {1, 1}};
    QTest::newRow("wide") << QSize(6, 2) << Sizes{{6, 2}, {3, 1}, {1, 1}};
}

void TextureUploadTest::chainHalvesDownToOneTexel()
{
    QFETCH(QSize, size);
    QFETCH(Sizes, levels);

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    Sizes chain;
    for (const QImage &level : TextureUpload::mipmapChain(image))
        chain << level.size();
    QCOMPARE(chain, levels);
}

void TextureUploadTest::levelsAverageBlocks_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<Texel>("levelOne");

    QTest::newRow("2 x 2, rounded to nearest") << rgbaImage(2, 2, twoByTwo) << twoByTwoAverage;
    // An odd third texel falls outside every block of the smaller level.
    QTest::newRow("3 x 1, last texel unused")
        << rgbaImage(3, 1, {{100, 0, 0, 255}, {200, 0, 0, 255}, {50, 50, 50, 50}})
        << Texel{150, 0, 0, 255};
    // The image has no second column, so each texel counts twice in the block: (0 + 0 + 255 + 255)
    // / 4 = 127.5, which rounds to 128.
    QTest::newRow("1 x 2, column repeats its edge")
        << rgbaImage(1, 2, {{0, 0, 0, 0}, {255, 255, 255, 255}}) << Texel{128, 128, 128, 128};
}

void TextureUploadTest::levelsAverageBlocks()
{
    QFETCH(QImage, image);
    QFETCH(Texel, levelOne);

    const QVector<QImage> chain = TextureUpload::mipmapChain(image);
    // The images are chosen so that level one is a single texel and ends the chain, which leaves
    // one value to compare.
    QCOMPARE(chain.size(), 2);
    QCOMPARE(texelAt(chain.at(1), 0, 0), levelOne);
}

void TextureUploadTest::levelZeroIsTheImageInRgba()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    // Three different channel values away from the first column would show swapped channels as
    // well as misplaced texels.
    image.setPixel(3, 0, qRgb(200, 100, 50));

    const QImage levelZero = TextureUpload::mipmapChain(image).constFirst();
    QCOMPARE(levelZero.format(), QImage::Format_RGBA8888);
    // Format_RGB32 has no alpha of its own, so the conversion has to fill in 255.
    QCOMPARE(texelAt(levelZero, 0, 0), (Texel{1, 2, 3, 255}));
    QCOMPARE(texelAt(levelZero, 3, 0), (Texel{200, 100, 50, 255}));
}

void TextureUploadTest::textureHoldsEveryLevel()
{
    QOpenGLTexture texture(QOpenGLTexture::Target2D);
    TextureUpload::setImage(texture, rgbaImage(2, 2, twoByTwo));
    QCOMPARE(texture.mipLevels(), 2);

    // readLevel reads whichever texture is bound.
    texture.bind();
    // Flattened in the order GL returns the level: 16 bytes here, and 4 for level one.
    QVector<uchar> expectedLevelZero;
    for (const Texel &texel : twoByTwo)
        for (int channel : texel)
            expectedLevelZero << uchar(channel);
    QCOMPARE(readLevel(0, QSize(2, 2)), expectedLevelZero);
    QVector<uchar> expectedLevelOne;
    for (int channel : twoByTwoAverage)
        expectedLevelOne << uchar(channel);
    QCOMPARE(readLevel(1, QSize(1, 1)), expectedLevelOne);
}

void TextureUploadTest::nullImageLeavesNoStorage()
{
    QOpenGLTexture texture(QOpenGLTexture::Target2D);
    // Creates the GL object itself, so that what is tested is the lack of storage and not of a
    // texture.
    texture.create();
    // Makes the warning part of the test, which fails if it does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QOpenGLTexture::setData.*null image"));
    TextureUpload::setImage(texture, QImage());
    QVERIFY(!texture.isStorageAllocated());
}

QTEST_MAIN(TextureUploadTest)
#include "tst_textureupload.moc"
