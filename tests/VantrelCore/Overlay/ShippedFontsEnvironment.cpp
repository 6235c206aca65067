/*
 * Registers a gtest global environment that switches to the shipped fonts before any test runs.
 */
#include "ShippedFonts.h"

#include <gtest/gtest.h>

namespace {
class ShippedFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vantrel::test::useShippedFonts(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ShippedFontsEnvironment);
} // namespace
