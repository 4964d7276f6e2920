#include <gtest/gtest.h>

#include "tests/win/HideAndShow.h"

namespace {

using OnScreen = HideAndShowTest;

TEST_F(OnScreen, AWindowHiddenWhereNoScreenShowsItComesBackWholeOnTheNearest)
{
    ExpectComesBackOnScreen({[](bool refuse) { refuseIcons = refuse; }, [] { vcl::Application->ProcessMessages(); }});
}

}  // namespace
