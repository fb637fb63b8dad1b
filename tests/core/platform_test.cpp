// Opening the window, the random numbers and the end of the process.
#include "platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core.h"
#include "script.h"

namespace {

constexpr const char* kTitle = "Tandelcup #001 - Nebelfrist... [Projekt von Jorvald Kessmar]";

TEST(Graphics, OpensTheWindowWithTheTitleSetBefore) {
  script::Reset();
  // SetWindowTitle comes before Graphics, and the checks below require the opened window to carry
  // exactly that string.
  SetWindowTitle(kTitle);
  // If Graphics fails, the streamed PlatformError text puts its reason in the test output.
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)) << PlatformError();
  EXPECT_TRUE(script::WindowOpen());
  EXPECT_EQ(script::WindowTitle(), kTitle);
}

TEST(Graphics, ReturnsFalseWithTheReasonWhenTheWindowCannotOpen) {
  struct Case {
    const char* name;
    std::function<void()> before;
    int width, height;
    std::string reason;  // empty: any one-line reason
  };
  // The cases fail in three ways: a scripted failure with a fixed reason, a second Graphics on an
  // already open window, and 800x600 against the 730x220 used elsewhere. The last two accept any
  // reason that is non-empty and one line long.
  const Case cases[] = {
      {"no display", [] { script::FailWindow("no display"); }, 730, 220, "no display"},
      {"the window is open already", [] { ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)); }, 730, 220, ""},
      {"a size other than the picture's", [] {}, 800, 600, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before each case, so the window the second case opens in before() does not reach the
    // next case.
    script::Reset();
    SetWindowTitle(kTitle);
    c.before();
    EXPECT_FALSE(Graphics(c.width, c.height, 0, 60, 0));
    EXPECT_FALSE(PlatformError().empty());
    // find returning npos means the reason holds no newline at all.
    EXPECT_EQ(PlatformError().find('\n'), std::string::npos);
    if (!c.reason.empty()) {
      EXPECT_EQ(PlatformError(), c.reason);
    }
  }
  // A separate check outside the loop: a failed open must leave no window behind.
  script::Reset();
  script::FailWindow("no display");
  EXPECT_FALSE(Graphics(730, 220, 0, 60, 0));
  EXPECT_FALSE(script::WindowOpen());
}

// Rand and SeedRnd on the process's own generator.
class RandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Reset();
    core::UseRandomSource(nullptr);
  }
  void TearDown() override { script::Reset(); }
};

TEST_F(RandTest, DrawsEveryValueFromLoToHiBothIncluded) {
  struct Case {
    int lo, hi;       // as passed
    int least, most;  // the range drawn from
  };
  // The pairs with lo above hi ({2, 0} and {90, 65}) must draw from the swapped range. {7, 7} must
  // give 7 on every draw.
  const Case cases[] = {{0, 2, 0, 2}, {65, 90, 65, 90}, {-3, 3, -3, 3}, {2, 0, 0, 2}, {90, 65, 65, 90}, {7, 7, 7, 7}};
  SeedRnd(20240611);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Rand(" << c.lo << ", " << c.hi << ")");
    std::map<int, int> seen;
    // The widest range, 65..90, holds 26 values, so in 3000 draws each is expected about 115
    // times.
    for (int i = 0; i < 3000; ++i) ++seen[Rand(c.lo, c.hi)];
    EXPECT_EQ(seen.begin()->first, c.least);
    EXPECT_EQ(seen.rbegin()->first, c.most);
    // The map is ordered by value, so its first and last keys are the extremes drawn. With both
    // ends right, a size of most - least + 1 means no value in between was missed.
    EXPECT_EQ(static_cast<int>(seen.size()), c.most - c.least + 1) << "a value in range never came";
  }
}

TEST_F(RandTest, TheSameSeedGivesTheSameSequence) {
  auto draws = [](int seed) {
    SeedRnd(seed);
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) v.push_back(Rand(0, 1000));
    return v;
  };
  const std::vector<int> first = draws(42);
  Rand(0, 1000);  // the stream moves on; a new seed starts it again
  EXPECT_EQ(draws(42), first);
  // A different seed must change at least one of the 50 draws.
  EXPECT_NE(draws(43), first);
}

TEST(RandSwap, HandsTheSourceTheEndsInOrder) {
  script::Reset();
  // The scripted source always returns its low end, so each result shows which end Rand passed as
  // lo.
  script::SupplyDraws([](int lo, int) { return lo; });
  // Rand(9, 3) giving 3 shows the ends were swapped before the source saw them. The loop checks
  // that both logged calls read 3, 9.
  EXPECT_EQ(Rand(9, 3), 3);
  EXPECT_EQ(Rand(3, 9), 3);
  ASSERT_EQ(script::RandCalls().size(), 2u);
  for (const script::RandCall& call : script::RandCalls()) {
    EXPECT_EQ(call.lo, 3);
    EXPECT_EQ(call.hi, 9);
  }
}

TEST(EndProgram, ClosesTheWindowAndEndsWithTheExitCode) {
  script::Reset();
  SetWindowTitle(kTitle);
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0));
  ASSERT_NE(CreateTimer(60.0f), nullptr);
  int code = -1;
  try {
    // Under the scripted backend EndProgram throws script::Ended with the code. If nothing is
    // thrown, code stays -1 and the check below fails.
    EndProgram(3);
  } catch (const script::Ended& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(script::WindowOpen());
}

}  // namespace
