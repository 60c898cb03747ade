/*
 * Checks that Result holds either a value or a failure message, turns into a Status, and can hold
 * a type that can only be moved.
 */
#include "common/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace dunefold {
namespace {

Result<int> Half(int n) {
  if (n % 2 != 0) return Result<int>::Failure(std::to_string(n) + " is odd");
  // A plain int converts to a successful Result: 8 gives 4, while 7 takes the failure branch
  // above.
  return n / 2;
}

TEST(Result, CarriesAValueOrTheReasonWhyNot) {
  const Result<int> good = Half(8);
  ASSERT_TRUE(good);
  EXPECT_EQ(good.value(), 4);
  EXPECT_EQ(good.message(), "");
  EXPECT_TRUE(good.status().ok());

  const Result<int> bad = Half(7);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.message(), "7 is odd");
  const Status status = bad.status();
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "7 is odd");
}

TEST(Result, HoldsValuesThatOnlyMove) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  ASSERT_TRUE(owned);
  const std::unique_ptr<int> taken = std::move(owned.value());
  EXPECT_EQ(*taken, 3);
}

}  // namespace
}  // namespace dunefold
