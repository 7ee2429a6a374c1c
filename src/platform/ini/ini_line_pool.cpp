#include "platform/ini/ini_line_pool.h"

#include <mutex>

namespace IniLinePool {
namespace {

// Room for the line tables of two versions of a library of 10,000 entries (five
// megabytes); a larger file's tables go back to the system.
constexpr std::size_t kMaxKeptLines = 128 * 1024;
// Tables too small to be worth keeping: their memory is reused by the allocator anyway.
constexpr std::size_t kMinKeptLines = 256;

struct Pool {
    std::mutex mutex;
    std::vector<std::vector<IniLine>> tables;
    std::size_t keptLines = 0;
};

// Never destroyed: documents that live in other static objects give their tables
// back while the program ends.
Pool& Instance()
{
    static Pool* const pool = new Pool;
    return *pool;
}

} // namespace

std::vector<IniLine> Take(std::size_t count)
{
    std::vector<IniLine> table;
    if (count >= kMinKeptLines) {
        Pool& pool = Instance();
        const std::lock_guard lock(pool.mutex);
        // The smallest table that fits, else the largest (it grows once).
        auto fitting = pool.tables.end();
        auto largest = pool.tables.end();
        for (auto it = pool.tables.begin(); it != pool.tables.end(); ++it) {
            if (it->capacity() >= count && (fitting == pool.tables.end() || it->capacity() < fitting->capacity()))
                fitting = it;
            if (largest == pool.tables.end() || it->capacity() > largest->capacity())
                largest = it;
        }
        const auto best = fitting != pool.tables.end() ? fitting : largest;
        if (best != pool.tables.end()) {
            table = std::move(*best);
            pool.tables.erase(best);
            pool.keptLines -= table.capacity();
        }
    }
    table.reserve(count);
    return table;
}

void Give(std::vector<IniLine>&& lines)
{
    std::vector<IniLine> table = std::move(lines);
    table.clear();
    if (table.capacity() < kMinKeptLines)
        return;
    Pool& pool = Instance();
    const std::lock_guard lock(pool.mutex);
    if (pool.keptLines + table.capacity() > kMaxKeptLines)
        return; // freed when `table` ends, outside the pool
    pool.keptLines += table.capacity();
    pool.tables.push_back(std::move(table));
}

} // namespace IniLinePool
