#include "library/library_read_ahead.h"

#include <exception>
#include <utility>

#include "library/config_keys.h"
#include "library/library_order.h"

std::vector<LibraryNode> LoadSortedLibrary(const IniView& ini)
{
    std::vector<LibraryNode> library = ReadLibrary(ini);
    SortLibrary(library);
    return library;
}

LibraryReadAhead::LibraryReadAhead(const std::string& path)
    : m_loaded(std::async(std::launch::async, [path] {
          IniView view = IniFile(path).View();
          std::vector<LibraryNode> library = LoadSortedLibrary(view);
          return Loaded{std::move(view), std::move(library)};
      }))
{
}

std::optional<std::vector<LibraryNode>> LibraryReadAhead::Take(const IniView& current)
{
    if (!m_loaded.valid())
        return std::nullopt;
    try {
        Loaded loaded = m_loaded.get();
        if (!loaded.view.IsVersionOf(current))
            return std::nullopt;
        return std::move(loaded.library);
    } catch (const std::exception&) {
        return std::nullopt; // the caller loads again and reports what fails then
    }
}

std::unique_ptr<LibraryReadAhead> ReadLibraryAhead(const std::string& programFolder)
{
    return std::make_unique<LibraryReadAhead>(programFolder + ConfigKeys::ConfigFileName);
}
