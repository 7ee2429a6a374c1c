#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/library_reader.h"
#include "platform/ini/ini_file.h"

// What a taker makes of a node (the window: the node's tree items). Made on whichever
// thread gets to the node first.
class MadeNode {
public:
    virtual ~MadeNode() = default;
};
using NodeMaker = std::function<std::unique_ptr<MadeNode>(LibraryNode&&)>;

// The first load of the tree, done ahead on a thread of its own while the window is
// being built: at start reading and sorting a large library would otherwise wait for
// the window, and the window for them. The nodes are handed over one by one as each is
// read and sorted, so the taker makes one node while the next is read; once everything
// is read, the thread makes nodes from the back while the taker makes them from the
// front.
class LibraryReadAhead {
public:
    // Starts reading the library file at `path`. `make` turns a node into what the
    // taker needs.
    LibraryReadAhead(const std::string& path, NodeMaker make);
    // Stops after the node being read or made, and waits for the thread.
    ~LibraryReadAhead();
    LibraryReadAhead(const LibraryReadAhead&) = delete;
    LibraryReadAhead& operator=(const LibraryReadAhead&) = delete;

    // Calls `take` with what was made of every node of the library read ahead, in the
    // tree's order, each as soon as it is ready, when `current` is the version of the
    // file it was read from; true when every node was given. False when the file has
    // changed since (then nothing is given), when the read ahead failed (then some nodes
    // may have been given: the caller drops them, loads again and meets the error
    // itself), and on every later call.
    bool TakeEach(const IniView& current, const std::function<void(std::unique_ptr<MadeNode>)>& take);

private:
    void Run(const std::string& path);
    bool Publish(std::size_t node, std::vector<LibraryItem> entries);
    void MakeFromTheBack();
    std::unique_ptr<MadeNode> Make(LibraryNode&& node) const;

    NodeMaker m_make;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<IniView> m_view;                 // the version read, once its nodes are known
    std::vector<LibraryNode> m_nodes;              // in the tree's order; entries added node by node
    std::vector<std::unique_ptr<MadeNode>> m_made; // made by the thread, by node
    std::size_t m_ready = 0;                       // nodes whose entries are read and sorted
    std::size_t m_front = 0;                       // nodes before this one are the taker's to make
    std::size_t m_back = 0;                        // nodes from this one on are the thread's to make
    bool m_failed = false;
    bool m_stop = false;  // nobody takes the rest
    bool m_taken = false; // TakeEach was called
    std::thread m_thread; // last: it starts once everything above exists
};

// Starts reading the library (config.ini) of the folder that holds it (ProgramFolders::data);
// null when no thread can be started.
std::unique_ptr<LibraryReadAhead> ReadLibraryAhead(const std::string& programFolder, NodeMaker make);
