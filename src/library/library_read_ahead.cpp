#include "library/library_read_ahead.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "library/config_keys.h"
#include "library/library_order.h"

LibraryReadAhead::LibraryReadAhead(const std::string& path, NodeMaker make)
    : m_make(std::move(make)), m_thread([this, path] { Run(path); })
{
}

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
            m_made.resize(nodes.size());
            m_back = nodes.size();
            m_nodes = std::move(nodes);
        }
        m_changed.notify_all();
        for (std::size_t node = 0; node < sections.size(); ++node) {
            std::vector<LibraryItem> entries = ReadEntries(view, sections[node]);
            SortEntries(entries);
            if (!Publish(node, std::move(entries)))
                return;
        }
        MakeFromTheBack();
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

// Takes the last node nobody has taken yet, until the taker's front reaches it.
void LibraryReadAhead::MakeFromTheBack()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop && m_back > m_front) {
        const std::size_t node = --m_back;
        LibraryNode taken = std::move(m_nodes[node]);
        lock.unlock();
        std::unique_ptr<MadeNode> made = Make(std::move(taken));
        lock.lock();
        m_made[node] = std::move(made);
        m_changed.notify_all();
    }
}

// A maker that made nothing would leave the taker waiting for the node: that is a
// failure of the read ahead, like any other.
std::unique_ptr<MadeNode> LibraryReadAhead::Make(LibraryNode&& node) const
{
    std::unique_ptr<MadeNode> made = m_make(std::move(node));
    if (!made)
        throw std::logic_error("the node maker made nothing");
    return made;
}

bool LibraryReadAhead::TakeEach(const IniView& current, const std::function<void(std::unique_ptr<MadeNode>)>& take)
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
        std::unique_ptr<MadeNode> made;
        if (node < m_back) {
            m_front = node + 1; // from now on the thread leaves this node alone
            LibraryNode taken = std::move(m_nodes[node]);
            lock.unlock();
            made = Make(std::move(taken));
        } else {
            m_changed.wait(lock, [this, node] { return m_made[node] != nullptr || m_failed; });
            if (!m_made[node])
                return false;
            made = std::move(m_made[node]);
            lock.unlock();
        }
        take(std::move(made));
        lock.lock();
    }
    return true;
}

std::unique_ptr<LibraryReadAhead> ReadLibraryAhead(const std::string& programFolder, NodeMaker make)
{
    try {
        return std::make_unique<LibraryReadAhead>(programFolder + ConfigKeys::ConfigFileName, std::move(make));
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had: the window reads the library itself
    }
}
