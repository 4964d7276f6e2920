/*
 * Three flags allow at most one stale notice per handed-over picture and per gap.
 */
#include "vcl/taskbar/PreviewFreshness.h"

namespace vcl {

void PreviewFreshness::HandedOver()
{
    held_ = true;
    changedInGap_ = false;
}

bool PreviewFreshness::LookChanged()
{
    if (!held_)
        return false;
    if (inGap_) {
        changedInGap_ = true;
        return false;
    }
    held_ = false;
    inGap_ = true;
    return true;
}

bool PreviewFreshness::GapEnded()
{
    inGap_ = false;
    if (!changedInGap_)
        return false;
    changedInGap_ = false;
    // held_ is still true here, so this returns true and opens another gap.
    return LookChanged();
}

}  // namespace vcl
