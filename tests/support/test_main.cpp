#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// When the running test started (steady clock ticks), 0 between tests. Global, so the watch
// thread never reads a listener that gtest has already deleted at exit.
std::atomic<std::chrono::steady_clock::rep> g_testStarted{0};

// Ends the program when one test runs for more than a minute and a half: a modal window
// left open waits for a user who never comes, and the suite must fail rather than hang.
class HangWatch final : public ::testing::EmptyTestEventListener {
public:
    HangWatch() {
        std::thread([] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                const auto started = g_testStarted.load();
                if (started == 0) continue;
                const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
                if (now - started > std::chrono::steady_clock::duration(kLimit).count()) {
                    std::fprintf(stderr, "Test still running after %lld s; ended.\n",
                                 static_cast<long long>(kLimit.count()));
                    std::_Exit(EXIT_FAILURE);
                }
            }
        }).detach();
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        g_testStarted = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_testStarted = 0; }

private:
    static constexpr std::chrono::seconds kLimit{90};
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The listener lives as long as the program; gtest owns it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new HangWatch);
    return RUN_ALL_TESTS();
}
