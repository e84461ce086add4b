#include "trailers/playersize.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using trailers::TwipsSize;

TEST(PlayerSizeTest, SavedSizeIsTheFirstTwoNumbersOrNone) {
    const struct {
        const char* saved;
        std::optional<TwipsSize> size;
    } cases[] = {
        {"6255;7740;0;0", TwipsSize{6255, 7740}},  // as Set As Default stores it
        {"5985;5145", TwipsSize{5985, 5145}},      // as the main window shows it
        {" 5000 ; 6000 ;0;0", TwipsSize{5000, 6000}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"6255", std::nullopt},
        {";7740;0;0", std::nullopt},
        {"tall;wide;0;0", std::nullopt},
        {"6255;wide", std::nullopt},
        {"62x5;7740", std::nullopt},
        {"6255.5;7740", std::nullopt},
        {"0;7740;0;0", std::nullopt},
        {"6255;-7740", std::nullopt},
        {"99999999999;7740", std::nullopt},  // beyond any number of twips
    };
    for (const auto& [saved, size] : cases)
        EXPECT_EQ(trailers::SavedPlayerSize(QString::fromLatin1(saved)), size) << saved;
}

TEST(PlayerSizeTest, SiteSizeGoesByTheDocumentsAddress) {
    // Four sites on one machine, told apart by their ports.
    const TrailerSites sites{{QStringLiteral("http://127.0.0.1:7001")},
                             {QStringLiteral("http://127.0.0.1:7002")},
                             {QStringLiteral("http://127.0.0.1:7003")},
                             {QStringLiteral("http://127.0.0.1:7004")}};
    const struct {
        const char* address;
        std::optional<TwipsSize> size;
    } cases[] = {
        {"http://127.0.0.1:7003/player/player.aspx?custid=102&clipid=1", TwipsSize{6255, 7740}},
        {"http://127.0.0.1:7002/trailer-preview.asp?PublishedID=5", TwipsSize{5985, 5145}},
        {"http://127.0.0.1:7004/trailers/bb.asx", TwipsSize{5910, 5280}},
        // The index's own players are sized from their player element.
        {"http://127.0.0.1:7001/video/trailers/me123player?bitrate=", std::nullopt},
        {"http://127.0.0.1:7005/elsewhere", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, size] : cases)
        EXPECT_EQ(trailers::SitePlayerSize(QString::fromLatin1(address), sites), size) << address;
}

TEST(PlayerSizeTest, SiteSizeKnowsTheSitesByDomainInAnyCaseAndNeverABlankOne) {
    const TrailerSites sites{{QStringLiteral("https://www.imdb.com")},
                             {QStringLiteral("https://www.videodetective.com")},
                             {QStringLiteral("https://www.totaleclips.com")},
                             {QString()}};
    EXPECT_EQ(trailers::SitePlayerSize(
                  QStringLiteral("http://TotalEClips.com/player/player.aspx?clipid=7"), sites),
              (TwipsSize{6255, 7740}));
    EXPECT_EQ(trailers::SitePlayerSize(
                  QStringLiteral("https://www.videodetective.com/trailer-preview.asp"), sites),
              (TwipsSize{5985, 5145}));
    // A further host left blank would otherwise take every other page.
    EXPECT_EQ(trailers::SitePlayerSize(QStringLiteral("https://example.org/trailer"), sites),
              std::nullopt);
}

TEST(PlayerSizeTest, PlayerElementByIdAndShape) {
    const struct {
        const char* id;
        QSize pixels;
        bool player;
    } cases[] = {
        {"player", {480, 270}, true},
        {"PLAYER", {480, 270}, true},
        {"Video-Player-Container", {640, 360}, true},
        {"player2", {480, 270}, false},
        {"video-player", {480, 270}, false},
        {"", {480, 270}, false},
        {"player", {0, 270}, false},    // not rendered
        {"player", {809, 270}, true},   // just under three times as wide as high
        {"player", {810, 270}, false},  // a banner
        {"player", {480, 0}, false},
    };
    for (const auto& [id, pixels, player] : cases)
        EXPECT_EQ(trailers::IsPlayerElement(QString::fromLatin1(id), pixels), player)
            << id << " " << pixels.width() << "x" << pixels.height();
}

TEST(PlayerSizeTest, WindowAroundAnElementAndTheTextsSetAsDefaultWrites) {
    // 96 dots per inch: 15 twips a pixel.
    EXPECT_EQ(trailers::PlayerElementWindowSize({480, 270}, 15.0, 15.0), (TwipsSize{5450, 8000}));
    // Each direction its own resolution, rounded to whole twips.
    EXPECT_EQ(trailers::PlayerElementWindowSize({480, 270}, 1440.0 / 144, 1440.0 / 120),
              (TwipsSize{4640, 5600}));
    EXPECT_EQ(trailers::PlayerElementWindowSize({3, 3}, 1440.0 / 110, 1440.0 / 110),
              (TwipsSize{1439, 839}));

    EXPECT_EQ(trailers::TrailerHWText({5450, 8000}), QStringLiteral("5450;8000;0;0"));
    EXPECT_EQ(trailers::ShownTrailerHWText({5450, 8000}), QStringLiteral("5450;8000"));
    // What Set As Default writes reads back as the same size.
    EXPECT_EQ(trailers::SavedPlayerSize(trailers::TrailerHWText({5450, 8000})),
              (TwipsSize{5450, 8000}));
}

}  // namespace
