/*
 * Checks that a field given one short text reports one line.
 */
#include <gtest/gtest.h>
#include "runtime/text/TextField.hpp"
TEST(TextField, Smoke) { auto f = rt::make<rt::TextField>(); f->setText("hi"); EXPECT_EQ(f->numLines(), 1); }
