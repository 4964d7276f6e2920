#pragma once

namespace vcl {

// When the shell is told that the taskbar's pictures of the form it holds are stale (DwmInvalidateIconicBitmaps),
// which its documentation asks be seldom. Only where it holds a picture of the program's, since it asks for a new one
// only when it next needs one, and a picture drawn then shows every change before it; and at most once a gap, a
// change within the gap waiting for its end, so that a line every 10 ms draws no picture for each while a preview
// shows.
class PreviewFreshness {
public:
    // A picture of the form as it looks now was handed to the shell.
    void HandedOver();
    // The form's look changed. True: tell the shell now, and call GapEnded once the gap has passed.
    bool LookChanged();
    // The gap after the shell was told has passed. True as LookChanged.
    bool GapEnded();

private:
    bool held_ = false;
    bool inGap_ = false;
    bool changedInGap_ = false;
};

}  // namespace vcl
