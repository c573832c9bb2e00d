/*
 * Turns the NUL-separated filter text into description and pattern pairs, puts them with the other
 * settings into one request and lets the dialog service ask the user. Opening and saving share
 * this path and differ only in the request's kind.
 */
#include "common/modOPENFILE.h"

namespace sonveld {

namespace {

// The pairs up to the end of the text or to the first empty description, as the dialog reads them.
std::vector<std::pair<std::string, std::string>> FilterEntries(const std::string& filter)
{
    // "Wave (*.wav)\0*.wav\0" gives two parts: the last NUL moves from to the end of the text, so
    // no empty part follows it.
    std::vector<std::string> parts;
    size_t from = 0;
    while (from < filter.size()) {
        const size_t nul = filter.find('\0', from);
        const size_t end = nul == std::string::npos ? filter.size() : nul;
        parts.push_back(filter.substr(from, end - from));
        from = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // Parts are taken in twos; a description left without a pattern at the end is dropped.
    for (size_t k = 0; k + 1 < parts.size() && !parts[k].empty(); k += 2)
        entries.emplace_back(parts[k], parts[k + 1]);
    return entries;
}

}  // namespace

std::string ShowFileDialog(platform::Dialogs& owner, platform::FileDialogRequest::Kind kind, int titleOnly,
                           const std::string& filter, const std::string& initialDir, const std::string& title)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.filters = FilterEntries(filter);
    request.initialDir = initialDir;
    request.title = title;
    const std::string path = owner.AskFile(request);
    if (titleOnly == 0 || path.empty())
        return path;
    // For a path without a slash, rfind gives npos, and adding 1 wraps it to 0, which keeps the
    // whole text.
    return path.substr(path.rfind('/') + 1);
}

std::string ShowOpenDialog(platform::Dialogs& owner, int titleOnly, const std::string& filter,
                           const std::string& initialDir, const std::string& title)
{
    return ShowFileDialog(owner, platform::FileDialogRequest::Kind::Open, titleOnly, filter, initialDir, title);
}

}  // namespace sonveld
