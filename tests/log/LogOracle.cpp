#include "tests/log/LogOracle.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "vcl/log/TextChange.h"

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

}  // namespace

LogOracle::LogOracle(State start)
{
    Reset(start);
}

// The program's lines are as the watch's: each stands whole on a line of its own, the break before it its own.
void LogOracle::Reset(const State& after)
{
    now_ = after;
    writers_.clear();
    lines_.clear();
    for (std::size_t start = 0;;) {
        const std::size_t lineBreak = now_.text.find(kBreak, start);
        const std::size_t end = lineBreak == std::wstring::npos ? now_.text.size() : lineBreak;
        const int line = static_cast<int>(lines_.size());
        lines_.push_back({now_.text.substr(start, end - start), line > 0});
        writers_.insert(writers_.end(), end - start + (line > 0 ? kBreak.size() : 0), line);
        if (lineBreak == std::wstring::npos)
            break;
        start = lineBreak + kBreak.size();
    }
    candidates_ = {Snapshot()};
    lastWasUndo_ = false;
    typingOnAt_.reset();
    lastEditEnd_.reset();
    unreported_ = false;
    unreportedGrowth_ = 0;
    reachedUnseen_ = false;
    Check();
}

void LogOracle::Fault(std::string what)
{
    faults_.push_back(std::move(what) + ", in " + Shown(now_.text));
}

std::optional<vcl::TextChange> LogOracle::Change(const std::wstring& text, bool backwards) const
{
    const vcl::LogSelection& selection = now_.selection;
    return vcl::ChangeAt(now_.text, text, 0, std::min(selection.anchor, selection.caret),
                         std::max(selection.anchor, selection.caret), backwards);
}

void LogOracle::Moved(const State& after)
{
    if (after.text != now_.text) {
        Fault("the text changed as the person only moved the caret");
        Follow(Change(after.text), kPerson);
    }
    if (typingOnAt_ && !(after.selection == vcl::LogSelection{*typingOnAt_, *typingOnAt_}))
        typingOnAt_.reset();
    now_ = after;
    Check();
}

void LogOracle::Edited(const State& after, bool backwards)
{
    // A selection typed over by its like changes nothing, and there is nothing to take back.
    if (after.text == now_.text)
        return Moved(after);
    FindUnreported();
    const std::optional<vcl::TextChange> change = Change(after.text, backwards);
    // The edit control's own undo takes a selection deleted or typed over, and anything after an undo, as a new
    // edit; typing on at the caret the last edit left carries it on, and a run of deleting on at one caret may.
    const bool typingOn = typingOnAt_ && change && change->removed.empty() && change->position == *typingOnAt_;
    // Any edit may carry on only from where the last one ended.
    const bool mayCarryOn
        = lastEditEnd_ && change && now_.selection.Empty()
          && (change->position == *lastEditEnd_ || change->position + change->removed.size() == *lastEditEnd_);
    if (!typingOn) {
        if (lastWasUndo_ || !mayCarryOn) {
            candidates_.clear();
            reachedUnseen_ = false;
        }
        candidates_.push_back(Snapshot());
    }
    lastWasUndo_ = false;
    Follow(change, kPerson);
    now_ = after;
    typingOnAt_.reset();
    if (after.selection.Empty())
        typingOnAt_ = after.selection.caret;
    lastEditEnd_.reset();
    if (change)
        lastEditEnd_ = change->position + change->inserted.size();
    Check();
}

// The log is told of a replacement that changed the text: what the person does next is an edit of its own.
void LogOracle::Replaced(const State& after)
{
    const std::optional<vcl::TextChange> change = Change(after.text);
    if (!change)
        return Moved(after);
    FindUnreported();
    MadeForGood(after, change);
    typingOnAt_.reset();
    lastEditEnd_.reset();
}

bool LogOracle::MadeForGood(const State& after, const std::optional<vcl::TextChange>& change)
{
    if (!change) {
        Moved(after);
        return false;
    }
    bool reached = false;
    std::vector<Before> candidates;
    for (const Before& candidate : candidates_) {
        bool after = true;
        std::vector<Before> made = MadeToo(candidate, *change, after);
        reached = reached || !after;
        for (Before& variant : made)
            if (std::none_of(candidates.begin(), candidates.end(),
                             [&](const Before& c) { return c.text == variant.text; }))
                candidates.push_back(std::move(variant));
    }
    candidates_ = std::move(candidates);
    Follow(change, kOther);
    now_ = after;
    Check();
    return reached;
}

void LogOracle::UndoEmptied(const State& after)
{
    if (after.text != now_.text)
        Fault("emptying the undo record changed the text to " + Shown(after.text));
    candidates_.clear();
    lastWasUndo_ = false;
    typingOnAt_.reset();
    lastEditEnd_.reset();
    reachedUnseen_ = false;
    now_ = after;
    Check();
}

void LogOracle::Unreported(const State& after)
{
    unreportedGrowth_ += static_cast<long>(after.text.size()) - static_cast<long>(now_.text.size());
    // Wherever it went, whatever the selection was. The log, not told, goes on as if it had not come.
    reachedUnseen_ = MadeForGood(after, vcl::ChangeBetween(now_.text, after.text, 0)) || reachedUnseen_;
    unreported_ = true;
}

std::vector<LogOracle::Before> LogOracle::MadeToo(const Before& candidate, const vcl::TextChange& change,
                                                  bool& after) const
{
    // Where like characters stand side by side, where the two differ is not one place: it may lie anywhere from
    // its first to its last placement, and the change may lie on either side of it.
    const std::wstring_view from = candidate.text, to = now_.text;
    const std::size_t shorter = std::min(from.size(), to.size());
    std::size_t prefix = 0, suffix = 0;
    while (prefix < shorter && from[prefix] == to[prefix])
        ++prefix;
    while (suffix < shorter && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    std::vector<Before> made;
    const auto make = [&](std::size_t at) {
        Before variant = candidate;
        variant.text.replace(at, change.removed.size(), change.inserted);
        const auto where = variant.writers.begin() + static_cast<std::ptrdiff_t>(at);
        variant.writers.erase(where, where + static_cast<std::ptrdiff_t>(change.removed.size()));
        variant.writers.insert(variant.writers.begin() + static_cast<std::ptrdiff_t>(at), change.inserted.size(),
                               kOther);
        made.push_back(std::move(variant));
    };
    if (from == to) {
        make(change.position);
        after = false;
    } else
        for (const std::size_t head : {std::min(prefix, shorter - std::min(suffix, shorter)), prefix}) {
            const std::size_t tail = std::min(suffix, shorter - head);
            const std::size_t stop = to.size() - tail;  // where the two differ ends in the text now
            // Touching where they differ, at either end, it reaches the edit, which is then forgotten.
            if (change.position + change.removed.size() < head)
                make(change.position);
            if (change.position > stop)
                make(change.position - stop + (from.size() - tail));
            else
                after = false;
        }
    return made;
}

void LogOracle::Undid(const State& after)
{
    const Before before = Snapshot();
    if (after.text != now_.text) {
        const auto found = std::find_if(candidates_.begin(), candidates_.end(),
                                        [&](const Before& candidate) { return candidate.text == after.text; });
        if (found != candidates_.end()) {
            writers_ = found->writers;
        } else if (reachedUnseen_) {
            Follow(Change(after.text), kPerson);
        } else {
            Fault("an undo gave " + Shown(after.text)
                  + ", which is no text from before the last edit with the lines and the changes for good since");
            Follow(Change(after.text), kPerson);
        }
    }
    FindUnreported();
    reachedUnseen_ = false;
    candidates_ = {before};
    lastWasUndo_ = true;
    typingOnAt_.reset();
    lastEditEnd_.reset();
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
        Follow(vcl::ChangeBetween(now_.text, after.text, 0), kPerson);
        now_ = after;
        return;
    }
    const vcl::LogSelection selection = now_.selection;
    const std::size_t end = after.text.size();
    if (!(after.selection == selection)) {
        const bool mayFollow = selection.Empty() && selection.caret == before.size()
                               && (before.empty() || EndsWithWholeLine() || unreported_);
        if (!(mayFollow && after.selection == vcl::LogSelection{end, end}))
            Fault("a line moved the person's selection from " + std::to_string(selection.anchor) + "-"
                  + std::to_string(selection.caret) + " to " + std::to_string(after.selection.anchor) + "-"
                  + std::to_string(after.selection.caret));
        typingOnAt_.reset();
    }
    if (now_.view && after.view) {
        if (now_.view->endInView && !after.view->endInView)
            Fault("the end was in view, and the line that went in is not");
        if (!now_.view->endInView && after.view->firstLine != now_.view->firstLine)
            Fault("a line moved the view from line " + std::to_string(now_.view->firstLine) + " to line "
                  + std::to_string(after.view->firstLine) + ", the end being out of view");
    }
    FindUnreported();
    unreported_ = false;
    const int line = static_cast<int>(lines_.size());
    lines_.push_back({std::wstring(added.substr(lead.size())), !lead.empty()});
    writers_.insert(writers_.end(), added.size(), line);
    // What an undo may go back to has the line too, with the break it would have brought had the text not been
    // empty.
    for (Before& candidate : candidates_) {
        const std::wstring_view candidateLead = candidate.text.empty() && lead.empty() ? L"" : kBreak;
        candidate.text += candidateLead;
        candidate.text += lines_.back().text;
        candidate.writers.insert(candidate.writers.end(), candidateLead.size() + lines_.back().text.size(), line);
    }
    now_ = after;
    Check();
}

void LogOracle::Refused(const State& after)
{
    if (after.text != now_.text || !(after.selection == now_.selection))
        Fault("a line the control took none of changed the log to " + Shown(after.text));
    // The log compares the text's length as a line goes in, whether the control takes it or not.
    FindUnreported();
    now_ = after;
    Check();
}

void LogOracle::Follow(const std::optional<vcl::TextChange>& change, int writer)
{
    if (!change)
        return;
    // An edit reaches a line when it takes any of it, comes right after any of it, or comes right before a line
    // with no break of its own to keep it apart.
    const std::size_t stop = change->position + change->removed.size();
    const auto reach = [&](std::size_t i) {
        if (writers_[i] >= 0)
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
    writers_.insert(writers_.begin() + static_cast<std::ptrdiff_t>(change->position), change->inserted.size(), writer);
}

// The log follows the text's length, which it is given as a line goes in and as an undo is asked for: a change it
// was not told of that changed the length is found then, and the person's last edit forgotten.
void LogOracle::FindUnreported()
{
    if (unreportedGrowth_ != 0) {
        typingOnAt_.reset();
        lastEditEnd_.reset();
        reachedUnseen_ = false;
    }
    unreportedGrowth_ = 0;
}

bool LogOracle::EndsWithWholeLine() const
{
    const std::wstring& text = now_.text;
    const std::size_t lineStart = text.find_last_of(L'\n') == std::wstring::npos ? 0 : text.find_last_of(L'\n') + 1;
    if (lineStart == text.size())
        return false;
    const int writer = writers_.back();
    return writer >= 0 && !lines_[writer].touched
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
        if (writers_[i] >= 0 && seen[writers_[i]].count++ == 0)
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
        if (at > now_.text.size() || vcl::SplitsCharacter(now_.text, at))
            Fault("the selection " + std::to_string(selection.anchor) + "-" + std::to_string(selection.caret)
                  + " falls inside a character or a line break, or past the end");
}
