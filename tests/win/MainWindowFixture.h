#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "vcl/Application.h"

// The real main window, built from the program's own layout, shown and with its messages flowing.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks the button the way the system does, so what the handler throws meets the real dispatcher.
    static void Click(vcl::TButton* button);
    static std::vector<std::wstring> LogLines();
    // Counts Timer1's ticks from now on, on top of what its handler does.
    void CountTicks();

    int ticks_ = 0;

private:
    std::unique_ptr<vcl::TApplication> application_;
};
