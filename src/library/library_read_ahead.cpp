#include "library/library_read_ahead.h"

#include <system_error>
#include <utility>

#include "library/config_keys.h"
#include "library/library_order.h"

std::vector<LibraryNode> LoadSortedLibrary(const IniView& ini)
{
    std::vector<LibraryNode> library = ReadLibrary(ini);
    SortLibrary(library);
    return library;
}

LibraryReadAhead::LibraryReadAhead(const std::string& path) : m_thread([this, path] { Run(path); }) {}

LibraryReadAhead::~LibraryReadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
}

// The nodes first, sorted, then the entries node by node in that order: the first
// node's items can be built while the others are still read.
void LibraryReadAhead::Run(const std::string& path)
{
    try {
        const IniView view = IniFile(path).View();
        std::vector<LibraryNode> nodes = ReadNodes(view);
        SortNodes(nodes);
        std::vector<std::string> sections;
        for (const LibraryNode& node : nodes)
            sections.push_back(node.Node.Record.Section);
        {
            const std::lock_guard lock(m_mutex);
            m_view = view;
            m_nodes = std::move(nodes);
        }
        m_changed.notify_all();
        for (std::size_t node = 0; node < sections.size(); ++node) {
            std::vector<LibraryItem> entries = ReadEntries(view, sections[node]);
            SortEntries(entries);
            if (!Publish(node, std::move(entries)))
                return;
        }
    } catch (...) {
        {
            const std::lock_guard lock(m_mutex);
            m_failed = true;
        }
        m_changed.notify_all();
    }
}

// Hands the entries of a node over; false when nobody takes them any more.
bool LibraryReadAhead::Publish(std::size_t node, std::vector<LibraryItem> entries)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stop)
            return false;
        m_nodes[node].Entries = std::move(entries);
        m_ready = node + 1;
    }
    m_changed.notify_all();
    return true;
}

bool LibraryReadAhead::TakeEach(const IniView& current, const std::function<void(LibraryNode&&)>& take)
{
    std::unique_lock lock(m_mutex);
    if (m_taken)
        return false;
    m_taken = true;
    m_changed.wait(lock, [this] { return m_view.has_value() || m_failed; });
    if (!m_view || !m_view->IsVersionOf(current)) {
        m_stop = true;
        return false;
    }
    for (std::size_t node = 0; node < m_nodes.size(); ++node) {
        m_changed.wait(lock, [this, node] { return m_ready > node || m_failed; });
        if (m_ready <= node)
            return false;
        LibraryNode taken = std::move(m_nodes[node]);
        lock.unlock();
        take(std::move(taken));
        lock.lock();
    }
    return true;
}

std::optional<std::vector<LibraryNode>> LibraryReadAhead::Take(const IniView& current)
{
    std::vector<LibraryNode> library;
    if (!TakeEach(current, [&library](LibraryNode&& node) { library.push_back(std::move(node)); }))
        return std::nullopt;
    return library;
}

std::unique_ptr<LibraryReadAhead> ReadLibraryAhead(const std::string& programFolder)
{
    try {
        return std::make_unique<LibraryReadAhead>(programFolder + ConfigKeys::ConfigFileName);
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had: the window reads the library itself
    }
}
