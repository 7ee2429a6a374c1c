/*
 * Reads and writes an INI file by section and key, with transactions that hold changes back until
 * they are committed. Outside a transaction a change goes straight to ApplyIniEdits and reads use
 * the cache's current document. Inside one, changes collect in Pending, whose view shows them to
 * reads, and the outer Commit hands the list to ApplyIniEdits. Nested transactions share that
 * Pending, and each remembers where its own edits begin, so they must end in the reverse order of
 * their start.
 */
#include "platform/ini/ini_file.h"

#include <QCoreApplication>

#include "platform/ini/ini_cache.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_integer.h"
#include "platform/ini/ini_lock.h"
#include "platform/ini/ini_store.h"
#include "platform/ini/ini_text.h"

// The changes of an open transaction. The view is the file as it was at the first
// change with the changes applied; it is built again when a step is discarded.
struct IniFile::Pending {
    // Set at the first change, or under the lock when the transaction is exclusive.
    std::shared_ptr<const IniDocument> base;
    // Null means that it must be built from base and edits.
    std::shared_ptr<IniDocument> view;
    std::vector<IniEdit> edits;
    int depth = 0;
    std::unique_ptr<IniFileLock> lock; // held by an exclusive transaction until it ends

    IniDocument& Built()
    {
        if (!view) {
            view = std::make_shared<IniDocument>(*base);
            for (const IniEdit& edit : edits)
                edit.ApplyTo(*view);
        }
        return *view;
    }

    // The view to change: a copy when an IniView still holds it, which keeps its version.
    IniDocument& Writable()
    {
        Built();
        if (view.use_count() > 1)
            view = std::make_shared<IniDocument>(*view);
        return *view;
    }
};

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("In " + path + " kann nicht geschrieben werden")
{
}

// The Message type marks a finished text, which the other constructor would take for a path.
IniWriteError::IniWriteError(Message message) : std::runtime_error(message.text) {}

IniBusyError::IniBusyError(const std::string& path)
    : IniWriteError(Message{QCoreApplication::translate("IniFile", "Ein anderes Programm hält %1 gesperrt. "
                                                                   "Es wurde nichts geschrieben")
                                .arg(QString::fromStdString(path))
                                .toStdString()})
{
}

bool IniNamesMatch(const std::string& first, const std::string& second)
{
    return FoldIniName(first) == FoldIniName(second);
}

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

IniFile::~IniFile() = default;

std::shared_ptr<const IniDocument> IniFile::Document() const
{
    if (m_pending && m_pending->lock && m_pending->edits.empty())
        return m_pending->base; // nobody else can change the file meanwhile
    // Until its first change, a transaction without a lock reads the current file and so sees what
    // others write.
    if (!m_pending || m_pending->edits.empty())
        return IniCache::Instance().Current(m_path)->document;
    m_pending->Built();
    return m_pending->view;
}

void IniFile::Change(const IniEdit& edit)
{
    // Checked before anything is stored, so a refused edit leaves the transaction as it was.
    if (!edit.CanBeWritten())
        throw IniWriteError(m_path);
    if (!m_pending) {
        ApplyIniEdits(m_path, {edit});
        return;
    }
    // Also true after an inner discard has emptied the list: the next change then starts from the
    // current file again. Under a lock the base stays the one read at the start.
    if (m_pending->edits.empty() && !m_pending->lock) {
        m_pending->base = IniCache::Instance().Current(m_path)->document;
        m_pending->view.reset();
    }
    // Must come before push_back: a view built afterwards would already contain the edit, and
    // ApplyTo would apply it twice.
    IniDocument& view = m_pending->Writable();
    m_pending->edits.push_back(edit);
    edit.ApplyTo(view);
}

IniView::IniView(std::shared_ptr<const IniDocument> document) : m_document(std::move(document)) {}

int IniView::SectionNumber(std::string_view section) const
{
    // The document never returns -2, so it stands for no lookup yet, while -1 is a remembered
    // miss. Names are compared exactly; another spelling only costs a new lookup.
    if (m_lastNumber == -2 || section != m_lastSection) {
        m_lastNumber = m_document->SectionNumber(section);
        m_lastSection = section;
        // The old line hint belongs to another section.
        m_lastLine = 0;
    }
    return m_lastNumber;
}

std::string IniView::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const std::optional<std::string_view> value = Find(section, key);
    return value ? std::string(*value) : def;
}

std::optional<std::string_view> IniView::Find(std::string_view section, std::string_view key) const
{
    const int number = SectionNumber(section);
    // The result points into the document, so it must not outlive the last holder of that
    // document. Each find also moves m_lastLine, although the method is const.
    return m_document->FindIn(number, key, &m_lastLine);
}

int IniView::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const std::optional<std::string_view> value = Find(section, key);
    // A value that does not parse as an integer gives def, just as a missing key does.
    return value ? ParseIniInteger(*value).value_or(def) : def;
}

bool IniView::SectionExists(const std::string& section) const
{
    // A header without key lines counts as no section.
    return m_document->HasKeys(section);
}

std::vector<std::string> IniView::ReadSectionValues(const std::string& section) const
{
    return m_document->SectionValues(section);
}

IniView IniFile::View() const
{
    return IniView(Document());
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    // Each call takes a new view; to read many keys from one version of the file, keep one View().
    return View().ReadString(section, key, def);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Change({IniEdit::Kind::Write, section, key, value});
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    return View().ReadInteger(section, key, def);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::DeleteKey(const std::string& section, const std::string& key)
{
    try {
        Change({IniEdit::Kind::DeleteKey, section, key, {}});
    } catch (const IniWriteError&) {
        // Windows does not report a failed deletion either; the key simply stays.
    }
}

void IniFile::EraseSection(const std::string& section)
{
    Change({IniEdit::Kind::EraseSection, section, {}, {}});
}

bool IniFile::SectionExists(const std::string& section) const
{
    return View().SectionExists(section);
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const
{
    return View().ReadSectionValues(section);
}

void IniFile::UpdateFile() {}

IniTransaction::IniTransaction(IniFile& file, IniIsolation isolation) : m_file(file)
{
    // An inner transaction joins the open one, whatever isolation it asks for.
    if (!m_file.m_pending) {
        auto pending = std::make_unique<IniFile::Pending>();
        if (isolation == IniIsolation::Exclusive) {
            pending->lock = LockIniFile(m_file.m_path);
            // Read under the lock: what this transaction reads is the file as it is now.
            pending->base = IniCache::Instance().Fresh(m_file.m_path)->document;
        }
        // Installed last, so a throw from locking or reading leaves the file without a
        // transaction.
        m_file.m_pending = std::move(pending);
    }
    // With two edits already listed the mark is 2; if this transaction adds three, Discard erases
    // those at 2 to 4 and keeps the first two.
    m_mark = m_file.m_pending->edits.size();
    m_outer = ++m_file.m_pending->depth == 1;
}

IniTransaction::~IniTransaction()
{
    if (!m_ended)
        Discard();
}

void IniTransaction::Commit()
{
    if (m_ended)
        return;
    // Set before the write, so the destructor does not discard after a throw.
    m_ended = true;
    if (!m_outer) {
        // The edits stay in the list and share the fate of the outer transaction.
        --m_file.m_pending->depth;
        return;
    }
    // The transaction is over whatever the write gives.
    const std::unique_ptr<IniFile::Pending> pending = std::move(m_file.m_pending);
    // The local pending keeps any lock until the write has returned or thrown.
    ApplyIniEdits(m_file.m_path, pending->edits);
}

void IniTransaction::Discard() noexcept
{
    m_ended = true;
    if (m_outer) {
        // Drops all edits, inner ones included, and the lock with them.
        m_file.m_pending.reset();
        return;
    }
    IniFile::Pending& pending = *m_file.m_pending;
    --pending.depth;
    // Without edits of its own to drop, the view still matches the list and can stay.
    if (pending.edits.size() > m_mark) {
        pending.edits.erase(pending.edits.begin() + static_cast<std::ptrdiff_t>(m_mark), pending.edits.end());
        pending.view.reset();
    }
}
