/*
 * Runs parseOptions on the window option: the default of 450 x 800, one good size, and bad values
 * that must be refused with a one-line message.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv {
namespace {

TEST(Options, WindowTakesASizeAndRefusesAnythingElseInOneLine) {
  std::string error;
  auto defaults = parseOptions({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->windowWidth, 450);
  EXPECT_EQ(defaults->windowHeight, 800);

  auto big = parseOptions({"--window", "1080x1920"}, error);
  ASSERT_TRUE(big) << error;
  EXPECT_EQ(big->windowWidth, 1080);
  EXPECT_EQ(big->windowHeight, 1920);

  // Covers missing parts, sizes out of range, a sign, a capital X and a third number.
  for (const char* bad : {"1080", "1080x", "x1920", "10x1920", "1080x99999", "-5x800",
                          "1080X1920", "1080x1920x3", "wide"}) {
    SCOPED_TRACE(bad);
    // Emptied so that a message from the previous value cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(parseOptions({"--window", bad}, error));
    EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  EXPECT_FALSE(parseOptions({"--window"}, error));
  EXPECT_NE(error.find("--window"), std::string::npos);
  EXPECT_NE(usageText().find("--window WxH"), std::string::npos);
}

}  // namespace
}  // namespace fv
