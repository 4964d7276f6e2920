#include "tests/log/LogOracle.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "vcl/TextChange.h"

namespace {

constexpr std::wstring_view kBreak = L"\r\n";

// Enough of a text to tell where a fault is, its last lines as plain ASCII.
std::string Shown(std::wstring_view text)
{
    constexpr std::size_t kShown = 400;
    std::string shown = text.size() > kShown ? "..." : "";
    text = text.substr(text.size() - std::min(text.size(), kShown));
    for (wchar_t c : text)
        shown += c == L'\r'   ? std::string("\\r")
                 : c == L'\n' ? std::string("\\n")
                 : c < 0x80   ? std::string(1, static_cast<char>(c))
                              : std::string("?");
    return "\"" + shown + "\"";
}

bool SplitsPair(std::wstring_view text, std::size_t at)
{
    return at > 0 && at < text.size() && text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF && text[at] >= 0xDC00
           && text[at] <= 0xDFFF;
}

}  // namespace

LogOracle::LogOracle(State start) : now_(std::move(start))
{
    writers_.assign(now_.text.size(), 0);
    lines_.push_back({now_.text});
    candidates_.push_back(Snapshot());
    Check();
}

void LogOracle::Fault(std::string what)
{
    faults_.push_back(std::move(what) + ", in " + Shown(now_.text));
}

void LogOracle::Moved(const State& after)
{
    if (after.text != now_.text)
        Fault("the text changed as the person only moved the caret");
    Follow(after.text);
    now_ = after;
    Check();
}

void LogOracle::Edited(const State& after, bool backwards)
{
    // A selection typed over by its like changes nothing, and there is nothing to take back.
    if (after.text == now_.text)
        return Moved(after);
    // The edit control's own undo takes a selection deleted or typed over, and anything after an undo, as a new
    // edit; a run of typing or deleting on at one caret may be one.
    if (lastWasUndo_ || !now_.selection.Empty())
        candidates_.clear();
    candidates_.push_back(Snapshot());
    lastWasUndo_ = false;
    Follow(after.text, backwards);
    now_ = after;
    Check();
}

void LogOracle::Undid(const State& after)
{
    const Before before = Snapshot();
    if (after.text != now_.text) {
        bool found = false;
        for (const Before& candidate : candidates_) {
            std::wstring text = candidate.text;
            std::vector<int> writers = candidate.writers;
            for (std::size_t line = candidate.lines; line < lines_.size(); ++line) {
                const std::wstring_view lead = text.empty() && !lines_[line].broken ? L"" : kBreak;
                text += lead;
                text += lines_[line].text;
                writers.insert(writers.end(), lead.size() + lines_[line].text.size(), static_cast<int>(line));
            }
            if (text == after.text) {
                writers_ = std::move(writers);
                found = true;
                break;
            }
        }
        if (!found) {
            Fault("an undo gave " + Shown(after.text)
                  + ", which is no text from before the last edit with the lines that came since");
            Follow(after.text);
        }
    }
    candidates_ = {before};
    lastWasUndo_ = true;
    now_ = after;
    Check();
}

void LogOracle::Appended(const State& after)
{
    const std::wstring& before = now_.text;
    const std::wstring_view lead = before.empty() ? L"" : kBreak;
    const std::wstring_view added = std::wstring_view(after.text).substr(std::min(before.size(), after.text.size()));
    if (!after.text.starts_with(before) || !added.starts_with(lead)
        || added.find_first_of(L"\r\n", lead.size()) != std::wstring_view::npos) {
        Fault("a line went in as " + Shown(after.text) + ", not on a line of its own at the end");
        Follow(after.text);
        now_ = after;
        return;
    }
    const vcl::LogSelection selection = now_.selection;
    const std::size_t end = after.text.size();
    if (!(after.selection == selection)) {
        const bool mayFollow
            = selection.Empty() && selection.caret == before.size() && (before.empty() || EndsWithWholeLine());
        if (!(mayFollow && after.selection == vcl::LogSelection{end, end}))
            Fault("a line moved the person's selection from " + std::to_string(selection.anchor) + "-"
                  + std::to_string(selection.caret) + " to " + std::to_string(after.selection.anchor) + "-"
                  + std::to_string(after.selection.caret));
    }
    const int line = static_cast<int>(lines_.size());
    lines_.push_back({std::wstring(added.substr(lead.size())), !lead.empty()});
    writers_.insert(writers_.end(), added.size(), line);
    now_ = after;
    Check();
}

void LogOracle::Follow(const std::wstring& text, bool backwards)
{
    // Where like characters stand side by side, the person's caret tells which of them the edit took.
    const std::optional<vcl::TextChange> change
        = vcl::ChangeAt(now_.text, text, 0, std::min(now_.selection.anchor, now_.selection.caret), backwards);
    if (!change)
        return;
    // An edit reaches a line when it takes any of it, comes right after any of it, or comes right before a line
    // with no break of its own to keep it apart.
    const std::size_t stop = change->position + change->removed.size();
    const auto reach = [&](std::size_t i) {
        if (writers_[i] != kPerson)
            lines_[writers_[i]].touched = true;
    };
    for (std::size_t i = change->position; i < stop; ++i)
        reach(i);
    if (change->position > 0)
        reach(change->position - 1);
    if (stop < writers_.size() && now_.text[stop] != L'\r')
        reach(stop);
    const auto at = writers_.begin() + static_cast<std::ptrdiff_t>(change->position);
    writers_.erase(at, at + static_cast<std::ptrdiff_t>(change->removed.size()));
    writers_.insert(writers_.begin() + static_cast<std::ptrdiff_t>(change->position), change->inserted.size(), kPerson);
}

bool LogOracle::EndsWithWholeLine() const
{
    const std::wstring& text = now_.text;
    const std::size_t lineStart = text.find_last_of(L'\n') == std::wstring::npos ? 0 : text.find_last_of(L'\n') + 1;
    if (lineStart == text.size())
        return false;
    const int writer = writers_.back();
    return writer != kPerson && !lines_[writer].touched
           && std::all_of(writers_.begin() + static_cast<std::ptrdiff_t>(lineStart), writers_.end(),
                          [&](int w) { return w == writer; });
}

void LogOracle::Check()
{
    CheckLines();
    CheckSelection();
}

void LogOracle::CheckLines()
{
    const std::wstring& text = now_.text;
    struct Seen {
        std::size_t first = 0, count = 0;
    };
    std::vector<Seen> seen(lines_.size());
    for (std::size_t i = 0; i < writers_.size(); ++i)
        if (writers_[i] != kPerson && seen[writers_[i]].count++ == 0)
            seen[writers_[i]].first = i;
    std::size_t after = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        if (lines_[line].touched)
            continue;
        const Seen& s = seen[line];
        if (s.count == 0 && lines_[line].text.empty())
            continue;
        const std::wstring_view chars = std::wstring_view(text).substr(s.first, s.count);
        const std::wstring_view own = lines_[line].text;
        const bool whole
            = chars.size() >= own.size() && chars.ends_with(own)
              && (chars.size() == own.size() ? s.first == 0 : chars == std::wstring(kBreak) + std::wstring(own));
        const bool ownLine = s.first + s.count == text.size() || text[s.first + s.count] == L'\r';
        if (!whole || !ownLine || s.first < after) {
            Fault("line " + std::to_string(line) + " " + Shown(own)
                  + " no longer stands whole on a line of its own, in its order");
            return;
        }
        after = s.first + s.count;
    }
}

void LogOracle::CheckSelection()
{
    const vcl::LogSelection& selection = now_.selection;
    for (std::size_t at : {selection.anchor, selection.caret})
        if (at > now_.text.size() || SplitsPair(now_.text, at))
            Fault("the selection " + std::to_string(selection.anchor) + "-" + std::to_string(selection.caret)
                  + " falls inside a character or past the end");
}
