// Episode covers: which picture is chosen, the cached video stills, and the
// item that loads them off the interface thread.

#include "EpisodeFixtures.h"

#include "Library/CoverChoice.h"
#include "Library/CoverImage.h"
#include "Library/CoverStills.h"
#include "Overlay/ThumbnailDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::qpath;
using vantrel::test::writeJson;

namespace {

void writeImage(const std::filesystem::path& path, QColor color, const char* format = "PNG") {
    std::filesystem::create_directories(path.parent_path());
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(qpath(path), format));
}

void writeCandidates(const std::filesystem::path& folder, const std::vector<std::pair<double, std::string>>& list) {
    std::vector<ThumbnailCandidate> candidates;
    for (const auto& [score, file] : list) candidates.push_back({1.0, score, std::nullopt, file});
    VantrelJSON::write(candidates, folder / "thumbnail" / "candidates.json");
}

// An episode folder whose source is a copy of a generated video of `duration` seconds.
std::filesystem::path coverEpisode(const test::TemporaryFolder& root, const std::string& name, double duration = 3.0) {
    const auto folder = root / name;
    auto record = test::projectRecord(name, {});
    record["source"]["duration"] = duration;
    writeJson(folder / "project.json", record);
    std::filesystem::copy_file(test::media("video-30.mp4"), folder / "source.mp4");
    return folder;
}

struct StillFolder {
    test::TemporaryFolder folder;
    StillFolder() { setCoverStillFolder(qpath(folder / "covers")); }
    ~StillFolder() {
        CoverImage::waitForLoads();
        setCoverStillFolder({});
    }
};

} // namespace

TEST(CoverChoice, FirstWorkingChoiceWins) {
    test::TemporaryFolder root;
    using K = CoverChoice::Kind;

    const auto thumb = coverEpisode(root, "Thumbnail");
    writeImage(thumb / "thumbnail" / "thumbnail.png", Qt::red);
    writeImage(thumb / "thumbnail" / "a.jpg", Qt::green, "JPG");
    writeCandidates(thumb, {{0.9, "a.jpg"}});
    EXPECT_EQ(chooseCover(qpath(thumb)).kind, K::thumbnail);

    // A thumbnail.png that is no image falls through; of equal best scores the first listed.
    const auto tied = coverEpisode(root, "Tied");
    test::writeFile(tied / "thumbnail" / "thumbnail.png", "not a picture");
    writeImage(tied / "thumbnail" / "low.jpg", Qt::blue, "JPG");
    writeImage(tied / "thumbnail" / "first.jpg", Qt::green, "JPG");
    writeImage(tied / "thumbnail" / "second.jpg", Qt::yellow, "JPG");
    writeCandidates(tied, {{0.2, "low.jpg"}, {0.8, "first.jpg"}, {0.8, "second.jpg"}});
    const CoverChoice chosen = chooseCover(qpath(tied));
    EXPECT_EQ(chosen.kind, K::candidate);
    EXPECT_EQ(QFileInfo(chosen.file).fileName(), "first.jpg");
    EXPECT_FALSE(chosen.image.isNull());

    // The best candidate's image is missing: the video still, not the second best.
    const auto missing = coverEpisode(root, "Missing", 1000);
    writeImage(missing / "thumbnail" / "second.jpg", Qt::yellow, "JPG");
    writeCandidates(missing, {{0.9, "gone.jpg"}, {0.5, "second.jpg"}});
    const CoverChoice still = chooseCover(qpath(missing));
    EXPECT_EQ(still.kind, K::still);
    EXPECT_EQ(still.file, qpath(missing / "source.mp4"));
    EXPECT_EQ(still.stillTime, 60.0);

    // Unreadable candidates.json counts as none.
    const auto broken = coverEpisode(root, "Broken", 30);
    test::writeFile(broken / "thumbnail" / "candidates.json", "[{");
    EXPECT_EQ(chooseCover(qpath(broken)), (CoverChoice{K::still, qpath(broken / "source.mp4"), 4.5, {}}));

    // No thumbnail and no readable project.json: the plain fill.
    const auto bare = root / "Bare";
    writeImage(bare / "thumbnail" / "a.jpg", Qt::green, "JPG");
    writeCandidates(bare, {{0.9, "a.jpg"}});
    test::writeFile(bare / "project.json", "{ broken");
    EXPECT_EQ(chooseCover(qpath(bare)).kind, K::plain);
    EXPECT_EQ(chooseCover(qpath(root / "Nowhere")).kind, K::plain);
}

TEST(CoverChoice, NamesFromDocumentsStayInsideTheFolder) {
    test::TemporaryFolder root;
    // A picture outside the episode that a hostile candidates.json points at.
    writeImage(root / "secret.png", Qt::red);
    const auto folder = coverEpisode(root, "Hostile");
    writeCandidates(folder, {{0.9, "../../secret.png"}});
    const CoverChoice choice = chooseCover(qpath(folder));
    EXPECT_EQ(choice.kind, CoverChoice::Kind::still);
    EXPECT_TRUE(choice.image.isNull());

    auto record = test::projectRecord("Escaping", {});
    record["source"]["file"] = "../secret.png";
    writeJson(root / "Escaping" / "project.json", record);
    EXPECT_EQ(chooseCover(qpath(root / "Escaping")).kind, CoverChoice::Kind::plain);
}

TEST(CoverChoice, StillTimeIsFifteenPercentAtMostAMinute) {
    EXPECT_DOUBLE_EQ(coverStillTime(30), 4.5);
    EXPECT_DOUBLE_EQ(coverStillTime(1000), 60);
    EXPECT_DOUBLE_EQ(coverStillTime(0), 0);
}

TEST(CoverStills, GrabbedOnceThenReadFromTheCache) {
    StillFolder stills;
    test::TemporaryFolder root;
    const auto folder = coverEpisode(root, "Still");
    const QString source = qpath(folder / "source.mp4");

    const QImage first = coverStill(source, 0.45);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(640, 360));
    const QString cached = coverStillFile(source, 0.45);
    ASSERT_TRUE(QFileInfo::exists(cached));
    EXPECT_TRUE(cached.startsWith(qpath(stills.folder / "covers")));
    // Nothing half-written is left beside the cache entry.
    EXPECT_EQ(QDir(qpath(stills.folder / "covers")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);

    // A second ask reads the cached file: replace it to see that it is used.
    QImage marker(8, 8, QImage::Format_RGB32);
    marker.fill(Qt::red);
    ASSERT_TRUE(marker.save(cached, "JPG"));
    EXPECT_EQ(coverStill(source, 0.45).size(), QSize(8, 8));
    // Another time or a changed video is another entry.
    EXPECT_NE(coverStillFile(source, 1.0), cached);

    EXPECT_TRUE(coverStill(qpath(test::media("not-media.mp4")), 0).isNull());
    EXPECT_TRUE(coverStill(qpath(folder / "missing.mp4"), 0).isNull());
    EXPECT_TRUE(coverStillFile(qpath(folder / "missing.mp4"), 0).isEmpty());
}

TEST(CoverDecoding, PicturesAreDecodedNoLargerThanTheyAreDrawn) {
    const std::vector<std::tuple<QSize, QSize, QSize>> cases{
        {{1920, 1080}, {320, 180}, {320, 180}},   // same shape: exactly the drawn size
        {{1920, 1080}, {180, 180}, {320, 180}},   // square cell: the height decides, the sides are cropped
        {{1080, 1920}, {320, 180}, {320, 569}},   // portrait in a wide cell: the width decides
        {{200, 100}, {640, 360}, {200, 100}},     // never enlarged
        {{1920, 1080}, {}, {1920, 1080}},         // size not known yet: full size
        {{}, {320, 180}, {}},
    };
    for (const auto& [image, drawn, expected] : cases)
        EXPECT_EQ(coverDecodeSize(image, drawn), expected)
            << image.width() << "x" << image.height() << " in " << drawn.width() << "x" << drawn.height();

    test::TemporaryFolder folder;
    QImage big(1600, 900, QImage::Format_RGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(qpath(folder / "big.jpg")));
    EXPECT_EQ(readCoverImage(qpath(folder / "big.jpg"), {320, 180}).size(), QSize(320, 180));
    EXPECT_EQ(readCoverImage(qpath(folder / "big.jpg"), {}).size(), QSize(1600, 900));
}

TEST(CoverImageItem, LoadsOffThreadAndPaintsScaledToFill) {
    StillFolder stills;
    test::TemporaryFolder root;
    const auto thumb = root / "Thumb";
    std::filesystem::create_directories(thumb / "thumbnail");
    // Left half red, right half blue: filling a square shows the middle.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(qpath(thumb / "thumbnail" / "thumbnail.png")));
    const auto video = coverEpisode(root, "Video");

    struct Case {
        std::filesystem::path folder;
        QString kind;
    };
    for (const Case& c : std::vector<Case>{{thumb, "thumbnail"}, {video, "still"}, {root / "None", "plain"}}) {
        SCOPED_TRACE(c.kind.toStdString());
        CoverImage item;
        item.setFolder(qpath(c.folder));
        EXPECT_EQ(item.kind(), "loading");
        ASSERT_TRUE(QTest::qWaitFor([&] { return item.kind() != "loading"; }, 5000));
        EXPECT_EQ(item.kind(), c.kind);
        EXPECT_EQ(item.hasImage(), c.kind != "plain");
    }

    CoverImage item;
    item.setSize(QSizeF(40, 40));
    item.setFolder(qpath(thumb));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.hasImage(); }, 5000));
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    item.paint(&painter);
    painter.end();
    // The middle 100 x 100 of the picture: red left, blue right, nothing cut off at the sides.
    EXPECT_EQ(canvas.pixelColor(5, 20), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(35, 20), QColor(Qt::blue));

    // A plain cover paints its fill inside the rounded shape.
    CoverImage plain;
    plain.setSize(QSizeF(40, 40));
    plain.setRadius(12);
    plain.setFolder(qpath(root / "None"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.kind() == "plain"; }, 5000));
    canvas.fill(Qt::transparent);
    QPainter again(&canvas);
    plain.paint(&again);
    again.end();
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(0x24, 0x24, 0x2B));
    EXPECT_EQ(canvas.pixelColor(0, 0).alpha(), 0); // the corner is rounded away
}
