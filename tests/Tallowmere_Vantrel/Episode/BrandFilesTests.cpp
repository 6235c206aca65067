// Logos and intro/outro files copied into the Brand folder: PNG and JPEG as
// they are, SVG, the first page of a PDF and other images drawn 1024 wide.

#include "Episode/BrandBumpers.h"
#include "Episode/BrandFiles.h"

#include "../EpisodeFixtures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libheif/heif.h>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// copies lists the files in the Brand subfolder of support, sorted by name, which is how the tests
// count what an import wrote.
struct BrandPlace {
    test::TemporaryFolder folder;
    QString support = qpath(folder / "support");
    QString file(const std::string& name) const { return qpath(folder / name); }
    QStringList copies() const {
        return QDir(support + "/Brand").entryList(QDir::Files, QDir::Name);
    }
};

void writePicture(const QString& path, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // ASSERT inside a void helper only leaves the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(image.save(path, format));
}

// The part of a copy's name after its tag, checking the tag on the way.
QString nameAfterTag(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A tag is six upper-case hexadecimal digits and a dash, seven characters in all, so mid(7)
    // keeps the rest of the name.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{6}-").match(name).hasMatch()) << name.toStdString();
    return name.mid(7);
}

// A HEIC photo of one colour, encoded by libheif's HEVC encoder.
bool writeHeic(const QString& path, int width, int height) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // Each libheif call's error code is compared in one && chain, so the first failure skips the
    // rest. The plane holds interleaved RGB at 8 bits per channel.
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
              heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
                  heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Each pixel is three bytes, and rows are stride bytes apart. Stride can be more
                // than width × 3, so rows are found by stride, not by width.
                pixels[y * stride + x * 3] = 255;
                pixels[y * stride + x * 3 + 1] = 0;
                pixels[y * stride + x * 3 + 2] = 0;
            }
        heif_encoder_set_lossy_quality(encoder, 90);
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
             heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    // Whatever was allocated is released whether or not encoding succeeded. Both handles start as
    // null so these checks can tell.
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

} // namespace

TEST(BrandFiles, PngAndJpegAreCopiedAsTheyAre) {
    BrandPlace place;
    test::writeFile(place.folder / "Logo.PNG", "png bytes");
    test::writeFile(place.folder / "photo.jpeg", "jpeg bytes");
    // The sources hold text, not real pictures, so passing shows that PNG and JPEG files, in
    // either letter case, are copied without being decoded.
    const auto png = BrandFiles::importBrandImage(place.file("Logo.PNG"), place.support);
    const auto jpeg = BrandFiles::importBrandImage(place.file("photo.jpeg"), place.support);
    ASSERT_TRUE(png.path && jpeg.path);
    EXPECT_EQ(nameAfterTag(*png.path), "Logo.PNG");
    EXPECT_EQ(nameAfterTag(*jpeg.path), "photo.jpeg");
    EXPECT_EQ(test::readFile(png.path->toStdString()), "png bytes");
    EXPECT_EQ(test::readFile(jpeg.path->toStdString()), "jpeg bytes");
    EXPECT_TRUE(png.problem.isEmpty());
}

TEST(BrandFiles, OtherImagesAreDrawn1024PixelsWide) {
    BrandPlace place;
    test::writeFile(place.folder / "logo.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="250">)"
                    R"(<rect width="500" height="250" fill="#00ff00"/></svg>)");
    writePicture(place.file("tiny.bmp"), {3, 2}, "BMP");
    writePicture(place.file("scan.tiff"), {40, 10}, "TIFF");
    writePicture(place.file("noextension"), {10, 10}, "BMP");
    {
        QPdfWriter pdf(place.file("card.pdf"));
        // Margins are set to zero so the blue fill covers the whole 200 × 100 page.
        pdf.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        pdf.setPageMargins({});
        QPainter painter(&pdf);
        painter.fillRect(QRect(0, 0, pdf.width(), pdf.height()), Qt::blue);
    }
    // The 64 × 32 HEIC is 2:1, so it too is expected at 1024 × 512.
    ASSERT_TRUE(writeHeic(place.file("photo.HEIC"), 64, 32));
    // Each expected height keeps the source's shape at 1024 wide. 3 × 2 gives 1024 · 2 / 3 =
    // 682.67, rounded to 683. 40 × 10 gives 256. A 500 × 250 SVG and a 200 × 100-point PDF page
    // give 512. The file without an extension is still read as a picture.
    struct Case {
        const char* file;
        QString name;
        QSize size;
        QColor centre;
    } cases[] = {
        {"logo.svg", "logo.png", {1024, 512}, QColor(0, 255, 0)},
        {"tiny.bmp", "tiny.png", {1024, 683}, Qt::red}, // 682.67 rounded
        {"scan.tiff", "scan.png", {1024, 256}, Qt::red},
        {"noextension", "noextension.png", {1024, 1024}, Qt::red},
        {"card.pdf", "card.png", {1024, 512}, Qt::blue}, // the first page
        {"photo.HEIC", "photo.png", {1024, 512}, Qt::red},
    };
    for (const Case& c : cases) {
        const auto imported = BrandFiles::importBrandImage(place.file(c.file), place.support);
        ASSERT_TRUE(imported.path) << c.file << " " << imported.problem.toStdString();
        EXPECT_EQ(nameAfterTag(*imported.path), c.name);
        const QImage written(*imported.path, "PNG");
        EXPECT_EQ(written.size(), c.size) << c.file;
        // Lossy HEVC: near the colour, not exactly it.
        const QColor centre = written.pixelColor(512, c.size.height() / 2);
        // The colour is sampled in the middle of the picture, at x = 512, and may differ by up to
        // 24 summed over the three channels.
        EXPECT_LE(std::abs(centre.red() - c.centre.red()) + std::abs(centre.green() - c.centre.green()) +
                      std::abs(centre.blue() - c.centre.blue()),
                  24)
            << c.file << " " << centre.name().toStdString();
    }
}

TEST(BrandFiles, AnImageTooTallOrUnreadableIsRefusedAndNothingIsWritten) {
    BrandPlace place;
    writePicture(place.file("sliver.bmp"), {1, 20}, "BMP"); // 20,480 high at 1024 wide
    test::writeFile(place.folder / "tall.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="100000"/>)");
    test::writeFile(place.folder / "broken.svg", "<svg");
    test::writeFile(place.folder / "notes.txt", "not a picture");

    // Both tall images fail on height. 1 × 20 scales to 20480 and 1 × 100000 to far more, against
    // the 16 × 1024 = 16384 allowed.
    for (const char* name : {"sliver.bmp", "tall.svg"}) {
        const auto refused = BrandFiles::importBrandImage(place.file(name), place.support);
        EXPECT_FALSE(refused.path) << name;
        EXPECT_TRUE(refused.problem.startsWith("This image is too tall for a logo")) << refused.problem.toStdString();
    }
    // Exactly 16 × 1024 high is still fine.
    writePicture(place.file("banner.bmp"), {1, 16}, "BMP");
    EXPECT_TRUE(BrandFiles::importBrandImage(place.file("banner.bmp"), place.support).path);

    // An unreadable SVG, a text file and a missing file are each refused with some problem text;
    // its wording isn't fixed here.
    for (const char* name : {"broken.svg", "notes.txt", "missing.gif"}) {
        const auto refused = BrandFiles::importBrandImage(place.file(name), place.support);
        EXPECT_FALSE(refused.path) << name;
        EXPECT_FALSE(refused.problem.isEmpty()) << name;
    }
    // Counting the copies shows that refused imports leave no file behind in Brand.
    EXPECT_EQ(place.copies().size(), 1); // the banner only
}

// importBrandFile copies without decoding and gives each call a fresh tag. Importing the same
// video twice therefore leaves two distinct copies with the same contents. A missing source yields
// no path and no file.
TEST(BrandFiles, VideosAreCopiedUnderAFreshTagEachTime) {
    BrandPlace place;
    test::writeFile(place.folder / "intro.mov", "movie");
    const auto first = BrandFiles::importBrandFile(place.file("intro.mov"), place.support);
    const auto second = BrandFiles::importBrandFile(place.file("intro.mov"), place.support);
    ASSERT_TRUE(first.path && second.path);
    EXPECT_NE(*first.path, *second.path);
    EXPECT_EQ(nameAfterTag(*first.path), "intro.mov");
    EXPECT_EQ(test::readFile(second.path->toStdString()), "movie");
    EXPECT_FALSE(BrandFiles::importBrandFile(place.file("gone.mov"), place.support).path);
    EXPECT_EQ(place.copies().size(), 2);
}

// Which intro paths the editor plays, and what the panel says of those it passes over.
TEST(BrandBumpers, OnlyFilesThereInsideTheEpisodeOrBrandFolderPlay) {
    namespace fs = std::filesystem;
    test::TemporaryFolder place;
    const fs::path episode = place / "Talk";
    const fs::path brand = place / "support" / "Brand";
    // The episode, Brand and Elsewhere folders each get a real file; Elsewhere lies outside both
    // folders that may play.
    for (const fs::path& file : {episode / "intro.mp4", brand / "A1B2C3-intro.mp4", place / "Elsewhere" / "intro.mp4"}) {
        fs::create_directories(file.parent_path());
        test::writeFile(file, "video");
    }
    // The link sits inside Brand but points to Elsewhere. Its row expects refusal, so playable
    // judges where a link leads, not where it sits.
    fs::create_symlink(place / "Elsewhere" / "intro.mp4", brand / "link.mp4");
    const QString outside = "The intro lies outside this episode's folder and Vantrel's Brand folder, so clips play and "
                            "render without it. Remove it, then add it again to use a copy.";
    const QString gone = "The intro's file is gone, so clips play and render without it. Remove it, then add an intro "
                         "again.";
    // An unset path and an empty path neither play nor earn a note. A relative path is read
    // against the episode folder. A path that climbs out through ".." is refused like any outside
    // path. A file that is gone gets its own note.
    const struct {
        const char* name;
        std::optional<std::string> path;
        bool plays;
        QString note;
    } rows[] = {
        {"none set", std::nullopt, false, ""},
        {"empty", "", false, ""},
        {"in the episode", (episode / "intro.mp4").string(), true, ""},
        {"relative to the episode", "intro.mp4", true, ""},
        {"in the Brand folder", (brand / "A1B2C3-intro.mp4").string(), true, ""},
        {"elsewhere", (place / "Elsewhere" / "intro.mp4").string(), false, outside},
        {"climbing out", (episode / ".." / "Elsewhere" / "intro.mp4").string(), false, outside},
        {"a link in the Brand folder to elsewhere", (brand / "link.mp4").string(), false, outside},
        {"gone", (brand / "gone.mp4").string(), false, gone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BrandBumpers::playable(row.path, episode, brand).has_value(), row.plays);
        // passedOver is given the word "intro" and returns an empty string whenever nothing needs
        // saying, which includes every playable path.
        EXPECT_EQ(BrandBumpers::passedOver("intro", row.path, episode, brand).toStdString(), row.note.toStdString());
    }
}
