#include "platform/ini/ini_store.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

#include "platform/ini/ini_cache.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_lock.h"
#include "platform/ini/ini_replace.h"

namespace {

// The file lock keeps other processes out; this keeps out the other threads of this
// one, also where the file system offers no lock.
std::mutex& WriterMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool ApplyAll(const std::vector<IniEdit>& edits, IniDocument& document)
{
    bool changed = false;
    for (const IniEdit& edit : edits)
        changed = edit.ApplyTo(document) || changed;
    return changed;
}

// Deletions that find nothing in the file as it is now need no lock: run before, they
// would have found nothing either. Nothing is created for them, not even the lock file.
bool FindsNothing(const std::string& path, const std::vector<IniEdit>& edits)
{
    const std::shared_ptr<const IniSnapshot> now = IniCache::Instance().Current(path);
    if (now->state == IniSnapshot::State::Unreadable)
        return false; // let the locked read report it
    IniDocument copy = *now->document;
    return !ApplyAll(edits, copy);
}

// Writes and returns the new version, or null when the edits leave the file as it is.
std::shared_ptr<const IniSnapshot> Write(const std::string& target, const IniSnapshot& current,
                                         const std::vector<IniEdit>& edits)
{
    const bool exists = current.state == IniSnapshot::State::Present;
    auto document = std::make_shared<IniDocument>(*current.document);
    const bool changed = ApplyAll(edits, *document);
    std::string bytes = changed ? document->Serialize() : std::string();
    if (!changed || (exists && bytes == *current.bytes))
        return nullptr;
    if (exists && !IniFileWritable(target, current.status))
        throw std::system_error(EACCES, std::generic_category(), "access");
    const IniNativeStatus status = ReplaceIniFile(target, bytes, exists ? &current.status : nullptr);
    return std::make_shared<const IniSnapshot>(IniSnapshot::Written(status, std::move(bytes), std::move(document)));
}

std::string LockTarget(const std::string& path)
{
    std::string target = ResolveIniLinks(path);
    if (target.empty() || target.back() == '/')
        throw std::system_error(EISDIR, std::generic_category(), "path");
    return target;
}

void ApplyLocked(const std::string& path, const std::vector<IniEdit>& edits)
{
    const bool mayCreate = std::any_of(edits.begin(), edits.end(), [](const IniEdit& e) { return e.MayCreate(); });
    if (!mayCreate && FindsNothing(path, edits))
        return;
    const std::string target = LockTarget(path);
    const IniFileLock lock(target, mayCreate ? IniFileLock::Missing::Create : IniFileLock::Missing::Skip);
    const std::shared_ptr<const IniSnapshot> current = IniCache::Instance().Fresh(path);
    if (current->state == IniSnapshot::State::Unreadable)
        throw std::system_error(EIO, std::generic_category(), "read");
    if (current->state == IniSnapshot::State::Missing && !mayCreate)
        return;
    if (auto written = Write(target, *current, edits))
        IniCache::Instance().Remember(path, std::move(written));
}

} // namespace

void ApplyIniEdits(const std::string& path, const std::vector<IniEdit>& edits)
{
    if (edits.empty())
        return;
    const std::lock_guard lock(WriterMutex());
    try {
        ApplyLocked(path, edits);
    } catch (const IniLockTimeout&) {
        throw IniBusyError(path);
    } catch (const std::exception&) {
        throw IniWriteError(path);
    }
}

std::unique_ptr<IniFileLock> LockIniFile(const std::string& path)
{
    try {
        return std::make_unique<IniFileLock>(LockTarget(path), IniFileLock::Missing::Create);
    } catch (const IniLockTimeout&) {
        throw IniBusyError(path);
    } catch (const std::exception&) {
        throw IniWriteError(path);
    }
}
