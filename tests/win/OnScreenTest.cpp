#include <gtest/gtest.h>

#include "tests/win/support/HideAndShow.h"

namespace {

using OnScreen = HideAndShowTest;

TEST_F(OnScreen, AWindowHiddenWhereNoScreenShowsItComesBackWholeOnTheNearest)
{
    ExpectComesBackOnScreen(
        {[this](bool refuse) { refuseIcons_ = refuse; }, [] { vcl::Application->ProcessMessages(); }});
}

}  // namespace
