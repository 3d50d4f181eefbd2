#include "engine/core/Liveness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace engine {
namespace {

TEST(LivenessTest, TokenExpiresWithItsOwnerAndACopyLivesApart) {
  std::optional<Liveness> owner(std::in_place);
  const Liveness::Token token = owner->token();
  EXPECT_FALSE(token.expired());

  // A copy made from the owner (or assigned over another) keeps its own life:
  // the original's callbacks must not run against the copy, nor the reverse.
  std::optional<Liveness> copy(*owner);
  const Liveness::Token copyToken = copy->token();
  Liveness assigned;
  const Liveness::Token assignedToken = assigned.token();
  assigned = *owner;
  EXPECT_FALSE(assignedToken.expired()) << "assignment must not end the target's life";

  owner.reset();
  EXPECT_TRUE(token.expired());
  EXPECT_FALSE(copyToken.expired());
  EXPECT_FALSE(assigned.token().expired());
  copy.reset();
  EXPECT_TRUE(copyToken.expired());
}

}  // namespace
}  // namespace engine
