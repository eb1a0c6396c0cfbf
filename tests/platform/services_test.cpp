// Advert stand-in, external links and the movie stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/MoviePlayer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiInput.h"
#include "support/TestScene.h"

namespace sky {
namespace {

// Every link attempt lands here instead of starting a browser.
struct LaunchLog {
    std::vector<std::vector<std::string>> launches;
    LaunchLog() {
        // The launcher holds this object's address, so a LaunchLog must stay where it was built.
        // Returning true tells open() that something was started.
        ExternalLink::setLauncher([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            return true;
        });
    }
    // Taking the launcher out here keeps a later open() from writing to a log that is gone.
    ~LaunchLog() { ExternalLink::setLauncher(nullptr); }
};

// Links are parsed (scheme, host, port, percent-encoding), not screened for characters.
TEST(ExternalLink, RefusesWhatIsNotAWellFormedWebLinkAndStartsNothing) {
    // The log has to be in place before the first open(), so that a link wrongly accepted is
    // recorded and starts no browser.
    LaunchLog log;
    struct Case {
        std::string url;
        const char* why;
    } refused[] = {
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"ftp://example.com/x", "only http and https"},
        {"mailto:someone@example.com", "only http and https"},
        {"--help", "no scheme"},
        {"", "empty"},
        {"http:example.com", "no host"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"https://user@example.com/", "user name"},
        {"https://bank.example@evil.example/", "user name"},
        {"https://-example.com/", "host is malformed"},
        {"https://example-.com/", "host is malformed"},
        {"https://example..com/", "host is malformed"},
        {"https://exa_mple.com/", "host is malformed"},
        {"https://[::1/", "host is malformed"},
        {"https://" + std::string(64, 'a') + ".com/", "host is malformed"},
        {"https://example.com:99999/", "outside 1 to 65535"},
        {"https://example.com:0/", "outside 1 to 65535"},
        {"https://example.com:/", "port is malformed"},
        {"https://example.com:80a/", "port is malformed"},
        {"https://example.com/%zz", "'%' without two hex digits"},
        {"https://example.com/a%4", "'%' without two hex digits"},
        {"http://exa mple.com", "host is malformed"},
        {"https://example.com/a;rm -rf ~", "whitespace"},
        {"https://example.com/\nsecond", "whitespace"},
        {"https://example.com/caf\xc3\xa9", "non-ASCII"},
        {"https://example.com/`id`", "'`'"},
        {"https://example.com/a|b", "'|'"},
        {"https://example.com/\"quoted\"", "'\"'"},
        {"https://example.com/a\\b", "'\\'"},
        {"https://example.com/<x>", "'<'"},
        {"https://example.com/?q={x}", "'{'"},
        {"https://example.com/" + std::string(2048, 'a'), "longer than 2048"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ExternalLink::open(c.url)) << c.url;
        EXPECT_NE(ExternalLink::whyRefused(c.url).find(c.why), std::string::npos)
            << c.url << ": " << ExternalLink::whyRefused(c.url);
    }
    EXPECT_TRUE(log.launches.empty());
}

TEST(ExternalLink, OpensWellFormedLinksAsOneArgumentWithoutAShell) {
    LaunchLog log;
    // These sit on the accepted side of the same rules: an upper-case scheme, the highest port
    // 65535, well-formed percent escapes, a bracketed IPv6 host, and punctuation that a shell
    // would act on.
    const std::vector<std::string> accepted = {
        "https://skyline.example/rate?id=com.skyline.game",
        "HTTP://skyline.example:8080/games#top",
        "https://example.com/?a=1&b=2",
        "https://example.com:65535/a%20b/c%2Fd?x=%41",
        "https://[::1]:8080/local",
        "https://192.168.0.1/",
        "https://example.com/it's/$(reboot);x=1!*",
    };
    for (const std::string& url : accepted) EXPECT_TRUE(ExternalLink::open(url)) << ExternalLink::whyRefused(url);
    // This is an ASSERT because the next lines index into launches.
    ASSERT_EQ(log.launches.size(), accepted.size());
    EXPECT_EQ(log.launches[0], (std::vector<std::string>{"xdg-open", "https://skyline.example/rate?id=com.skyline.game"}));
    // The whole argument list is compared, so a link split at ';' or quoted on the way would fail.
    EXPECT_EQ(log.launches.back(), (std::vector<std::string>{"xdg-open", accepted.back()}))
        << "handed over as it is, in one argument: no shell reads it";
}

TEST(ExternalLink, TheTraceSaysWhetherAnythingWasStarted) {
    skytest::loadScene([](Scene&) {});
    engine().trace.openInMemory();
    for (const bool starts : {true, false}) {
        // What the launcher returns is passed on twice: as the result of open() and as "opened" in
        // the trace. A well-formed link can therefore still give false.
        ExternalLink::setLauncher([starts](const std::vector<std::string>&) { return starts; });
        EXPECT_EQ(ExternalLink::open("https://skyline.example/"), starts);
    }
    ExternalLink::setLauncher(nullptr);
    // This refers to the trace's own lines, so they are read before close().
    const auto& lines = engine().trace.memoryLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("url":"https://skyline.example/","opened":true)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("opened":false)"), std::string::npos) << lines[1];
    engine().trace.close();
}

// Each test gets a new service, so no advert or consent carries over. Tests call through
// AdService::current(), as game code would, and use the service pointer for what LocalAdService
// adds, such as closing a card or watching it to the end.
class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenMetrics::reset();
        skytest::loadScene([](Scene&) {});
        service = std::make_shared<LocalAdService>();
        AdService::setCurrent(service);
        // The handler holds the fixture's address. It is registered on the service made just
        // above, which is replaced as the current one in TearDown.
        AdService::current().subscribeRewardedCompleted([this] { ++completions; });
        // The trace opens last, so loading the scene and setting up the service leave no lines in
        // it.
        engine().trace.openInMemory();
    }
    void TearDown() override {
        engine().trace.close();
        AdService::setCurrent(nullptr);
    }
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        // The text before "call" is cut off, so tests need not know which fields lead a line: one
        // ending in "type":"ad","call":"rateUs"} becomes "call":"rateUs"}. An advert line without
        // "call" would make substr() throw.
        for (const auto& l : engine().trace.memoryLines())
            if (l.find(R"("type":"ad")") != std::string::npos) out.push_back(l.substr(l.find(R"("call")")));
        return out;
    }
    std::shared_ptr<LocalAdService> service;
    int completions = 0;
};

TEST_F(AdServiceTest, RewardedVideoClosedEarlySendsNoCompletion) {
    AdService::current().showRewardedVideo(2);
    ASSERT_TRUE(service->showingRewardedVideo());
    Entity* close = engine().scene()->findAny("AdCard/AdClose");
    ASSERT_NE(close, nullptr);

    EXPECT_FALSE(service->closeCurrentAd()) << "the close button is not usable at once";
    clock().setTimeScale(0);   // the revive offer freezes play; the card runs on real time
    // The close button becomes usable after three seconds, so 3.1 is just past the wait.
    skytest::runSeconds(3.1);
    EXPECT_TRUE(close->getComponent<UiButton>()->interactable());
    EXPECT_TRUE(service->closeCurrentAd());
    EXPECT_FALSE(service->showingAd());
    // Ten more seconds would have been enough to finish the video, so a timer left running after
    // the close would show up as a completion.
    skytest::runSeconds(10);
    EXPECT_EQ(completions, 0);
    // The lists must match exactly, so a completion written to the trace would fail here too.
    EXPECT_EQ(adLines(), (std::vector<std::string>{R"("call":"showRewardedVideo","placement":2})",
                                                    R"("call":"rewardedVideoClosed","placement":2})"}));
}

TEST_F(AdServiceTest, RewardedVideoWatchedToTheEndCompletesOnce) {
    AdService::current().showRewardedVideo(2);
    clock().setTimeScale(0);
    // The video lasts ten seconds: 9.9 falls just short, and the next 0.2 brings it to 10.1.
    skytest::runSeconds(9.9);
    EXPECT_EQ(completions, 0);
    skytest::runSeconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(service->showingAd()) << "the card closes after the reward";
    // showingAd() is false at once, but the card's entity is looked for after one more frame.
    skytest::runFrames(1);
    EXPECT_EQ(engine().scene()->findAny("AdCard"), nullptr);

    AdService::current().showRewardedVideo(2);
    // This ends the video and sends the completion within the call, with no frames run.
    EXPECT_TRUE(service->watchCurrentAdToEnd());
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(service->watchCurrentAdToEnd()) << "nothing is showing any more";
}

TEST_F(AdServiceTest, InterstitialCardBlocksTheSceneUntilClosed) {
    AdService::current().showInterstitial(1);
    EXPECT_TRUE(service->showingAd());
    EXPECT_FALSE(service->showingRewardedVideo());
    // A point a quarter of the way across and down is away from the middle, so a card covering
    // just the centre would not pass.
    EXPECT_TRUE(UiInput::current()->overUi(ScreenMetrics::size() * 0.25f)) << "the card covers the screen";
    // The interstitial has to be gone before the banner is checked, or the card would still take
    // the touch at {640, 20}.
    EXPECT_TRUE(service->watchCurrentAdToEnd());
    EXPECT_EQ(completions, 0) << "an interstitial earns nothing";

    AdService::current().showBanner(0);
    EXPECT_TRUE(service->bannerVisible());
    EXPECT_FALSE(UiInput::current()->overUi({640, 20})) << "the banner does not take touches";
    AdService::current().hideBanner();
    EXPECT_FALSE(service->bannerVisible());
}

// A real advertising overlay stays above the scenes: the card is rebuilt in each scene loaded
// while it shows, its time runs on from the first show, and only closing (or an engine reset) ends it.
TEST_F(AdServiceTest, CardSurvivesSceneLoadsAndClosesThereAsAnywhere) {
    engine().registerScene("Next", 1, [](Scene& s) { s.createEntity("NextScene"); });
    AdService::current().showInterstitial(1);
    skytest::runSeconds(2);
    engine().loadScene("Next");
    ASSERT_TRUE(service->showingAd());
    ASSERT_NE(service->card(), nullptr);
    // The card is not carried over from the old scene: card() now gives an entity that belongs to
    // the new one.
    EXPECT_EQ(&service->card()->scene(), engine().scene());
    EXPECT_NE(engine().scene()->find("AdCard/AdClose"), nullptr);
    EXPECT_TRUE(UiInput::current()->overUi({20, 20})) << "it covers the new scene";
    EXPECT_FALSE(service->closeCurrentAd());
    // Two seconds before the load and 1.1 after it make 3.1, past the three-second wait. A timer
    // restarted by the load would stand at 1.1 and refuse the close.
    skytest::runSeconds(1.1);
    EXPECT_TRUE(service->closeCurrentAd()) << "three seconds after the advert first showed";
    EXPECT_FALSE(service->showingAd());
    skytest::runFrames(1);
    EXPECT_EQ(engine().scene()->findAny("AdCard"), nullptr);
    const auto& lines = engine().trace.memoryLines();
    EXPECT_NE(lines.back().find(R"("type":"ad","call":"interstitialClosed","placement":1)"), std::string::npos) << lines.back();
    // The order is fixed: the card is hidden first, then the close is reported, as the last line.
    EXPECT_NE(lines[lines.size() - 2].find(R"("type":"hide","object":"AdCard")"), std::string::npos);

    AdService::current().showInterstitial(1);
    engine().reset();
    EXPECT_FALSE(service->showingAd()) << "a reset ends the advert with its scene";
}

TEST_F(AdServiceTest, EveryCallIsTracedAndLinksGoThroughExternalLink) {
    // rateUs() and moreGames() open links, so the log must be in place before they are called.
    LaunchLog log;
    AdService& ads = AdService::current();
    ads.registerTestDevice("0123456789abcdef0123456789abcdef");
    ads.initialise(true);
    ads.rateUs();
    ads.moreGames();
    EXPECT_TRUE(ads.initialised() && ads.consent());
    EXPECT_EQ(adLines(), (std::vector<std::string>{R"("call":"registerTestDevice","device":"0123456789abcdef0123456789abcdef"})",
                                                    R"("call":"initialise","consent":true})", R"("call":"rateUs"})",
                                                    R"("call":"moreGames"})"}));
    ASSERT_EQ(log.launches.size(), 2u);
    // Entry 0 of a launch is the program and entry 1 the link. The first launch comes from
    // rateUs(), the second from moreGames().
    EXPECT_EQ(log.launches[0][1], service->rateLink);
}

TEST_F(AdServiceTest, UnsubscribedHandlersHearNothing) {
    int other = 0;
    const auto id = AdService::current().subscribeRewardedCompleted([&] { ++other; });
    // The id returned by the subscription is what removes it. The fixture's own handler stays, and
    // its count of one proves that the completion was sent.
    AdService::current().unsubscribeRewardedCompleted(id);
    AdService::current().showRewardedVideo(2);
    service->watchCurrentAdToEnd();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(completions, 1);
}

TEST(MoviePlayer, ShowsASplashCardForTheClipLengthInRealTime) {
    skytest::loadScene([](Scene&) {});
    int ended = 0;
    ASSERT_TRUE(MoviePlayer::play("intro.mp4", 2.0f, [&] { ++ended; }));
    // The refused call must drop its callback as well: ended is 1, not 2, once the first movie is
    // over.
    EXPECT_FALSE(MoviePlayer::play("again.mp4", 1.0f, [&] { ++ended; })) << "one movie at a time";
    ASSERT_NE(MoviePlayer::card(), nullptr);
    EXPECT_TRUE(UiInput::current()->overUi({10, 10}));
    // With game time stopped the card still has to end: 1.9 s is short of the clip's 2.0, and 0.2
    // more passes it.
    clock().setTimeScale(0);
    skytest::runSeconds(1.9);
    EXPECT_EQ(ended, 0);
    skytest::runSeconds(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(MoviePlayer::isPlaying());
    // The movie counts as over at once, while its card is looked for after one more frame.
    skytest::runFrames(1);
    EXPECT_EQ(engine().scene()->findAny("MovieCard"), nullptr);
}

} // namespace
} // namespace sky
